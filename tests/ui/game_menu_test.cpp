/*
 * Drives the in-game menu by pressing its buttons by caption, on top of a real Main scene so that
 * saving has a match to write. GameMenu reports outward through the Host callbacks, which here
 * only record what was asked; the tests then compare those records with the pages left on the
 * stack. Nothing is really restarted, left or rebuilt, so the menu stays usable after such a call.
 */
#include "ui/game_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_setup.h"
#include "engine/line_edit.h"
#include "engine/scene_tree.h"
#include "menu_fixture.h"
#include "ui/button_menu.h"
#include "ui/confirm_screen.h"
#include "ui/main.h"
#include "ui/menu_stack.h"
#include "ui/options_screen.h"
#include "ui/save_game.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class GameMenuTest : public test::MenuTest {
protected:
    void SetUp() override {
        // The base goes first because it provides the ui that the stack is attached to.
        MenuTest::SetUp();
        stack = ui->emplace_child<MenuStack>();
        // A small real match to save.
        GameSetup::save_map_size("tiny");
        world.set_viewport_size({1280, 720});
        auto scene = std::make_unique<Main>();
        // The raw pointer is taken before the scene is moved; from then on the tree owns it.
        match = scene.get();
        world.change_scene(std::move(scene));
        // The scene joins the tree at the end of the first frame, so it takes a second one before
        // the map can be relied on.
        world.frame(0.016);
        world.frame(0.016);
        ASSERT_NE(match->map, nullptr);
    }
    void TearDown() override {
        // The switch is static and would carry over into later tests if an assertion ended a test
        // while it was on.
        Files::set_fail_before_rename_for_test(false);
        // The menu was built on the stack and the match, so it goes before the base takes the ui
        // down.
        menu.reset();
        MenuTest::TearDown();
    }
    // A second call replaces the menu but keeps the records, so later expectations must allow for
    // earlier entries.
    void make(bool online = false) {
        GameMenu::Host host;
        host.set_paused = [this](bool p) { paused.push_back(p); };
        host.toast = [this](std::string_view t) { toasts.emplace_back(t); };
        host.to_title = [this] { calls.push_back("title"); };
        host.restart = [this] { calls.push_back("restart"); };
        host.rebuild_ui = [this] { calls.push_back("rebuild"); };
        menu = std::make_unique<GameMenu>(*stack, *match, host, online);
        menu->open();
        frame();
    }
    // Looks only at the top page. A failed ASSERT here leaves press() alone, and the calling test
    // carries on.
    void press(const std::string& caption) {
        ASSERT_NE(stack->top(), nullptr) << caption;
        Button* b = button(*stack->top(), caption);
        ASSERT_NE(b, nullptr) << caption;
        ASSERT_FALSE(b->disabled()) << caption;
        b->activate();
        frame();
    }
    // Needs a ButtonMenu on top: the cast is to a reference and throws for another kind of page.
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        for (const ButtonMenu::Entry& e : dynamic_cast<ButtonMenu&>(*stack->top()).entries) out.push_back(e.text);
        return out;
    }

    SceneTree world;
    Main* match = nullptr;
    MenuStack* stack = nullptr;
    std::unique_ptr<GameMenu> menu;
    std::vector<bool> paused;
    std::vector<std::string> toasts;
    std::vector<std::string> calls;
};

TEST_F(GameMenuTest, OfflineAndOnlineFormsAndTheWaysOut) {
    make();
    EXPECT_EQ(paused, std::vector<bool>{true});
    EXPECT_EQ(entries(), (std::vector<std::string>{"Save", "Load", "Restart", "Options", "About"}));
    menu->open();  // nothing while a page is open
    EXPECT_EQ(stack->depth(), 1u);
    press("Restart");
    ASSERT_NE(dynamic_cast<ConfirmScreen*>(stack->top()), nullptr);
    press("Cancel");
    EXPECT_TRUE(calls.empty());
    press("Restart");
    // The first press opens the question, and the second hits the button of the same caption on
    // it.
    press("Restart");
    press("Quit Current Game");
    press("Quit");
    EXPECT_EQ(calls, (std::vector<std::string>{"restart", "title"}));
    press("Cancel");  // the menu's last button resumes the match
    EXPECT_FALSE(stack->is_open());
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));

    stack->clear();
    make(true);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Options", "About"}));
    press("Quit Current Game");
    EXPECT_NE(button(*stack->top(), "Leave"), nullptr);
}

TEST_F(GameMenuTest, SavingClosesThePagesOnlyWhenTheFileWasWritten) {
    make();
    press("Save");
    auto* page = dynamic_cast<SaveScreen*>(stack->top());
    ASSERT_NE(page, nullptr);
    page->name_field()->set_text("Keep");
    frame();
    // Makes the write fail at its last step, so the page must stay open and no save may appear
    // under the final name.
    Files::set_fail_before_rename_for_test(true);
    press("OK");
    EXPECT_EQ(toasts, std::vector<std::string>{"Could not save the game"});
    EXPECT_EQ(stack->top(), page);
    EXPECT_FALSE(fs::exists(SaveGame::dir() / "keep.json"));
    Files::set_fail_before_rename_for_test(false);
    // The same page is used again without retyping the name. "Keep" is stored as keep.json, while
    // the list shows the name as typed.
    press("OK");
    EXPECT_EQ(toasts, (std::vector<std::string>{"Could not save the game", "Game saved"}));
    EXPECT_FALSE(stack->is_open());
    EXPECT_EQ(paused.back(), false);
    EXPECT_TRUE(fs::exists(SaveGame::dir() / "keep.json"));
    EXPECT_EQ(Json::get_string(SaveGame::list()[0], "name", ""), "Keep");
}

TEST_F(GameMenuTest, AFailedLoadKeepsThePageAndSaysSo) {
    fs::create_directories(SaveGame::dir());
    const fs::path bad = SaveGame::dir() / "bad.json";
    // The contents are valid JSON with nothing of a match in them. The metadata written next gives
    // the save a name and time for the list.
    ASSERT_TRUE(Files::write_atomic(bad, R"({"version": 1})"));
    ASSERT_TRUE(Files::write_atomic(SaveGame::meta_path(bad), R"({"name": "Bad", "saved": 5})"));
    make();
    press("Load");
    auto* page = dynamic_cast<SaveScreen*>(stack->top());
    ASSERT_NE(page, nullptr);
    press("OK");
    EXPECT_EQ(toasts, std::vector<std::string>{"No saved game found"});
    EXPECT_EQ(stack->top(), page);
    // A load that failed must leave nothing pending, or the next scene would try to start from it.
    EXPECT_TRUE(Main::pending.is_null());
}

TEST_F(GameMenuTest, ANewLanguageRebuildsAndReopensTheOptions) {
    make();
    press("Options");
    ASSERT_NE(dynamic_cast<OptionsScreen*>(stack->top()), nullptr);
    // Sends the page's signal directly in place of a tap. The host only records the rebuild, so
    // the test calls reopen_options() itself.
    dynamic_cast<OptionsScreen*>(stack->top())->scale_changed.emit();
    EXPECT_EQ(calls, std::vector<std::string>{"rebuild"});
    menu->reopen_options();
    frame();
    // The menu and one options page: reopening must not pile a second options page on the first.
    EXPECT_EQ(stack->depth(), 2u);
    EXPECT_NE(dynamic_cast<OptionsScreen*>(stack->top()), nullptr);
    EXPECT_EQ(paused.back(), true);
}

}  // namespace
}  // namespace quill
