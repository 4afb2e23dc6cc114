// The sample copy's installer on a disc image: its import gives the store of
// the folder import file for file, also when the import is killed while it
// copies from the disc and is run again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/files.h"
#include "importer/importer.h"
#include "sample_art/disc_image_writer.h"
#include "support/hooked_import.h"
#include "support/log_capture.h"
#include "support/sample_copy.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

const test::SampleCopy& sample() { return test::SampleCopy::shared(); }

// The disc image of the shared sample copy, made once per test process.
const fs::path& sample_disc() {
    static test::TempDir dir;
    static const fs::path iso = [] {
        const fs::path p = dir / "stonecrown.iso";
        if (sample().ok()) {
            const Status s = DiscImageWriter::write_installer_disc(sample().game(), p,
                                                                   DiscImageWriter::sample_options());
            EXPECT_TRUE(s) << s.error();
        }
        return p;
    }();
    return iso;
}

class DiscImport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sample().ok()) << sample().error();
        ASSERT_TRUE(fs::is_regular_file(sample_disc()));
    }
    test::TempDir _dir;
    fs::path _home = _dir / "home";
};

TEST_F(DiscImport, GivesTheStoreOfTheFolderImport) {
    Files::set_private_root(_home);
    test::LogCapture quiet;
    test::HookedImport import;
    const Importer::Snapshot s = import.run_iso(sample_disc());
    Files::set_private_root({});
    ASSERT_EQ(s.state, "done") << s.error;
    EXPECT_FALSE(fs::exists(_home / "iso_stage"));
    test::expect_same_files(_home / "gamedata", sample().store());
}

// The kill comes from inside the copy, after a block of a file that has more
// to come, so it lands in the disc stage however fast the machine copies.
TEST_F(DiscImport, KilledWhileCopyingAndRunAgainItEndsEqual) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Files::set_private_root(_home);
        test::LogCapture quiet;
        test::HookedImport import;
        import.on_step([](const std::string& key, double fraction) {
            if (key == "iso" && fraction > 0.3) ::raise(SIGKILL);
    });
    import.run_iso(sample_disc());
    ::_exit(0);
}
int status = 0;
ASSERT_EQ(::waitpid(child, &status, 0), child);
ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
EXPECT_FALSE(fs::exists(_home / "gamedata" / ".complete"));
int parts = 0;
for (const auto& e : fs::recursive_directory_iterator(_home / "iso_stage")) parts += e.path().extension() == ".part";
EXPECT_EQ(parts, 1);

const test::ToolOutcome again = test::ToolRun::run("import_dat", {sample_disc().string(), "--home", _home.string()});
ASSERT_EQ(again.status, 0) << again.output;
EXPECT_FALSE(fs::exists(_home / "iso_stage"));
test::expect_same_files(_home / "gamedata", sample().store());
}  // namespace

}  // namespace quill
}  // namespace quill
