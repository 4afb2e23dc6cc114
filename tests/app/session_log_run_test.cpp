// The session log of the real binary: forced on in headless runs by --log
// or QUILLMARSH_LOG=1, and the exit history across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "quillmarsh_run.h"
#include "support/tool_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Both tests look at the logs folder under the test's own home, where files add up from one run to
// the next.
class SessionLogRun : public test::QuillmarshRun {
protected:
    // A missing folder sets `ec` and gives an empty list instead of throwing, as before the first
    // logged run. Callers take the last entry for the newest, which holds as long as the names
    // sort by start.
    std::vector<fs::path> session_files() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (fs::directory_iterator it(dir / "home" / "logs", ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().filename().string().starts_with("session_")) out.push_back(it->path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> args(std::vector<std::string> extra) {
        std::vector<std::string> a{"--headless", "--home", (dir / "home").string(), "--scene", "main", "--seed", "7",
                                   "--fixed-dt", "0.1"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

TEST_F(SessionLogRun, HeadlessRunsLogOnlyWhenAsked) {
    settings("map_size=\"tiny\"\n");
    const struct {
        const char* env;
        const char* flag;
        bool logged;
    } cases[] = {{"", "", false},
                 {"", "--log", true},
                 {"QUILLMARSH_LOG=1 ", "", true},
                 {"QUILLMARSH_LOG=0 ", "", false}};
    // The four runs share one home, so the expected count goes 0, 1, 2, 2. Comparing it exactly
    // catches an unwanted log as well as a missing one.
    std::size_t files = 0;
    for (const auto& c : cases) {
        env = c.env;
        ASSERT_EQ(run(std::string(c.flag) + " --scene main --seed 7 --fixed-dt 0.1 " + script("wait 1\n")), 0) << err();
        const auto now = session_files();
        ASSERT_EQ(now.size(), files + (c.logged ? 1 : 0)) << c.env << c.flag;
        files = now.size();
        if (!c.logged) continue;
        const std::string text = read(now.back());
        EXPECT_NE(text.find("[session] started "), std::string::npos);
        EXPECT_NE(text.find("[event] new game at (60, 60)"), std::string::npos) << text;
        EXPECT_NE(text.find("[status] up "), std::string::npos) << text;
    }
    // Clean ends leave no exit history.
    EXPECT_FALSE(fs::exists(dir / "home" / "logs" / "exits.txt"));
}

TEST_F(SessionLogRun, ARunKilledByASignalShowsAtTheNextStart) {
    settings("map_size=\"tiny\"\n");
    // The large frame count keeps the game going until the signal arrives, and --log gives this
    // run a session file for the next start to write into.
    const test::ToolOutcome killed = test::ToolRun::run_until("quillmarsh", args({"--log", "--frames", "100000"}),
                                                              "[event] new game", SIGSEGV);
    ASSERT_TRUE(killed.sent) << killed.output;
    EXPECT_EQ(killed.signal, SIGSEGV);
    ASSERT_EQ(session_files().size(), 1u);
    // Remembered before the next start, because the note about the crash is looked for in the
    // killed run's own file.
    const fs::path first = session_files().front();

    // No --log this time: the exit history must be written even by a run that keeps no session
    // log.
    const test::ToolOutcome next = test::ToolRun::run("quillmarsh", args({"--frames", "2"}));
    EXPECT_EQ(next.status, 0) << next.output;
    const std::string exits = read(dir / "home" / "logs" / "exits.txt");
    EXPECT_NE(exits.find("  CRASH_NATIVE  <-- a problem  signal 11 (SIGSEGV)\n"), std::string::npos) << exits;
    EXPECT_NE(read(first).find("[exit] the previous run ended: CRASH_NATIVE at "), std::string::npos);

    // A third start records nothing new.
    EXPECT_EQ(test::ToolRun::run("quillmarsh", args({"--frames", "2"})).status, 0);
    // Compared as a whole, so a crash recorded twice would fail here.
    EXPECT_EQ(read(dir / "home" / "logs" / "exits.txt"), exits);
}

}  // namespace
}  // namespace quill
