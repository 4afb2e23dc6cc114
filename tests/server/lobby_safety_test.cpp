/*
 * Sends malformed, oversized and half-finished requests to a lobby node as raw bytes and checks
 * that it answers with the right error or hangs up, and keeps running. Raw bytes are needed
 * because a regular client would not produce such requests. A second test holds a few hundred
 * clients at once and checks that a new player can still join.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lobby_client.h"
#include "support/lobby_process.h"
#include "support/temp_dir.h"

namespace quill::test {
namespace {

using json = nlohmann::json;
using namespace std::string_literals;

// Builds a complete request whose Content-Length matches the body, counting NUL bytes too.
// Connection: close lets the reader see where the reply ends. Each header in extra must bring its
// own line end.
std::string request(const std::string& path, const std::string& body, const std::string& extra = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/json\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Hostile requests get an error reply or a closed connection, and the node
// goes on serving.
TEST(LobbySafety, HostileRequestsGetErrorsAndTheNodeLivesOn) {
    TempDir dir;
    // Short time-outs keep the test quick: the stalled request below relies on the read limit of
    // one second.
    LobbyProcess node({"--db", (dir / "lobby.sqlite").string(), "--read-timeout", "1", "--idle-timeout", "2",
                       "--rate-addr", "100000", "--rate-register", "100000"});
    ASSERT_TRUE(node.started());
    LobbyClient c(node.port());
    struct Case {
        const char* what;
        std::string bytes;
        std::string expect;  // in the reply; empty: any reply or none
    } cases[] = {
        {"huge declared body", "POST /stcserver/lobby.php HTTP/1.1\r\nHost: x\r\nContent-Length: 900000000\r\n\r\n{",
         "too_large"},
        {"huge chunked body",
         "POST /stcserver/relay.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n90000\r\n" +
             std::string(0x90000, 'a') + "\r\n0\r\n\r\n",
         "too_large"},
        {"large body for the lobby",
         request("/stcserver/lobby.php", "{\"action\":\"ping\",\"x\":\"" + std::string(20000, 'x') + "\"}"),
         "too_large"},
        {"huge header", "POST /stcserver/lobby.php HTTP/1.1\r\nX: " + std::string(20000, 'h') + "\r\n\r\n",
         "too_large"},
        {"deep JSON", request("/stcserver/lobby.php", std::string(6000, '[') + std::string(6000, ']')), "bad_request"},
        {"deep object", request("/stcserver/lobby.php", R"({"action":"ping","a":{"b":{"c":{"d":{"e":{"f":{}}}}}}})"),
         "bad_request"},
        {"not JSON", request("/stcserver/lobby.php", "action=register&nick=x"), "bad_request"},
        {"action of a wrong type", request("/stcserver/lobby.php", R"({"action":["register"]})"), "bad_request"},
        {"nick of a wrong type", request("/stcserver/lobby.php", R"({"action":"register","nick":{"a":1},"version":1})"),
         "bad_request"},
        {"invalid UTF-8",
         request("/stcserver/lobby.php", "{\"action\":\"register\",\"nick\":\"ab\xc0\xaf\",\"version\":1}"),
         "bad_request"},
        {"NUL inside", request("/stcserver/lobby.php", "{\"action\":\"ping\"}\0junk"s), "bad_request"},
        {"GET", "GET /stcserver/lobby.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "bad_method"},
        {"unknown script", request("/stcserver/admin.php", R"({"action":"ping"})"), "not_found"},
        {"path outside the prefix", request("/stcserver/../lobby.php", R"({"action":"ping"})"), "not_found"},
        {"huge number", request("/stcserver/lobby.php", R"({"action":"register","nick":"Numbers","version":1e400})"),
         "bad_request"},
        {"garbage", "\x16\x03\x01\x00\x00garbage\r\n\r\n"s, ""},
    };
    for (auto& cs : cases) {
        // Each case is sent on its own, with three seconds for the reply.
        std::string got = c.raw(cs.bytes, 3);
        if (!cs.expect.empty()) {
            EXPECT_NE(got.find(cs.expect), std::string::npos) << cs.what << ": " << got.substr(0, 300);
        }
        // Checked after each case, so a crash is reported next to the input that caused it.
        EXPECT_TRUE(node.running()) << cs.what;
    }
    // Two requests in one write get two answers, in order.
    std::string keep =
        "POST /stcserver/lobby.php HTTP/1.1\r\nHost: x\r\nContent-Length: 17\r\n\r\n{\"action\":\"ping\"}";
    // The first request declares 17 bytes, the exact length of {"action":"ping"}, so the second
    // starts right after it. It carries no Connection: close, which would end the exchange before
    // the second is read.
    std::string two = c.raw(keep + request("/stcserver/lobby.php", R"({"action":"register","nick":"x","version":1})"),
                            3);
    auto auth = two.find("auth");
    EXPECT_NE(auth, std::string::npos) << two;
    // The ping without a token gives "auth" and the one-letter nickname "bad_nick", so the two
    // answers can be told apart and their order compared.
    EXPECT_GT(two.find("bad_nick"), auth) << two;

    // A client that asks before sending its body is told to go on at once.
    std::string asked = c.raw(request("/stcserver/lobby.php", R"({"action":"ping"})", "Expect: 100-continue\r\n"), 2);
    // Position 0 means the interim reply comes before anything else; the real answer, here "auth",
    // follows it.
    EXPECT_EQ(asked.find("HTTP/1.1 100 Continue"), 0u) << asked;
    EXPECT_NE(asked.find("auth"), std::string::npos) << asked;

    // A client that stops half-way is cut off by the read time-out.
    auto t0 = std::chrono::steady_clock::now();
    // Promises 50 bytes and sends 5. The client would listen for 6 s, so returning in under 4 s
    // shows that the node hung up, and it does so without a reply.
    std::string slow = c.raw("POST /stcserver/lobby.php HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n\r\n{\"act", 6);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 4.0);
    EXPECT_EQ(slow, "");
    // SQL in a field is only ever a bound value.
    LobbyClient sql(node.port());
    // As a nickname the text breaks the naming rules and is refused. As a chat line the same kind
    // of text is ordinary and accepted, and the statistics must still answer afterwards.
    auto r = sql.lobby("register", {{"nick", "Rob');DROP TABLE players;--"}, {"version", 1}});
    EXPECT_EQ(r["error"], "bad_nick");
    ASSERT_EQ(sql.join("Robert")["ok"], true);
    auto chat = sql.post("chat", {{"action", "send"}, {"room", 0}, {"text", "'); DROP TABLE games; --"}});
    EXPECT_EQ(chat["ok"], true);
    EXPECT_EQ(sql.lobby("stats")["ok"], true);
    EXPECT_TRUE(node.running());
    // The node must also shut down in good order after all this, with 0 as the result.
    EXPECT_EQ(node.stop(), 0);
}

TEST(LobbySafety, ManyIdleConnectionsDoNotStopTheNode) {
    TempDir dir;
    LobbyProcess node({"--db", (dir / "lobby.sqlite").string(), "--rate-addr", "100000", "--rate-register", "100000"});
    ASSERT_TRUE(node.started());
    // Keeps all 300 clients alive until the end of the test. Declared after the node, they are
    // destroyed before it.
    std::vector<std::unique_ptr<LobbyClient>> held;
    for (int i = 0; i < 300; ++i) {
        held.push_back(std::make_unique<LobbyClient>(node.port()));
        // The reply does not matter; the ping makes each client really talk to the node before it
        // falls idle.
        held.back()->lobby("ping");
    }
    LobbyClient c(node.port());
    // Joining needs a full exchange with the node, so it shows that newcomers are still served
    // beside the 300.
    EXPECT_EQ(c.join("Survivor")["ok"], true);
}

}  // namespace
}  // namespace quill::test
