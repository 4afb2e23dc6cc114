// Relay sends over the session's keep-alive link against the same request
// on a new connection each time, both to one local HTTP server in the same
// run. Counters: sends_per_s for each and ratio (the link's rate over the
// new connections'; above 1 means the link is faster). Set
// QUILL_BENCH_LOBBY_URL to a running lobby's base and QUILL_BENCH_TOKEN and
// QUILL_BENCH_ROOM to a playing session to bench against a real server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/sdl/curl_http.h"
#include "net/mp_api.h"
#include "support/tiny_http_server.h"

namespace {

using quill::CurlHttp;
using quill::JsonValue;
using quill::MpApi;

constexpr int SENDS = 200;

const JsonValue& batch() {
    static const JsonValue msgs = [] {
        JsonValue m = JsonValue::array();
        for (int i = 0; i < 4; ++i) m.push_back({{"kind", "cmd"}, {"data", std::string(80, 'a' + i)}});
        return m;
    }();
    return msgs;
}

template <class Start>
double rate(CurlHttp& http, Start start) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < SENDS; ++i) {
        bool done = false;
        start([&] { done = true; });
        while (!done) {
            http.poll();
            std::this_thread::yield();
        }
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return SENDS / s;
}

void BM_RelaySendLinkVsNewConnections(benchmark::State& state) {
    quill::test::TinyHttpServer server(
        [](const std::string&, const std::string&) { return quill::test::TinyHttpServer::Answer{}; });
    const char* url = std::getenv("QUILL_BENCH_LOBBY_URL");
    std::string base = url ? url : server.base();
    CurlHttp http;
    MpApi api(&http);
    api.base = base;
    api.token = std::getenv("QUILL_BENCH_TOKEN") ? std::getenv("QUILL_BENCH_TOKEN") : "bench";
    const char* room = std::getenv("QUILL_BENCH_ROOM");
    api.room = JsonValue{{"id", room ? std::atoll(room) : 1}, {"status", "playing"}};
    double link = 0, fresh = 0;
    for (auto _ : state) {
        link = rate(http,
                    [&](auto finish) { api.send_relay_batch(batch(), [finish](const JsonValue&) { finish(); }); });
        quill::HttpTicket ticket;
        fresh = rate(http, [&](auto finish) {
            JsonValue body = {{"action", "send"}, {"token", api.token}, {"room", (*api.room)["id"]}, {"msgs", batch()}};
            quill::HttpRequest req;
            req.url = base + "relay.php";
            req.body = quill::Json::dump(body);
            req.headers = {"Content-Type: application/json"};
            ticket = http.post(std::move(req), [finish](quill::HttpReply) { finish(); });
        });
    }
    state.counters["link_sends_per_s"] = link;
    state.counters["new_connection_sends_per_s"] = fresh;
    state.counters["ratio"] = fresh > 0 ? link / fresh : 0;
}
BENCHMARK(BM_RelaySendLinkVsNewConnections)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
