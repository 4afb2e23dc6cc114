// A computer player's own sight on a 240 map.
//
// BM_RivalSight200: one remake of the sight grid (`_see`) with 200 soldiers
// of the player spread over the map and a Town Center. Reference in the same
// run: one memset of a grid of the map's size, the least any remake costs.
// Counters: see_us, memset_us, ratio (see over memset). Goal: see_us under
// 500.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "ai/rival.h"
#include "bench_map.h"
#include "bench_rules.h"
#include "units/game_map.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr int64_t SEED = 5;
constexpr int SIZE = 240;
constexpr int UNITS = 200;

void load_rules() {
    static const bool loaded = bench::BenchRules::load(
        bench::BenchRules()
            .add(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}})
            .add(74, "Militia", {{"class", 6}, {"hp", 40}, {"speed", 0.9}, {"los", 6}})
            .add(109, "Town Center", {{"type", 80}, {"class", 3}, {"los", 8}})
            .doc());
    (void)loaded;
}

void BM_RivalSight200(benchmark::State& state) {
    load_rules();
    bench::BenchMap world(SIZE, SEED);
    GameMap& map = *world.map;
    Rival rival(map);
    rival.seat = 1;
    map.place_foe_building("tc", {SIZE / 2, SIZE / 2}, true, "x", 1);
    uint32_t s = 12345u;
    for (int i = 0; i < UNITS; ++i) {
        s = s * 1664525u + 1013904223u;
        const float x = float((s >> 8) % (SIZE - 4) + 2);
        s = s * 1664525u + 1013904223u;
        const float y = float((s >> 8) % (SIZE - 4) + 2);
        map.make_unit("74", 1, {x, y});
    }
    std::vector<uint8_t> grid(size_t(SIZE) * SIZE);
    double t_see = 0.0, t_ref = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rival._see();
        const auto t1 = Clock::now();
        std::memset(grid.data(), 0, grid.size());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        t_see += std::chrono::duration<double, std::micro>(t1 - t0).count();
        t_ref += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++n;
        benchmark::DoNotOptimize(rival.sight().data());
    }
    size_t marked = 0;
    for (uint8_t b : rival.sight()) marked += b;
    state.counters["see_us"] = t_see / double(n);
    state.counters["memset_us"] = t_ref / double(n);
    state.counters["ratio"] = t_see / std::max(t_ref, 1e-9);
    state.counters["marked"] = double(marked);
}

BENCHMARK(BM_RivalSight200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
