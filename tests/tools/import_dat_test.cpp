/*
 * Runs the import_dat executable on bad arguments and incomplete folders, checking its exit status
 * and messages, and compares the units in the shared sample's store with the generated sample
 * content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/json.h"
#include "sample_art/sample_content.h"
#include "support/sample_copy.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

test::ToolOutcome run_tool(const std::vector<std::string>& args) { return test::ToolRun::run("import_dat", args); }

TEST(ImportDatTool, FailsClearlyWithoutAGameOrWithMissingFiles) {
    test::TempDir dir;
    const fs::path tmp = dir.path();
    test::ToolOutcome none = run_tool({(tmp / "nothing").string(), "--home", (tmp / "home").string()});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("no copy of the game found"), std::string::npos) << none.output;

    // The folders exist but hold no files, so the tool has to get past finding a game and fail on
    // what is missing.
    fs::create_directories(tmp / "game" / "Data");
    fs::create_directories(tmp / "game" / "Bin");
    // The path given is the Data folder, yet the message must name its parent as the game folder.
    test::ToolOutcome missing = run_tool({(tmp / "game" / "Data").string(), "--home", (tmp / "home").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("Files are missing in " + (tmp / "game").string()), std::string::npos)
        << missing.output;
    EXPECT_NE(missing.output.find("Bin/en/language.dll (names and descriptions)"), std::string::npos);
    EXPECT_FALSE(fs::exists(tmp / "home" / "gamedata" / ".complete"));

    // Wrong usage gives 2, apart from the 1 of a failed import: no path, two paths, and --home
    // without its value.
    EXPECT_EQ(run_tool({}).status, 2);
    EXPECT_EQ(run_tool({"a", "b"}).status, 2);
    EXPECT_EQ(run_tool({"a", "--home"}).status, 2);
}

// Stopping and resuming the tool is one case of tests/tools/import_interrupt_test.cpp.
TEST(ImportDatTool, SampleCopyImportsEveryUnitOfItsContent) {
    const test::SampleCopy& sample = test::SampleCopy::shared();
    ASSERT_TRUE(sample.ok()) << sample.error();
    std::optional<JsonValue> rules = Json::read_file(sample.store() / "data" / "rules.json");
    ASSERT_TRUE(rules.has_value());
    const JsonValue* units = Json::get_object(*rules, "units");
    ASSERT_NE(units, nullptr);
    SampleContent content = SampleContent::make(SampleContent::Scale::Small);
    int checked = 0;
    for (const SampleContent::Unit& u : content.units) {
        // Rows are keyed by the unit's id written as a decimal string.
        const JsonValue* row = Json::get_object(*units, std::to_string(u.id));
        ASSERT_NE(row, nullptr) << u.id;
        EXPECT_EQ(Json::get_string(*row, "name", ""), u.name) << u.id;
        // The fallback of -1 makes a row without "hp" differ from any unit whose value is not
        // negative.
        EXPECT_EQ(Json::get_int(*row, "hp", -1), u.hp) << u.id;
        ++checked;
    }
    // Guards against a short or empty unit list, with which the loop would pass having checked
    // little or nothing.
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace quill
