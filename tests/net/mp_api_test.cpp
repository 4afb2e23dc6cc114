/*
 * Exercises the multiplayer session client against a fake transport, with no real network or
 * waiting. The static helpers are checked with tables of inputs and results. The session tests
 * call a method, pick up the request it left open, answer or fail it by hand, and move time on
 * with tick(). Replies are handled inside the answering call, so a follow-up request can be
 * checked on the next line. Tests that need a logged-in session begin with registered(), which
 * also answers the first ping.
 */
#include "net/mp_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/manual_clock.h"
#include "net/mp_link.h"
#include "support/fake_http.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

using test::FakeHttp;

TEST(MpApiStatics, NormalizesAddresses) {
    const std::pair<const char*, const char*> cases[] = {
        {"lobby.example.org", "https://lobby.example.org/"},
        {"  http://h:8080/stc  ", "http://h:8080/stc/"},
        {"https://h/stcserver/lobby.php", "https://h/stcserver/"},
        {"h/x/relay.php", "https://h/x/"},
        {"https://h/stcserver/", "https://h/stcserver/"},
        {"", ""},
        {"   ", ""},
        {"https://h/st c/", ""},
        {"https://h/\tx/", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(MpApi::normalize_url(in), out) << in;
}

TEST(MpApiStatics, ServerUrlFallsBackToTheBuildsDefault) {
    const char* old = std::getenv("STC_MP_URL");
    // The value is copied because setenv may invalidate the pointer getenv returned. After this,
    // old only tells whether the variable was set, so that the end of the test can restore it or
    // remove it.
    std::string keep = old ? old : "";
    setenv("STC_MP_URL", "127.0.0.1:8080/stcserver/lobby.php", 1);
    EXPECT_EQ(MpApi::server_url(), "https://127.0.0.1:8080/stcserver/");
    // The inner space makes this address invalid, so the default is used. Only its shape is
    // checked, which lets the default itself change without breaking the test.
    setenv("STC_MP_URL", "bad address", 1);
    std::string fallback = MpApi::server_url();
    EXPECT_TRUE(fallback.starts_with("https://")) << fallback;
    EXPECT_TRUE(fallback.ends_with("/")) << fallback;
    if (old) {
        setenv("STC_MP_URL", keep.c_str(), 1);
    } else {
        unsetenv("STC_MP_URL");
    }
}

// Removal has to come before trimming. In the row with Bo, a zero-width character stands before
// the leading blanks and another after the last one; trimming first would stop at them and leave
// the blanks in the name. An invalid byte is not dropped but becomes U+FFFD.
TEST(MpApiStatics, SafeRemovesHiddenCharactersThenTrimsAndCuts) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Ann  ", "Ann"},          {"A\u200Bn\u202En", "Ann"},     {"\u200B\u200F\uFEFF", ""},
        {"\u200B  Bo \u2060", "Bo"}, {"a\nb\tc\x7F", "abc"},         {"x\u0085y\uE000z", "xyz"},
        {"\u00A0 hi \u3000", "hi"},  {"Ma\u00F1ana", "Ma\u00F1ana"}, {"bad\xFF", "bad\uFFFD"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MpApi::safe(in), out) << in;
    EXPECT_EQ(MpApi::safe("abcdefghijklmnopqrstu", 16), "abcdefghijklmnop");
    EXPECT_EQ(MpApi::safe("\u00E9\u00E9\u00E9", 2), "\u00E9\u00E9");  // characters, not bytes
    // With no limit given, the cut is at 200 characters.
    EXPECT_EQ(MpApi::safe(std::string(300, 'x')).size(), 200u);
}

TEST(MpApiStatics, ClassifiesReplies) {
    auto reply = [](HttpOutcome o, long status, std::string body) {
        HttpReply r;
        r.outcome = o;
        r.status = status;
        r.body = std::move(body);
        return r;
    };
    JsonValue a = MpApi::classify(reply(HttpOutcome::Done, 200, R"({"ok":true,"x":1})"));
    EXPECT_TRUE(MpApi::ok(a));
    JsonValue b = MpApi::classify(reply(HttpOutcome::Done, 500, R"({"ok":false,"error":"full"})"));
    EXPECT_EQ(MpApi::error_code(b), "full");  // the object is the reply, whatever the status
    // A body that is not JSON becomes an error object made on this side, with the code "server"
    // and the HTTP status kept under "http".
    JsonValue c = MpApi::classify(reply(HttpOutcome::Done, 502, "<html>Bad gateway</html>"));
    EXPECT_EQ(MpApi::error_code(c), "server");
    EXPECT_EQ(Json::get_int(c, "http", 0), 502);
    // Valid JSON is not enough: the reply must be an object.
    EXPECT_EQ(MpApi::error_code(MpApi::classify(reply(HttpOutcome::Done, 200, "[1,2]"))), "server");
    JsonValue d = MpApi::classify(reply(HttpOutcome::Done, 200, R"({"x":1})"));
    EXPECT_FALSE(MpApi::ok(d));  // no "ok" is a failure
    // "ok" must be the boolean true; the string "true" is a failure.
    EXPECT_FALSE(MpApi::ok(MpApi::classify(reply(HttpOutcome::Done, 200, R"({"ok":"true"})"))));
    // The body says ok on purpose. Unless the transfer was completed, the body and the status
    // count for nothing.
    for (HttpOutcome o : {HttpOutcome::Failed, HttpOutcome::TimedOut, HttpOutcome::TooLarge})
        EXPECT_EQ(MpApi::error_code(MpApi::classify(reply(o, 200, "{\"ok\":true}"))), "network");
    // A hundred brackets are opened and never closed, so this must end as an ordinary "server"
    // error.
    std::string deep(100, '[');
    EXPECT_EQ(MpApi::error_code(MpApi::classify(reply(HttpOutcome::Done, 200, "{\"a\":" + deep))), "server");
}

// "network" and "no_server" share one sentence. A code without a text of its own is quoted in the
// general sentence, and so is an empty one.
TEST(MpApiStatics, ErrorTexts) {
    EXPECT_EQ(MpApi::error_text("network"), "The server cannot be reached.");
    EXPECT_EQ(MpApi::error_text("no_server"), MpApi::error_text("network"));
    EXPECT_EQ(MpApi::error_text("bad_nick"), "Nicknames have 3 to 16 letters, digits, _ or -.");
    EXPECT_EQ(MpApi::error_text("weird"), "The server answered with an error (weird).");
    EXPECT_EQ(MpApi::error_text(""), "The server answered with an error ().");
    // A code is an argument only: its own % signs and hidden characters do nothing.
    EXPECT_EQ(MpApi::error_text("%s%d\u202E"), "The server answered with an error (%s%d).");
}

TEST(MpApiStatics, PollWaitIsClamped) {
    const std::pair<const char*, int> cases[] = {
        {R"({"poll_wait":30})", 15}, {R"({"poll_wait":-3})", 0},  {R"({})", 8},
        {R"({"poll_wait":"9"})", 8}, {R"({"poll_wait":4.7})", 4}, {R"({"poll_wait":1e300})", 15},
    };
    for (auto [body, want] : cases) EXPECT_EQ(MpApi::clamp_poll_wait(*Json::parse(body)), want) << body;
}

// A session on a fake network with its own clock and private folder.
class MpApiTest : public ::testing::Test {
protected:
    // The clock and the folder are in place before the session is made, and TearDown destroys the
    // session before taking them away, so it never outlives what it was set up with.
    void SetUp() override {
        Clock::set_current(&clock);
        Files::set_private_root(home.path());
        api = std::make_unique<MpApi>(&http);
        api->base = "http://lobby.test/stc/";
    }
    void TearDown() override {
        api.reset();
        Files::set_private_root({});
        Clock::set_current(nullptr);
    }
    // Moves the shared clock first and then gives the session the same step, so both agree on the
    // time while process() runs.
    void tick(double seconds) {
        clock.advance(seconds);
        api->process(seconds);
    }
    // Returns the newest open request, so older ones, such as a held poll, may stay open beside
    // it. With nothing open it records a failure and returns null, which a loop must check before
    // using the result.
    std::shared_ptr<FakeHttp::Sent> expect_sent(std::string_view action) {
        auto open = http.open();
        EXPECT_FALSE(open.empty()) << "nothing sent, wanted " << action;
        if (open.empty()) return nullptr;
        EXPECT_EQ(open.back()->action(), action);
        return open.back();
    }
    // The register reply sends a ping at once. Answering it here leaves no request open, so a test
    // can take the next one it sees as its own doing.
    void registered(std::string_view token = "tok-1") {
        api->register_nick("Ann");
        FakeHttp::answer_json(expect_sent("register"),
                              {{"ok", true}, {"token", token}, {"nick", "Ann"}, {"cc", "NL"}, {"poll_wait", 8}});
        FakeHttp::answer_json(expect_sent("ping"), {{"ok", true}, {"online", 1}});
    }

    ManualClock clock;
    test::TempDir home;
    FakeHttp http;
    std::unique_ptr<MpApi> api;
};

TEST_F(MpApiTest, WithoutABaseNothingIsSent) {
    api->base.clear();
    std::string code;
    // The callback runs inside list() itself, with no process() call needed.
    api->list([&](const JsonValue& r) { code = MpApi::error_code(r); });
    EXPECT_EQ(code, "no_server");
    EXPECT_TRUE(http.sent.empty());
}

TEST_F(MpApiTest, RegisterSendsTheEnvelopeAndStartsTheHeartbeat) {
    api->register_nick("Ann");
    auto reg = expect_sent("register");
    EXPECT_EQ(reg->request.url, "http://lobby.test/stc/lobby.php");
    JsonValue body = reg->body();
    EXPECT_EQ(body["nick"], "Ann");
    EXPECT_EQ(body["version"], 1);
    // The folder is new, so no earlier token is saved, and the field is sent empty rather than
    // left out.
    EXPECT_EQ(body["old_token"], "");
    EXPECT_FALSE(body.contains("token"));
    FakeHttp::answer_json(reg, {{"ok", true}, {"token", "tok-1"}, {"nick", "Ann"}, {"cc", "NL"}, {"poll_wait", 30}});
    EXPECT_EQ(api->token, "tok-1");
    EXPECT_EQ(api->cc, "NL");
    // The reply asked for 30; the session keeps the limited value.
    EXPECT_EQ(api->poll_wait, 15);
    auto ping = expect_sent("ping");
    EXPECT_EQ(ping->body()["token"], "tok-1");
    EXPECT_DOUBLE_EQ(ping->request.timeout_seconds, 10.0);
}

TEST_F(MpApiTest, TheTokenIsKeptSealedAndOnlyForItsServer) {
    registered("secret-token-42");
    // Nothing in the private folder shows the token.
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
        if (!e.is_regular_file()) continue;
        std::string text = Files::read_file(e.path(), 1 << 20).value_or("");
        EXPECT_EQ(text.find("secret-token-42"), std::string::npos) << e.path();
    }
    // Reading the token back proves it was stored at all; otherwise the search above would pass on
    // a folder that holds nothing.
    EXPECT_EQ(MpApi::saved("last_token", ""), "secret-token-42");

    // Neither of these registrations is answered, so the saved token stays the first session's.
    // Only the base address differs between the two, and that alone decides whether old_token is
    // filled.
    MpApi same(&http);
    same.base = "http://lobby.test/stc/";
    same.register_nick("Ann");
    EXPECT_EQ(http.last()->body()["old_token"], "secret-token-42");

    MpApi other(&http);
    other.base = "https://elsewhere.test/stc/";
    other.register_nick("Ann");
    EXPECT_EQ(http.last()->body()["old_token"], "");  // another server never sees it
}

TEST_F(MpApiTest, HeartbeatFailuresDisconnectThenLose) {
    registered();
    std::vector<std::string> lost;
    Connection c = api->lost.connect([&](const std::string& why) { lost.push_back(why); });
    struct Step {
        int failures;
        bool connected;
        bool lost;
    };
    // One missed beat is forgiven, the second marks the session as disconnected, and the fourth
    // ends it. Each step moves a full period, so it sends exactly one ping to fail.
    const Step steps[] = {{1, true, false}, {2, false, false}, {3, false, false}, {4, false, true}};
    for (const Step& s : steps) {
        tick(MpApi::PING_EVERY);
        FakeHttp::fail(expect_sent("ping"));
        EXPECT_EQ(api->failed_beats(), s.failures);
        EXPECT_EQ(api->connected, s.connected) << s.failures;
        EXPECT_EQ(!lost.empty(), s.lost) << s.failures;
    }
    // Comparing the whole list also proves that the signal came once, not again for each failure.
    EXPECT_EQ(lost, std::vector<std::string>{"network"});
    EXPECT_TRUE(api->token.empty());
    tick(MpApi::PING_EVERY);
    EXPECT_TRUE(http.open().empty());  // the heartbeat has stopped
}

TEST_F(MpApiTest, DuringAMatchNetworkFailuresNeverEndTheSession) {
    registered();
    api->keep_alive = true;
    // Six failures go well past the four that end a session when keep_alive is off.
    for (int i = 0; i < 6; ++i) {
        tick(MpApi::PING_EVERY);
        FakeHttp::fail(expect_sent("ping"));
    }
    EXPECT_FALSE(api->connected);
    EXPECT_FALSE(api->token.empty());
    tick(MpApi::PING_EVERY);
    // A single good reply restores the connection and sets the count back to zero.
    FakeHttp::answer_json(expect_sent("ping"), {{"ok", true}});
    EXPECT_TRUE(api->connected);
    EXPECT_EQ(api->failed_beats(), 0);
    // "auth" ends it at once, also during a match.
    std::string why;
    Connection c = api->lost.connect([&](const std::string& w) { why = w; });
    tick(MpApi::PING_EVERY);
    FakeHttp::answer_json(expect_sent("ping"), {{"ok", false}, {"error", "auth"}});
    EXPECT_EQ(why, "auth");
}

TEST_F(MpApiTest, OneBeatInFlightAndLateRepliesChangeNothing) {
    registered();
    tick(MpApi::PING_EVERY);
    auto ping = expect_sent("ping");
    tick(MpApi::PING_EVERY);
    EXPECT_EQ(http.open().size(), 1u);  // the due beat is skipped
    api->shutdown();
    // The ping is still unanswered, but the logout is newer, so expect_sent picks the logout.
    auto logout = expect_sent("logout");
    EXPECT_EQ(logout->body()["token"], "tok-1");
    FakeHttp::answer_json(logout, {{"ok", true}});
    EXPECT_TRUE(api->token.empty());
    int rooms = 0;
    Connection c = api->room_changed.connect([&](const auto&) { ++rooms; });
    // This reply belongs to the session that was just shut down. It carries a room, so handling it
    // would show up both in the signal and in api->room.
    FakeHttp::answer_json(ping, {{"ok", true}, {"room", {{"id", 3}, {"status", "open"}}}});
    EXPECT_EQ(rooms, 0);
    EXPECT_FALSE(api->room);
}

TEST_F(MpApiTest, RoomChangesAreSentOnlyWhenTheRecordDiffers) {
    registered();
    std::vector<std::optional<JsonValue>> seen;
    Connection c = api->room_changed.connect([&](const std::optional<JsonValue>& r) { seen.push_back(r); });
    JsonValue room = {{"id", 3}, {"status", "open"}, {"you", "host"}};
    auto beat = [&](const JsonValue& reply) {
        tick(MpApi::PING_EVERY);
        FakeHttp::answer_json(expect_sent("ping"), reply);
    };
    // Four beats give three signals: the open room, nothing for the identical record, the change
    // to playing, and then the room's end. A null room arrives as an empty optional, not as a JSON
    // null.
    beat({{"ok", true}, {"room", room}});
    beat({{"ok", true}, {"room", room}});
    EXPECT_EQ(seen.size(), 1u);
    room["status"] = "playing";
    beat({{"ok", true}, {"room", room}});
    beat({{"ok", true}, {"room", nullptr}});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ((*seen[1])["status"], "playing");
    EXPECT_FALSE(seen[2]);
}

// A new interval counts from the call that sets it. With 2.0 set, nothing is sent at 1.9 s and the
// next 0.1 s brings the ping; with 1.0 set after that, one more second is enough.
TEST_F(MpApiTest, BeatIntervalRestartsThePeriod) {
    registered();
    api->set_beat_interval(2.0);
    tick(1.9);
    EXPECT_TRUE(http.open().empty());
    tick(0.1);
    FakeHttp::answer_json(expect_sent("ping"), {{"ok", true}});
    api->set_beat_interval(1.0);
    tick(1.0);
    EXPECT_EQ(http.open().size(), 1u);
}

TEST_F(MpApiTest, ChatLoopPausesOnEmptyRepliesAtNoWaitAndEndsOnItsCodes) {
    registered();
    // Puts the next ping far out of the way, so that the polls are the only requests these checks
    // can find open.
    api->set_beat_interval(1000);
    api->poll_wait = 0;
    std::vector<int64_t> rooms;
    Connection c = api->chat_received.connect([&](int64_t room, const JsonValue&) { rooms.push_back(room); });
    api->start_chat(0);
    auto poll = expect_sent("poll");
    EXPECT_EQ(poll->request.url, "http://lobby.test/stc/chat.php");
    EXPECT_DOUBLE_EQ(poll->request.timeout_seconds, 15.0);
    FakeHttp::answer_json(poll, {{"ok", true}, {"last", 0}, {"messages", JsonValue::array()}});
    EXPECT_EQ(rooms, std::vector<int64_t>{0}) << "the first reply, the history, is reported even when empty";
    rooms.clear();
    EXPECT_TRUE(http.open().empty());
    // With no wait the server answers at once, so polling again straight after an empty reply
    // would loop without rest. The pause is one second: nothing at 0.99 s, a poll at 1.00 s.
    tick(0.99);
    EXPECT_TRUE(http.open().empty());
    tick(0.01);
    poll = expect_sent("poll");
    FakeHttp::answer_json(poll,
                          {{"ok", true}, {"last", 7}, {"messages", {{{"id", 7}, {"nick", "Bo"}, {"text", "hi"}}}}});
    EXPECT_EQ(rooms, std::vector<int64_t>{0});
    poll = expect_sent("poll");  // at once after lines
    // The "last" of one reply becomes the "since" of the next poll, so lines already received are
    // not asked for again.
    EXPECT_EQ(poll->body()["since"], 7);
    // A failed poll does not end the loop; it is tried again after 2 s. The no_lobby_chat code
    // does end it, and five more seconds bring nothing.
    FakeHttp::fail(poll);
    tick(1.9);
    EXPECT_TRUE(http.open().empty());
    tick(0.1);
    FakeHttp::answer_json(expect_sent("poll"), {{"ok", false}, {"error", "no_lobby_chat"}});
    tick(5);
    EXPECT_TRUE(http.open().empty());
}

// An empty room's first poll is answered at once, so a line sent later is
// not taken for the room's history.
TEST_F(MpApiTest, ChatsFirstPollAsksForTheHistoryAtOnce) {
    registered();
    api->set_beat_interval(1000);
    // Set directly, the field skips the limit of 15 that a server's value goes through, so 20 is
    // sent as it is.
    api->poll_wait = 20;
    int reports = 0;
    Connection c = api->chat_received.connect([&](int64_t, const JsonValue&) { ++reports; });
    api->start_chat(3);
    auto poll = expect_sent("poll");
    EXPECT_EQ(poll->body()["wait"], 0);
    FakeHttp::answer_json(poll, {{"ok", true}, {"last", 0}, {"messages", JsonValue::array()}});
    EXPECT_EQ(reports, 1);
    // No tick is needed here: with a wait above zero the server does the holding, so an empty
    // reply is followed by the next poll at once.
    poll = expect_sent("poll");
    EXPECT_EQ(poll->body()["wait"], 20);
    FakeHttp::answer_json(poll, {{"ok", true}, {"last", 0}, {"messages", JsonValue::array()}});
    EXPECT_EQ(reports, 1) << "later empty replies are not reported";
}

TEST_F(MpApiTest, AStoppedLoopDropsItsReply) {
    registered();
    int lines = 0;
    Connection c = api->chat_received.connect([&](int64_t, const JsonValue&) { ++lines; });
    api->start_chat(0);
    auto poll = expect_sent("poll");
    api->stop_chat();
    // The reply has a line in it, so a loop that was still alive would report it and poll again.
    FakeHttp::answer_json(poll, {{"ok", true}, {"last", 1}, {"messages", {{{"id", 1}, {"text", "x"}}}}});
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(http.open().empty());
}

TEST_F(MpApiTest, RelaySendsNeedARoomAndCarryABatchId) {
    registered();
    JsonValue msgs = {{{"kind", "cmd"}, {"data", "x"}}};
    std::string code;
    // Without a room the send is refused inside the call, before a link is opened.
    api->send_relay_batch(msgs, [&](const JsonValue& r) { code = MpApi::error_code(r); });
    EXPECT_EQ(code, "no_room");
    EXPECT_EQ(http.links_opened, 0);

    api->accept_challenge(5);
    FakeHttp::answer_json(expect_sent("accept"),
                          {{"ok", true}, {"room", {{"id", 5}, {"status", "playing"}, {"seed", 9}}}});
    api->send_relay_batch(msgs);
    auto first = http.open().back();
    EXPECT_TRUE(first->on_link);
    EXPECT_EQ(first->request.url, "http://lobby.test:80/stc/relay.php");
    JsonValue body = first->body();
    EXPECT_EQ(body["room"], 5);
    EXPECT_EQ(body["msgs"], msgs);
    EXPECT_EQ(body["token"], "tok-1");
    std::string id = body["batch"];
    EXPECT_EQ(id, api->last_batch_id());
    FakeHttp::answer_json(first, {{"ok", true}});
    // A send lost on a kept connection goes again with the same batch id.
    api->send_relay_batch(msgs);
    auto second = http.open().back();
    EXPECT_NE(second->body()["batch"], id);
    // The repeat goes out at once, with no tick. The lost send may still have arrived, so keeping
    // its batch id marks the repeat as the same batch, and it asks for a fresh connection instead
    // of the one that failed.
    FakeHttp::fail(second, HttpOutcome::Failed, true);
    auto again = http.open().back();
    EXPECT_EQ(again->body()["batch"], second->body()["batch"]);
    // Another session never sends the same ids.
    MpApi later(&http);
    later.base = api->base;
    later.room = api->room;
    // This is the new session's first batch, compared with the first batch of the other. Ids that
    // merely counted up from a fixed start would be equal here.
    later.send_relay_batch(msgs);
    EXPECT_NE(http.last()->body()["batch"], id);
    EXPECT_TRUE(again->request.fresh_connection);
}

TEST_F(MpApiTest, RelayLoopPausesAndEndsOnAClosedRoom) {
    registered();
    api->set_beat_interval(1000);
    api->poll_wait = 0;
    api->accept_challenge(5);
    FakeHttp::answer_json(expect_sent("accept"), {{"ok", true}, {"room", {{"id", 5}, {"status", "playing"}}}});
    int batches = 0;
    Connection c = api->relay_received.connect([&](const JsonValue&) { ++batches; });
    api->start_relay(true);
    auto poll = expect_sent("poll");
    EXPECT_EQ(poll->body()["since"], -1);
    // A held poll never delays a send: they go over links of their own.
    api->send_relay_batch(JsonValue::array({{{"kind", "k"}, {"data", "d"}}}));
    auto send = expect_sent("send");
    EXPECT_TRUE(poll->on_link);
    EXPECT_TRUE(send->on_link);
    EXPECT_NE(send->link, poll->link);
    FakeHttp::answer_json(send, {{"ok", true}});
    FakeHttp::answer_json(poll, {{"ok", true}, {"last", 2}, {"msgs", JsonValue::array()}});
    // The pause after an empty relay reply is half a second, shorter than the one in chat.
    tick(0.49);
    EXPECT_TRUE(http.open().empty());
    tick(0.01);
    poll = expect_sent("poll");
    EXPECT_EQ(poll->body()["since"], 2);
    // The closing reply still carries a message. It must be delivered before the loop ends, which
    // the count of one shows; the empty reply before it was not reported.
    FakeHttp::answer_json(
        poll, {{"ok", true}, {"last", 3}, {"msgs", {{{"kind", "k"}, {"data", "d"}}}}, {"status", "closed"}});
    EXPECT_EQ(batches, 1);
    tick(2);
    EXPECT_TRUE(http.open().empty());
}

TEST_F(MpApiTest, ResumeNeedsItsRoomPlaying) {
    std::string code;
    // The 99 is a poll wait and is limited to 15 like one from a reply. The saved session is tried
    // with a ping, and a room that is no longer playing gives match_over and drops the token.
    api->resume_session("t", "Ann", "NL", 7, 99, [&](const JsonValue& r) { code = MpApi::error_code(r); });
    EXPECT_EQ(api->poll_wait, 15);
    FakeHttp::answer_json(expect_sent("ping"), {{"ok", true}, {"room", {{"id", 7}, {"status", "closed"}}}});
    EXPECT_EQ(code, "match_over");
    EXPECT_TRUE(api->token.empty());

    bool good = false;
    api->resume_session("t", "Ann", "NL", 7, 8, [&](const JsonValue& r) { good = MpApi::ok(r); });
    FakeHttp::answer_json(expect_sent("ping"), {{"ok", true}, {"room", {{"id", 7}, {"status", "playing"}}}});
    EXPECT_TRUE(good);
    // A resumed match is treated as one in progress, so network failures alone will not end it.
    EXPECT_TRUE(api->keep_alive);
    EXPECT_TRUE(api->heartbeat_running());
}

TEST_F(MpApiTest, NothingCallsBackAfterTheSessionHasGone) {
    registered();
    int calls = 0;
    api->list([&](const JsonValue&) { ++calls; });
    api->start_chat(0);
    api->accept_challenge(5);
    FakeHttp::answer_json(http.open().back(), {{"ok", true}, {"room", {{"id", 5}, {"status", "playing"}}}});
    api->start_relay(false);
    // Holding the requests here keeps them alive after the session is destroyed, so they can be
    // answered late. A reply that still reached the session would touch freed memory.
    auto open = http.open();
    EXPECT_EQ(open.size(), 3u);  // list, chat poll, relay poll
    api.reset();
    for (auto& s : open) {
        EXPECT_TRUE(s->cancelled);
        FakeHttp::answer_json(s, {{"ok", true}});
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(MpApiTest, ShutdownWithoutATokenSendsNoLogout) {
    api->shutdown();
    EXPECT_TRUE(http.sent.empty());
}

TEST_F(MpApiTest, SavedValuesGoToTheSettingsFileButNeverTheToken) {
    EXPECT_EQ(MpApi::saved("nick", "none"), "none");
    EXPECT_TRUE(MpApi::save_value("nick", "Ann"));
    EXPECT_EQ(MpApi::saved("nick", ""), "Ann");
    // save_value refuses this key and stores nothing, so reading it gives the default. The token
    // reaches storage only through registration, which seals it.
    EXPECT_FALSE(MpApi::save_value("last_token", "plain"));
    EXPECT_EQ(MpApi::saved("last_token", ""), "");
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(MpApiTest, TheEndOfAMatchGoesOutToTheEndBeforeTheSessionCloses) {
    registered();
    api->accept_challenge(5);
    FakeHttp::answer_json(expect_sent("accept"), {{"ok", true}, {"room", {{"id", 5}, {"status", "playing"}}}});
    api->end_game("guest", "left");
    api->close_down();
    // Three end messages in one batch; a failure is tried again 2 s later.
    auto ends = http.open().back();
    ASSERT_EQ(ends->body()["msgs"].size(), 3u);
    // The guest wins, so the messages tell the other side "lost".
    EXPECT_EQ(ends->body()["msgs"][0], (JsonValue{{"kind", "end"}, {"data", "lost"}}));
    FakeHttp::answer_json(ends, {{"ok", false}, {"error", "server"}});
    tick(2.0);
    FakeHttp::answer_json(http.open().back(), {{"ok", true}});
    // Once the batch is accepted, the newest open request is the report. It has no stock, unlike
    // the one sent by report_win.
    auto finish = expect_sent("finish");
    EXPECT_EQ(finish->body()["winner"], "guest");
    EXPECT_EQ(finish->body()["reason"], "left");
    EXPECT_EQ(finish->body()["room"], 5);
    EXPECT_FALSE(finish->body().contains("stock"));
    // The session waits for the report however long it takes.
    tick(1.5);
    // The report fails 1.5 s after it was sent and is repeated 2 s later. Until it is accepted no
    // logout may be open, because the session has to stay up for the retry.
    FakeHttp::answer_json(finish, {{"ok", false}, {"error", "server"}});
    tick(2.0);
    for (auto& s : http.open()) EXPECT_NE(s->action(), "logout");
    FakeHttp::answer_json(expect_sent("finish"), {{"ok", true}});
    EXPECT_EQ(api->reports_pending(), 0);
    // With no report pending, the logout follows within 1.1 s.
    tick(1.1);
    expect_sent("logout");
}

TEST_F(MpApiTest, TheWinnersReportCarriesTheStockAndStopsOnItsCodes) {
    registered();
    struct Case {
        const char* error;
        int tries;
    };
    // "no_room" and "auth" are final answers, so one try is enough; "server" may pass and is tried
    // REPORT_TRIES times. No room was joined here: the number 7 comes from the call itself.
    for (const Case& c : {Case{"no_room", 1}, Case{"auth", 1}, Case{"server", MpApi::REPORT_TRIES}}) {
        api->report_win(7, "host", "opponent_left", 60000);
        int sent = 0;
        // The bound of 10 keeps a report that never gives up from hanging the test. It must stay
        // at or above REPORT_TRIES, or the count would fall short. The 2 s step at the end of each
        // round covers the delay before a retry.
        for (int i = 0; i < 10 && api->reports_pending() > 0; ++i) {
            auto s = expect_sent("finish");
            if (!s) break;
            EXPECT_EQ(s->body()["stock"], 60000);
            EXPECT_EQ(s->body()["room"], 7);
            ++sent;
            FakeHttp::answer_json(s, {{"ok", false}, {"error", c.error}});
            tick(2.0);
        }
        EXPECT_EQ(sent, c.tries) << c.error;
        EXPECT_EQ(api->reports_pending(), 0) << c.error;
    }
}

}  // namespace
}  // namespace quill
