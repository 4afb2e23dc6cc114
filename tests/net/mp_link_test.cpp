/*
 * Checks how MpLink splits a server base into host, port, TLS and path prefix, how it queues
 * posts, and when it sends one again. The queueing tests hand the link a FakeHttp, then answer or
 * fail its open request by hand, so the test fixes the order of events. Posts run one at a time:
 * ending one starts the next, and a post lost on a kept connection goes once more on a fresh one.
 * The last test drives the real client against a test server.
 */
#include "net/mp_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/sdl/curl_http.h"
#include "net/mp_api.h"
#include "support/fake_http.h"
#include "support/tiny_http_server.h"

namespace quill {
namespace {

using test::FakeHttp;

TEST(MpLinkAddress, TakesBasesApart) {
    struct Case {
        const char* base;
        const char* host;
        int port;
        bool tls;
        const char* prefix;
    };
    // A missing port comes from the scheme, 443 for https and 80 for http, and a missing path
    // becomes "/". IPv6 hosts lose their brackets. The null host in the last row marks a base that
    // must be refused, so its other columns are not compared.
    const Case cases[] = {
        {"https://lobby.example.org/stcserver/", "lobby.example.org", 443, true, "/stcserver/"},
        {"http://lobby.example.org/stcserver/", "lobby.example.org", 80, false, "/stcserver/"},
        {"http://127.0.0.1:8080/", "127.0.0.1", 8080, false, "/"},
        {"https://host.example:8443", "host.example", 8443, true, "/"},
        {"https://[::1]:8443/stcserver/", "::1", 8443, true, "/stcserver/"},
        {"http://[2001:db8::7]/a/b/", "2001:db8::7", 80, false, "/a/b/"},
        {"https://[fe80::1%25eth0]:9/", nullptr, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        Result<MpAddress> a = MpLink::parse_address(c.base);
        if (!c.host) {
            EXPECT_FALSE(a.ok()) << c.base;
            continue;
        }
        ASSERT_TRUE(a.ok()) << c.base << ": " << a.error();
        EXPECT_EQ(a->host, c.host) << c.base;
        EXPECT_EQ(a->port, c.port) << c.base;
        EXPECT_EQ(a->tls, c.tls) << c.base;
        EXPECT_EQ(a->prefix, c.prefix) << c.base;
    }
    // url_for undoes what parsing took apart: the IPv6 host gets its brackets back, and ".php" is
    // added to the name. A base without a final slash still joins correctly, as its prefix is "/".
    EXPECT_EQ(MpLink::parse_address("https://[::1]:8443/stcserver/")->url_for("relay"),
              "https://[::1]:8443/stcserver/relay.php");
    EXPECT_EQ(MpLink::parse_address("http://h:81")->url_for("relay"), "http://h:81/relay.php");
}

TEST(MpLinkAddress, RefusesWhatNoConnectionCanUse) {
    for (const char* bad : {"", "ftp://h/", "h/", "http:///x/", "http://h:/", "http://h:0/", "http://h:65536/",
                            "http://h:80x/", "http://::1/", "http://[::1/", "http://[::1]x/", "http://[]/",
                            "http://user@h/", "http://h\x01/", "http://h/a b/", "https://[g::1]/"}) {
        EXPECT_FALSE(MpLink::parse_address(bad).ok()) << bad;
    }
    FakeHttp http;
    EXPECT_EQ(MpLink::setup(http, "ftp://x/"), nullptr);
}

TEST(MpLinkRetry, OnlyANoAnswerOnAReusedConnectionGoesAgain) {
    struct Case {
        HttpOutcome outcome;
        long status;
        bool reused;
        bool fresh_try;
        bool retry;
    };
    // A retry needs four conditions at once: outcome Failed, status 0, a reused connection and no
    // fresh try yet. Each row after the first breaks at least one of them.
    const Case cases[] = {
        {HttpOutcome::Failed, 0, true, false, true},       // the server closed the idle connection
        {HttpOutcome::Failed, 0, true, true, false},       // the second try is final
        {HttpOutcome::Failed, 0, false, false, false},     // a fresh connection fails for real
        {HttpOutcome::TimedOut, 0, true, false, false},    // the request may have arrived
        {HttpOutcome::Failed, 200, true, false, false},    // a response began: it was received
        {HttpOutcome::TooLarge, 200, true, false, false},  //
        {HttpOutcome::Done, 200, true, false, false},
    };
    for (const Case& c : cases) {
        HttpReply r;
        r.outcome = c.outcome;
        r.status = c.status;
        r.reused_connection = c.reused;
        EXPECT_EQ(MpLink::should_retry(r, c.fresh_try), c.retry)
            << static_cast<int>(c.outcome) << " " << c.status << " " << c.reused << " " << c.fresh_try;
    }
}

TEST(MpLink, SendsOneAtATimeAndRetriesAReusedConnectionOnce) {
    FakeHttp http;
    auto link = MpLink::setup(http, "http://127.0.0.1:9/stc/");
    ASSERT_NE(link, nullptr);
    std::vector<JsonValue> replies;
    auto keep = [&](const JsonValue& r) { replies.push_back(r); };
    link->post("relay", R"({"a":1})", 20, keep);
    link->post("relay", R"({"a":2})", 20, keep);
    ASSERT_EQ(http.open().size(), 1u);  // the second waits its turn
    auto first = http.open()[0];
    EXPECT_EQ(first->request.url, "http://127.0.0.1:9/stc/relay.php");
    EXPECT_NE(std::find(first->request.headers.begin(), first->request.headers.end(), "Connection: keep-alive"),
              first->request.headers.end());
    // Finishing the first request starts the waiting one within the same call, so the next look at
    // open() already finds the second.
    FakeHttp::answer_json(first, {{"ok", true}});
    ASSERT_EQ(replies.size(), 1u);

    // The second request finds the kept connection dead: it goes once more, fresh.
    auto second = http.open().at(0);
    EXPECT_FALSE(second->request.fresh_connection);
    FakeHttp::fail(second, HttpOutcome::Failed, true);
    auto again = http.open().at(0);
    EXPECT_TRUE(again->request.fresh_connection);
    EXPECT_EQ(again->request.body, R"({"a":2})");
    EXPECT_EQ(http.drops, 1);
    FakeHttp::fail(again, HttpOutcome::Failed, false);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(MpApi::error_code(replies[1]), "network");
    EXPECT_EQ(link->retries(), 1);
    EXPECT_TRUE(http.open().empty());
    EXPECT_FALSE(link->busy());
}

TEST(MpLink, AFirstRequestIsOnAFreshConnectionAndIsNotRetried) {
    FakeHttp http;
    auto link = MpLink::setup(http, "http://h/");
    int calls = 0;
    link->post("relay", "{}", 20, [&](const JsonValue& r) {
        ++calls;
        EXPECT_EQ(MpApi::error_code(r), "network");
    });
    // The failure claims a reused connection, yet nothing is sent again: the link's first request
    // already counts as the fresh try, which should_retry treats as final.
    FakeHttp::fail(http.open().at(0), HttpOutcome::Failed, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(http.sent.size(), 1u);
}

TEST(MpLink, GoingAwayCancelsItsRequest) {
    FakeHttp http;
    int calls = 0;
    {
        auto link = MpLink::setup(http, "http://h/");
        link->post("relay", "{}", 20, [&](const JsonValue&) { ++calls; });
        link->post("relay", "{}", 20, [&](const JsonValue&) { ++calls; });
    }
    // Leaving the inner scope has destroyed the link. The first post was in flight and is
    // cancelled; the second was still queued and never sent. A late answer must not run either
    // callback.
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_TRUE(http.sent[0]->cancelled);
    FakeHttp::answer_json(http.sent[0], {{"ok", true}});
    EXPECT_EQ(calls, 0);
}

// Over the real client and a server that ends kept connections: a closed
// idle connection and one dropped without an answer are both replaced, and
// each request gets its reply.
TEST(MpLink, OverTheRealClientAConnectionTheServerEndedIsReplaced) {
    std::atomic<int> seen{0};
    test::TinyHttpServer server([&](const std::string&, const std::string&) {
        test::TinyHttpServer::Answer a;
        a.drop = ++seen == 3;  // the third request finds its connection cut
        return a;
    });
    CurlHttp http;
    auto link = MpLink::setup(http, server.base());
    ASSERT_NE(link, nullptr);
    auto send = [&] {
        std::optional<JsonValue> reply;
        link->post("relay", R"({"action":"send"})", 5, [&](const JsonValue& r) { reply = r; });
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Replies of the real client are delivered from poll(), so the loop has to keep calling
        // it. The ten-second limit turns a lost reply into a false result instead of a hang.
        while (!reply && std::chrono::steady_clock::now() < until) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return reply && MpApi::ok(*reply);
    };
    EXPECT_TRUE(send());
    server.close_idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(send());  // the idle connection was closed: a new one carries it
    EXPECT_TRUE(send());  // cut without an answer on a kept connection: sent once more
    // Requests seen: the first, the one after the idle close, the cut one and its repeat, so 4.
    // Connections: the first, its replacement and the fresh one for the repeat, so 3.
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(server.connections(), 3);
}

}  // namespace
}  // namespace quill
