/*
 * Runs short text scripts against a small widget page and checks what they did. The fixture builds
 * a column with a label, buttons and a scroll list and registers the widget commands on a runner;
 * run() then loads a script, pushes each frame's input events into the tree and advances it. The
 * outcome is one string, empty on success, so the tests compare exact failure texts.
 */
#include "engine/widget_script.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/modal_layer.h"
#include "engine/script_runner.h"
#include "engine/scroll_area.h"
#include "engine/v_box.h"
#include "support/temp_dir.h"
#include "widget_fixture.h"

namespace quill {
namespace {

class WidgetScriptTest : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* column = ui->emplace_child<VBox>();
        column->set_rect({0, 0, 200, 0});
        status = column->emplace_child<Label>("Ready");
        status->set_translated(false);
        play = column->emplace_child<Button>("Play");
        play->own(play->pressed.connect([this] { status->set_text("Played"); }));
        column->emplace_child<Button>("Locked")->set_disabled(true);
        column->emplace_child<Button>("Hidden")->hide();
        auto* list = column->emplace_child<ScrollArea>();
        // Forty pixels are too few for three buttons, so Third lies below the visible part of the
        // list; the press and dump tests count on that.
        list->set_custom_minimum_size({0, 40});
        auto* items = list->emplace_child<VBox>();
        for (const char* c : {"First", "Second", "Third"}) items->emplace_child<Button>(c);
        WidgetScript::add_commands(runner, [this] { return &tree; });
    }
    // Runs the script a frame at a time; the failure text, empty when it ran through.
    std::string run(const std::string& script) {
        // A script refused at loading gets its own prefix and runs no frame, which tells it apart
        // from one that fails at a line while running.
        if (Status loaded = runner.load(script); !loaded) return "load: " + loaded.error();
        for (int i = 0; i < 100; ++i) {
            ScriptFrame f = runner.next_frame(50000);
            if (f.failure) return "line " + std::to_string(f.line) + ": " + *f.failure;
            if (f.done) return {};
            // Events go in before the tree advances, so they are there when it does. A frame that
            // reports failure or done has returned above, and its events are not pushed.
            for (const InputEvent& e : f.events) tree.push_input(e);
            tree.frame(0.05);
        }
        // Reached after 100 frames without an end, so a script that waits forever gives a failure
        // text and does not hang the test.
        return "did not finish";
    }
    ScriptRunner runner;
    Label* status = nullptr;
    Button* play = nullptr;
};

TEST_F(WidgetScriptTest, PressAndExpectDriveThePage) {
    EXPECT_EQ(run("expect Ready\npress Play\nexpect Played\npress First\n"), "");
    EXPECT_EQ(status->text(), "Played");
    EXPECT_EQ(run("expect Nothing"), "line 1: expect: nothing on screen shows 'Nothing'");
    // Hidden texts do not count.
    EXPECT_EQ(run("expect Hidden"), "line 1: expect: nothing on screen shows 'Hidden'");
}

TEST_F(WidgetScriptTest, PressFailsNamingTheCaption) {
    struct Case {
        const char* script;
        const char* why;
    } cases[] = {
        {"press Locked", "line 1: press: button 'Locked' is disabled"},
        {"press Hidden", "line 1: press: button 'Hidden' is hidden"},
        {"press Third", "line 1: press: button 'Third' is hidden"},  // scrolled out of its list
        {"press Missing", "line 1: press: no button shows 'Missing'"},
        {"press", "load: line 1: press: needs TEXT"},
        {"dump out.txt", "load: line 1: dump: 'out.txt' is not a .json file"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.script), c.why);

    auto* top = tree.root().emplace_child<CanvasLayer>(3);
    auto* modal = top->emplace_child<ModalLayer>();
    auto* close = modal->emplace_child<Button>("Close");
    close->set_h_size_flags(SizeShrinkCenter);
    close->set_v_size_flags(SizeShrinkCenter);
    close->own(close->pressed.connect([modal] { modal->hide(); }));
    EXPECT_EQ(run("press Play"), "line 1: press: button 'Play' is covered by a modal layer");
    // Close hides the modal from its handler, so Play on the second line can be reached again;
    // with the two lines swapped this would fail like the case above.
    EXPECT_EQ(run("press Close\npress Play"), "");
}

TEST_F(WidgetScriptTest, DumpListsWhatIsShown) {
    test::TempDir dir;
    std::string path = (dir.path() / "page.json").string();
    ASSERT_EQ(run("dump " + path), "");
    auto doc = Json::read_file(path);
    ASSERT_TRUE(doc);
    const JsonValue& rows = (*doc)["controls"];
    std::vector<std::string> texts;
    for (const JsonValue& r : rows)
        texts.push_back(Json::get_string(r, "kind", "") + ":" + Json::get_string(r, "text", ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"label:Ready", "button:Play", "button:Locked", "button:First",
                                               "button:Second"}));
    EXPECT_FALSE(Json::get_bool(rows[2], "enabled", true));
    const Rect2 play_rect = play->screen_rect();
    // The column fixes x at 0 and the width at 200, while y and height come out of the layout and
    // are rounded to whole numbers.
    EXPECT_EQ(rows[1]["rect"], (JsonValue{0, std::lround(play_rect.y), 200, std::lround(play_rect.h)}));
}

}  // namespace
}  // namespace quill
