/*
 * Plays the online pages from nickname to lobby, challenge, match launch and statistics, with the
 * test acting as the server. A page's action leaves an open request in the fake network; the test
 * picks it by its action, answers or fails it, and then reads the page's status, rows or chimes.
 * Time moves when a test runs a frame, which advances the manual clock and the scene tree
 * together, so refreshes, beats and timeouts come at exact moments. The clock, storage and network
 * are set globally, so the fixture installs them before the scene starts and removes them after
 * the scene has gone. The last tests check number formats, the chat panel and the chime without a
 * scene.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/line_edit.h"
#include "engine/log_sink.h"
#include "engine/manual_clock.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "net/mp_api.h"
#include "support/fake_http.h"
#include "support/temp_dir.h"
#include "ui/main.h"
#include "ui/mp_chat_panel.h"
#include "ui/mp_launch.h"
#include "ui/mp_lobby_screen.h"
#include "ui/mp_nick_screen.h"
#include "ui/mp_scene.h"
#include "ui/mp_stats_screen.h"

namespace quill {
namespace {

using test::FakeHttp;

// The online pages on their scene, over a fake network and a manual clock.
class MpPagesTest : public ::testing::Test {
protected:
    // The clock, storage, network and server address are in place before the scene is created,
    // because its pages may use them from the start.
    void SetUp() override {
        Clock::set_current(&clock);
        Files::set_private_root(home.path());
        Http::set_current(&http);
        setenv("STC_MP_URL", "http://lobby.test/stc/", 1);
        MpScene::register_scene(registry);
        tree.set_registry(&registry);
        tree.set_viewport_size({800, 600});
        tree.change_scene(MpScene::SCENE);
        frame();
        scene = dynamic_cast<MpScene*>(tree.current_scene());
        // A fatal failure in SetUp keeps the test body from running, so tests can use scene
        // without checking it.
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // The scene is replaced by an empty node, and a frame is run, while the fakes are still
        // current. Anything the pages do as they are torn down then still finds a clock and a
        // network.
        tree.change_scene(std::make_unique<Node>("empty"));
        tree.frame(0);
        // This is static and would carry one test's match over into the next.
        Main::mp_params = JsonValue();
        unsetenv("STC_MP_URL");
        Http::set_current(nullptr);
        Files::set_private_root({});
        Clock::set_current(nullptr);
    }
    // Both get the same step, the clock first, so code that reads the clock during the frame sees
    // the new time.
    void frame(double dt = 0.016) {
        clock.advance(dt);
        tree.frame(dt);
    }
    // Lists the requests with this action that are still unanswered. The result is a separate
    // vector of shared pointers, so a loop can answer its entries while the replies set off new
    // requests.
    std::vector<std::shared_ptr<FakeHttp::Sent>> open(std::string_view action) {
        std::vector<std::shared_ptr<FakeHttp::Sent>> out;
        for (auto& s : http.open())
            if (s->action() == action) out.push_back(s);
        return out;
    }
    // Null when another page is on top, which tests use to see whether the page has changed.
    MpNickScreen* nick_page() { return dynamic_cast<MpNickScreen*>(scene->top()); }
    MpLobbyScreen* lobby() { return dynamic_cast<MpLobbyScreen*>(scene->top()); }

    // Registers as Ann and answers the lobby's first requests.
    void enter_lobby(const JsonValue& players) {
        // An assertion in a helper ends the helper, not the test that called it.
        ASSERT_NE(nick_page(), nullptr);
        setenv("STC_MP_URL", "http://lobby.test/stc/", 1);
        scene->api()->base.clear();
        nick_text("Ann");
        nick_page()->connect();
        // at(0) throws when no such request is open, so a missing request fails the test instead
        // of reading past the end.
        FakeHttp::answer_json(open("register").at(0),
                              {{"ok", true}, {"token", "t1"}, {"nick", "Ann"}, {"cc", "nl"}, {"poll_wait", 8}});
        frame();
        ASSERT_NE(lobby(), nullptr);
        answer_list(players);
        for (auto& p : open("ping")) FakeHttp::answer_json(p, {{"ok", true}, {"online", 2}});
    }
    void nick_text(const std::string& text);
    // Answers every list request open at the moment; without a second argument no matches are
    // running.
    void answer_list(const JsonValue& players, const JsonValue& matches = JsonValue::array()) {
        for (auto& l : open("list"))
            FakeHttp::answer_json(l, {{"ok", true}, {"players", players}, {"matches", matches}});
    }
    // Room 0 stands for a player who is free, and another number for one in a game.
    static JsonValue player(const std::string& nick, int room = 0) {
        return {{"nick", nick}, {"cc", "de"}, {"room_id", room}};
    }

    // Members are destroyed in reverse order, so the tree goes before the registry, network and
    // clock declared above it, to which it or its nodes may still point.
    ManualClock clock;
    test::TempDir home;
    FakeHttp http;
    SceneRegistry registry;
    SceneTree tree;
    // Not owned: the tree holds the scene, and the pointer is stale once the scene has changed.
    MpScene* scene = nullptr;
};

void MpPagesTest::nick_text(const std::string& text) {
    // Searches depth first and stops at the first field. The return type is spelled out because
    // the returns have different types, LineEdit* and nullptr.
    std::function<LineEdit*(Node&)> find = [&](Node& n) -> LineEdit* {
        if (auto* e = dynamic_cast<LineEdit*>(&n)) return e;
        for (const auto& c : n.children())
            if (LineEdit* e = find(*c)) return e;
        return nullptr;
    };
    LineEdit* field = find(*nick_page());
    ASSERT_NE(field, nullptr);
    field->set_text(text);
}

TEST_F(MpPagesTest, AShortNicknameSendsNothing) {
    // The blank entry and " x " are three characters long as typed, so they are too short only if
    // the spaces are cut off before counting.
    for (const char* typed : {"Al", "   ", " x "}) {
        nick_text(typed);
        nick_page()->connect();
        EXPECT_EQ(nick_page()->status(), "Nicknames have 3 to 16 letters, digits, _ or -.") << typed;
    }
    // sent holds answered requests too, so nothing went out at any time.
    EXPECT_TRUE(http.sent.empty());
}

TEST_F(MpPagesTest, BackDoesNothingWhileConnecting) {
    nick_text("Ann");
    nick_page()->connect();
    EXPECT_EQ(nick_page()->status(), "Connecting...");
    EXPECT_EQ(open("register").at(0)->request.url, "http://lobby.test/stc/lobby.php");
    nick_page()->back();
    // A page that had closed would be gone after this frame.
    frame();
    ASSERT_NE(nick_page(), nullptr);
    // The server's error code is turned into a sentence for the player, and the page leaves its
    // busy state so that another try is possible.
    FakeHttp::answer_json(open("register").at(0), {{"ok", false}, {"error", "nick_taken"}});
    EXPECT_EQ(nick_page()->status(), "Somebody is using that nickname right now.");
    EXPECT_FALSE(nick_page()->busy());
}

TEST_F(MpPagesTest, TheListLeavesOutThePlayerAndChimesOnlyForNewcomers) {
    enter_lobby({player("Ann"), player("Bo"), player("Cy", 4)});
    EXPECT_EQ(lobby()->chimes(), 0);  // the first list never chimes
    // Ann is the player and gets no row. Bo is free and can be challenged; Cy is in room 4 and
    // cannot.
    EXPECT_EQ(lobby()->row_texts(), (std::vector<std::string>{"Bo | [Challenge]", "Cy | in a game"}));
    // A step of the full refresh time makes the lobby ask for the list again, which the next line
    // answers.
    frame(MpLobbyScreen::REFRESH_EVERY);
    // Eve's name ends in a zero-width space, which has to be gone from the row. Her name comes
    // from the matches, as she is not among the players.
    answer_list({player("Ann"), player("Bo"), player("Cy", 4), player("Di", 5)}, {{{"a", "Di"}, {"b", "Eve\u200B"}}});
    EXPECT_EQ(lobby()->chimes(), 0);  // came online already in a game
    EXPECT_EQ(lobby()->row_texts().at(2), "Di | in a game against Eve");
    frame(MpLobbyScreen::REFRESH_EVERY);
    answer_list({player("Ann"), player("Fay")});
    // Fay is new and free, so she chimes. Bo, Cy and Di leaving the list in the same reply makes
    // no sound.
    EXPECT_EQ(lobby()->chimes(), 1);
    frame(MpLobbyScreen::REFRESH_EVERY);
    answer_list({player("Ann")});
    // With Ann alone in the list there are no rows left, and a sentence takes their place.
    EXPECT_EQ(lobby()->row_texts(),
              std::vector<std::string>{"Nobody else is online yet. Ask a friend to open the game."});
}

TEST_F(MpPagesTest, AnUnansweredChallengeIsWithdrawnAfterSixtySeconds) {
    enter_lobby({player("Ann"), player("Bo")});
    lobby()->challenge("Bo");
    auto c = open("challenge").at(0);
    EXPECT_EQ(c->body()["target"], "Bo");
    int64_t seed = c->body()["seed"];
    // The seed has to be from 1 to 2147483646, so it is never 0 and fits a signed 32-bit integer.
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 2147483646);
    FakeHttp::answer_json(c, {{"ok", true}, {"room", {{"id", 9}, {"status", "open"}, {"you", "host"}}}});
    frame();
    EXPECT_TRUE(lobby()->waiting());
    // While a challenge is out, the session beats at another interval; the lobby's own returns
    // when the wait is over.
    EXPECT_DOUBLE_EQ(scene->api()->beat_interval(), MpLobbyScreen::WAITING_BEAT);
    EXPECT_EQ(lobby()->row_texts(), std::vector<std::string>{"Bo | [Challenge off]"});
    // An incoming challenge is not shown meanwhile.
    auto second = [&] {
        frame(1.0);
        for (auto& p : open("ping"))
            FakeHttp::answer_json(p, {{"ok", true},
                                      {"room", {{"id", 9}, {"status", "open"}}},
                                      {"challenge", {{"room", 11}, {"nick", "Cy"}, {"cc", "fr"}}}});
        for (auto& l : open("list")) FakeHttp::answer_json(l, {{"ok", true}, {"players", JsonValue::array()}});
    };
    for (int i = 0; i < 2; ++i) second();
    EXPECT_EQ(lobby()->chimes(), 0);
    // With the two seconds above this makes 62, past the limit of 60.
    for (int i = 0; i < 60; ++i) second();
    EXPECT_FALSE(lobby()->waiting());
    EXPECT_EQ(lobby()->status(), "Bo did not answer.");
    // Giving up also tells the server, so that Bo cannot accept a challenge nobody is waiting on.
    EXPECT_FALSE(open("leave").empty());
    EXPECT_DOUBLE_EQ(scene->api()->beat_interval(), MpLobbyScreen::LOBBY_BEAT);
    EXPECT_EQ(lobby()->chimes(), 1);  // the challenge held back meanwhile shows now
}

TEST_F(MpPagesTest, AResumeGoesOnlyToTheTokensServerAndEndsWhenTheMatchIsOver) {
    JsonValue record = {{"token", "old-tok"}, {"nick", "Ann"},          {"cc", "nl"},
                        {"room", 7},          {"opponent", "Bo\u202E"}, {"base", "http://other.test/stc/"}};
    int forgotten = 0;
    auto page = std::make_unique<MpNickScreen>(Ref<MpApi>(scene->api()));
    // Reads record by reference at each call, so the changes made to it below take effect at the
    // next resume.
    page->resume_info = [&]() -> std::optional<JsonValue> { return record; };
    // This counts the calls and leaves record as it is, which lets the test resume again after the
    // page has dropped it.
    page->forget_resume = [&] { ++forgotten; };
    MpNickScreen* nick = page.get();
    scene->push(std::move(page));
    frame();
    nick->resume();
    EXPECT_TRUE(http.sent.empty());  // another server never sees the token
    EXPECT_EQ(nick->status(), "The match is over.");
    EXPECT_EQ(forgotten, 1);

    // Now the record's server is the one the session uses, so the token may be sent.
    record["base"] = "http://lobby.test/stc/";
    nick->resume();
    EXPECT_EQ(nick->status(), "Reconnecting...");
    auto ping = open("ping").at(0);
    // The ping carries the token of the old session, which is what lets the server recognise the
    // player.
    EXPECT_EQ(ping->body()["token"], "old-tok");
    FakeHttp::answer_json(ping, {{"ok", true}, {"room", {{"id", 7}, {"status", "closed"}}}});
    EXPECT_EQ(nick->status(), "The match is over.");
    // A closed room ends the resume just as a wrong server does: the record is dropped and the
    // page is free again.
    EXPECT_EQ(forgotten, 2);
    EXPECT_FALSE(nick->busy());

    nick->resume();
    // The earlier ping has been answered and is no longer open, so at(0) is the one from this
    // third try.
    FakeHttp::answer_json(open("ping").at(0),
                          {{"ok", true}, {"room", {{"id", 7}, {"status", "playing"}, {"seed", 31}, {"you", "guest"}}}});
    EXPECT_EQ(Main::mp_params["seed"], 31);
    // The stored record is passed on unchanged, including the direction mark in the name; cleaning
    // is left to whatever shows it.
    EXPECT_EQ(Main::mp_params["resume"]["opponent"], "Bo\u202E");
}

TEST_F(MpPagesTest, AcceptingLaunchesTheMatchOnceWithTheSeed) {
    enter_lobby({player("Ann"), player("Bo")});
    // Clears pings that are still open, so that at(0) below is the one sent by the next beat.
    for (auto& p : open("ping")) FakeHttp::answer_json(p, {{"ok", true}});
    frame(MpLobbyScreen::LOBBY_BEAT);
    FakeHttp::answer_json(open("ping").at(0),
                          {{"ok", true}, {"challenge", {{"room", 11}, {"nick", "Bo\u202E"}, {"cc", "de"}}}});
    EXPECT_EQ(lobby()->chimes(), 1);
    // Kept in a variable because the launch may change what is on top, while launched() is read
    // from this page afterwards.
    MpLobbyScreen* page = lobby();
    int launches = 0;
    // Launches are counted by their log line, as the parameters would look the same after a second
    // launch.
    int listener = LogSink::instance().add_listener([&](LogLevel, std::string_view line) {
        if (line.find("match launched") != std::string_view::npos) ++launches;
    });
    page->accept(11);
    JsonValue room = {{"id", 11}, {"status", "playing"}, {"you", "guest"}, {"seed", 4242}};
    // The reply's room and the room change both lead to the launch: it happens once.
    FakeHttp::answer_json(open("accept").at(0), {{"ok", true}, {"room", room}});
    // Removed before the checks, since the listener refers to a local of this test and the log
    // outlives it.
    LogSink::instance().remove_listener(listener);
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(page->launched());
    EXPECT_EQ(Main::mp_params["seed"], 4242);
    // The guest gets slot 1.
    EXPECT_EQ(Main::mp_params["slot"], 1);
    // The session now hangs from the root, so the scene change keeps it.
    Node* moved = nullptr;
    // Looks at the root's direct children alone: a session still inside the scene would not be
    // found.
    for (const auto& c : tree.root().children())
        if (c->name() == MpLaunch::SESSION_NAME) moved = c.get();
    EXPECT_NE(moved, nullptr);
}

TEST_F(MpPagesTest, ALostSessionShowsWhy) {
    enter_lobby({player("Ann")});
    MpApi* api = scene->api();
    // Each round waits one beat and fails whatever is open, pings and lists alike. By the end of
    // four rounds the session has been given up and its token removed.
    for (int i = 0; i < 4; ++i) {
        frame(MpLobbyScreen::LOBBY_BEAT);
        for (auto& p : open("ping")) FakeHttp::fail(p);
        for (auto& l : open("list")) FakeHttp::fail(l);
    }
    EXPECT_TRUE(api->token.empty());
    EXPECT_EQ(lobby()->status(), "The connection to the server was lost.");
}

TEST_F(MpPagesTest, BackFromTheLobbyLogsOut) {
    enter_lobby({player("Ann")});
    lobby()->back();
    frame();
    // The logout is sent by the lobby's back, and the page below it on the stack shows again.
    EXPECT_FALSE(open("logout").empty());
    EXPECT_NE(nick_page(), nullptr);
}

TEST_F(MpPagesTest, LeavingForTheTitleLetsTheLogoutFinish) {
    registry.register_scene(std::string(Main::TITLE), [] { return std::make_unique<Node>("title"); });
    enter_lobby({player("Ann")});
    lobby()->back();
    frame();
    // The first back returned to the nickname page; this one leaves the scene while the logout is
    // still unanswered.
    nick_page()->back();
    frame();
    ASSERT_EQ(tree.current_scene()->name(), "title");
    auto logout = open("logout");
    ASSERT_EQ(logout.size(), 1u);  // still under way, not cut off with the scene
    // The session waits for its reply in a node under the root, outside the scene that has just
    // been replaced.
    auto closing = [&] {
        for (const auto& c : tree.root().children())
            if (c->name() == "MpSessionClosing") return true;
        return false;
    };
    EXPECT_TRUE(closing());
    FakeHttp::answer_json(logout.at(0), {{"ok", true}});
    // Once the reply is in, a few frames are enough for the waiting node to remove itself.
    for (int i = 0; i < 3; ++i) frame(0.5);
    EXPECT_FALSE(closing());
    EXPECT_TRUE(http.open().empty());
}

TEST_F(MpPagesTest, StatsShowTheRunningAndFinishedGames) {
    enter_lobby({player("Ann")});
    scene->push(std::make_unique<MpStatsScreen>(Ref<MpApi>(scene->api())));
    frame();
    auto* page = dynamic_cast<MpStatsScreen*>(scene->top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->status(), "Loading...");
    // The age is in seconds: 3725 = 62 * 60 + 5, so 62:05. The zero-width space after Bo must not
    // reach the row.
    JsonValue running = {{{"a", "Ann"}, {"a_cc", "nl"}, {"b", "Bo\u200B"}, {"b_cc", "de"}, {"age", 3725}}};
    JsonValue games = {
        {{"host", "Cy"},
         {"host_cc", "fr"},
         {"guest", "Di"},
         {"guest_cc", "es"},
         {"winner", "Di"},
         {"seconds", 61},
         {"resources", 1234567}},
        {{"host", "Eve"}, {"guest", "Fay"}, {"winner", "Eve"}, {"seconds", 5}, {"resources", -1}},
        // Numbers past any match are clamped before they show.
        {{"host", "Gil"}, {"guest", "Hal"}, {"winner", "Hal"}, {"seconds", -9}, {"resources", 1e300}},
        {{"host", "Ivo"}, {"guest", "Jo"}, {"winner", "Ivo"}, {"seconds", 1e18}, {"resources", 9e15}},
    };
    FakeHttp::answer_json(open("stats").at(0), {{"ok", true}, {"running", running}, {"games", games}});
    EXPECT_EQ(page->status(), "");
    // Rows start with the winner, whichever side that was: Di was the guest and Cy the host.
    // Resources of -1 and 1e300 both show as a dash, while 9e15 stops at 999,999,999,999. A time
    // of -9 shows as 0:00, and 1e18 seconds stop at 52,560,000 minutes.
    EXPECT_EQ(page->line_texts(), (std::vector<std::string>{
                                      "Playing now",
                                      "Player | Opponent | Playing for | ",
                                      "Ann | Bo | 62:05 | ",
                                      "Last 10 games",
                                      "Winner | Loser | Time | Resources left",
                                      "Di | Cy | 1:01 | 1,234,567",
                                      "Eve | Fay | 0:05 | -",
                                      "Hal | Gil | 0:00 | -",
                                      "Ivo | Jo | 52560000:00 | 999,999,999,999",
                                  }));
}

TEST_F(MpPagesTest, StatsWithoutGamesOrServerSaySo) {
    enter_lobby({player("Ann")});
    for (bool reachable : {true, false}) {
        scene->push(std::make_unique<MpStatsScreen>(Ref<MpApi>(scene->api())));
        frame();
        auto* page = dynamic_cast<MpStatsScreen*>(scene->top());
        ASSERT_NE(page, nullptr);
        if (reachable) {
            // The reply has neither list; missing lists count as empty, and each heading gets its
            // own sentence.
            FakeHttp::answer_json(open("stats").at(0), {{"ok", true}});
            EXPECT_EQ(page->line_texts(),
                      (std::vector<std::string>{"Playing now", "Nobody is playing a game right now.", "Last 10 games",
                                                "No games have been finished yet."}));
        } else {
            FakeHttp::fail(open("stats").at(0));
            EXPECT_EQ(page->status(), "The server cannot be reached.");
            // A failed request shows no headings either, so it cannot be taken for a server
            // without games.
            EXPECT_TRUE(page->line_texts().empty());
        }
        // Closing the page puts the lobby back on top for the next round.
        page->back();
        frame();
    }
    // A reply after the page has closed is dropped.
    scene->push(std::make_unique<MpStatsScreen>(Ref<MpApi>(scene->api())));
    frame();
    scene->top()->back();
    frame();
    // The request is still open although its page has gone, so the reply must not touch the freed
    // page.
    FakeHttp::answer_json(open("stats").at(0), {{"ok", true}});
    EXPECT_NE(lobby(), nullptr);
}

TEST(MpStatsScreen, ClockAndGroupedNumbers) {
    // Minutes are not carried over into hours, and a negative time counts as zero.
    const std::pair<int64_t, const char*> clocks[] = {{0, "0:00"}, {59, "0:59"}, {3725, "62:05"}, {-5, "0:00"}};
    for (auto [s, want] : clocks) EXPECT_EQ(MpStatsScreen::clock(s), want) << s;
    // The lowest 64-bit value has no positive counterpart, so grouping must not simply negate the
    // number. The minus sign does not count towards a group: -1,500.
    const std::pair<int64_t, const char*> numbers[] = {{0, "0"},          {999, "999"},
                                                       {1000, "1,000"},   {1234567, "1,234,567"},
                                                       {-1500, "-1,500"}, {INT64_MIN, "-9,223,372,036,854,775,808"}};
    for (auto [n, want] : numbers) EXPECT_EQ(MpStatsScreen::grouped(n), want) << n;
}

TEST(MpChatPanel, KeepsSixtyRowsAndClearsOnTheServersWord) {
    MpChatPanel panel;
    // The panel gets no api here, so adding and counting rows must work without a session.
    panel.setup(nullptr, 0, 1.0f, 100.0f);
    JsonValue lines = JsonValue::array();
    // One line more than the panel keeps, so the oldest row drops out.
    for (int i = 1; i <= 61; ++i) lines.push_back({{"id", i}, {"nick", "Bo"}, {"cc", "de"}, {"text", "hi"}});
    panel.add_lines(lines);
    EXPECT_EQ(panel.rows(), MpChatPanel::KEEP);
    // Id 30 is not above the highest id so far, 61, so the line counts as seen already.
    panel.add_lines(JsonValue::array({{{"id", 30}, {"nick", "Bo"}, {"text", "old"}}}));
    EXPECT_EQ(panel.highest_id(), 61);
    panel.add_lines(JsonValue::array({{{"id", 62}, {"nick", "Bo"}, {"text", "[[clear]]"}}}));
    EXPECT_EQ(panel.rows(), MpChatPanel::KEEP);  // from a player it is an ordinary line
    // A name that cleans down to nothing is still a player's: no clearing, no notice.
    panel.add_lines(JsonValue::array({{{"id", 63}, {"nick", "\u200B"}, {"text", "[[clear]]"}}}));
    EXPECT_EQ(panel.rows(), MpChatPanel::KEEP);
    panel.add_lines(JsonValue::array({{{"id", 64}, {"nick", ""}, {"text", "[[clear]]"}}}));
    EXPECT_EQ(panel.rows(), 0);
    // A nickname that is no text is no line at all.
    panel.add_lines(JsonValue::array({{{"id", 65}, {"nick", 5}, {"text", "x"}}, {{"id", 66}, {"text", "notice"}}}));
    EXPECT_EQ(panel.rows(), 1);
}

TEST(MpLobbyChime, IsTwoNotesOfSevenTenthsOfASecond) {
    std::vector<int16_t> s = MpLobbyScreen::chime_samples();
    EXPECT_EQ(s.size(), 15434u);
    // Starting from zero avoids a click at the beginning.
    EXPECT_EQ(s[0], 0);
    int16_t peak = *std::max_element(s.begin(), s.end());
    EXPECT_GT(peak, 8000);
    // The peak has to be loud enough to hear and stay below 32767, the most a 16-bit sample holds.
    EXPECT_LE(peak, 32000);
}

}  // namespace
}  // namespace quill
