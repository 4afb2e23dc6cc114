/*
 * Runs the boot scene in a SceneTree and checks which scene is current a few frames later. With
 * store files in place the title menu takes over; without them Boot stays current and shows its
 * wizard, whose finished signal leads on to the title menu. The fixture redirects the private root
 * and the packed directory to temporary folders through static setters, so TearDown has to clear
 * both for later tests.
 */
#include "ui/boot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/game_data.h"
#include "core/game_setup.h"
#include "engine/files.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "support/temp_dir.h"
#include "ui/main.h"
#include "ui/menu_stack.h"
#include "ui/setup_wizard.h"
#include "ui/title_menu.h"
#include "units/game_map.h"

namespace quill {
namespace {

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_private_root(home.path());
        GameSetup::save_map_size("tiny");
        GameData::set_packed_dir_for_test(store.path() / "packed");
        Boot::register_scene(registry);
        Main::register_scene(registry);
        TitleMenu::register_scene(registry);
        tree.set_registry(&registry);
        tree.set_viewport_size({640, 360});
    }
    void TearDown() override {
        GameData::set_packed_dir_for_test({});
        Files::set_private_root({});
    }
    // The files the locator looks for; their content does not matter here.
    void make_store() {
        const auto dir = store.path() / "packed";
        // An ofstream does not create folders, so both levels must exist before the files are
        // opened.
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "manifest.json") << "{}";
        std::ofstream(dir / "data" / "rules.json") << "{}";
    }
    Node& start() {
        EXPECT_TRUE(tree.change_scene(Boot::SCENE));
        for (int i = 0; i < 3; ++i) tree.frame(0.016);
        EXPECT_NE(tree.current_scene(), nullptr);
        // ASSERT macros need a void function, so a missing scene is recorded with EXPECT and the
        // tree's root is returned instead. The caller's cast then fails and prints that node's
        // name.
        return tree.current_scene() ? *tree.current_scene() : tree.root();
    }

    test::TempDir home;
    test::TempDir store;
    SceneRegistry registry;
    // Declared after the registry it points to, so it is destroyed first.
    SceneTree tree;
};

TEST_F(BootTest, ACompleteStoreOpensTheTitleMenu) {
    make_store();
    Node& root = start();
    auto* title = dynamic_cast<TitleMenu*>(&root);
    ASSERT_NE(title, nullptr) << root.name();
    ASSERT_NE(title->stack(), nullptr);
    EXPECT_TRUE(title->stack()->is_open());
}

TEST_F(BootTest, WithoutAStoreTheWizardImportsOneAndItsEndOpensTheTitleMenu) {
    Node& root = start();
    auto* boot = dynamic_cast<Boot*>(&root);
    ASSERT_NE(boot, nullptr) << root.name();
    ASSERT_NE(boot->wizard(), nullptr);
    EXPECT_EQ(boot->wizard()->mode(), "");
    EXPECT_FALSE(tree.has_pending_scene());
    // The import has written the store by the time the wizard says so.
    make_store();
    boot->wizard()->finished.emit();
    for (int i = 0; i < 3; ++i) tree.frame(0.016);
    // The scene is fetched again because root and boot refer to the one that was replaced.
    EXPECT_NE(dynamic_cast<TitleMenu*>(tree.current_scene()), nullptr);
}

}  // namespace
}  // namespace quill
