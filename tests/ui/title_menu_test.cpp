/*
 * Runs the title scene in a tree and checks its main page, the pages opened over it and what its
 * buttons lead to. The fixture registers the scene, and start() switches to it and hands back the
 * live object. Tests then press captions on the top page of its menu stack, run a frame and look
 * at the stack's depth, the toast or the tree's state. Slots come from SaveGame, and one that
 * should count at the start must be written before start().
 */
#include "ui/title_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/defs.h"
#include "engine/scene_registry.h"
#include "lang/lang.h"
#include "lang/lang_table.h"
#include "menu_fixture.h"
#include "ui/button_menu.h"
#include "ui/main.h"
#include "ui/menu_stack.h"
#include "ui/options_screen.h"
#include "ui/save_game.h"

namespace quill {
namespace {

class TitleMenuTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // change_scene() in start() finds the scene through this registry, so both steps must come
        // first.
        TitleMenu::register_scene(registry);
        tree.set_registry(&registry);
    }
    TitleMenu& start() {
        EXPECT_TRUE(tree.change_scene(Main::TITLE));
        frame();
        frame();
        auto* title = dynamic_cast<TitleMenu*>(tree.current_scene());
        EXPECT_NE(title, nullptr);
        return *title;
    }
    void key(Key k) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = k;
        // The event is only pushed here; the caller runs a frame before looking at its effect.
        tree.push_input(e);
    }
    SceneRegistry registry;
};

TEST_F(TitleMenuTest, TheMainPageOffersItsButtonsAndContinueOnlyWithASlot) {
    TitleMenu& title = start();
    for (const char* c :
         {"Quillmarsh", "Continue", "New Game", "Load Game", "Multiplayer", "Options", "About", "Quit"}) {
        EXPECT_NE(button(*title.stack()->top(), c), nullptr) << c;
    }
    // Without a slot the button is still there, only disabled.
    EXPECT_TRUE(button(*title.stack()->top(), "Continue")->disabled());
    EXPECT_FALSE(button(*title.stack()->top(), "Multiplayer")->disabled());
    EXPECT_FALSE(button(*title.stack()->top(), "New Game")->disabled());
    std::vector<std::string> seen = labels(title);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Version " + Defs::app_version()), seen.end());

    // The back key closes the main page and a fresh one comes, now with a slot.
    JsonValue doc = JsonValue::object();
    doc["version"] = SaveGame::VERSION;
    // A version alone is enough for Continue to be enabled; the rest of the slot is not needed for
    // that.
    ASSERT_TRUE(SaveGame::write_document(SaveGame::path_of(SaveGame::AUTO), doc, ""));
    key(Key::Back);
    frame();
    ASSERT_TRUE(title.stack()->is_open());
    // A depth of 1 shows that the new page took the place of the closed one and was not put on top
    // of it.
    EXPECT_EQ(title.stack()->depth(), 1u);
    EXPECT_FALSE(button(*title.stack()->top(), "Continue")->disabled());
    EXPECT_FALSE(tree.quit_requested());
}

TEST_F(TitleMenuTest, ANewestSlotThatCannotBeReadChangesNothingAndSaysSo) {
    const auto slot = SaveGame::path_of(SaveGame::AUTO);
    JsonValue doc = JsonValue::object();
    doc["version"] = 1;  // a version that is not read
    ASSERT_TRUE(SaveGame::write_document(slot, doc, ""));
    TitleMenu& title = start();
    button(*title.stack()->top(), "Continue")->activate();
    frame();
    // The address is compared, so a title scene built anew would fail too.
    EXPECT_EQ(tree.current_scene(), &title);
    EXPECT_FALSE(tree.has_pending_scene());
    ASSERT_NE(title.toast(), nullptr);
    EXPECT_TRUE(title.toast()->visible());
    EXPECT_EQ(title.toast()->text(), "The saved game could not be loaded");
}

TEST_F(TitleMenuTest, InterfaceSizeLeavesTheOptionsOpenOverANewMainPage) {
    TitleMenu& title = start();
    button(*title.stack()->top(), "Options")->activate();
    frame();
    ASSERT_NE(dynamic_cast<OptionsScreen*>(title.stack()->top()), nullptr);
    // Kept as a number because the size change puts new pages on the stack.
    const float before = title.stack()->top()->u;
    // The options page's "Large" under its interface-size heading.
    std::function<Button*(const Node&)> visible_large = [&](const Node& n) -> Button* {
        for (const auto& c : n.children()) {
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->shown_caption() == "Large" && b->is_visible_in_tree())
                return b;
            if (Button* b = visible_large(*c)) return b;
        }
        return nullptr;
    };
    visible_large(*title.stack()->top())->activate();
    frame();
    // Options is still on top of a main page, and both must have the new size: `u` grows by a
    // factor of 1.2, so 10 would become 12.
    EXPECT_EQ(title.stack()->depth(), 2u);
    auto* options = dynamic_cast<OptionsScreen*>(title.stack()->top());
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(options->u, before * 1.2f);
    title.stack()->back();
    frame();
    EXPECT_NE(dynamic_cast<ButtonMenu*>(title.stack()->top()), nullptr);
    EXPECT_FLOAT_EQ(title.stack()->top()->u, before * 1.2f);
}

// The main page's captions follow a language picked on the options page at
// once, with no rebuild of the stack.
TEST_F(TitleMenuTest, ALanguagePickedInTheOptionsShowsOnTheMainPage) {
    Lang& lang = Lang::instance();
    lang.start();
    LangTable es;
    es.code = "es";
    es.interface = {{"New Game", "Nueva partida"}, {"Options", "Opciones"}, {"Back", "Volver"}};
    lang.register_table(es);
    TitleMenu& title = start();
    button(*title.stack()->top(), "Options")->activate();
    frame();
    button(*title.stack()->top(), "Espa\xc3\xb1ol")->activate();
    frame();
    // The open options page changes language as well, so its Back button must now be sought as
    // "Volver".
    ASSERT_NE(button(*title.stack()->top(), "Volver"), nullptr);
    button(*title.stack()->top(), "Volver")->activate();
    frame();
    EXPECT_EQ(title.stack()->depth(), 1u);
    EXPECT_NE(button(*title.stack()->top(), "Nueva partida"), nullptr);
    EXPECT_NE(button(*title.stack()->top(), "Opciones"), nullptr);
    EXPECT_NE(button(*title.stack()->top(), "Load Game"), nullptr);  // not in the table: English
    // Lang is shared by the whole process. English is set again and the table registered without
    // its texts, so later tests find English captions.
    lang.set_language("en", false);
    es.interface.clear();
    lang.register_table(es);
}

TEST_F(TitleMenuTest, QuitEndsTheApp) {
    TitleMenu& title = start();
    button(*title.stack()->top(), "Quit")->activate();
    // No frame runs after the press: the request is made at once, with no question first.
    EXPECT_TRUE(tree.quit_requested());
}

}  // namespace
}  // namespace quill
