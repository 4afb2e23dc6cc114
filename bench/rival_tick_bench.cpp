// Every computer player's tick over a match: four rivals on a 240 map, run
// for 120 game seconds at x4 (steps of 0.2 game seconds). Each rival's tick
// is timed by itself (a rival that clocks its own tick); the reference in
// the same run is the whole match step that holds those ticks.
// Counters: tick_p50_us, tick_p99_us, step_p50_us, step_p99_us, ratio_p99
// (tick p99 over step p99), turns (decision turns taken by all four).
// Goal: tick_p99 under 3 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "ai/rival.h"
#include "bench_rules.h"
#include "bench_timing.h"
#include "engine/scene_tree.h"
#include "timed_rival.h"
#include "units/game_map.h"
#include "units/match_start.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;
using bench::percentile;

constexpr int SIZE = 240;
constexpr double STEP = 0.2;
constexpr double MATCH = 120.0;

using bench::TimedRival;

void load_rules() {
    static const bool loaded = [] { return bench::BenchRules::load(bench::BenchRules().rival_start().doc()); }();
    (void)loaded;
}

void BM_RivalTicks4(benchmark::State& state) {
    load_rules();
    std::vector<double> ticks, steps;
    int turns = 0;
    for (auto _ : state) {
        SceneTree tree;
        auto made = std::make_unique<GameMap>();
        GameMap& map = *made;
        map.generate(SIZE, 3);
        map.make_rival = [](GameMap& m, int, int civ) { return std::make_unique<TimedRival>(m, civ); };
        tree.change_scene(std::move(made));
        tree.frame(0.0);
        const std::vector<GameSetup::AiEntry> four(4, GameSetup::AiEntry{0, 0});
        if (!map.start_rivals(MatchStart::centre_of(map), four)) {
            state.SkipWithError("no room for four rivals");
            return;
        }
        for (auto& r : map.rivals) static_cast<Rival&>(*r).stock["food"] = 1000.0;
        TimedRival::times = &ticks;
        for (int i = 0; i < int(MATCH / STEP); ++i) {
            const auto t = Clock::now();
            map.step(STEP);
            steps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
            tree.frame(0.0);
        }
        TimedRival::times = nullptr;
        for (auto& r : map.rivals) turns += static_cast<Rival&>(*r).turns();
    }
    state.counters["tick_p50_us"] = percentile(ticks, 0.5);
    state.counters["tick_p99_us"] = percentile(ticks, 0.99);
    state.counters["step_p50_us"] = percentile(steps, 0.5);
    state.counters["step_p99_us"] = percentile(steps, 0.99);
    state.counters["ratio_p99"] = percentile(ticks, 0.99) / std::max(percentile(steps, 0.99), 1e-9);
    state.counters["turns"] = double(turns);
}

BENCHMARK(BM_RivalTicks4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
