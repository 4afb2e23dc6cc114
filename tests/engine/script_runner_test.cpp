/*
 * Checks the script player: load turns text into commands or refuses it with a message naming the
 * line, and next_frame hands out the events, screenshot, quit or failure due in that frame. Time
 * enters only through the step passed to next_frame, so playback needs no real clock. Extra
 * commands are registered with add_command before a script using them is loaded; a hook's check
 * runs during load and its run during playback.
 */
#include "engine/script_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace quill {
namespace {

using Kind = ScriptCommand::Kind;
using Type = InputEvent::Type;

// In microseconds. Whole numbers add up exactly, whereas adding 0.1 ten times in floating point
// does not give 1.
constexpr int64_t STEP = 100000;  // 0.1 s

TEST(ScriptRunner, ParsesEveryCommand) {
    ScriptRunner r;
    Status loaded = r.load("# a comment\n"
                           "\n"
                           "tap 10 20.5\n"
                           "  drag 1 2 -3 4 0.5  \r\n"
                           "key Escape\n"
                           "key back\n"
                           "type Hello, wörld  \n"
                           "wait 2\n"
                           "screenshot out/shot one.png\n"
                           "quit\n");
    ASSERT_TRUE(loaded) << loaded.error();
    const auto& c = r.commands();
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].from, (Vec2{10, 20.5f}));
    EXPECT_EQ(c[1].kind, Kind::Drag);
    EXPECT_EQ(c[1].from, (Vec2{1, 2}));
    EXPECT_EQ(c[1].to, (Vec2{-3, 4}));
    EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
    EXPECT_EQ(c[2].key, Key::Escape);
    EXPECT_EQ(c[3].key, Key::Back);
    // Trailing spaces are dropped, while the inner space and the comma stay part of the text.
    EXPECT_EQ(c[4].text, "Hello, wörld");
    EXPECT_EQ(c[5].kind, Kind::Wait);
    EXPECT_EQ(c[6].text, "out/shot one.png");
    EXPECT_EQ(c[7].kind, Kind::Quit);
    EXPECT_EQ(c[7].line, 10);
}

TEST(ScriptRunner, RejectsBadLinesWithTheirNumber) {
    struct Case {
        std::string_view line;
        std::string_view why;
    };
    // Some of these parse as numbers but are still refused: nan and 1e9 as coordinates, inf and
    // 1e9 as durations. Command names are case-sensitive, and ".png" alone has no name before its
    // extension.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Tap 1 2", "unknown command 'Tap'"},
        {"tap 1", "tap needs X Y"},
        {"tap 1 2 3", "tap needs X Y"},
        {"tap one 2", "bad coordinates"},
        {"tap nan 2", "bad coordinates"},
        {"tap 1e9 2", "bad coordinates"},
        {"drag 1 2 3 4", "drag needs X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 4 -1", "bad duration"},
        {"drag 1 2 3 x 1", "bad coordinates"},
        {"key", "key needs a key NAME"},
        {"key hyper", "unknown key 'hyper'"},
        {"key a b", "key needs a key NAME"},
        {"type", "type needs TEXT"},
        {"type \xff\xfe", "not valid UTF-8"},
        {"type \xc0\xaf", "not valid UTF-8"},
        {"wait", "wait needs SECONDS"},
        {"wait -1", "bad duration"},
        {"wait 1e9", "bad duration"},
        {"wait inf", "bad duration"},
        {"screenshot", "screenshot needs FILE.png"},
        {"screenshot shot.jpg", "is not a .png file"},
        {"screenshot .png", "is not a .png file"},
        {"quit now", "quit takes no arguments"},
    };
    for (const auto& c : cases) {
        ScriptRunner r;
        // The bad line is third behind a good command and a comment, which shows that comments are
        // counted in the reported number.
        std::string text = "tap 1 1\n# fine so far\n" + std::string(c.line) + "\nquit\n";
        Status loaded = r.load(text);
        const std::string& error = loaded.error();
        EXPECT_FALSE(loaded) << c.line;
        // With a start position of 0, rfind can match only at the front, so this is a prefix test.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << " -> " << error;
        // The valid tap before the bad line must not survive either: a script loads whole or not
        // at all.
        EXPECT_TRUE(r.commands().empty());
    }
}

TEST(ScriptRunner, RejectsOversizedInput) {
    ScriptRunner r;
    // The first text passes the line limit by the five bytes of "type ", the second passes the
    // script limit by one. The third needs its length of 8, or the string would end at the NUL.
    const struct {
        std::string text;
        std::string_view why;
    } cases[] = {
        {"type " + std::string(ScriptRunner::MAX_LINE_BYTES, 'a'), "line 1: line is longer"},
        {std::string(ScriptRunner::MAX_SCRIPT_BYTES + 1, '\n'), "larger than"},
        {std::string("type a\0b", 8), "NUL"},
    };
    for (const auto& c : cases) {
        Status loaded = r.load(c.text);
        EXPECT_FALSE(loaded) << c.why;
        EXPECT_NE(loaded.error().find(c.why), std::string::npos) << loaded.error();
    }
}

TEST(ScriptRunner, LoadFileNamesTheFile) {
    test::TempDir tmp;
    const std::filesystem::path path = tmp / "script.txt";
    { std::ofstream(path) << "wait 1\nfly\n"; }
    // The temporary stream above closes at the end of its statement, so the file is complete
    // before it is read.
    ScriptRunner r;
    Status loaded = r.load_file(path.string());
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), path.string() + ": line 2: unknown command 'fly'");
    std::filesystem::remove(path);
    loaded = r.load_file(path.string());
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("cannot open"), std::string::npos);
}

TEST(ScriptRunner, OneCommandPerFrameThenDone) {
    ScriptRunner r;
    ASSERT_TRUE(r.load("tap 5 6\nkey enter\ntype hi\nscreenshot a.png\n").ok());

    // A tap presses and releases within one frame, and the frame carries the line of the command
    // it came from.
    auto f = r.next_frame(STEP);
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[0].type, Type::TouchDown);
    EXPECT_EQ(f.events[1].type, Type::TouchUp);
    EXPECT_EQ(f.events[0].finger, 0);
    EXPECT_EQ(f.events[1].pos, (Vec2{5, 6}));
    EXPECT_EQ(f.line, 1);

    f = r.next_frame(STEP);
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[0].type, Type::KeyDown);
    EXPECT_EQ(f.events[1].type, Type::KeyUp);
    EXPECT_EQ(f.events[0].key, Key::Enter);

    f = r.next_frame(STEP);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].type, Type::Text);
    EXPECT_EQ(f.events[0].text, "hi");

    f = r.next_frame(STEP);
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(f.screenshot, "a.png");
    EXPECT_FALSE(f.done);

    // The frame of the last command is not yet done; the one after it is. Without a quit command,
    // quit stays false, so a caller can tell the two endings apart.
    f = r.next_frame(STEP);
    EXPECT_TRUE(f.done);
    EXPECT_FALSE(f.quit);
    EXPECT_TRUE(r.finished());
}

TEST(ScriptRunner, WaitCountsExactMicroseconds) {
    ScriptRunner r;
    ASSERT_TRUE(r.load("wait 1\nquit\n").ok());
    int frames = 0;
    while (true) {
        auto f = r.next_frame(STEP);
        if (f.quit) break;
        ++frames;
        // Ends the loop if quit never comes.
        ASSERT_LT(frames, 100);
    }
    // Ten steps of 0.1 s make one second with no rounding drift.
    EXPECT_EQ(frames, 10);
}

TEST(ScriptRunner, DragPressesMovesOverItsDurationAndReleases) {
    ScriptRunner r;
    ASSERT_TRUE(r.load("drag 0 0 100 50 0.4\ndrag 7 7 9 9 0\n").ok());
    auto f = r.next_frame(STEP);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].type, Type::TouchDown);
    EXPECT_EQ(f.events[0].pos, (Vec2{0, 0}));
    // 0.4 s at 0.1 s a frame makes four moves, each a quarter of the way: frame 2 is at 100 * 2/4
    // = 50 and 50 * 2/4 = 25.
    for (int i = 1; i <= 3; ++i) {
        f = r.next_frame(STEP);
        ASSERT_EQ(f.events.size(), 1u);
        EXPECT_EQ(f.events[0].type, Type::TouchMove);
        EXPECT_NEAR(f.events[0].pos.x, 25.0f * i, 1e-3);
        EXPECT_NEAR(f.events[0].pos.y, 12.5f * i, 1e-3);
    }
    // The fourth move and the release share a frame. The end point is compared exactly, so it must
    // not carry interpolation error.
    f = r.next_frame(STEP);
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[0].type, Type::TouchMove);
    EXPECT_EQ(f.events[0].pos, (Vec2{100, 50}));
    EXPECT_EQ(f.events[1].type, Type::TouchUp);
    EXPECT_EQ(f.events[1].pos, (Vec2{100, 50}));

    // A zero-length drag still presses and releases on separate frames.
    f = r.next_frame(STEP);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].type, Type::TouchDown);
    f = r.next_frame(STEP);
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[1].type, Type::TouchUp);
    EXPECT_TRUE(r.next_frame(STEP).done);
}

TEST(ScriptRunner, HooksAddCommandsThatCanFail) {
    ScriptRunner r;
    std::vector<std::string> seen;
    ScriptHook expect;
    // Sees the text after the command's name while the script loads, so a missing argument is
    // reported before anything plays.
    expect.check = [](std::string_view args) { return args.empty() ? Status(fail("needs TEXT")) : Status(); };
    expect.run = [&](std::string_view args, ScriptFrame& frame) -> Status {
        seen.emplace_back(args);
        if (args == "Start") {
            InputEvent e;
            // A hook can feed input into the frame it runs in.
            e.type = Type::TouchDown;
            frame.events.push_back(e);
            return {};
        }
        return fail("no visible label shows '" + std::string(args) + "'");
    };
    EXPECT_TRUE(r.add_command("expect", expect));
    // A built-in name cannot be taken over, and a hook with no callbacks is refused. A hook with
    // only run is accepted, as the retry test shows.
    EXPECT_FALSE(r.add_command("tap", expect));
    EXPECT_FALSE(r.add_command("bare", ScriptHook{}));

    Status loaded = r.load("expect\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), "line 1: expect: needs TEXT");

    loaded = r.load("expect Start\nexpect New Game\nquit\n");
    ASSERT_TRUE(loaded) << loaded.error();
    auto f = r.next_frame(STEP);
    EXPECT_FALSE(f.failure);
    EXPECT_EQ(f.events.size(), 1u);
    f = r.next_frame(STEP);
    ASSERT_TRUE(f.failure);
    // The runner puts the command's name before the hook's message; the line number travels
    // separately in the frame.
    EXPECT_EQ(*f.failure, "expect: no visible label shows 'New Game'");
    EXPECT_EQ(f.line, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Start", "New Game"}));
}

TEST(ScriptRunner, ARetryingHookWaitsUntilItPassesOrItsTimeIsUp) {
    ScriptRunner r;
    int tries = 0;
    bool ready = false;
    ScriptHook await;
    // A retrying command starts with a time limit in seconds, which the runner strips: "await 1
    // Bob" passes only "Bob" to run.
    await.retries = true;
    await.run = [&](std::string_view args, ScriptFrame&) -> Status {
        ++tries;
        return ready && args == "Bob" ? Status() : Status(fail("nothing shows '" + std::string(args) + "'"));
    };
    ASSERT_TRUE(r.add_command("await", await));
    // No argument, a word in place of the number and a negative number all get the same message.
    for (const char* bad : {"await\n", "await Bob\n", "await -1 Bob\n"}) {
        Status loaded = r.load(bad);
        EXPECT_FALSE(loaded) << bad;
        if (!loaded) {
            EXPECT_EQ(loaded.error(), "line 1: await needs SECONDS first") << bad;
        }
    }

    // Passes on the frame the text turns up, within its time.
    ASSERT_TRUE(r.load("await 1 Bob\nquit\n"));
    // Failed tries within the time limit are not reported. These five and the passing one make the
    // six tries counted below.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(r.next_frame(STEP).failure);
    ready = true;
    auto f = r.next_frame(STEP);
    EXPECT_FALSE(f.failure);
    EXPECT_TRUE(r.next_frame(STEP).quit);
    EXPECT_EQ(tries, 6);

    // Fails with the hook's own reason once its time has gone.
    ready = false;
    ASSERT_TRUE(r.load("await 0.5 Bob\n"));
    int frames = 0;
    do {
        f = r.next_frame(STEP);
        ++frames;
    } while (!f.failure && !f.done && frames < 1000);
    ASSERT_TRUE(f.failure);
    EXPECT_EQ(*f.failure, "await: nothing shows 'Bob'");
    // 500000 / 100000 = 5, so the failure is reported on the fifth frame and not one later.
    EXPECT_EQ(frames, int(0.5e6 / STEP));
}

}  // namespace
}  // namespace quill
