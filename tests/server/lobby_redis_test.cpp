/*
 * Checks that two lobby nodes joined by one Redis server behave as a single lobby. The test starts
 * its own redis-server, or is skipped if none comes up, and then keeps one player on each node
 * while a match, chat, result, notice and ban cross between them. The steps build on each other:
 * the chat position is reused for the notice, and the ban comes late because it ends the second
 * player's part. At the end a new node takes over from a stopped one and must find the earlier
 * state in Redis.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "lobby_client.h"
#include "support/lobby_process.h"
#include "support/temp_dir.h"

namespace quill::test {
namespace {

using json = nlohmann::json;

std::string code(const json& r) { return r.value("ok", false) ? "ok" : r.value("error", "?"); }

// A redis-server of its own on a free port of localhost, without files.
class LocalRedis {
public:
    // Tries up to five ports until a server answers. If the program is absent or no attempt
    // succeeds, _pid stays negative and running() is false.
    explicit LocalRedis(const TempDir& dir) {
        if (!std::filesystem::exists("/usr/bin/redis-server")) return;
        for (int attempt = 0; attempt < 5 && _pid < 0; ++attempt) {
            // The process id spreads test runs that go on at the same time over ports 20000 to
            // 49999. Process 1000 tries 27000 first, then 27131.
            _port = 20000 + (getpid() * 7 + attempt * 131) % 30000;
            std::string port = std::to_string(_port);
            _pid = fork();
            // The child sends its output to /dev/null, so the server's log does not mix with the
            // test's.
            if (_pid == 0) {
                int null = ::open("/dev/null", O_WRONLY);
                dup2(null, 1);
                dup2(null, 2);
                execl("/usr/bin/redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save",
                      "", "--appendonly", "no", "--dir", dir.path().c_str(), static_cast<char*>(nullptr));
                // Reached only if execl fails. _exit ends the child at once, so it neither goes on
                // with the test nor runs the parent's exit handlers.
                _exit(127);
            }
            // Gives the server up to 100 rounds to come up, with 20 ms between them.
            for (int i = 0; i < 100 && !answers(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!answers()) {
                // Sets _pid back to -1, which is what lets the loop go on to the next port.
                stop();
            }
        }
    }
    ~LocalRedis() { stop(); }
    bool running() const { return _pid > 0; }
    std::string address() const { return "127.0.0.1:" + std::to_string(_port); }

private:
    // Uses the lobby client as a plain socket: Redis accepts PING as a bare text line and answers
    // PONG.
    bool answers() {
        LobbyClient probe(static_cast<unsigned short>(_port));
        return probe.raw("PING\r\n", 0.3).find("PONG") != std::string::npos;
    }
    // Can be called repeatedly, since it does nothing once _pid is negative. waitpid collects the
    // ended child, so no zombie is left and the port is free again.
    void stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    pid_t _pid = -1;
    int _port = 0;
};

// Two nodes share one Redis: a player on one challenges and plays a player
// on the other, and the chat reaches across.
TEST(LobbyRedis, AChallengeAMatchAndAChatCrossNodes) {
    TempDir dir;
    // Declared after the directory and before the nodes, so on the way out the nodes stop first,
    // then Redis, then the directory goes.
    LocalRedis redis(dir);
    if (!redis.running()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    std::vector<std::string> common{"--redis", redis.address(), "--rate-addr", "100000", "--rate-register", "100000"};
    // Both nodes get the same options and no database file; the Redis address is what connects
    // them.
    LobbyProcess one(common), two(common);
    ASSERT_TRUE(one.started());
    ASSERT_TRUE(two.started());
    LobbyClient a(one.port()), b(two.port());
    ASSERT_EQ(code(a.join("NodeOne")), "ok");
    ASSERT_EQ(code(b.join("NodeTwo")), "ok");
    // A nickname held on node one is taken on node two as well, whatever its case.
    LobbyClient twin(two.port());
    EXPECT_EQ(code(twin.join("nodeone")), "nick_taken");

    auto list = b.lobby("list");
    bool sees = false;
    for (auto& p : list["players"]) sees |= p["nick"] == "NodeOne";
    EXPECT_TRUE(sees) << list.dump();

    auto ch = a.lobby("challenge", {{"target", "NodeTwo"}, {"seed", 99}, {"test", 0}});
    ASSERT_EQ(code(ch), "ok") << ch.dump();
    int id = ch["room"]["id"];
    auto ping = b.lobby("ping");
    ASSERT_TRUE(ping["challenge"].is_object()) << ping.dump();
    EXPECT_EQ(ping["challenge"]["nick"], "NodeOne");
    auto acc = b.lobby("accept", {{"room", id}});
    ASSERT_EQ(code(acc), "ok");
    EXPECT_EQ(acc["room"]["seed"], 99);
    EXPECT_EQ(a.lobby("ping")["room"]["status"], "playing");

    // A poll held on node two is answered when node one takes a message.
    std::thread sender([&] {
        // The delay lets the poll on node two begin first. A client of its own with a's token
        // keeps the thread off the one the main thread uses.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        LobbyClient a2(one.port());
        a2.token = a.token;
        a2.post("relay", {{"action", "send"},
                          {"room", id},
                          {"msgs", json::array({{{"kind", "k"}, {"data", "hit"}}})},
                          {"batch", 1}});
        // The same batch again, as after a lost reply; it must be recognised although the state
        // lives in Redis.
        a2.post("relay", {{"action", "send"},
                          {"room", id},
                          {"msgs", json::array({{{"kind", "k"}, {"data", "hit"}}})},
                          {"batch", 1}});
        a2.post("chat", {{"action", "send"}, {"room", 0}, {"text", "hello from one"}});
    });
    auto t0 = std::chrono::steady_clock::now();
    auto got = b.post("relay", {{"action", "poll"}, {"room", id}, {"since", 0}, {"wait", 10}});
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(waited, 5.0);
    sender.join();
    ASSERT_EQ(code(got), "ok") << got.dump();
    ASSERT_GE(got["msgs"].size(), 1u);
    // The first poll may return before the repeated batch is sent, so a second one looks for a
    // late copy. One message over both polls means it was delivered once.
    auto rest = b.post("relay", {{"action", "poll"}, {"room", id}, {"since", got["last"]}, {"wait", 0}});
    EXPECT_EQ(got["msgs"].size() + rest["msgs"].size(), 1u);

    auto chat = b.post("chat", {{"action", "poll"}, {"room", 0}, {"since", 0}, {"wait", 2}});
    bool heard = false;
    for (auto& m : chat["messages"]) heard |= m["text"] == "hello from one" && m["nick"] == "NodeOne";
    EXPECT_TRUE(heard) << chat.dump();

    // The result reported on one node is the statistics of both.
    ASSERT_EQ(code(b.lobby("finish", {{"room", id}, {"winner", "host"}, {"reason", "town_destroyed"}})), "ok");
    EXPECT_EQ(a.lobby("ping")["room"]["status"], "closed");
    auto stats = a.lobby("stats");
    ASSERT_FALSE(stats["games"].empty());
    EXPECT_EQ(stats["games"][0]["winner"], "NodeOne");

    // Bans and notices from the admin command line reach every node.
    std::string out;
    ASSERT_EQ(LobbyProcess::run({"--redis", redis.address(), "admin", "notice", "Maintenance", "soon"}, &out), 0)
        << out;
    // Starts after the chat already read, so an earlier line cannot be mistaken for the notice.
    auto notice = a.post("chat", {{"action", "poll"}, {"room", 0}, {"since", chat["last"]}, {"wait", 3}});
    ASSERT_FALSE(notice["messages"].empty()) << notice.dump();
    EXPECT_EQ(notice["messages"][0]["text"], "Maintenance soon");
    ASSERT_EQ(LobbyProcess::run({"--redis", redis.address(), "admin", "ban", "NodeTwo"}, &out), 0) << out;
    // A ban comes from outside the node, so it is given a little over a second to take effect.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(code(b.lobby("ping")), "banned");

    // A node that restarts finds everything where it was.
    two.stop();
    // Stands in for a restarted node: same options, and nothing carried over from the stopped one
    // except what Redis holds.
    LobbyProcess again(common);
    ASSERT_TRUE(again.started());
    LobbyClient a3(again.port());
    // The token was issued by node one, yet the new node must accept it.
    a3.token = a.token;
    EXPECT_EQ(code(a3.lobby("ping")), "ok");
    EXPECT_FALSE(a3.lobby("stats")["games"].empty());
}

}  // namespace
}  // namespace quill::test
