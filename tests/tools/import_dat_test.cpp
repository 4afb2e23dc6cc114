#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../engine/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the tool with its output (both streams) captured. Arguments are our
// own temp paths, quoted for the shell.
Outcome run_tool(const std::string& args) {
    std::string cmd = std::string("'") + QUILL_BINARY_DIR + "/import_dat' " + args + " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) o.output.append(buf.data(), n);
    int st = ::pclose(pipe);
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return o;
}

class ImportDatTool : public ::testing::Test {
protected:
    std::string quoted(const fs::path& p) const { return "'" + p.string() + "'"; }
    test::TempDir _dir;
    fs::path _tmp = _dir.path();
};

TEST_F(ImportDatTool, FailsClearlyWithoutAGameOrWithMissingFiles) {
    Outcome none = run_tool(quoted(_tmp / "nothing") + " --home " + quoted(_tmp / "home"));
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("no copy of the game found"), std::string::npos) << none.output;

    fs::create_directories(_tmp / "game" / "Data");
    fs::create_directories(_tmp / "game" / "Bin");
    Outcome missing = run_tool(quoted(_tmp / "game" / "Data") + " --home " + quoted(_tmp / "home"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("Files are missing in " + (_tmp / "game").string()), std::string::npos)
        << missing.output;
    EXPECT_NE(missing.output.find("Bin/en/language.dll (names and descriptions)"), std::string::npos);
    EXPECT_FALSE(fs::exists(_tmp / "home" / "gamedata" / ".complete"));

    EXPECT_EQ(run_tool("").status, 2);
    EXPECT_EQ(run_tool("a b").status, 2);
    EXPECT_EQ(run_tool("a --home").status, 2);
}

}  // namespace
}  // namespace quill
