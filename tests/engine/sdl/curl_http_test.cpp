/*
 * Exercises CurlHttp against a small local HTTP server. post returns a ticket without waiting for
 * the answer, and the reply comes through a callback while the test keeps calling poll. Posting on
 * CurlHttp itself uses a new connection for each request, while an HttpLink keeps one open between
 * requests; the server's connection count tells them apart.
 */
#include "engine/sdl/curl_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "support/tiny_http_server.h"

namespace quill {
namespace {

using test::TinyHttpServer;

// Polls like the app's frames until the reply is in or ten seconds pass.
std::optional<HttpReply> run(CurlHttp& http, std::optional<HttpReply>& reply) {
    // A steady clock is unaffected by changes to the system time. If the wait runs out, the result
    // is empty.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!reply && std::chrono::steady_clock::now() < until) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return reply;
}

HttpRequest to(const TinyHttpServer& server, std::string body = "{}") {
    HttpRequest r;
    r.url = server.base() + "lobby.php";
    r.body = std::move(body);
    r.headers = {"Content-Type: application/json"};
    // Shorter than the ten seconds of polling, so a stuck request ends with its own outcome first.
    r.timeout_seconds = 5;
    return r;
}

TEST(CurlHttp, PostsAndReadsTheReplyOnAOneShotConnection) {
    std::string seen_path, seen_body;
    TinyHttpServer server([&](const std::string& path, const std::string& body) {
        seen_path = path;
        seen_body = body;
        return TinyHttpServer::Answer{503, R"({"ok":false,"error":"full"})"};
    });
    CurlHttp http;
    for (int i = 0; i < 2; ++i) {
        std::optional<HttpReply> reply;
        // The ticket has to stay in scope while polling, because dropping it cancels the callback.
        HttpTicket t = http.post(to(server, R"({"action":"list"})"), [&](HttpReply r) { reply = std::move(r); });
        ASSERT_TRUE(run(http, reply));
        // Done means that a whole reply arrived, whatever its status: a 503 still delivers its
        // body.
        EXPECT_EQ(reply->outcome, HttpOutcome::Done);
        EXPECT_EQ(reply->status, 503);
        EXPECT_EQ(reply->body, R"({"ok":false,"error":"full"})");
        EXPECT_FALSE(reply->reused_connection);
    }
    EXPECT_EQ(seen_path, "/stc/lobby.php");
    EXPECT_EQ(seen_body, R"({"action":"list"})");
    EXPECT_EQ(server.connections(), 2);
}

TEST(CurlHttp, ALinkKeepsItsConnectionUntilDropped) {
    TinyHttpServer server([](const std::string&, const std::string&) { return TinyHttpServer::Answer{}; });
    CurlHttp http;
    std::unique_ptr<HttpLink> link = http.open_link();
    std::vector<bool> reused;
    for (int i = 0; i < 3; ++i) {
        // The first post opens a connection, the second reuses it, and the drop makes the third
        // open another: two connections for three posts.
        if (i == 2) link->drop();
        std::optional<HttpReply> reply;
        HttpTicket t = link->post(to(server), [&](HttpReply r) { reply = std::move(r); });
        ASSERT_TRUE(run(http, reply));
        EXPECT_EQ(reply->outcome, HttpOutcome::Done);
        reused.push_back(reply->reused_connection);
    }
    EXPECT_EQ(reused, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(server.connections(), 2);
}

TEST(CurlHttp, TimeOutsSizeCapsAndRefusedConnectionsFail) {
    TinyHttpServer server([](const std::string& path, const std::string&) {
        TinyHttpServer::Answer a;
        if (path.ends_with("slow.php")) a.delay_ms = 1500;
        if (path.ends_with("big.php")) a.body = std::string(5000, 'x');
        return a;
    });
    CurlHttp http;
    auto outcome = [&](HttpRequest req) {
        std::optional<HttpReply> reply;
        HttpTicket t = http.post(std::move(req), [&](HttpReply r) { reply = std::move(r); });
        run(http, reply);
        // Done stands in for no reply at all, since every expectation below wants some other
        // outcome and so fails on it.
        return reply ? reply->outcome : HttpOutcome::Done;
    };
    HttpRequest slow = to(server);
    slow.url = server.base() + "slow.php";
    // The server holds this answer back for 1.5 s, well past the limit.
    slow.timeout_seconds = 0.3;
    EXPECT_EQ(outcome(slow), HttpOutcome::TimedOut);
    HttpRequest big = to(server);
    big.url = server.base() + "big.php";
    // The body is 5000 bytes long, five times the cap.
    big.max_reply_bytes = 1000;
    EXPECT_EQ(outcome(big), HttpOutcome::TooLarge);
    // TLS is never given up for a peer that cannot show a certificate.
    HttpRequest tls = to(server);
    tls.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/stc/lobby.php";
    tls.timeout_seconds = 0.5;
    // Whether the handshake fails or runs out of time does not matter, only that no reply is
    // accepted.
    EXPECT_NE(outcome(tls), HttpOutcome::Done);
    HttpRequest other = to(server);
    // libcurl can read local files through this scheme; the request has to end as Failed instead.
    other.url = "file:///etc/passwd";
    EXPECT_EQ(outcome(other), HttpOutcome::Failed);
}

TEST(CurlHttp, ADroppedTicketCancelsItsCallback) {
    TinyHttpServer server([](const std::string&, const std::string&) {
        return TinyHttpServer::Answer{200, "{}", 200};
    });
    CurlHttp http;
    int calls = 0;
    {
        HttpTicket t = http.post(to(server), [&](HttpReply) { ++calls; });
        // Starts the request without finishing it, so the ticket goes out of scope while still
        // pending and the count must fall back to 0.
        http.poll();
        EXPECT_TRUE(t.pending());
    }
    EXPECT_EQ(http.pending(), 0);
    std::unique_ptr<HttpLink> link = http.open_link();
    HttpTicket kept = link->post(to(server), [&](HttpReply) { ++calls; });
    link.reset();  // the link going takes its request with it
    // At least 400 ms of polling gives a callback that was not cancelled time to show up.
    for (int i = 0; i < 400; ++i) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 0);
    // The ticket outlives its link and must report that nothing is pending any more.
    EXPECT_FALSE(kept.pending());
}

}  // namespace
}  // namespace quill
