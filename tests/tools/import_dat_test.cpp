#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../engine/temp_dir.h"
#include "engine/json.h"
#include "importer/sample_content.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the tool with its output (both streams) captured. Arguments are our
// own temp paths, quoted for the shell.
Outcome run_tool_named(const std::string& tool, const std::string& args) {
    std::string cmd = std::string("'") + QUILL_BINARY_DIR + "/" + tool + "' " + args + " 2>&1";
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

Outcome run_tool(const std::string& args) { return run_tool_named("import_dat", args); }

// Starts the tool, sends Ctrl-C once it has begun importing, and collects
// what it printed.
Outcome interrupt_tool(const std::vector<std::string>& args) {
    Outcome o;
    int fds[2];
    if (::pipe(fds) != 0) return o;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        std::vector<char*> argv;
        std::string exe = std::string(QUILL_BINARY_DIR) + "/import_dat";
        argv.push_back(exe.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    bool sent = false;
    std::array<char, 4096> buf{};
    ssize_t n;
    while ((n = ::read(fds[0], buf.data(), buf.size())) > 0) {
        o.output.append(buf.data(), static_cast<std::size_t>(n));
        if (!sent && o.output.find("Importing from") != std::string::npos) {
            ::kill(pid, SIGINT);
            sent = true;
        }
    }
    ::close(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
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

TEST_F(ImportDatTool, SampleCopyToolPrintsItsUsageOnHelp) {
    for (const char* flag : {"--help", "-h"}) {
        Outcome help = run_tool_named("make_sample_copy", flag);
        EXPECT_EQ(help.status, 0) << flag;
        EXPECT_EQ(help.output.rfind("usage: make_sample_copy OUT", 0), 0u) << help.output;
    }
    // Asked wrongly, it still refuses.
    EXPECT_EQ(run_tool_named("make_sample_copy", "").status, 2);
    EXPECT_EQ(run_tool_named("make_sample_copy", "--nonsense").status, 2);
}

TEST_F(ImportDatTool, SampleCopyStopsOnCtrlCAndResumes) {
    const fs::path game = _tmp / "sample";
    const fs::path home = _tmp / "home";
    Outcome made = run_tool_named("make_sample_copy", quoted(game));
    ASSERT_EQ(made.status, 0) << made.output;

    Outcome stopped = interrupt_tool({game.string(), "--home", home.string()});
    EXPECT_EQ(stopped.status, 130) << stopped.output;
    EXPECT_NE(stopped.output.find("stopped; run it again to continue"), std::string::npos) << stopped.output;
    EXPECT_FALSE(fs::exists(home / "gamedata" / ".complete"));

    // A second run resumes and completes the store.
    Outcome again = run_tool(quoted(game) + " --home " + quoted(home));
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(fs::exists(home / "gamedata" / ".complete"));

    std::optional<JsonValue> rules = Json::read_file(home / "gamedata" / "data" / "rules.json");
    ASSERT_TRUE(rules.has_value());
    const JsonValue* units = Json::get_object(*rules, "units");
    ASSERT_NE(units, nullptr);
    SampleContent content = SampleContent::make(SampleContent::Scale::SMALL);
    int checked = 0;
    for (const SampleContent::Unit& u : content.units) {
        const JsonValue* row = Json::get_object(*units, std::to_string(u.id));
        ASSERT_NE(row, nullptr) << u.id;
        EXPECT_EQ(Json::get_string(*row, "name", ""), u.name) << u.id;
        EXPECT_EQ(Json::get_int(*row, "hp", -1), u.hp) << u.id;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace quill
