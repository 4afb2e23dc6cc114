// Four computer players on a 240 map.
//
// BM_StartRivals240: `start_rivals` with four of them on a freshly made map.
// Counters: start_ms, paths (base-choice path requests of one start),
// ref_ms (one search across the whole map, from the player's base to the
// farthest rival's, in the same run), ratio (start_ms / ref_ms).
//
// BM_Rivals400Villagers: each player with 100 villagers, stepped for 60 game
// seconds at x4 with frames of 1/60 s. Each rival's tick is timed by itself.
// Counters: step_mean_ms, step_p99_ms, tick_p99_ms, ref_ms (the same
// whole-map search), step_ratio (step_mean_ms / ref_ms), tick_ratio
// (tick_p99_ms / step_p99_ms), villagers (alive at the end), gathered (what
// they brought in over the match).
// Goals: step under 2 ms, every rival's tick p99 under 3 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ai/rival.h"
#include "bench_map.h"
#include "bench_rules.h"
#include "bench_timing.h"
#include "timed_rival.h"
#include "units/game_map.h"
#include "units/match_start.h"

namespace {

using namespace quill;
using bench::Clock;

constexpr int SIZE = 240;
constexpr int64_t SEED = 3;
constexpr int VILLAGERS = 100;
constexpr double FRAME = 1.0 / 60.0;
constexpr double SPEED = 4.0;
constexpr double MATCH = 60.0;

double ms_since(Clock::time_point t) { return bench::micros_since(t) / 1000.0; }

using bench::TimedRival;

void load_rules() {
    static const bool loaded = [] {
        bench::BenchRules rules;
        rules.rival_start();
        // The gatherers' rates and loads, so the villagers bring something in.
        rules.add(123, "Lumberjack", {{"work_rate", 0.39}, {"capacity", 10}});
        rules.add(120, "Forager", {{"work_rate", 0.31}, {"capacity", 10}});
        rules.add(579, "Gold Miner", {{"work_rate", 0.38}, {"capacity", 10}});
        rules.add(124, "Stone Miner", {{"work_rate", 0.36}, {"capacity", 10}});
        rules.add(118, "Builder", {{"work_rate", 1.0}});
        return bench::BenchRules::load(rules.doc());
    }();
    (void)loaded;
}

// A 240 map in its own tree whose rivals time their ticks.
struct Match : bench::BenchMap {
    Match() : BenchMap(SIZE, SEED) {
        map->make_rival = [](GameMap& m, int, int civ) { return std::make_unique<TimedRival>(m, civ); };
    }
    bool start() {
        const std::vector<GameSetup::AiEntry> four(4, GameSetup::AiEntry{0, 0});
        return map->start_rivals(MatchStart::centre_of(*map), four) && map->rivals.size() == 4;
    }
    // One search across the map: from the player's base to the farthest rival's.
    double search_ms() const {
        const Vec2i p = map->player_base;
        const auto apart = [&](Vec2i b) { return std::hypot(b.x - p.x, b.y - p.y); };
        Vec2i far = p;
        for (const Ref<MapActor>& r : map->rivals) {
            if (apart(r->base) > apart(far)) far = r->base;
        }
        const auto t = Clock::now();
        benchmark::DoNotOptimize(map->find_path({float(p.x + 3), float(p.y + 3)}, {far.x + 3, far.y + 3}));
        return ms_since(t);
    }
};

void BM_StartRivals240(benchmark::State& state) {
    load_rules();
    double start_ms = 0.0, ref_ms = 0.0;
    int64_t paths = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Match m;
        const int64_t before = Rival::start_paths();
        state.ResumeTiming();
        const auto t = Clock::now();
        const bool ok = m.start();
        const double ms = ms_since(t);
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError("no room for four rivals");
            return;
        }
        start_ms += ms;
        paths += Rival::start_paths() - before;
        ref_ms += m.search_ms();
        ++runs;
        state.ResumeTiming();
    }
    const double n = double(std::max<int64_t>(runs, 1));
    state.counters["start_ms"] = start_ms / n;
    state.counters["paths"] = double(paths) / n;
    state.counters["ref_ms"] = ref_ms / n;
    state.counters["ratio"] = ref_ms > 0.0 ? start_ms / ref_ms : 0.0;
}

void BM_Rivals400Villagers(benchmark::State& state) {
    load_rules();
    std::vector<double> ticks, steps;
    double ref_ms = 0.0;
    int refs = 0, villagers = 0;
    int64_t gathered = 0;
    for (auto _ : state) {
        Match m;
        if (!m.start()) {
            state.SkipWithError("no room for four rivals");
            return;
        }
        m.map->speed = SPEED;
        for (Ref<MapActor>& a : m.map->rivals) {
            auto& r = static_cast<Rival&>(*a);
            r.stock["food"] = 2000.0;
            while (r.workers() < VILLAGERS && r.spawn_villager()) {}
        }
        ref_ms += m.search_ms();
        ++refs;
        TimedRival::times = &ticks;
        for (int i = 0; i < int(MATCH / (FRAME * SPEED)); ++i) {
            steps.push_back(m.step(FRAME) / 1000.0);
        }
        TimedRival::times = nullptr;
        villagers = 0;
        gathered = 0;
        for (Ref<MapActor>& a : m.map->rivals) {
            const auto& r = static_cast<const Rival&>(*a);
            villagers += r.workers();
            for (const auto& [res, n] : r.gathered) gathered += n;
        }
    }
    double mean = 0.0;
    for (double s : steps) mean += s;
    mean /= double(std::max<size_t>(steps.size(), 1));
    const double ref = ref_ms / double(std::max(refs, 1));
    state.counters["step_mean_ms"] = mean;
    state.counters["step_p99_ms"] = bench::percentile(steps, 0.99);
    state.counters["tick_p99_ms"] = bench::percentile(ticks, 0.99) / 1000.0;
    state.counters["ref_ms"] = ref;
    state.counters["step_ratio"] = ref > 0.0 ? mean / ref : 0.0;
    state.counters["tick_ratio"] = bench::percentile(ticks, 0.99) / 1000.0 /
                                   std::max(bench::percentile(steps, 0.99), 1e-9);
    state.counters["villagers"] = villagers;
    state.counters["gathered"] = double(gathered);
}

BENCHMARK(BM_StartRivals240)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rivals400Villagers)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
