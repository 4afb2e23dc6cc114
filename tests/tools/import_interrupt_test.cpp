// An import of the sample copy interrupted anywhere and run again must
// leave the same store, file for file, as one uninterrupted import: stopped
// between two stages or inside the units stage (in this process, so the
// resumed run can be watched), or the import_dat tool stopped by Ctrl-C or
// killed outright.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/files.h"
#include "engine/json.h"
#include "importer/importer.h"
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

// In this process, with the store under `home`.
Importer::Snapshot import_here(const fs::path& home, test::HookedImport& import) {
    Files::set_private_root(home);
    test::LogCapture quiet;
    Importer::Snapshot s = import.run(sample().game());
    Files::set_private_root({});
    return s;
}

bool unfinished(const fs::path& home) {
    Files::set_private_root(home);
    const bool left = Importer::has_unfinished();
    Files::set_private_root({});
    return left;
}

test::ToolOutcome import_tool(const fs::path& home, const char* until = "", int signal = 0) {
    return test::ToolRun::run_until("import_dat", {sample().game().string(), "--home", home.string()}, until, signal);
}

void stopped_between_stages(const fs::path& home) {
    // The stop arrives while the terrain stage works: it ends, then the run halts before "sounds".
    test::HookedImport import;
    import.stop_in_stage("terrain");
    const Importer::Snapshot s = import_here(home, import);
    EXPECT_EQ(s.state, "cancelled");
    EXPECT_TRUE(unfinished(home));
}

void stopped_inside_the_units_stage(const fs::path& home) {
    // The units stage saves every 20 tasks: stopped at task 47 it resumes from 40.
    test::HookedImport import;
    import.stop_at_task(47);
    const Importer::Snapshot s = import_here(home, import);
    EXPECT_EQ(s.state, "cancelled");
    EXPECT_EQ(Json::read_file(home / "gamedata" / "progress.json").value_or(JsonValue())["units_next"], 40);
}

void stopped_by_ctrl_c(const fs::path& home) {
    const test::ToolOutcome o = import_tool(home, "Importing from", SIGINT);
    ASSERT_TRUE(o.sent) << o.output;
    EXPECT_EQ(o.status, 130) << o.output;
    EXPECT_NE(o.output.find("stopped; run it again to continue"), std::string::npos) << o.output;
}

void killed_in_the_units_stage(const fs::path& home) {
    // Well into the units stage, past its first saved step of 20 tasks.
    const test::ToolOutcome o = import_tool(home, "Units and buildings: Building", SIGKILL);
    ASSERT_TRUE(o.sent) << o.output;
    EXPECT_EQ(o.signal, SIGKILL);
}

void resume_here(const fs::path& home, std::size_t first_task) {
    test::HookedImport import;
    const Importer::Snapshot s = import_here(home, import);
    ASSERT_EQ(s.state, "done") << s.error;
    EXPECT_TRUE(s.resumed);
    EXPECT_EQ(import.first_task(), first_task);
}

void resume_with_the_tool(const fs::path& home) {
    const test::ToolOutcome o = import_tool(home);
    EXPECT_EQ(o.status, 0) << o.output;
}

struct Interruption {
    const char* name;
    std::function<void(const fs::path& home)> interrupt;
    std::function<void(const fs::path& home)> resume;
};

class ImportInterrupt : public ::testing::TestWithParam<Interruption> {};

TEST_P(ImportInterrupt, ResumedItLeavesTheStoreOfOneImport) {
    ASSERT_TRUE(sample().ok()) << sample().error();
    test::TempDir dir;
    const fs::path home = dir / "home";
    GetParam().interrupt(home);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(fs::exists(home / "gamedata" / ".complete"));
    GetParam().resume(home);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(fs::is_regular_file(home / "gamedata" / ".complete"));
    test::expect_same_files(home / "gamedata", sample().store());
}

// The units stage has run whole before "terrain" and is not run again.
constexpr std::size_t NO_TASK = SIZE_MAX;

INSTANTIATE_TEST_SUITE_P(Everywhere, ImportInterrupt,
                         ::testing::Values(Interruption{"BetweenStages", stopped_between_stages,
                                                        [](const fs::path& h) { resume_here(h, NO_TASK); }},
                                           Interruption{"InsideTheUnitsStage", stopped_inside_the_units_stage,
                                                        [](const fs::path& h) { resume_here(h, 40); }},
                                           Interruption{"Sigint", stopped_by_ctrl_c, resume_with_the_tool},
                                           Interruption{"Sigkill", killed_in_the_units_stage, resume_with_the_tool}),
                         [](const ::testing::TestParamInfo<Interruption>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quill
