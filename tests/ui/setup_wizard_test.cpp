/*
 * Checks the import wizard: its status line, its starting folders and its pages as a player walks
 * through them. The first two are static functions called directly. The page tests put a wizard in
 * a scene tree, build folders under a temporary HOME, press buttons by caption and read the
 * visible texts back through WidgetScript. Frames must run after a change before the new page is
 * looked at. HOME, the private root and the storage check outlive a single test, so they are put
 * back at the end.
 */
#include "ui/setup_wizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/button.h"
#include "engine/files.h"
#include "engine/scene_tree.h"
#include "engine/widget_script.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

TEST(SetupWizard, TheTimeLineSaysTheStatusThenTheEstimate) {
    struct Case {
        const char* state;
        bool resumed;
        double fraction;
        double eta;
        const char* line;
    };
    // Minutes are rounded up: 670 seconds is 11.2 minutes and shows 12, 61 shows 2, and anything
    // from 0 to 50 here shows "about a minute". A negative eta means no estimate. The three spaces
    // stay in front of the estimate even without a status. "Continuing" shows at a fraction of
    // 0.04 but no longer at 0.05, and "Paused." takes its place when both apply.
    const Case cases[] = {
        {"running", false, 0.5, 11 * 60 + 10, "   about 12 min left"},
        {"running", false, 0.5, 120, "   about 2 min left"},
        {"running", false, 0.5, 50, "   about a minute left"},
        {"running", false, 0.5, 0, "   about a minute left"},
        {"running", false, 0.01, -1, ""},
        {"paused", false, 0.5, -1, "Paused."},
        {"paused", true, 0.01, 300, "Paused.   about 5 min left"},
        {"running", true, 0.04, -1, "Continuing an earlier import."},
        {"running", true, 0.05, 61, "   about 2 min left"},
    };
    for (const Case& c : cases) {
        Importer::Snapshot s;
        s.state = c.state;
        s.resumed = c.resumed;
        s.fraction = c.fraction;
        s.eta = c.eta;
        EXPECT_EQ(SetupWizard::time_line(s), c.line) << c.state << " " << c.eta;
    }
}

TEST(SetupWizard, RootsAreHomeDownloadsAndTheWholeDisk) {
    const char* old = std::getenv("HOME");
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("HOME", "/home/player", 1);
    const std::vector<SetupWizard::Root> roots = SetupWizard::roots();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0].label, "Home");
    EXPECT_EQ(roots[0].folder, "/home/player");
    EXPECT_EQ(roots[1].label, "Downloads");
    EXPECT_EQ(roots[1].folder, "/home/player/Downloads");
    EXPECT_EQ(roots[2].label, "Whole disk");
    EXPECT_EQ(roots[2].folder, "/");
    ::setenv("HOME", "", 1);
    // An empty HOME falls back to the root of the disk instead of giving an empty path.
    EXPECT_EQ(SetupWizard::roots()[0].folder, "/");
    ::setenv("HOME", saved.c_str(), 1);
    // No test check is set here. The page tests below rely on the same answer, since their import
    // buttons would otherwise be disabled.
    EXPECT_TRUE(SetupWizard::storage_ok());
}

namespace fs = std::filesystem;

// The wizard on a tall screen (every page fits at scale 1) with the
// player's home folder in a temporary folder.
class WizardPages : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("HOME");
        _saved_home = old ? old : "";
        ::setenv("HOME", user.c_str(), 1);
        Files::set_private_root(_private.path());
        tree.set_viewport_size({1200, 1840});
        wizard = tree.root().emplace_child<SetupWizard>();
        frames();
    }
    void TearDown() override {
        Files::set_private_root({});
        ::setenv("HOME", _saved_home.c_str(), 1);
    }
    void frames() {
        for (int i = 0; i < 2; ++i) tree.frame(0.016);
    }
    // The shown caption's button, tapped; fails when it is not pressable.
    void press(const std::string& caption) {
        WidgetScript::Entry e;
        const Status found = WidgetScript::find_button(tree, caption, e);
        // The status carries the reason, so a failure tells a missing button from a disabled one.
        ASSERT_TRUE(found) << found.error();
        // The entry holds a const pointer because collecting only reads the tree; pressing needs
        // the cast.
        const_cast<Button*>(static_cast<const Button*>(e.control))->activate();
        frames();
    }
    // Whether a visible label or button shows `text`, and whether it is enabled.
    const WidgetScript::Entry* shown(const std::string& text) {
        // The result points into `_seen`, which the next call of shown() or enabled() replaces.
        // Use it at once and do not keep it.
        _seen = WidgetScript::collect(tree);
        for (const WidgetScript::Entry& e : _seen)
            if (e.visible && e.text == text) return &e;
        return nullptr;
    }
    bool enabled(const std::string& caption) {
        const WidgetScript::Entry* e = shown(caption);
        // A caption that is not on screen counts as not enabled, so EXPECT_FALSE(enabled(...))
        // alone does not prove that the button is there.
        return e && e->enabled;
    }
    void make_game(const fs::path& root) {
        // One byte per file is enough, as the folder search goes by the paths and not by what the
        // files hold.
        for (const Importer::FileUse& f : Importer::REQUIRED) {
            fs::create_directories((root / f.path).parent_path());
            std::ofstream(root / f.path).put('x');
        }
    }

    test::TempDir _home;
    test::TempDir _private;
    // Initialised from `_home`, so it must stay declared after it.
    fs::path user = _home.path();
    std::string _saved_home;
    std::vector<WidgetScript::Entry> _seen;
    // Declared after the temporary folders and therefore destroyed before them, along with the
    // wizard it owns.
    SceneTree tree;
    SetupWizard* wizard = nullptr;
};

TEST_F(WizardPages, FolderModeFindsTheGameAndNamesWhatIsMissing) {
    make_game(user / "Games" / "Stonecrown");
    fs::create_directories(user / "Other" / "deep");
    fs::create_directories(user / ".hidden");
    EXPECT_TRUE(enabled("Import from the game folder"));
    EXPECT_TRUE(enabled("Import from a CD or ISO image"));
    EXPECT_EQ(shown("An earlier import was not finished."), nullptr);
    press("Import from the game folder");
    EXPECT_EQ(wizard->mode(), "browse");
    ASSERT_NE(shown("Where is the game?"), nullptr);
    for (const char* root : {"Home", "Downloads", "Whole disk"}) EXPECT_TRUE(enabled(root)) << root;
    EXPECT_NE(shown(user.string()), nullptr);
    // Two levels above the game.
    EXPECT_NE(shown("Game found: " + (user / "Games" / "Stonecrown").string()), nullptr);
    EXPECT_TRUE(enabled("Import the game from here"));
    EXPECT_EQ(shown(".hidden"), nullptr);

    press("Other");
    EXPECT_NE(shown((user / "Other").string()), nullptr);
    // The search covers the open folder and what lies below it, so the game under Games is not
    // found from Other.
    EXPECT_EQ(shown("Game found: " + (user / "Games" / "Stonecrown").string()), nullptr);
    EXPECT_FALSE(enabled("Import the game from here"));
    press("deep");
    EXPECT_NE(shown("(no folders here)"), nullptr);
    // Two steps up: from deep to Other, then to the home folder, where Games is listed.
    press("..  (up one folder)");
    press("..  (up one folder)");

    // With two required files gone the folder is still recognised, but the page names the missing
    // paths and keeps the import button disabled.
    fs::remove(user / "Games" / "Stonecrown" / "Data" / "pal_4.pal");
    fs::remove(user / "Games" / "Stonecrown" / "Bin" / "en" / "language.dll");
    press("Games");
    EXPECT_NE(shown("This folder looks like the game but is missing: Data/pal_4.pal, Bin/en/language.dll"), nullptr);
    EXPECT_FALSE(enabled("Import the game from here"));

    // A folder gone since it was listed cannot be opened; the way out stays.
    fs::remove_all(user / "Games" / "Stonecrown");
    press("Stonecrown");
    EXPECT_NE(shown("This folder cannot be opened."), nullptr);
    EXPECT_TRUE(enabled("..  (up one folder)"));
    EXPECT_TRUE(enabled("Home"));
    // Back leaves browsing altogether, whatever folder is open, and the mode is empty again on the
    // first page.
    press("Back");
    EXPECT_EQ(wizard->mode(), "");
    EXPECT_NE(shown("QuillmarshBeta"), nullptr);
}

TEST(SetupWizard, WithoutAccessToFilesTheImportWaitsUntilItIsGranted) {
    bool granted = false;
    // The check captures `granted` by reference, so setting it below is enough for the wizard to
    // get a new answer.
    SetupWizard::set_storage_check_for_test([&granted] { return granted; });
    SceneTree tree;
    tree.set_viewport_size({1200, 1840});
    tree.root().emplace_child<SetupWizard>();
    tree.frame(0.016);
    auto button = [&tree](const std::string& caption) {
        WidgetScript::Entry e;
        return WidgetScript::find_button(tree, caption, e);
    };
    // The error text matters here: the buttons must be shown but disabled, and a missing button
    // would fail with another message.
    for (const char* caption : {"Import from the game folder", "Import from a CD or ISO image"})
        EXPECT_NE(button(caption).error().find("is disabled"), std::string::npos) << caption;
    EXPECT_TRUE(button("Grant access to files"));
    granted = true;
    // No button is pressed in between; the wizard notices the grant by itself while frames run.
    tree.frame(0.016);
    tree.frame(0.016);
    EXPECT_TRUE(button("Import from the game folder"));
    EXPECT_FALSE(button("Grant access to files"));
    // The check refers to a local variable of this test, so it must be taken out before that
    // variable is gone.
    SetupWizard::set_storage_check_for_test({});
}

TEST_F(WizardPages, DiscModeListsImagesAndChoosesUnpackedDiscsAtOnce) {
    fs::create_directories(user / "Discs" / "Unpacked");
    fs::create_directories(user / "Discs" / "Music");
    // The extension is matched in either case, and the images are made in reverse order so that
    // the listing has to sort them.
    std::ofstream(user / "Discs" / "b.ISO").put('x');
    std::ofstream(user / "Discs" / "a.iso").put('x');
    std::ofstream(user / "Discs" / "notes.txt").put('x');
    // These two names, again in mixed case, are what makes the folder count as an unpacked disc;
    // Music has neither.
    std::ofstream(user / "Discs" / "Unpacked" / "Setup.exe").put('x');
    std::ofstream(user / "Discs" / "Unpacked" / "SETUP-1.BIN").put('x');
    press("Import from a CD or ISO image");
    ASSERT_NE(shown("Where is the disc image?"), nullptr);
    EXPECT_FALSE(enabled("Import from this disc image"));
    press("Discs");
    // Folders first, then the images, each by name ignoring case.
    std::vector<std::string> order;
    // Called only to refill `_seen`; the result is not used.
    shown("");
    for (const WidgetScript::Entry& e : _seen)
        if (e.visible && e.kind == "button") order.push_back(e.text);
    const std::vector<std::string> listed = {"..  (up one folder)", "Music", "Unpacked", "a.iso", "b.ISO"};
    // std::search wants the five captions next to each other and in this order, but allows other
    // buttons before and after them.
    EXPECT_NE(std::search(order.begin(), order.end(), listed.begin(), listed.end()), order.end())
        << ::testing::PrintToString(order);
    EXPECT_EQ(shown("notes.txt"), nullptr);
    EXPECT_FALSE(enabled("Import from this disc image"));

    press("b.ISO");
    EXPECT_NE(shown("Disc image: b.ISO"), nullptr);
    EXPECT_TRUE(enabled("Import from this disc image"));
    // Opening another folder drops the picked image, so the import button is disabled again.
    press("Music");
    EXPECT_EQ(shown("Disc image: b.ISO"), nullptr);
    EXPECT_NE(shown("(no folders or ISO files here)"), nullptr);
    EXPECT_FALSE(enabled("Import from this disc image"));
    press("..  (up one folder)");
    // Opening this folder already chooses it; no second press is needed as it is for an image
    // file.
    press("Unpacked");
    EXPECT_NE(shown("Disc image: Unpacked"), nullptr);
    EXPECT_TRUE(enabled("Import from this disc image"));
}

}  // namespace
}  // namespace quill
