/*
 * Runs the ISO stage against an installer image built from a small game folder and checks what
 * lands in the stage folder. The fixture fills the folder, has the installer writer turn it into a
 * disc, and leaves the stage folder for the test to fill. StageRun wraps one run, recording
 * progress texts and step fractions, and can ask the stage to stop. The tests read both the
 * records and the files on disk, and repeat a run on the same stage folder to see what is skipped
 * or copied again.
 */
#include "importer/iso_stage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game_folder_fixture.h"
#include "importer/importer.h"
#include "sample_art/installer_writer.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The same size and seed give the same bytes, so a test can rebuild the expected content instead
// of keeping it.
std::string noise(std::size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// The stage run with a context that records what it reports.
struct StageRun {
    std::vector<std::string> details;
    std::vector<double> fractions;
    // A negative value never stops the run; with 4, the step callback returns true three times and
    // false on the fourth call.
    int stop_after_steps = -1;

    Status operator()(const fs::path& disc, const fs::path& stage) {
        ImportStage::Context ctx;
        ctx.root = stage;
        ctx.iso_path = disc;
        ctx.progress = [this](const std::string& t) { details.push_back(t); };
        ctx.step = [this](double f) {
            fractions.push_back(f);
            return stop_after_steps < 0 || static_cast<int>(fractions.size()) < stop_after_steps;
        };
        return IsoStage().run(ctx);
    }
    // Counts texts that start with "Copying ", since rfind from position 0 can match only there.
    int copies() const {
        int n = 0;
        for (const std::string& d : details) n += d.rfind("Copying ", 0) == 0;
        return n;
    }
};

class IsoStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::make_game_folder(_game.path());
        test::write_file(_game / "Data/stonecrown2_x1_p1.dat", noise(5'000'000, 1));
        test::write_file(_game / "Data/graphics.drs", noise(5'000'000, 5));
        test::write_file(_game / "Sound/music/music1.mp3", noise(6'500'000, 2));
        test::write_file(_game / "Bin/en/language_x1.dll", noise(1000, 3));
        test::write_file(_game / "Data/unused.drs", noise(100, 4));
        // The image must come after the files above it, which it packs; a fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(InstallerWriter::write(_game.path(), _disc.path(), {}));
    }
    test::TempDir _game, _disc, _stage;
};

TEST_F(IsoStageTest, CopiesTheListedFilesWithTheMusicLimitAndSkipsStagedOnes) {
    StageRun run;
    ASSERT_TRUE(run(_disc.path(), _stage.path()));
    EXPECT_EQ(run.details.front(), "Opening the disc image");
    EXPECT_EQ(run.copies(), 15);  // 13 required, one language file, one music file
    EXPECT_TRUE(Importer::check(_stage.path()).ok);
    // The source track has 6,500,000 bytes, so this size shows that the copy was cut at the limit.
    EXPECT_EQ(fs::file_size(_stage / "Sound/music/music1.mp3"), IsoStage::MUSIC_BYTES);
    EXPECT_EQ(test::read_file(_stage / "Data/stonecrown2_x1_p1.dat"), noise(5'000'000, 1));
    EXPECT_FALSE(fs::exists(_stage / "Data/unused.drs"));
    ASSERT_FALSE(run.fractions.empty());
    EXPECT_TRUE(std::is_sorted(run.fractions.begin(), run.fractions.end()));
    EXPECT_DOUBLE_EQ(run.fractions.back(), 1.0);

    StageRun again;
    ASSERT_TRUE(again(_disc.path(), _stage.path()));
    EXPECT_EQ(again.copies(), 0);
}

TEST_F(IsoStageTest, AStopLeavesAPartFileThatTheNextRunReplaces) {
    StageRun first;
    // The rules file's two blocks and its end, then the second file's first block.
    first.stop_after_steps = 4;
    const Status stopped = first(_disc.path(), _stage.path());
    EXPECT_FALSE(stopped);
    std::vector<std::string> parts;
    for (const auto& e : fs::recursive_directory_iterator(_stage.path()))
        if (e.path().extension() == ".part") parts.push_back(e.path().filename().string());
    EXPECT_EQ(parts, std::vector<std::string>{"graphics.drs.part"});
    EXPECT_TRUE(fs::is_regular_file(_stage / "Data/stonecrown2_x1_p1.dat"));
    StageRun second;
    ASSERT_TRUE(second(_disc.path(), _stage.path())) << second.details.back();
    // One of the 15 files was finished before the stop; graphics.drs had only its part file, so it
    // counts among the 14.
    EXPECT_EQ(second.copies(), 14);
    EXPECT_TRUE(Importer::check(_stage.path()).ok);
    for (const auto& e : fs::recursive_directory_iterator(_stage.path()))
        EXPECT_NE(e.path().extension(), ".part") << e.path();
}

TEST_F(IsoStageTest, ADiscWithoutRequiredFilesNamesThem) {
    // SetUp has already written _disc with these files, so the reduced folder needs an image of
    // its own.
    fs::remove(_game / "Data/graphics.drs");
    fs::remove(_game / "Bin/en/language.dll");
    test::TempDir disc;
    ASSERT_TRUE(InstallerWriter::write(_game.path(), disc.path(), {}));
    StageRun run;
    EXPECT_EQ(run(disc.path(), _stage.path()).error(),
              "The disc image does not hold: Data/graphics.drs, Bin/en/language.dll");
    EXPECT_EQ(run.copies(), 0);
    test::TempDir nothing;
    EXPECT_EQ(run(nothing.path(), _stage.path()).error(), "There is no setup.exe with setup-1.bin in this folder.");
}

}  // namespace
}  // namespace quill
