/*
 * Starts the lobby server as a process and checks what only shows from outside: session timeouts,
 * rate limits, the cap on players, the admin commands, restarts and TLS. Each test has its own
 * temporary directory for the database and talks to the node through LobbyClient objects, each
 * standing for one player. Replies are reduced by code to one word, so a check reads as "ok" or
 * the name of the error. The quick helper raises the limits on addresses and registrations, as the
 * clients here share one address. The tests wait on real time where a timeout or a rate is
 * involved.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "lobby_client.h"
#include "support/lobby_process.h"
#include "support/temp_dir.h"

namespace quill::test {
namespace {

using json = nlohmann::json;

// Only a reply with ok set to true counts as success. A failure that names no error gives "?",
// which matches none of the expected words.
std::string code(const json& r) { return r.value("ok", false) ? "ok" : r.value("error", "?"); }

// The database path depends only on the directory, so two nodes started one after the other on the
// same directory use the same data. Extra options go at the end.
std::vector<std::string> quick(const TempDir& dir, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--db",  (dir / "lobby.sqlite").string(), "--rate-addr", "100000", "--rate-register",
                                  "100000"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The first player challenges and becomes the host, the second accepts. Both must have joined
// already. Returns the number of the room, or 0 if the reply gave none.
int start_match(LobbyClient& a, LobbyClient& b, const std::string& b_nick) {
    auto ch = a.lobby("challenge", {{"target", b_nick}, {"seed", 42}, {"test", 0}});
    EXPECT_EQ(code(ch), "ok") << ch.dump();
    int id = ch["room"].value("id", 0);
    EXPECT_EQ(code(b.lobby("accept", {{"room", id}})), "ok");
    return id;
}

TEST(LobbyNode, ASilentPlayersSessionEndsAndTheMatchGoesToTheOther) {
    TempDir dir;
    LobbyProcess node(quick(dir, {"--session-timeout", "1"}));
    ASSERT_TRUE(node.started());
    LobbyClient a(node.port()), b(node.port());
    ASSERT_EQ(code(a.join("Stayer")), "ok");
    ASSERT_EQ(code(b.join("Leaver")), "ok");
    int id = start_match(a, b, "Leaver");
    json room;
    // Waits up to 40 times 100 ms, about 4 seconds, for a timeout of 1 second, and stops as soon
    // as the room is closed. The pings also keep the first player's own session alive while the
    // other stays silent.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        room = a.lobby("ping")["room"];
        if (room.value("status", "") == "closed") break;
    }
    EXPECT_EQ(room["id"], id);
    EXPECT_EQ(room["status"], "closed");
    // The first player made the challenge, so the win goes to "host".
    EXPECT_EQ(room["result"]["winner"], "host");
    EXPECT_EQ(room["result"]["reason"], "opponent_left");
    // The session is gone on the server, so the token the second player still holds is refused.
    EXPECT_EQ(code(b.lobby("ping")), "auth");
    // The nickname is free again.
    LobbyClient c(node.port());
    EXPECT_EQ(code(c.join("leaver")), "ok");
}

TEST(LobbyNode, RateLimitsPerSessionAndPerAddress) {
    TempDir dir;
    {
        // Each block has its own node and database, so the counts of one limit can't leak into the
        // next.
        LobbyProcess node(quick(dir, {"--rate-session", "2"}));
        ASSERT_TRUE(node.started());
        LobbyClient a(node.port());
        ASSERT_EQ(code(a.join("Spammer")), "ok");
        int limited = 0;
        // Ten pings are sent at once against a limit of 2. At least five must be refused, and not
        // an exact number, because time passing between the pings may let a few more through.
        for (int i = 0; i < 10; ++i) limited += code(a.lobby("ping")) == "rate_limited";
        EXPECT_GE(limited, 5);
        // A second player at the same address isn't held up, which shows that the limit belongs to
        // the session.
        LobbyClient b(node.port());
        ASSERT_EQ(code(b.join("Calm")), "ok");
        EXPECT_EQ(code(b.lobby("ping")), "ok");
    }
    {
        // Started without quick, which would raise the limit that is tested here.
        LobbyProcess node({"--db", (dir / "two.sqlite").string(), "--rate-addr", "3"});
        ASSERT_TRUE(node.started());
        int limited = 0;
        for (int i = 0; i < 12; ++i) {
            // A new client each time, so no session is shared and only the common address can
            // cause the refusals.
            LobbyClient x(node.port());
            limited += code(x.join("Addr" + std::to_string(i))) == "rate_limited";
        }
        EXPECT_GE(limited, 5);
    }
    {
        LobbyProcess node({"--db", (dir / "three.sqlite").string(), "--rate-register", "2"});
        ASSERT_TRUE(node.started());
        LobbyClient x(node.port()), y(node.port()), z(node.port());
        EXPECT_EQ(code(x.join("Reg_x")), "ok");
        EXPECT_EQ(code(y.join("Reg_y")), "ok");
        EXPECT_EQ(code(z.join("Reg_z")), "rate_limited");
    }
}

TEST(LobbyNode, TheCapOnPlayersSaysFull) {
    TempDir dir;
    LobbyProcess node(quick(dir, {"--max-players", "2"}));
    ASSERT_TRUE(node.started());
    LobbyClient a(node.port()), b(node.port()), c(node.port());
    EXPECT_EQ(code(a.join("One")), "ok");
    EXPECT_EQ(code(b.join("Two")), "ok");
    EXPECT_EQ(code(c.join("Three")), "full");
    // Logging out frees a place at once, so the same client that was told "full" gets in on its
    // next try.
    EXPECT_EQ(code(a.lobby("logout")), "ok");
    EXPECT_EQ(code(c.join("Three")), "ok");
}

TEST(LobbyNode, BansAndMutesFromTheAdminCommandLine) {
    TempDir dir;
    std::string db = (dir / "lobby.sqlite").string();
    // The admin commands below run as separate processes on the same database while this node is
    // up, so it has to notice their changes without a restart.
    LobbyProcess node(quick(dir));
    ASSERT_TRUE(node.started());
    LobbyClient online(node.port()), chatty(node.port());
    ASSERT_EQ(code(online.join("Troll")), "ok");
    ASSERT_EQ(code(chatty.join("Chatty")), "ok");
    std::string out;
    // Banned in lower case although the player joined as "Troll", since names are matched without
    // regard to case.
    ASSERT_EQ(LobbyProcess::run({"--db", db, "admin", "ban", "troll"}, &out), 0) << out;
    ASSERT_EQ(LobbyProcess::run({"--db", db, "admin", "mute", "Chatty", "1"}, &out), 0) << out;
    // The first call after the ban is told the reason, and the session ends with it, so the second
    // call only hears that its token is unknown. The order of these two checks matters.
    EXPECT_EQ(code(online.lobby("ping")), "banned");
    EXPECT_EQ(code(online.lobby("ping")), "auth");
    LobbyClient again(node.port());
    EXPECT_EQ(code(again.join("TROLL")), "banned");
    // A mute leaves the session in place and refuses only the message, so the same client can send
    // again after the unmute below.
    EXPECT_EQ(code(chatty.post("chat", {{"action", "send"}, {"room", 0}, {"text", "hello"}})), "muted");

    ASSERT_EQ(LobbyProcess::run({"--db", db, "admin", "bans"}, &out), 0);
    // The ban was given no length and so has no end, while the mute was given 1 and shows a time.
    // Both names are listed in lower case.
    EXPECT_NE(out.find("nick troll for ever"), std::string::npos) << out;
    EXPECT_NE(out.find("mute chatty until"), std::string::npos) << out;
    ASSERT_EQ(LobbyProcess::run({"--db", db, "admin", "unban", "Troll"}, &out), 0) << out;
    ASSERT_EQ(LobbyProcess::run({"--db", db, "admin", "unmute", "Chatty"}, &out), 0) << out;
    EXPECT_EQ(code(again.join("Troll")), "ok");
    EXPECT_EQ(code(chatty.post("chat", {{"action", "send"}, {"room", 0}, {"text", "hello"}})), "ok");

    // The address ban comes after the checks that need a join to succeed, because the clients here
    // all come from this address.
    ASSERT_EQ(LobbyProcess::run({"--db", db, "admin", "ban-addr", "127.0.0.1", "0.01"}, &out), 0) << out;
    LobbyClient from_there(node.port());
    EXPECT_EQ(code(from_there.join("Someone")), "banned");
    // A name with a space, an unknown command and lifting a ban that doesn't exist must each end
    // with an exit code other than 0.
    EXPECT_NE(LobbyProcess::run({"--db", db, "admin", "ban", "no good"}, &out), 0);
    EXPECT_NE(LobbyProcess::run({"--db", db, "admin", "frobnicate", "x"}, &out), 0);
    EXPECT_NE(LobbyProcess::run({"--db", db, "admin", "unban", "nobody"}, &out), 0);
}

TEST(LobbyNode, ARestartKeepsPlayersAndFinishedGames) {
    TempDir dir;
    std::int64_t players = 0;
    {
        LobbyProcess node(quick(dir));
        ASSERT_TRUE(node.started());
        LobbyClient a(node.port()), b(node.port());
        ASSERT_EQ(code(a.join("Keeper_a")), "ok");
        ASSERT_EQ(code(b.join("Keeper_b")), "ok");
        int id = start_match(a, b, "Keeper_b");
        ASSERT_EQ(code(b.lobby("finish", {{"room", id}, {"winner", "host"}, {"reason", "town_destroyed"}})), "ok");
        // Read while the first node is still up, as the number to compare with after the restart.
        players = a.lobby("stats")["players"];
        // The node has to end cleanly before the second one opens the same database.
        EXPECT_EQ(node.stop(), 0);
    }
    LobbyProcess node(quick(dir));
    ASSERT_TRUE(node.started());
    LobbyClient c(node.port()), d(node.port());
    ASSERT_EQ(code(c.join("Keeper_c")), "ok");
    auto stats = c.lobby("stats");
    // The earlier players are still counted, and the one who has just joined adds 1.
    EXPECT_EQ(stats["players"], players + 1);
    ASSERT_EQ(stats["games"].size(), 1u);
    // The result was reported as "host" and is listed under the name of the player who made the
    // challenge.
    EXPECT_EQ(stats["games"][0]["winner"], "Keeper_a");
    // Room numbers go on from where they were.
    ASSERT_EQ(code(d.join("Keeper_d")), "ok");
    auto ch = c.lobby("challenge", {{"target", "Keeper_d"}, {"seed", 4}, {"test", 0}});
    // The match before the restart already took a room number, so a count that began again at 1
    // would fail here.
    EXPECT_GT(ch["room"]["id"].get<int>(), 1);
}

// Needs the openssl program on the path. The certificate carries localhost as an alternative name,
// because the client checks the name as well as the authority.
TEST(LobbyNode, ServesOverTlsWithACertificateOfATestAuthority) {
    TempDir dir;
    std::string d = dir.path().string();
    // A test authority and a certificate for localhost signed by it.
    std::string script =
        "cd '" + d +
        "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=TestCA "
        ">/dev/null 2>&1 && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "
        "/CN=localhost >/dev/null 2>&1 && printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\\n' > ext.cnf && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 -extfile "
        "ext.cnf >/dev/null 2>&1";
    ASSERT_EQ(std::system(script.c_str()), 0);
    LobbyProcess node(quick(dir, {"--cert", d + "/server.pem", "--key", d + "/server.key"}));
    ASSERT_TRUE(node.started());
    LobbyClient a(node.port(), d + "/ca.pem");
    ASSERT_EQ(code(a.join("Secure")), "ok");
    EXPECT_EQ(code(a.lobby("ping")), "ok");
    // The second ping goes over the connection kept from the calls before it, so TLS is tested
    // beyond the first request.
    EXPECT_EQ(code(a.lobby("ping")), "ok");
    // Plain HTTP to the TLS port gets no lobby answer.
    LobbyClient plain(node.port());
    // The client gets no HTTP reply it can read, gives up after its second attempt and reports
    // "network".
    EXPECT_EQ(code(plain.join("Plain")), "network");
    // A certificate of another authority is refused by the client.
    ASSERT_EQ(std::system(("cd '" + d +
                           "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout o.key -out other.pem -days 2 "
                           "-subj /CN=Other >/dev/null 2>&1")
                              .c_str()),
              0);
    // The server is the same as before and only the trusted authority differs, so the failure must
    // come from the client's check in the handshake.
    LobbyClient wrong(node.port(), d + "/other.pem");
    EXPECT_EQ(code(wrong.join("Wrong")), "network");
    // A certificate file that doesn't exist must keep the node from starting, so that it doesn't
    // serve without TLS.
    LobbyProcess bad(quick(dir, {"--cert", d + "/missing.pem", "--key", d + "/server.key"}));
    EXPECT_FALSE(bad.started());
}

}  // namespace
}  // namespace quill::test
