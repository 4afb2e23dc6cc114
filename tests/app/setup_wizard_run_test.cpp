// The setup wizard in the real binary, headless, driven by a script as a
// player would: with no store the app opens on it, finds the sample copy two
// levels below the home folder or lists disc images, pauses, continues and
// stops an import, shows why a damaged image fails, and imports the game to
// the end, where "Start the game" opens the title menu on the new store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sample_art/disc_image_writer.h"
#include "sample_art/installer_writer.h"
#include "support/sample_copy.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The one shared copy serves as the game to import, and its store as the expected result of both
// tests.
const test::SampleCopy& sample() { return test::SampleCopy::shared(); }

// Two homes are in play: `dir / "home"` is the app's own folder, where the import lands, and
// `user` is the player's home, where the wizard looks for games and discs.
class SetupWizardRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a sample to import.
        ASSERT_TRUE(sample().ok()) << sample().error();
        fs::create_directories(dir / "home");
        fs::create_directories(user);
        std::ofstream(dir / "home" / "game.cfg") << "[game]\nmap_size=\"tiny\"\n";
    }

    // The app with no store of its own (the packed one set aside) and the
    // player's home folder under the test's folder.
    int run(const std::string& script_text) {
        const fs::path script = dir / "script.txt";
        std::ofstream(script) << script_text;
        // The single quotes keep a path with spaces in one piece for the shell. Both output
        // streams go to files that the next run overwrites, so err() tells of the latest run only.
        const std::string cmd = "HOME='" + user.string() + "' STC_DATA=imported '" + QUILL_BINARY_DIR +
                                "/quillmarsh' --headless --home '" + (dir / "home").string() +
                                "' --fixed-dt 0.05 --size 640x360 --script '" + script.string() + "' >'" +
                                (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        // std::system gives a wait status, not an exit code: on Linux an exit with 3 comes back as
        // 768. Whatever did not exit normally becomes -1, which cannot pass for success.
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string err() {
        std::ifstream in(dir / "err.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Members are initialized in the order they are declared, so `tmp` must stay ahead of `dir`,
    // and `dir` ahead of `user`.
    test::TempDir tmp;
    fs::path dir = tmp.path();
    fs::path user = dir / "user";
};

TEST_F(SetupWizardRun, FolderModeFindsTheGameTwoLevelsDownAndImportsItAfterAStop) {
    fs::create_directories(user / "Games");
    // A link spares copying the game. The wizard has to follow it while searching, yet show the
    // path of the link and not that of its target, as `found` spells out.
    fs::create_directory_symlink(sample().game(), user / "Games" / "Stonecrown");
    const std::string found = "Game found: " + (user / "Games" / "Stonecrown").string();
    // Pause is pressed shortly after the import begins, so the import must still be running then.
    // The button's text tells the state: Continue while paused, Pause once it runs again. After
    // Stop the wizard must be back on its first page, from where the same folder is found and
    // imported a second time.
    const int status = run("expect QuillmarshBeta\n"
                           "press Import from the game folder\n"
                           "expect Where is the game?\n"
                           "expect " +
                           found +
                           "\n"
                           "press Import the game from here\n"
                           "expect Importing the game\n"
                           "wait 0.3\n"
                           "press Pause\n"
                           "wait 0.5\n"
                           "expect Continue\n"
                           "press Continue\n"
                           "wait 0.3\n"
                           "expect Pause\n"
                           "press Stop\n"
                           "await_import 300\n"
                           "wait 0.5\n"
                           "expect Import from the game folder\n"
                           "press Import from the game folder\n"
                           "expect " +
                           found +
                           "\n"
                           "press Import the game from here\n"
                           "await_import 900\n"
                           "wait 0.5\n"
                           "expect The game is ready\n"
                           "press Start the game\n"
                           "wait 1\n"
                           "expect New Game\n");
    EXPECT_EQ(status, 0) << err();
    EXPECT_NE(err().find("[boot] the import finished"), std::string::npos) << err();
    // The stopped import went before this one, so the comparison also shows that its remains do
    // not spoil the finished store.
    test::expect_same_files(dir / "home" / "gamedata", sample().store());
}

TEST_F(SetupWizardRun, DiscModeListsImagesFailsOnADamagedOneAndImportsTheGoodOne) {
    fs::create_directories(user / "Discs");
    // One image ends in .iso and the other in .ISO; the script picks both, so the list must take
    // either case.
    const fs::path iso = user / "Discs" / "stonecrown.iso";
    ASSERT_TRUE(DiscImageWriter::write_installer_disc(sample().game(), iso, DiscImageWriter::sample_options()));
    // The first sector of the volume descriptor spoilt.
    fs::copy_file(iso, user / "Discs" / "Broken.ISO");
    {
        // Opening for both reading and writing keeps the existing content; with `out` alone the
        // file would be cut to nothing first.
        std::fstream f(user / "Discs" / "Broken.ISO", std::ios::in | std::ios::out | std::ios::binary);
        // ISO 9660 volume descriptors start at sector 16 of 2048 bytes, which is byte 32768. Its
        // first byte is the type, and the five after it hold the identifier CD001, so the write
        // from 32769 replaces just that.
        f.seekp(16 * 2048 + 1);
        f.write("XXXXX", 5);
    }
    // A plain folder with the disc's files, which the wizard must offer as a disc too. The script
    // selects it and leaves again without importing.
    ASSERT_TRUE(InstallerWriter::write(sample().game(), user / "Unpacked", DiscImageWriter::sample_options()));
    // After the failure the script presses stonecrown.iso without opening Discs again, so the
    // picker has to come back in the folder it was left in. The good import follows the failed one
    // in the same run and must not be hindered by it.
    const int status = run("press Import from a CD or ISO image\n"
                           "expect Where is the disc image?\n"
                           "press Unpacked\n"
                           "expect Disc image: Unpacked\n"
                           "press ..  (up one folder)\n"
                           "press Discs\n"
                           "expect stonecrown.iso\n"
                           "press Broken.ISO\n"
                           "expect Disc image: Broken.ISO\n"
                           "press Import from this disc image\n"
                           "await_import 120\n"
                           "wait 0.5\n"
                           "expect The import stopped\n"
                           "expect This is not an ISO disc image (ISO 9660).\n"
                           "press Back\n"
                           "expect QuillmarshBeta\n"
                           "press Import from a CD or ISO image\n"
                           "press stonecrown.iso\n"
                           "expect Disc image: stonecrown.iso\n"
                           "press Import from this disc image\n"
                           "await_import 900\n"
                           "wait 0.5\n"
                           "expect The game is ready\n"
                           "press Start the game\n"
                           "wait 1\n"
                           "expect New Game\n");
    EXPECT_EQ(status, 0) << err();
    // Neither the failed import nor the finished one may leave its staging folder behind.
    EXPECT_FALSE(fs::exists(dir / "home" / "iso_stage"));
    test::expect_same_files(dir / "home" / "gamedata", sample().store());
}

}  // namespace
}  // namespace quill
