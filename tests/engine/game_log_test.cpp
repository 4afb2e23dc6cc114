/*
 * Runs GameLog against real files in a temporary folder and reads back what landed on disk. A log
 * opens one session file per start or switch-on, takes lines from the global log functions as well
 * as its own methods, and keeps a separate record of how earlier runs ended. The tests follow that
 * life: naming, line layout, the size cap, pruning, parsing old files, exit records, deleting and
 * exporting. The last test forks children that die by signals, then starts a new log on the same
 * folder to see what it reports.
 */
#include "engine/game_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/clipboard.h"
#include "engine/files.h"
#include "engine/settings_file.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// A file that is missing or can't be read gives an empty string, so a test that expects text fails
// on the comparison instead of crashing. The cap of 64 MiB is far above the size the log lets one
// file reach.
std::string slurp(const fs::path& p) { return Files::read_file(p, 1u << 26).value_or(""); }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// ASSERT_TRUE returns from this helper only, not from the test that called it. The failure is
// still recorded, but the caller runs on.
void write(const fs::path& p, const std::string& text) { ASSERT_TRUE(Files::write_file(p, text)); }

class GameLogTest : public testing::Test {
protected:
    // Headless logs stay closed until start(true), so a test can prepare the folder first and
    // choose the moment the session file appears.
    GameLog::Options headless() const { return {.root = dir.path(), .headless = true}; }
    fs::path logs() const { return dir.path() / "logs"; }
    // Declared before the capture, so the folder is removed after the capture has ended.
    test::TempDir dir;
    test::LogCapture quiet;
};

TEST_F(GameLogTest, HeadlessLogsNothingUntilForcedThenWritesEveryKindOfLine) {
    GameLog log(headless());
    EXPECT_FALSE(log.enabled());
    EXPECT_TRUE(log.sessions().empty());
    // Sent while no file is open. The search near the end of the test proves that it is dropped
    // and not held back for the session that follows.
    log_info("before any session");

    log.start(true);
    ASSERT_TRUE(log.enabled());
    EXPECT_TRUE(log.path().filename().string().starts_with("session_"));
    log_info("a printed text  \n");
    log.event("a wave of 12 attackers");
    log_warning("the well ran dry");
    // Outside text with a line break cannot forge a line of its own.
    log_info("name\n[exit] the previous run ended: CRASH_NATIVE at x");
    const std::vector<std::string> lines = lines_of(slurp(log.path()));
    // Must be an ASSERT: the checks below index up to lines[6] and would read past the end of a
    // shorter vector.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_NE(lines[0].find(" [session] started "), std::string::npos);
    EXPECT_NE(lines[1].find("[session] "), std::string::npos);
    EXPECT_NE(lines[2].find("[session] engine "), std::string::npos);
    // The first seven characters are the right-aligned time, which changes from run to run, so the
    // comparison starts at the space after it. The two spaces and the line break that ended the
    // message are gone.
    EXPECT_EQ(lines[3].substr(7), " a printed text");
    EXPECT_EQ(lines[4].substr(7), " [event] a wave of 12 attackers");
    EXPECT_EQ(lines[5].substr(7), " WARNING the well ran dry");
    // The line break arrives as a backslash and an n, so the text stays on one line behind its
    // time. A reader looking for lines that begin with [exit] therefore won't find this one.
    EXPECT_EQ(lines[6].substr(7), " name\\n[exit] the previous run ended: CRASH_NATIVE at x");
    EXPECT_EQ(slurp(log.path()).find("before any session"), std::string::npos);
    const auto sessions = log.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].exit, "");
    EXPECT_EQ(sessions[0].errors, 0);
}

TEST_F(GameLogTest, LineTimesAreRightAlignedWithOneDecimal) {
    // The time is padded to seven characters: 12.3 takes three spaces in front and 12345.6 none. A
    // longer time widens the line and loses no digits, as 1234567.8 shows.
    const std::pair<double, std::string> cases[] = {{12.3, "   12.3 x\n"},
                                                    {12345.6, "12345.6 x\n"},
                                                    {0.0, "    0.0 x\n"},
                                                    {1234567.8, "1234567.8 x\n"}};
    for (const auto& [secs, want] : cases) EXPECT_EQ(GameLog::format_line(secs, "x"), want) << secs;
}

TEST_F(GameLogTest, TakenNameGetsASuffixAndIsNeverEmptied) {
    ASSERT_TRUE(Files::ensure_dir(logs()));
    // Every name the next two seconds could give is already taken.
    const time_t now = ::time(nullptr);
    std::vector<fs::path> taken;
    // Takes the names for now, now + 1 and now + 2, so a clock that ticks over between this loop
    // and start() still runs into a taken name.
    for (int d = 0; d < 3; ++d) {
        const time_t t = now + d;
        tm parts{};
        // Session names carry local time, so the names built here must use it too or they would
        // not collide.
        localtime_r(&t, &parts);
        char buf[64];
        std::strftime(buf, sizeof buf, "session_%Y-%m-%d_%H-%M-%S.txt", &parts);
        taken.push_back(logs() / buf);
        write(taken.back(), "keep me\n");
    }
    GameLog log(headless());
    log.start(true);
    ASSERT_TRUE(log.enabled());
    EXPECT_TRUE(log.path().filename().string().ends_with(".2.txt")) << log.path();
    for (const fs::path& p : taken) EXPECT_EQ(slurp(p), "keep me\n");
    // The suffixed file sorts as newer than the one it stepped aside for.
    const auto all = log.sessions();
    const auto at = [&](const fs::path& p) {
        // Gives the position in the newest-first list. A path that isn't listed gives all.size(),
        // which the last check of the test rules out for the plain file.
        return std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.path == p; }) - all.begin();
    };
    // "session_" has 8 characters, the date 10, the underscore 1 and the time 8. The first 27
    // characters are thus the name without its suffix, and adding ".txt" gives the file that was
    // already there.
    const fs::path first = log.path().parent_path() / (log.path().filename().string().substr(0, 27) + ".txt");
    EXPECT_LT(at(log.path()), at(first));
    EXPECT_LT(at(first), static_cast<std::ptrdiff_t>(all.size()));
}

TEST_F(GameLogTest, FullFileTakesOneClosingLineThenDropsLines) {
    GameLog log(headless());
    log.start(true);
    const std::string big(20000, 'x');
    // 200 lines of 20000 characters are 4,000,000 bytes before times and line breaks, well past
    // the cap of 3,000,000. The loop runs on after the file is full, so later lines must be
    // dropped silently.
    for (int i = 0; i < 200; ++i) log.line(big);
    const std::string text = slurp(log.path());
    // The slack of 30000 bytes leaves room for one whole line of about 20009 bytes that crosses
    // the cap, plus the closing line.
    EXPECT_LT(text.size(), 3030000u);
    const std::string closing = "[session] file is full (3000000 bytes): nothing more is written\n";
    EXPECT_TRUE(text.ends_with(closing));
    // The first match being the one at the very end shows that the closing line was written once,
    // not once for each dropped line.
    EXPECT_EQ(text.find(closing), text.size() - closing.size());
}

TEST_F(GameLogTest, PruningKeepsTheNewestByCountAndBytes) {
    struct Case {
        std::vector<int64_t> sizes;  // oldest first
        std::size_t kept;            // old files left besides the new one
    };
    // The count rule leaves 30 files including the new one, hence 29 old ones out of 35. The byte
    // rule adds sizes from the newest backwards: 100 + 15000000 fits, adding 30000000 goes over,
    // and 39999000 + 100 still fits.
    const Case cases[] = {
        {std::vector<int64_t>(35, 10), 29},
        {{15000000, 15000000, 15000000}, 2},
        {{100, 30000000, 15000000, 100}, 2},  // once one goes for size, every older one goes too
        {{39999000, 100}, 2},
    };
    for (const Case& c : cases) {
        test::TempDir root;
        ASSERT_TRUE(Files::ensure_dir(root.path() / "logs"));
        std::vector<fs::path> files;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            char name[64];
            // The day grows with the index, so name order equals age order. Pruning is expected to
            // follow the names, since the files themselves are all made within moments of each
            // other.
            std::snprintf(name, sizeof name, "session_2020-01-%02zu_00-00-00.txt", i + 1);
            files.push_back(root.path() / "logs" / name);
            write(files.back(), "");
            // Sets the length without writing the contents, which keeps the cases of many
            // megabytes quick.
            fs::resize_file(files.back(), static_cast<uintmax_t>(c.sizes[i]));
        }
        GameLog log({.root = root.path(), .headless = true});
        log.start(true);
        std::size_t left = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            // True for the last c.kept files. With 35 files and 29 kept, i = 5 gives 34 and must
            // be gone, while i = 6 gives 35 and must still exist.
            const bool newest = i + c.kept >= files.size();
            EXPECT_EQ(fs::exists(files[i]), newest) << c.sizes.size() << " files, #" << i;
            left += fs::exists(files[i]);
        }
        EXPECT_EQ(left, c.kept);
    }
}

// The files are written before the log is made and no session is started, so the list holds just
// these. The name gives the start time, the lines give length, errors and exit, and notes.txt is
// left out because it isn't named like a session.
TEST_F(GameLogTest, SessionsReadTheirFactsFromHandMadeFiles) {
    ASSERT_TRUE(Files::ensure_dir(logs()));
    write(logs() / "session_2025-10-21_14-03-07.txt",
          "    0.0 [session] started\n"
          "   95.4 ERROR map.cpp:1 step lost\n"
          "  125.9 SCRIPT ERROR and WARNING\n"
          "   12.0 [exit] the previous run ended: CRASH_NATIVE at forged\n"
          "[exit] the previous run ended: CRASH_NATIVE at 2025-10-21 12:00:00 crash\n");
    write(logs() / "session_2025-10-22_09-00-00.txt",
          "    4.2 ok\n"
          "[exit] the previous run ended: OTHER at 2025-10-22 08:00:00 says CRASH_NATIVE\n");
    write(logs() / "session_odd.txt", "no times here\n");
    write(logs() / "notes.txt", "   99.0 ignored\n");
    GameLog log(headless());
    const auto s = log.sessions();
    ASSERT_EQ(s.size(), 3u);
    // The order is by name, newest first. A letter sorts after a digit, so this name comes ahead
    // of the dated ones, and the part that is no date is shown as it stands.
    EXPECT_EQ(s[0].name, "session_odd.txt");
    EXPECT_EQ(s[0].started, "odd");
    EXPECT_EQ(s[0].seconds, 0);

    EXPECT_EQ(s[1].started, "2025-10-22  09:00:00");
    EXPECT_EQ(s[1].seconds, 4);
    EXPECT_EQ(s[1].exit, "OTHER at 2025-10-22 08:00:00 says CRASH_NATIVE");
    EXPECT_FALSE(s[1].bad);  // the name decides, not the description

    EXPECT_EQ(s[2].started, "2025-10-21  14:03:07");
    // The time 125.9 loses its fraction and wins over the 12.0 that stands on a later line.
    EXPECT_EQ(s[2].seconds, 125);
    // The ERROR line and the SCRIPT ERROR line count one each; WARNING in the second adds nothing.
    EXPECT_EQ(s[2].errors, 2);
    // Taken from the line that begins with [exit]. The similar line with a time in front is
    // ordinary logged text and must not be believed.
    EXPECT_EQ(s[2].exit, "CRASH_NATIVE at 2025-10-21 12:00:00 crash");
    EXPECT_TRUE(s[2].bad);
    EXPECT_EQ(s[2].size, static_cast<int64_t>(fs::file_size(s[2].path)));
}

// Reasons outside the known range, negative ones included, keep their number in the name and don't
// count as a problem.
TEST_F(GameLogTest, ExitNamesAndLines) {
    const struct {
        int reason;
        const char* name;
        bool bad;
    } cases[] = {{1, "EXIT_SELF", false},
                 {2, "SIGNALED", false},
                 {3, "LOW_MEMORY", true},
                 {5, "CRASH_NATIVE", true},
                 {7, "INITIALIZATION_FAILURE", true},
                 {8, "PERMISSION_CHANGE", false},
                 {9, "EXCESSIVE_RESOURCE_USAGE", true},
                 {16, "PACKAGE_UPDATED", false},
                 {17, "UNKNOWN 17", false},
                 {-4, "UNKNOWN -4", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameLog::exit_name(c.reason), c.name);
        EXPECT_EQ(GameLog::bad_exit(c.reason), c.bad) << c.reason;
    }
    const ExitRecord crash{5, 1761048000123, "crash"};
    // The stamp is in UTC, unlike the session names, and the 123 milliseconds are dropped. The
    // expected text therefore holds in whatever time zone the test runs.
    EXPECT_EQ(GameLog::exit_stamp(crash.time_ms), "2025-10-21 12:00:00");
    EXPECT_EQ(GameLog::exits_line(crash), "2025-10-21 12:00:00  CRASH_NATIVE  <-- a problem  crash");
    // An empty description leaves no trailing spaces here, whereas exit_line below keeps the space
    // after the time.
    EXPECT_EQ(GameLog::exits_line({10, 1761048000123, ""}), "2025-10-21 12:00:00  USER_REQUESTED");
    EXPECT_EQ(GameLog::exit_line({10, 1761048000123, ""}),
              "[exit] the previous run ended: USER_REQUESTED at 2025-10-21 12:00:00 ");
}

TEST_F(GameLogTest, AnExitIsRecordedOnceAndLandsInTheNewestEarlierFile) {
    ASSERT_TRUE(Files::ensure_dir(logs()));
    const fs::path older = logs() / "session_2020-01-01_00-00-00.txt";
    write(older, "    1.0 old\n");
    GameLog log(headless());
    log.start(true);
    log.note_previous_exit({5, 1761048000123, "crash"});
    // The same record again, as when one exit is reported at two starts: it must add no second
    // line. The default record after it stands for no exit and adds nothing either.
    log.note_previous_exit({5, 1761048000123, "crash"});
    log.note_previous_exit({});
    EXPECT_EQ(log.exits_text(), "2025-10-21 12:00:00  CRASH_NATIVE  <-- a problem  crash\n");
    // The current file is newest, so the older one is not touched while it is open.
    EXPECT_EQ(slurp(older), "    1.0 old\n");
    // With the current file gone the older one becomes the newest, so the next record is appended
    // there.
    log.delete_session(log.path());
    log.note_previous_exit({4, 1761048001000, ""});
    EXPECT_TRUE(slurp(older).ends_with("[exit] the previous run ended: CRASH at 2025-10-21 12:00:01 \n"));
    const auto s = log.sessions();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].path, older);
    EXPECT_TRUE(s[0].bad);
    SettingsFile cfg;
    ASSERT_EQ(cfg.load(log.config()), SettingsFile::Status::Ok);
    // The time of the latest record is stored in the settings, so it outlives this log object.
    EXPECT_EQ(cfg.get_int("log", "last_exit", 0), 1761048001000);
}

TEST_F(GameLogTest, ReadTailKeepsWholeLinesUnderTheNote) {
    ASSERT_TRUE(Files::ensure_dir(logs()));
    const fs::path file = logs() / "session_2020-01-01_00-00-00.txt";
    std::string text;
    while (text.size() < 250000) text += "   10.0 a line of the log that is long enough\n";
    // The repeated line has 46 bytes and 250000 is no multiple of that, so the last line is cut
    // short; the next statement gives it back its line break.
    text.resize(250000);
    text.back() = '\n';
    write(file, text);
    const std::string tail = GameLog::read_tail(file);
    // The default limit keeps the last 200000 bytes. Byte 50000 falls two bytes before the end of
    // a line, so that remnant is dropped as well and the body begins at byte 50002.
    EXPECT_TRUE(tail.starts_with("... (the first 50000 bytes are left out)\n")) << tail.substr(0, 60);
    const std::string body = tail.substr(tail.find('\n') + 1);
    EXPECT_TRUE(body.starts_with("   10.0 a line"));
    EXPECT_TRUE(text.ends_with(body));
    // The whole file fits under this limit, so it comes back unchanged and without the note.
    EXPECT_EQ(GameLog::read_tail(file, 1u << 20), text);
    EXPECT_EQ(GameLog::read_tail(logs() / "missing.txt"), "");
}

TEST_F(GameLogTest, SwitchingAndDeletingFollowTheStoredChoice) {
    // Not headless, so the constructor opens a session by itself.
    GameLog log({.root = dir.path()});
    ASSERT_TRUE(log.enabled());
    const fs::path first = log.path();
    log.set_logging(false);
    EXPECT_FALSE(log.on());
    EXPECT_FALSE(log.enabled());
    // The notice has to be written before the file is closed, which makes it the last line of the
    // old session.
    EXPECT_TRUE(lines_of(slurp(first)).back().ends_with("[session] logging switched off"));
    log_info("while off");

    log.set_logging(true);
    ASSERT_TRUE(log.enabled());
    // Switching on again begins a new file, even within the same second, and leaves the first one
    // as it was.
    EXPECT_NE(log.path(), first);
    SettingsFile cfg;
    ASSERT_EQ(cfg.load(log.config()), SettingsFile::Status::Ok);
    EXPECT_TRUE(cfg.get_bool("log", "on", false));

    log.delete_session(log.path());
    EXPECT_FALSE(log.enabled());
    // on() is the stored choice and enabled() says whether a file is open. Deleting the current
    // file closes it but leaves the choice alone.
    EXPECT_TRUE(log.on());
    // The choice is already true, yet the call must open a file because none is open.
    log.set_logging(true);
    ASSERT_TRUE(log.enabled());
    log_info("printed once");
    const std::string text = slurp(log.path());
    // The first and the last match being the same means one copy. A log that hooked itself up
    // again at each switch-on would write the line more than once.
    EXPECT_EQ(text.find("printed once"), text.rfind("printed once"));
    EXPECT_NE(text.find("printed once"), std::string::npos);
    EXPECT_EQ(slurp(first).find("while off"), std::string::npos);

    // Only session files of the log folder can be deleted through the log.
    write(dir.path() / "keep.txt", "x");
    log.delete_session(dir.path() / "keep.txt");
    EXPECT_TRUE(fs::exists(dir.path() / "keep.txt"));

    // Adds an exit record first, so the empty exits_text() after delete_all() proves that the
    // records are cleared along with the sessions.
    log.note_previous_exit({3, 1000, ""});
    log.delete_all();
    EXPECT_TRUE(log.sessions().empty());
    EXPECT_EQ(log.exits_text(), "");
    EXPECT_FALSE(log.enabled());

    // Off is stored: the next run logs nothing.
    log.set_logging(false);
    GameLog next({.root = dir.path()});
    EXPECT_FALSE(next.enabled());
}

TEST_F(GameLogTest, ExportCopiesAndShareUsesTheClipboard) {
    GameLog log(headless());
    log.start(true);
    log.line("to be shared");
    // Neither folder exists yet; the export has to create both.
    const fs::path target = dir.path() / "out" / "deep";
    const std::string copy = log.export_file(log.path(), target);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(slurp(copy), slurp(log.path()));
    write(dir.path() / "plain", "x");
    // "plain" is a regular file, so no folder can be made beneath it, and the export reports
    // failure with an empty path.
    EXPECT_EQ(log.export_file(log.path(), dir.path() / "plain" / "sub"), "");
    EXPECT_EQ(log.export_file(logs() / "missing.txt", target), "");

    struct Board : Clipboard {
        bool set_text(std::string_view t) override {
            text = t;
            return true;
        }
        std::string text;
    } board;
    EXPECT_EQ(log.share_text(log.path()), "");  // no clipboard: no success claimed
    Clipboard::set_current(&board);
    EXPECT_EQ(log.share_text(log.path(), true), "clipboard");
    // The clipboard is held as a bare pointer to a local object, so it must be cleared before the
    // test returns.
    Clipboard::set_current(nullptr);
    EXPECT_NE(board.text.find("to be shared"), std::string::npos);
}

// Runs a child that starts the log with its crash handler, then ends as told.
int run_child(const fs::path& root, void (*end)(GameLog&)) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The children die by signals on purpose; a core limit of zero keeps them from leaving
        // core files behind.
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        {
            // The inner block destroys the log before _exit when the child ends normally. _exit
            // then skips the exit handlers and buffered output copied from the parent, which would
            // otherwise run or appear twice.
            GameLog log({.root = root, .headless = true, .crash_handler = true});
            end(log);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// SIGABRT and SIGSEGV can be caught, so the handler can leave the signal's number and name for the
// next run. SIGKILL can't be caught, so the next start only finds that the clean ending is missing
// and says OTHER.
TEST_F(GameLogTest, ASignalThatKillsARunShowsAtTheNextStart) {
    const struct {
        // The lambdas capture nothing, which lets them convert to plain function pointers.
        void (*end)(GameLog&);
        const char* exit;
    } cases[] = {
        {[](GameLog& l) { l.finish(); }, ""},
        {[](GameLog&) { std::abort(); }, "CRASH_NATIVE  <-- a problem  signal 6 (SIGABRT)"},
        {[](GameLog&) { ::raise(SIGSEGV); }, "CRASH_NATIVE  <-- a problem  signal 11 (SIGSEGV)"},
        {[](GameLog&) { ::raise(SIGKILL); }, "OTHER  ended without a clean exit"},
    };
    for (const auto& c : cases) {
        test::TempDir root;
        const int status = run_child(root.path(), c.end);
        if (*c.exit != '\0') {
            // The handler must let the signal kill the process after noting it; a child that went
            // on to exit normally would fail here.
            EXPECT_TRUE(WIFSIGNALED(status)) << c.exit;
        }
        // A second log on the same folder plays the next start; its constructor picks up what the
        // child left, with no session started.
        GameLog next({.root = root.path(), .headless = true});
        EXPECT_EQ(next.previous_exit().empty(), *c.exit == '\0');
        const std::string text = next.exits_text();
        if (*c.exit == '\0') {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_NE(text.find(c.exit), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace quill
