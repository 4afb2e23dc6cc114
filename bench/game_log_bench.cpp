// The session log's costs against plain file calls in the same run.
//
// BM_Line/threads: 4000 lines of about 70 bytes written through line() from
// 1 or 4 threads, against fwrite + fflush of the same formatted bytes under
// one mutex. Counters: line_us and raw_us per line, line_ratio.
// BM_Sessions: sessions() over 30 files of 40 MB in all, against a plain
// sequential read of the same files. Counter: sessions_ratio.
// BM_ReadTail: read_tail of 200 KB from a 3 MB file, against reading those
// last 200 KB with fread. Counter: tail_ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_log.h"
#include "engine/log_sink.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Measures three log operations (writing lines, listing sessions and reading the end of a file),
// each timed in turn with a plain stdio version inside the same iteration. Every benchmark first
// makes a Home, a temporary folder that holds all the files it works on. Times are summed in
// microseconds and divided only after the loop. Each ratio is the log's time over the plain one,
// so above 1 the log is slower.
constexpr int LINES = 4000;
const std::string TEXT = "[status] units 142, foes 37, food 1200, wood 800, gold 300";

double us_since(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

// Owns the folder for one benchmark run. The process id in the name keeps two runs at once apart.
// Declare it before the GameLog: locals are destroyed in reverse order, so the folder goes after
// the log that uses it.
struct Home {
    fs::path root;
    explicit Home(const char* name) {
        LogSink::instance().set_echo(false);
        root = fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
        fs::create_directories(root);
    }
    ~Home() {
        // The error code form does not throw when a removal fails, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Splits LINES evenly, so 4 threads write 1000 lines each. The count must divide LINES, since the
// per-line figures assume all 4000 were written. The threads share one fn by reference, which
// holds because they are joined before it goes out of scope. Both sides pay for starting and
// joining them.
template <typename Fn>
void spread(int threads, Fn fn) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back([&] { fn(LINES / threads); });
    for (std::thread& th : pool) th.join();
}

void BM_Line(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    Home home("quill-log-bench-");
    GameLog log({.root = home.root, .headless = true});
    std::FILE* raw = std::fopen((home.root / "raw.txt").c_str(), "wb");
    std::mutex raw_lock;
    double line_us = 0.0, raw_us = 0.0;
    for (auto _ : state) {
        log.start(true);
        auto t = Clock::now();
        spread(threads, [&](int n) {
            for (int i = 0; i < n; ++i) log.line(TEXT);
        });
        line_us += us_since(t);
        // Comes after the clock is read, so switching the log off is not charged to line_us.
        log.set_logging(false);

        t = Clock::now();
        spread(threads, [&](int n) {
            for (int i = 0; i < n; ++i) {
                // Formatted before the lock is taken, so the threads wait on each other only for
                // the write and flush.
                const std::string out = GameLog::format_line(12.5, TEXT);
                std::lock_guard lock(raw_lock);
                std::fwrite(out.data(), 1, out.size(), raw);
                std::fflush(raw);
            }
        });
        raw_us += us_since(t);
        // Each iteration overwrites the same bytes, so the plain file stays one pass long.
        std::rewind(raw);
    }
    std::fclose(raw);
    // Wall time over all lines, not the time one thread spends on a line: with 4 threads, 8000 us
    // for 4000 lines gives 2 us.
    const double n = double(state.iterations()) * LINES;
    state.counters["line_us"] = line_us / n;
    state.counters["raw_us"] = raw_us / n;
    state.counters["line_ratio"] = raw_us > 0 ? line_us / raw_us : 0.0;
}
// Real time is needed because the work runs in other threads, which the main thread's CPU time
// would leave out.
BENCHMARK(BM_Line)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_Sessions(benchmark::State& state) {
    Home home("quill-log-sessions-");
    fs::create_directories(home.root / "logs");
    std::string chunk;
    while (chunk.size() < (1u << 20)) chunk += GameLog::format_line(123.4, TEXT + " ERROR maybe");
    const std::size_t per_file = 40000000 / 30;
    for (int f = 0; f < 30; ++f) {
        char name[64];
        std::snprintf(name, sizeof name, "session_2020-01-%02d_00-00-00.txt", f + 1);
        std::FILE* out = std::fopen((home.root / "logs" / name).c_str(), "wb");
        // The last write is trimmed, so each file is exactly 1,333,333 bytes: one whole chunk of
        // just over 1 MiB, then part of a second.
        for (std::size_t w = 0; w < per_file; w += chunk.size())
            std::fwrite(chunk.data(), 1, std::min(chunk.size(), per_file - w), out);
        std::fclose(out);
    }
    GameLog log({.root = home.root, .headless = true});
    double list_us = 0.0, read_us = 0.0;
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        auto t = Clock::now();
        auto all = log.sessions();
        benchmark::DoNotOptimize(all);
        list_us += us_since(t);

        t = Clock::now();
        std::size_t total = 0;
        for (const auto& e : fs::directory_iterator(home.root / "logs")) {
            std::FILE* in = std::fopen(e.path().c_str(), "rb");
            // A short last block still counts; the loop ends when fread returns 0.
            for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), in)) > 0;) total += n;
            std::fclose(in);
        }
        benchmark::DoNotOptimize(total);
        read_us += us_since(t);
    }
    state.counters["sessions_ms"] = list_us / 1000.0 / double(state.iterations());
    state.counters["read_ms"] = read_us / 1000.0 / double(state.iterations());
    state.counters["sessions_ratio"] = read_us > 0 ? list_us / read_us : 0.0;
}
BENCHMARK(BM_Sessions)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ReadTail(benchmark::State& state) {
    Home home("quill-log-tail-");
    const fs::path file = home.root / "session.txt";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    for (std::size_t w = 0; w < 3000000;) {
        const std::string l = GameLog::format_line(99.9, TEXT);
        std::fwrite(l.data(), 1, l.size(), out);
        w += l.size();
    }
    std::fclose(out);
    double tail_us = 0.0, raw_us = 0.0;
    for (auto _ : state) {
        auto t = Clock::now();
        std::string tail = GameLog::read_tail(file);
        benchmark::DoNotOptimize(tail);
        tail_us += us_since(t);

        t = Clock::now();
        std::FILE* in = std::fopen(file.c_str(), "rb");
        // The file holds at least 3,000,000 bytes, so seeking back 200,000 stays inside it.
        // Opening and closing are timed as well, since read_tail starts from a path too.
        std::fseek(in, -200000, SEEK_END);
        std::string raw(200000, '\0');
        raw.resize(std::fread(raw.data(), 1, raw.size(), in));
        std::fclose(in);
        benchmark::DoNotOptimize(raw);
        raw_us += us_since(t);
    }
    state.counters["tail_us"] = tail_us / double(state.iterations());
    state.counters["tail_ratio"] = raw_us > 0 ? tail_us / raw_us : 0.0;
}
BENCHMARK(BM_ReadTail)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
