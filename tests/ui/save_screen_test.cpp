/*
 * Drives the saved-games page in its Load and Save modes and checks what it lists, enables and
 * reports. The fixture writes real slots through SaveGame, puts a page on a menu stack and presses
 * buttons by caption on whatever page is on top. What the page reports is stored in `chosen` as
 * "file|name", so a test can compare both halves as one string. The text tests call static
 * functions of the page and open none.
 */
#include "ui/save_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/rules_doc.h"
#include "core/rules.h"
#include "engine/json.h"
#include "engine/line_edit.h"
#include "menu_fixture.h"
#include "ui/confirm_screen.h"
#include "ui/menu_stack.h"
#include "ui/save_game.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class SaveScreenTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::RulesDoc rules;
        for (int c = 1; c <= 3; ++c) rules.civ(c, "Civ " + std::to_string(c), -1);
        ASSERT_TRUE(Rules::instance().load_from(rules.doc));
        stack = ui->emplace_child<MenuStack>();
    }
    void TearDown() override {
        // Rules is one shared instance, so civs left in it would reach later tests in the same
        // process.
        Rules::instance().clear();
        MenuTest::TearDown();
    }
    // A slot with a name, saved at a given time.
    fs::path slot(const std::string& name, double saved, const fs::path& at = {}) {
        // `at` serves slots whose file does not come from the name, such as the autosave.
        const fs::path path = at.empty() ? SaveGame::new_path(name) : at;
        JsonValue doc = JsonValue::object();
        doc["version"] = SaveGame::VERSION;
        doc["civ"] = 2;
        doc["game_time"] = 75.0;
        EXPECT_TRUE(SaveGame::write_document(path, doc, name));
        const fs::path meta = SaveGame::meta_path(path);
        std::optional<JsonValue> m = Json::read_file(meta, 1 << 16, 8);
        // write_document takes no time, so the meta file is read back and its "saved" value
        // replaced. That fixes the order of the slots without waiting on the clock.
        EXPECT_TRUE(m);
        (*m)["saved"] = saved;
        EXPECT_TRUE(Files::write_atomic(meta, Json::dump(*m)));
        return path;
    }
    SaveScreen* open(SaveScreen::Mode mode) {
        auto page = std::make_unique<SaveScreen>();
        page->mode = mode;
        // The stack takes ownership below, so this pointer is good only while the page stays on
        // the stack.
        SaveScreen* raw = page.get();
        raw->own(raw->chosen.connect([this](const std::string& path, const std::string& name) {
            chosen.push_back(fs::path(path).filename().string() + "|" + name);
        }));
        stack->push(std::move(page));
        frame();
        return raw;
    }
    void press(const std::string& caption) {
        // Only the top page is searched, so pressing "Delete" twice reaches the page first and
        // then the question over it. A failed ASSERT here leaves press(), not the test that called
        // it.
        Button* b = button(*stack->top(), caption);
        ASSERT_NE(b, nullptr) << caption;
        ASSERT_FALSE(b->disabled()) << caption;
        b->activate();
        frame();
    }

    MenuStack* stack = nullptr;
    std::vector<std::string> chosen;
};

TEST(SaveScreenTexts, GameTimesUnderAndOverAnHour) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 59.9 gives 0:59. Hours appear from 3600 on, and 36061 is 10
    // * 3600 + 60 + 1, so 10:01:01. Negative times count as zero.
    for (Case c : {Case{0, "0:00"}, Case{59.9, "0:59"}, Case{75, "1:15"}, Case{3599.9, "59:59"}, Case{3600, "1:00:00"},
                   Case{36061, "10:01:01"}, Case{-5, "0:00"}}) {
        EXPECT_EQ(SaveScreen::game_time_text(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(SaveScreenTest, SlotRowTexts) {
    // The date column is in local time, so the zone is fixed to get 22:13 on any machine; tzset()
    // makes the C library read the variable again.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        const char* entry;
        std::array<std::string, 4> texts;
    };
    // The rules hold civs 1 to 3. A slot without "civ" reads as civ 1, while 0 and 9 give an empty
    // text. A "saved" of zero or less, or none, gives no date, and "auto" wins over the stored
    // name.
    const Case cases[] = {
        {R"({"auto":true,"name":"x","civ":3,"game_time":3600,"saved":1700000000})",
         {"Autosave", "Civ 3", "1:00:00", "2023-11-14 22:13"}},
        {R"({"name":"Castle","civ":2,"game_time":3599.9,"saved":0})", {"Castle", "Civ 2", "59:59", ""}},
        {R"({"name":"","game_time":61})", {"Saved game", "Civ 1", "1:01", ""}},
        {R"({"name":"Far","civ":9,"saved":-3})", {"Far", "", "0:00", ""}},
        {R"({"name":"Zero","civ":0})", {"Zero", "", "0:00", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveScreen::row_texts(Json::parse(c.entry).value()), c.texts) << c.entry;
    }
    unsetenv("TZ");
    tzset();
}

TEST_F(SaveScreenTest, LoadModeSelectsTheNewestAndDeleteAsksFirst) {
    slot("Old", 100);
    const fs::path mid = slot("Mid", 200);
    const fs::path newest = slot("New", 300);
    SaveScreen* page = open(SaveScreen::Mode::Load);
    EXPECT_EQ(page->selected(), newest.string());
    EXPECT_FALSE(page->ok_button()->disabled());
    press("OK");
    // In Load mode the name half is empty. The page stays open after OK, which lets the test go on
    // to Delete.
    EXPECT_EQ(chosen, std::vector<std::string>{"new.json|"});
    press("Delete");
    ASSERT_NE(dynamic_cast<ConfirmScreen*>(stack->top()), nullptr);
    press("Cancel");  // the question's no
    EXPECT_TRUE(fs::exists(newest));
    press("Delete");
    press("Delete");  // the question's yes
    EXPECT_FALSE(fs::exists(newest));
    EXPECT_FALSE(fs::exists(SaveGame::meta_path(newest)));
    EXPECT_EQ(stack->top(), page);
    // With "New" gone the selection moves to the newest slot left, Mid at 200 rather than Old at
    // 100.
    EXPECT_EQ(page->selected(), mid.string());
    EXPECT_EQ(page->entries().size(), 2u);
}

TEST_F(SaveScreenTest, WithoutSlotsLoadHasNothingToPickAndSaveNeedsAName) {
    SaveScreen* load = open(SaveScreen::Mode::Load);
    EXPECT_NE(std::find(labels(*load).begin(), labels(*load).end(), "No saved games yet."), labels(*load).end());
    EXPECT_TRUE(load->ok_button()->disabled());
    EXPECT_TRUE(load->delete_button()->disabled());
    stack->clear();
    SaveScreen* save = open(SaveScreen::Mode::Save);
    EXPECT_EQ(save->name_field()->text().rfind("Game ", 0), 0u);
    // "Game " is 5 characters, so the suggested name has 16 more; the test leaves open what they
    // are.
    EXPECT_EQ(save->name_field()->text().size(), 21u);
    EXPECT_FALSE(save->ok_button()->disabled());
    // A name of blanks alone counts as no name.
    save->name_field()->set_text("   ");
    frame();
    EXPECT_TRUE(save->ok_button()->disabled());
}

TEST_F(SaveScreenTest, SavingUnderAnExistingNameAsksToOverwrite) {
    slot("Castle", 100);
    SaveScreen* page = open(SaveScreen::Mode::Save);
    page->name_field()->set_text("Fresh start");
    frame();
    press("OK");
    // The file name is the typed name in lower case with an underscore for the space, while the
    // name itself is passed on as typed.
    EXPECT_EQ(chosen, std::vector<std::string>{"fresh_start.json|Fresh start"});
    EXPECT_EQ(stack->top(), page);

    chosen.clear();
    page->name_field()->set_text("Castle");
    frame();
    press("OK");
    // Nothing is reported until the question is answered, and Cancel reports nothing either.
    EXPECT_TRUE(chosen.empty());
    ASSERT_NE(dynamic_cast<ConfirmScreen*>(stack->top()), nullptr);
    EXPECT_NE(button(*stack->top(), "Overwrite"), nullptr);
    press("Cancel");
    EXPECT_TRUE(chosen.empty());
    // Picking the slot's row gives its name, and OK asks again.
    page->select(page->entries()[0]["path"].get<std::string>());
    EXPECT_EQ(page->name_field()->text(), "Castle");
    EXPECT_FALSE(page->selected().empty());
    press("OK");
    press("Overwrite");
    EXPECT_EQ(chosen, std::vector<std::string>{"castle.json|Castle"});
}

TEST_F(SaveScreenTest, PickingTheAutosaveKeepsTheNameAndNeverSavesOverIt) {
    // The autosave has a fixed path, which new_path() would not be asked for.
    slot("Autosave", 300, SaveGame::path_of(SaveGame::AUTO));
    SaveScreen* page = open(SaveScreen::Mode::Save);
    page->name_field()->set_text("Mine");
    frame();
    page->select(SaveGame::path_of(SaveGame::AUTO).string());
    EXPECT_EQ(page->name_field()->text(), "Mine");
    // "Mine" matches no slot, so OK reports it at once with no question, although the autosave's
    // row was picked.
    press("OK");
    EXPECT_EQ(chosen, std::vector<std::string>{"mine.json|Mine"});
}

}  // namespace
}  // namespace quill
