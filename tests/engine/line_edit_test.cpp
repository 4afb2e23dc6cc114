/*
 * Drives a LineEdit through the widget fixture with simulated taps, keys and typed text, and a
 * clock that moves only when told to. The sample text mixes one-byte and two-byte letters, so a
 * mix-up of bytes, columns and pixels would show in the results. A recording host stands in for
 * the platform's text input and notes when the field asks for it and lets it go.
 */
#include "engine/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_input_host.h"
#include "widget_fixture.h"

namespace quill {
namespace {

// "ñandú": ñ and ú are two bytes, so with 6 px a byte the columns lie at
// 0, 12, 18, 24, 30 and 42 pixels.
const std::string NANDU = "\xc3\xb1"
                          "and\xc3\xba";

class RecordingInput : public TextInputHost {
public:
    // Keeps the width of the area, which lets a test see that the field passed its own rectangle,
    // 200 wide.
    void start_text_input(Rect2 area) override { log.push_back("start " + std::to_string(int(area.w))); }
    void stop_text_input() override { log.push_back("stop"); }
    std::vector<std::string> log;
};

class LineEditTest : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The host is registered as a bare pointer to a member of this fixture, so TearDown has to
        // clear it again.
        TextInputHost::set_current(&host);
        field = ui->emplace_child<LineEdit>();
        field->set_style(StyleBox::flat({0, 0, 0, 1}, {1, 1, 1, 1}, 1, 0, 10, 5),
                         StyleBox::flat({0, 0, 0, 1}, {1, 1, 0, 1}, 1, 0, 10, 5));
        field->set_rect({0, 0, 200, 30});
        field->layout_now();
    }
    void TearDown() override {
        TextInputHost::set_current(nullptr);
        WidgetTest::TearDown();
    }
    // A press at `x` pixels into the text, a second after the last.
    void press_text_x(float x) {
        // One second is longer than the 450 ms window, so two calls in a row never count as a
        // double press.
        clock.advance(1.0);
        // The text begins 10 pixels into the field, and 15 is the middle of its height of 30.
        tap({10 + x, 15});
    }
    RecordingInput host;
    LineEdit* field = nullptr;
};

TEST_F(LineEditTest, TheCapCountsCodePoints) {
    field->set_max_length(3);
    field->set_text(NANDU);
    EXPECT_EQ(field->text(), "\xc3\xb1"
                             "an");
    EXPECT_EQ(field->length(), 3u);
    EXPECT_EQ(field->insert_text("x"), 0u);
    EXPECT_EQ(field->text(), "\xc3\xb1"
                             "an");

    field->set_max_length(5);
    field->set_text("");
    // Five code points fit, so the "!" is cut off. The return value counts code points too; in
    // bytes it would be 7.
    EXPECT_EQ(field->insert_text(NANDU + "!"), 5u);
    EXPECT_EQ(field->text(), NANDU);
    // A selection makes room for as much as it covers.
    field->set_caret(1);
    // Deletes the whole ñ in front of the caret, both bytes of it.
    field->delete_backward();
    EXPECT_EQ(field->text(), "and\xc3\xba");
    field->select_all();
    // Six letters are offered to a full field. The selection covers all five, so five go in and
    // the sixth is dropped.
    EXPECT_EQ(field->insert_text("\xc3\xba\xc3\xba\xc3\xba\xc3\xba\xc3\xba\xc3\xba"), 5u);
    EXPECT_EQ(field->length(), 5u);

    // Control characters and bad bytes never get in.
    field->set_max_length(0);
    // A maximum of 0 means no cap. The line break and the tab vanish, while the invalid byte is
    // replaced by U+FFFD.
    field->set_text("a\nb\tc\xff");
    EXPECT_EQ(field->text(), "abc\xef\xbf\xbd");
}

// The nearest column edge wins, and a tie goes to the earlier one: 15 lies midway between 12 and
// 18 and gives column 1, while 16 gives column 2. Positions beyond either end settle on the first
// or last column.
TEST_F(LineEditTest, TouchPutsTheCaretAtTheNearestColumn) {
    field->set_text(NANDU);
    struct Case {
        float x;
        size_t column;
    } cases[] = {{-5, 0},           {5, 0},  {7, 1},  {13, 1}, {15, 1} /* tie: earlier */, {16, 2},
                 {36, 4} /* tie */, {37, 5}, {100, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(field->column_at(c.x), c.column);
        press_text_x(c.x);
        EXPECT_EQ(field->caret(), c.column);
        EXPECT_FALSE(field->has_selection());
    }
    EXPECT_TRUE(field->editing());
}

TEST_F(LineEditTest, TwoPressesWithin450MsSelectAllAndEditingRaisesTheTextInput) {
    field->set_text(NANDU);
    press_text_x(13);
    EXPECT_EQ(host.log, (std::vector<std::string>{"start 200"}));
    // One millisecond inside the window, at the same spot as the first press, so this makes a
    // double press. The later gap of 451 ms is just outside it and only places the caret.
    clock.advance_us(449'000);
    tap({23, 15});
    EXPECT_EQ(field->selection_begin(), 0u);
    EXPECT_EQ(field->selection_end(), 5u);
    clock.advance_us(451'000);
    tap({23, 15});
    EXPECT_FALSE(field->has_selection());
    // Every press stops the editing and starts it afresh.
    EXPECT_EQ(host.log, (std::vector<std::string>{"start 200", "stop", "start 200", "stop", "start 200"}));

    // The last press at 13 pixels left the caret in column 1, so the letter goes in right after
    // the ñ.
    EXPECT_TRUE(text("x"));
    EXPECT_EQ(field->text(), "\xc3\xb1"
                             "xand\xc3\xba");
    key(Key::Backspace);
    key(Key::End);
    EXPECT_TRUE(text("!"));
    EXPECT_EQ(field->text(), NANDU + "!");

    // A press elsewhere ends the editing; typing then goes nowhere.
    tap({300, 200});
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(host.log.back(), "stop");
    // The result tells whether a widget took the text; with no field being edited none does.
    EXPECT_FALSE(text("y"));
    EXPECT_EQ(field->text(), NANDU + "!");

    std::vector<std::string> sent;
    field->own(field->submitted.connect([&](const std::string& t) { sent.push_back(t); }));
    press_text_x(0);
    key(Key::Enter);
    // Enter sends the whole text once and also ends the editing.
    EXPECT_EQ(sent, (std::vector<std::string>{NANDU + "!"}));
    EXPECT_FALSE(field->editing());
}

}  // namespace
}  // namespace quill
