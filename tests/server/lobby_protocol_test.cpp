/*
 * Plays the part of game clients against a real lobby node and checks the JSON replies for
 * registering, challenges, message relay, chat and match results. One node and one SQLite file
 * serve the whole suite, so players, rooms and chat lines left by one test are still there for the
 * next. For that reason the tests use different nicknames and look for their own rows or start
 * from a remembered position. A match comes about in a fixed order: both players join, one
 * challenges, the other accepts the room id, and after that the relay takes messages until a
 * finish or a leave closes the room.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "lobby_client.h"
#include "support/lobby_process.h"
#include "support/temp_dir.h"

namespace quill::test {
namespace {

using json = nlohmann::json;

// Folds a reply into one word, so a test can compare success and failure alike: "ok" if the flag
// is true, else the error text, or "?" if there is neither. value() throws when the reply is not a
// JSON object.
std::string code(const json& r) { return r.value("ok", false) ? "ok" : r.value("error", "?"); }

// Uses the steady clock, so a change of the system time during a held poll cannot spoil the
// measurement.
double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// One node for the protocol's cases, generous with rates since every
// client comes from 127.0.0.1.
class LobbyProtocol : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one.
    static void SetUpTestSuite() {
        dir = new TempDir();
        // The directory has to exist first, because the database path handed to the node lies in
        // it.
        node = new LobbyProcess({"--db", (*dir / "lobby.sqlite").string(), "--rate-addr", "100000", "--rate-register",
                                 "100000", "--rate-session", "1000"});
    }
    static void TearDownTestSuite() {
        // The reverse of the set-up order: the node goes before the directory that holds its
        // database.
        delete node;
        delete dir;
    }
    // A fatal failure here keeps the test body from running, so a node that did not start shows up
    // as that and not as a string of failed requests.
    void SetUp() override { ASSERT_TRUE(node->started()); }

    // Joins under the nickname and returns the client, whose token later calls rely on. The check
    // is an EXPECT because ASSERT macros cannot be used in a function that returns a value, so the
    // client comes back even after a failed join.
    std::unique_ptr<LobbyClient> player(const std::string& nick) {
        auto c = std::make_unique<LobbyClient>(node->port());
        auto r = c->join(nick);
        EXPECT_EQ(code(r), "ok") << nick << " " << r.dump();
        return c;
    }
    // A and B in a running match, A the host.
    json match(LobbyClient& a, LobbyClient& b, const std::string& b_nick, int seed = 77) {
        // The nickname must be the one b joined with, since a challenge can be accepted by the
        // invited player but not by a third one.
        auto ch = a.lobby("challenge", {{"target", b_nick}, {"seed", seed}, {"test", 0}});
        EXPECT_EQ(code(ch), "ok") << ch.dump();
        // Accepting is what turns the open room into a running match; the returned room is the
        // guest's view of it, with the id both sides use from here on.
        auto acc = b.lobby("accept", {{"room", ch["room"]["id"]}});
        EXPECT_EQ(code(acc), "ok") << acc.dump();
        return acc["room"];
    }

    static TempDir* dir;
    static LobbyProcess* node;
};
TempDir* LobbyProtocol::dir = nullptr;
LobbyProcess* LobbyProtocol::node = nullptr;

TEST_F(LobbyProtocol, RegisterGivesTokenNickCountryAndPollWait) {
    LobbyClient c(node->port());
    auto r = c.join("Reggie");
    ASSERT_EQ(code(r), "ok") << r.dump();
    EXPECT_EQ(r["nick"], "Reggie");
    EXPECT_EQ(r["cc"], "XX");
    EXPECT_EQ(r["poll_wait"], 8);
    // A lower bound, so a longer token passes as well.
    EXPECT_GE(r["token"].get<std::string>().size(), 32u);
    auto p = c.lobby("ping");
    EXPECT_EQ(code(p), "ok");
    EXPECT_TRUE(p["room"].is_null());
    EXPECT_TRUE(p["challenge"].is_null());
    // At least one, not exactly one: players of other tests may still count as online on the
    // shared node.
    EXPECT_GE(p["online"].get<int>(), 1);
}

// Each row is tried by a client without a token. Names of 2 and 17 characters, with a space,
// punctuation or a non-ASCII letter are malformed, while a well-formed name that differs from a
// held one only in case is taken.
TEST_F(LobbyProtocol, NicknameRules) {
    auto holder = player("Taken_1");
    // The nickname is a json value so that rows can hold a number or null. The two differ: 12345
    // makes the whole request bad, null counts as a bad nickname.
    struct Case {
        json nick;
        const char* code;
    } cases[] = {
        {"ab", "bad_nick"},          {"seventeen_chars_x", "bad_nick"},
        {"bad nick", "bad_nick"},    {"x';DROP TABLE players;--", "bad_nick"},
        {"caf\xc3\xa9", "bad_nick"}, {"ADMIN", "nick_taken"},
        {"taken_1", "nick_taken"},   {"TAKEN_1", "nick_taken"},
        {12345, "bad_request"},      {nullptr, "bad_nick"},
    };
    // A new client for each row keeps a token from one row out of the next.
    for (auto& c : cases) {
        LobbyClient x(node->port());
        auto r = x.lobby("register", {{"nick", c.nick}, {"version", 1}, {"old_token", ""}});
        EXPECT_EQ(code(r), c.code) << c.nick.dump();
    }
    // A version that is zero or null asks the player to update, while a string is a malformed
    // request. All three are refused, so "Versioned" is never registered.
    for (json v : {json(0), json(nullptr), json("1")}) {
        LobbyClient x(node->port());
        auto r = x.lobby("register", {{"nick", "Versioned"}, {"version", v}});
        EXPECT_EQ(code(r), v.is_string() ? "bad_request" : "update_required") << v.dump();
    }
}

// A nickname in use can be claimed again by showing the token it was registered with. The claim
// issues a new token and ends the old one, so the first client is locked out as soon as the second
// has joined.
TEST_F(LobbyProtocol, OldTokenHandsTheNicknameBackToItsDevice) {
    auto first = player("Phoenix");
    std::string old = first->token;
    LobbyClient stranger(node->port());
    // Without the old token the name stays taken, here also in another case.
    EXPECT_EQ(code(stranger.join("phoenix")), "nick_taken");
    LobbyClient again(node->port());
    EXPECT_EQ(code(again.join("Phoenix", old)), "ok");
    EXPECT_NE(again.token, old);
    EXPECT_EQ(code(first->lobby("ping")), "auth");
    EXPECT_EQ(code(again.lobby("ping")), "ok");
}

TEST_F(LobbyProtocol, UnknownOrMissingTokenIsAuth) {
    LobbyClient c(node->port());
    EXPECT_EQ(code(c.lobby("ping")), "auth");
    c.token = std::string(64, 'f');
    // The same body goes to all three scripts, and each must refuse the token before it looks at
    // the room.
    for (const char* script : {"lobby", "chat", "relay"})
        EXPECT_EQ(code(c.post(script, {{"action", "poll"}, {"room", 0}})), "auth") << script;
    // A registered player gets past the token check, so here the unknown action itself is
    // reported.
    auto p = player("Actor");
    EXPECT_EQ(code(p->lobby("dance")), "bad_action");
}

// Follows one challenge from refusal to running match, seen by the host, the guest and a third
// player. The order matters: the busy errors need the room still open, and the lists at the end
// need the match running.
TEST_F(LobbyProtocol, ChallengeAcceptAndTheirErrors) {
    auto a = player("Hosty"), b = player("Guesty"), c = player("Thirdy");
    EXPECT_EQ(code(a->lobby("challenge", {{"target", "Nobody"}, {"seed", 5}, {"test", 0}})), "player_gone");
    // Challenging oneself is recognised whatever the case of the name, and gets the same answer as
    // naming nobody.
    EXPECT_EQ(code(a->lobby("challenge", {{"target", "hosty"}, {"seed", 5}, {"test", 0}})), "no_opponent");
    EXPECT_EQ(code(a->lobby("challenge", {{"target", ""}, {"seed", 5}, {"test", 0}})), "no_opponent");
    // Both 0 and 2147483647 are refused, so a usable seed lies strictly between them; a string is
    // not converted, even if it holds a number.
    for (json seed : {json(0), json(2147483647), json("5"), json(nullptr)})
        EXPECT_EQ(code(a->lobby("challenge", {{"target", "Guesty"}, {"seed", seed}, {"test", 0}})), "bad_request");

    // This also shows that the refused attempts above opened no room, as the host would otherwise
    // be told already_in_room.
    auto ch = a->lobby("challenge", {{"target", "guesty"}, {"seed", 1234}, {"test", 0}});
    ASSERT_EQ(code(ch), "ok") << ch.dump();
    json room = ch["room"];
    EXPECT_EQ(room["status"], "open");
    EXPECT_EQ(room["you"], "host");
    EXPECT_EQ(room["seed"], 1234);
    EXPECT_EQ(room["guest"]["nick"], "Guesty");

    // An open challenge already ties up both sides: the host cannot start another, neither of them
    // can be challenged, and a third player cannot accept in the guest's place.
    EXPECT_EQ(code(a->lobby("challenge", {{"target", "Thirdy"}, {"seed", 5}, {"test", 0}})), "already_in_room");
    EXPECT_EQ(code(c->lobby("challenge", {{"target", "Guesty"}, {"seed", 5}, {"test", 0}})), "player_busy");
    EXPECT_EQ(code(c->lobby("challenge", {{"target", "Hosty"}, {"seed", 5}, {"test", 0}})), "player_busy");
    EXPECT_EQ(code(c->lobby("accept", {{"room", room["id"]}})), "room_unavailable");

    // The invited player learns of the challenge from the next ping.
    auto seen = b->lobby("ping");
    ASSERT_TRUE(seen["challenge"].is_object()) << seen.dump();
    EXPECT_EQ(seen["challenge"]["room"], room["id"]);
    EXPECT_EQ(seen["challenge"]["nick"], "Hosty");
    EXPECT_EQ(seen["challenge"]["cc"], "XX");

    auto acc = b->lobby("accept", {{"room", room["id"]}});
    ASSERT_EQ(code(acc), "ok") << acc.dump();
    EXPECT_EQ(acc["room"]["status"], "playing");
    EXPECT_EQ(acc["room"]["you"], "guest");
    EXPECT_EQ(acc["room"]["seed"], 1234);
    // The host is told of the acceptance the same way, through the room in its own ping.
    auto host_view = a->lobby("ping")["room"];
    EXPECT_EQ(host_view["status"], "playing");
    EXPECT_EQ(host_view["you"], "host");
    EXPECT_TRUE(b->lobby("ping")["challenge"].is_null());
    // The first accept used the challenge up, so repeating it is an error and not a second ok.
    EXPECT_EQ(code(b->lobby("accept", {{"room", room["id"]}})), "challenge_gone");

    auto list = c->lobby("list");
    ASSERT_EQ(code(list), "ok");
    // The player who asks comes first in the list. The others are searched for by name, because
    // the shared node may list players of other tests.
    EXPECT_EQ(list["players"][0]["nick"], "Thirdy");
    bool host_listed = false;
    for (auto& p : list["players"])
        if (p["nick"] == "Hosty") host_listed = p["room_id"] == room["id"];
    EXPECT_TRUE(host_listed) << list.dump();
    bool match_listed = false;
    // Or-ing the rows together keeps a hit when later rows belong to other matches.
    for (auto& m : list["matches"]) match_listed |= m["a"] == "Hosty" && m["b"] == "Guesty";
    EXPECT_TRUE(match_listed);
    bool running = false;
    auto stats = c->lobby("stats");
    // The age depends on timing, so its presence is checked and not its value.
    for (auto& m : stats["running"]) running |= m["a"] == "Hosty" && m["b_cc"] == "XX" && m.contains("age");
    EXPECT_TRUE(running);
}

TEST_F(LobbyProtocol, DeclineAndLeaveCloseTheOpenChallenge) {
    auto a = player("Decl_a"), b = player("Decl_b");
    auto ch = a->lobby("challenge", {{"target", "Decl_b"}, {"seed", 9}, {"test", 0}});
    ASSERT_EQ(code(ch), "ok");
    EXPECT_EQ(code(b->lobby("decline", {{"room", ch["room"]["id"]}})), "ok");
    // After a decline the host still sees the room, now closed, and so can tell a refusal from a
    // challenge that is pending.
    EXPECT_EQ(a->lobby("ping")["room"]["status"], "closed");
    EXPECT_EQ(code(b->lobby("decline", {{"room", ch["room"]["id"]}})), "challenge_gone");

    // The closed room does not count as being in a room: the host can challenge again without
    // leaving first.
    auto ch2 = a->lobby("challenge", {{"target", "Decl_b"}, {"seed", 9}, {"test", 0}});
    ASSERT_EQ(code(ch2), "ok") << ch2.dump();
    // Leaving, unlike a decline, takes the room out of the host's own ping, and the guest's
    // invitation goes with it.
    EXPECT_EQ(code(a->lobby("leave")), "ok");
    EXPECT_TRUE(a->lobby("ping")["room"].is_null());
    EXPECT_TRUE(b->lobby("ping")["challenge"].is_null());
    EXPECT_EQ(code(b->lobby("accept", {{"room", ch2["room"]["id"]}})), "challenge_gone");
}

// Each side polls with the "last" of its previous reply and gets what the other side sent after
// it, never its own messages. A batch name lets a sender repeat a request whose reply was lost.
TEST_F(LobbyProtocol, RelayPassesMessagesToTheOtherSideOnceEach) {
    auto a = player("Relay_a"), b = player("Relay_b"), outsider = player("Relay_c");
    auto open = a->lobby("challenge", {{"target", "Relay_b"}, {"seed", 3}, {"test", 0}});
    int id = open["room"]["id"];
    json msg = json::array({{{"kind", "cmd"}, {"data", "x"}}});
    // The room exists but is still open, and the relay takes nothing before the guest has
    // accepted.
    EXPECT_EQ(code(a->post("relay", {{"action", "send"}, {"room", id}, {"msgs", msg}})), "room_not_active");
    ASSERT_EQ(code(b->lobby("accept", {{"room", id}})), "ok");

    // Asked before anything is sent, for the sake of its "last", which is the starting point of
    // the later poll.
    auto tail = b->post("relay", {{"action", "poll"}, {"room", id}, {"since", -1}, {"wait", 0}});
    EXPECT_EQ(code(tail), "ok");
    json batch = json::array({{{"kind", "cmd"}, {"data", "1"}}, {{"kind", "snap"}, {"data", "2"}}});
    EXPECT_EQ(code(a->post("relay", {{"action", "send"}, {"room", id}, {"msgs", batch}, {"batch", "b1"}})), "ok");
    // A retried batch (its reply was lost) is not delivered twice.
    EXPECT_EQ(code(a->post("relay", {{"action", "send"}, {"room", id}, {"msgs", batch}, {"batch", "b1"}})), "ok");
    // The guest uses the same batch name as the host and must still get through: names are told
    // apart by sender.
    EXPECT_EQ(code(b->post("relay", {{"action", "send"}, {"room", id}, {"msgs", msg}, {"batch", "b1"}})), "ok");

    auto got = b->post("relay", {{"action", "poll"}, {"room", id}, {"since", tail["last"]}, {"wait", 0}});
    ASSERT_EQ(code(got), "ok");
    // Two messages, not four, although the batch was sent twice and both sends were answered with
    // ok.
    ASSERT_EQ(got["msgs"].size(), 2u) << got.dump();
    EXPECT_EQ(got["msgs"][0]["kind"], "cmd");
    EXPECT_EQ(got["msgs"][1]["data"], "2");
    EXPECT_EQ(got["status"], "playing");
    // From position 0 the host sees the guest's one message and none of its own two.
    auto mine = a->post("relay", {{"action", "poll"}, {"room", id}, {"since", 0}, {"wait", 0}});
    ASSERT_EQ(mine["msgs"].size(), 1u);
    EXPECT_EQ(mine["msgs"][0]["data"], "x");
    // Nothing is newer than the last position, so a poll without a wait comes back empty.
    auto none = b->post("relay", {{"action", "poll"}, {"room", id}, {"since", got["last"]}, {"wait", 0}});
    EXPECT_TRUE(none["msgs"].empty());

    EXPECT_EQ(code(outsider->post("relay", {{"action", "poll"}, {"room", id}, {"since", 0}, {"wait", 0}})), "no_room");
    EXPECT_EQ(code(outsider->post("relay", {{"action", "send"}, {"room", id}, {"msgs", msg}})), "no_room");
    // Refused are an empty list, something that is no list, 31 messages, a kind that is a number,
    // and an element that is no object. Thirty messages are accepted below, so 30 is the limit.
    for (json bad : {json::array(), json("x"), json(std::vector<json>(31, msg[0])),
                     json::array({{{"kind", 5}, {"data", "x"}}}), json::array({1})})
        EXPECT_EQ(code(a->post("relay", {{"action", "send"}, {"room", id}, {"msgs", bad}})), "bad_request")
            << bad.dump();
    // A full batch of snapshot chunks is a relay request's normal size.
    json big = json::array();
    // 30 messages of 10000 characters make about 300 kB in one request, far more than lobby calls
    // need.
    for (int i = 0; i < 30; ++i) big.push_back({{"kind", "snap"}, {"data", std::string(10000, 'r')}});
    EXPECT_EQ(code(a->post("relay", {{"action", "send"}, {"room", id}, {"msgs", big}})), "ok");
    // Starts from the "last" of the empty poll, which must therefore still be a valid position.
    auto bulk = b->post("relay", {{"action", "poll"}, {"room", id}, {"since", none["last"]}, {"wait", 0}});
    EXPECT_EQ(bulk["msgs"].size(), 30u);
}

// A poll with a wait is held open by the node. The first half measures the full wait with nothing
// to deliver, the second that a message cuts the wait short.
TEST_F(LobbyProtocol, HeldPollAnswersAtOnceOnAMessageAndAfterTheWaitOtherwise) {
    auto a = player("Held_a"), b = player("Held_b");
    int id = match(*a, *b, "Held_b")["id"];
    auto t0 = std::chrono::steady_clock::now();
    auto empty = b->post("relay", {{"action", "poll"}, {"room", id}, {"since", 0}, {"wait", 1}});
    double waited = seconds_since(t0);
    EXPECT_EQ(code(empty), "ok");
    EXPECT_TRUE(empty["msgs"].empty());
    // The margins allow for timer and scheduling noise around the one second asked for.
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(waited, 3.0);

    // The thread uses a alone while the main thread uses b, so no client is shared between the
    // two.
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        a->post("relay", {{"action", "send"}, {"room", id}, {"msgs", json::array({{{"kind", "k"}, {"data", "d"}}})}});
        a->post("chat", {{"action", "send"}, {"room", id}, {"text", "gg"}});
    });
    t0 = std::chrono::steady_clock::now();
    // The message comes after about 0.3 s. An answer under 5 s thus proves the poll was woken and
    // did not run out its 10 s.
    auto got = b->post("relay", {{"action", "poll"}, {"room", id}, {"since", 0}, {"wait", 10}});
    waited = seconds_since(t0);
    EXPECT_EQ(got["msgs"].size(), 1u) << got.dump();
    EXPECT_LT(waited, 5.0);
    // A second client with the same token acts as the same player, so one player can poll chat and
    // relay through separate clients.
    LobbyClient b_chat(node->port());
    b_chat.token = b->token;
    auto chat = b_chat.post("chat", {{"action", "poll"}, {"room", id}, {"since", 0}, {"wait", 10}});
    // Joined before the thread object goes out of scope, since destroying a joinable std::thread
    // ends the process.
    sender.join();
    EXPECT_EQ(chat["messages"].size(), 1u) << chat.dump();
}

TEST_F(LobbyProtocol, LobbyChatWithNoticesAndRoomChatForMembers) {
    auto a = player("Chat_a"), b = player("Chat_b");
    auto start = a->post("chat", {{"action", "poll"}, {"room", 0}, {"since", 0}, {"wait", 0}});
    ASSERT_EQ(code(start), "ok");
    // Room 0 is the lobby chat shared by the suite, so the test counts from here and not from the
    // beginning.
    std::int64_t since = start["last"];
    // The text holds a zero-width space and blanks at both ends; the cleaned form "hi all" is
    // expected below.
    EXPECT_EQ(code(a->post("chat", {{"action", "send"}, {"room", 0}, {"text", "  hi\xe2\x80\x8b all  "}})), "ok");
    // Too long a text is not refused but cut: 500 characters go in and 200 come out.
    EXPECT_EQ(code(a->post("chat", {{"action", "send"}, {"room", 0}, {"text", std::string(500, 'z')}})), "ok");
    // Nothing is left of this text once the invisible character is removed, so it counts as empty.
    EXPECT_EQ(code(a->post("chat", {{"action", "send"}, {"room", 0}, {"text", "\xe2\x80\x8b"}})), "bad_request");
    auto got = b->post("chat", {{"action", "poll"}, {"room", 0}, {"since", since}, {"wait", 0}});
    ASSERT_EQ(got["messages"].size(), 2u) << got.dump();
    EXPECT_EQ(got["messages"][0]["text"], "hi all");
    EXPECT_EQ(got["messages"][0]["nick"], "Chat_a");
    EXPECT_EQ(got["messages"][0]["cc"], "XX");
    EXPECT_EQ(got["messages"][1]["text"].get<std::string>().size(), 200u);
    EXPECT_GT(got["last"].get<std::int64_t>(), since);
    EXPECT_GT(got["messages"][1]["id"].get<std::int64_t>(), got["messages"][0]["id"].get<std::int64_t>());
    // A "since" past the end (the server restarted) is answered at once with the real end.
    auto ahead = b->post("chat", {{"action", "poll"}, {"room", 0}, {"since", 1000000}, {"wait", 10}});
    EXPECT_EQ(ahead["last"], got["last"]);

    std::string out;
    // The notice is written by a separate process that shares nothing with the node but the
    // database file.
    ASSERT_EQ(LobbyProcess::run({"--db", (*dir / "lobby.sqlite").string(), "admin", "notice", "Server", "restart", "at",
                                 "noon"},
                                &out),
              0)
        << out;
    // The wait gives the node time to notice a line that did not come through one of its own
    // requests.
    auto notice = b->post("chat", {{"action", "poll"}, {"room", 0}, {"since", got["last"]}, {"wait", 5}});
    ASSERT_EQ(notice["messages"].size(), 1u) << notice.dump();
    // An empty nickname sets a notice apart from a player's line; its text is the command's words
    // joined by spaces.
    EXPECT_EQ(notice["messages"][0]["nick"], "");
    EXPECT_EQ(notice["messages"][0]["text"], "Server restart at noon");

    EXPECT_EQ(code(a->post("chat", {{"action", "send"}, {"room", 999999}, {"text", "x"}})), "no_room");
    EXPECT_EQ(code(a->post("chat", {{"action", "poll"}, {"room", 999999}, {"since", 0}})), "no_room");
}

// Three matches end in three ways: by agreeing reports, by reports that contradict each other, and
// by one side leaving.
TEST_F(LobbyProtocol, FinishReportsAndStatistics) {
    // The loser's report settles the match at once; the winner's adds its resources.
    auto a = player("Fin_a"), b = player("Fin_b");
    int id = match(*a, *b, "Fin_b")["id"];
    EXPECT_EQ(code(a->lobby("finish", {{"room", 0}, {"winner", "host"}, {"reason", "left"}})), "no_room");
    // An unknown winner is refused and leaves the match running, as the next report shows.
    EXPECT_EQ(code(a->lobby("finish", {{"room", id}, {"winner", "nobody"}, {"reason", "left"}})), "bad_request");
    // The guest names the host as winner, which is a report against itself and needs no
    // confirmation.
    auto lost = b->lobby("finish", {{"room", id}, {"winner", "host"}, {"reason", "town_destroyed"}});
    ASSERT_EQ(code(lost), "ok") << lost.dump();
    EXPECT_EQ(lost["room"]["status"], "closed");
    EXPECT_EQ(lost["room"]["result"]["winner"], "host");
    // The room is already closed, yet this report is accepted, and its stock of 420 becomes the
    // game's "resources" below.
    auto won = a->lobby("finish", {{"room", id}, {"winner", "host"}, {"reason", "town_destroyed"}, {"stock", 420}});
    EXPECT_EQ(code(won), "ok");
    // A closed room can still be polled, which is how a client learns the status, but it takes no
    // more messages.
    auto poll = a->post("relay", {{"action", "poll"}, {"room", id}, {"since", 0}, {"wait", 5}});
    EXPECT_EQ(poll["status"], "closed");
    EXPECT_EQ(code(a->post("relay",
                           {{"action", "send"}, {"room", id}, {"msgs", json::array({{{"kind", "k"}, {"data", ""}}})}})),
              "room_not_active");

    auto stats = a->lobby("stats");
    ASSERT_FALSE(stats["games"].empty()) << stats.dump();
    auto g = stats["games"][0];
    EXPECT_EQ(g["host"], "Fin_a");
    EXPECT_EQ(g["guest"], "Fin_b");
    // The report named a side, "host"; the statistics give that side's nickname.
    EXPECT_EQ(g["winner"], "Fin_a");
    EXPECT_EQ(g["resources"], 420);
    EXPECT_EQ(g["host_cc"], "XX");
    EXPECT_TRUE(g.contains("seconds"));

    // Both claiming victory closes the room with no winner.
    auto c = player("Fin_c"), d = player("Fin_d");
    int id2 = match(*c, *d, "Fin_d")["id"];
    // A claim to have won oneself does not settle the match, so the room goes on playing until the
    // other side reports.
    auto claim = c->lobby("finish", {{"room", id2}, {"winner", "host"}, {"reason", "town_destroyed"}, {"stock", 1}});
    EXPECT_EQ(claim["room"]["status"], "playing");
    auto other = d->lobby("finish", {{"room", id2}, {"winner", "guest"}, {"reason", "town_destroyed"}, {"stock", 1}});
    EXPECT_EQ(other["room"]["status"], "closed");
    EXPECT_TRUE(other["room"]["result"].is_null());

    // Leaving a running match gives it to the other side.
    auto e = player("Fin_e"), f = player("Fin_f");
    int id3 = match(*e, *f, "Fin_f")["id"];
    EXPECT_EQ(code(f->lobby("leave")), "ok");
    // The one who stayed still finds the room in its ping, with itself as winner.
    auto seen = e->lobby("ping")["room"];
    EXPECT_EQ(seen["id"], id3);
    EXPECT_EQ(seen["result"]["winner"], "host");
    // Logging out ends the token, so the next ping is refused like one from a stranger.
    EXPECT_EQ(code(f->lobby("logout")), "ok");
    EXPECT_EQ(code(f->lobby("ping")), "auth");
}

}  // namespace
}  // namespace quill::test
