// The wild and the raids on a 240 map.
//
// BM_RaidOnWalledVillage240: one raid() against a Town Center walled in on
// every side, so that none of the sixty edge tries reaches it and the raid
// falls back to open land on the edge. Reference in the same run: one flood
// fill of the player's land grid from the Town Center (reach_of). Counters:
// raid_us and fill_us (means), ratio. Goal: a raid under 250 ms, and near
// one fill.
//
// BM_Animals100Villagers100: one step of 0.05 game seconds with 100 wild
// animals and 100 villagers beside them. Reference: the step of the same map
// with the villagers alone. Counters: p50_us, p99_us, ref_p99_us, ratio_p99,
// animal_paths_per_s (per game second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_map.h"
#include "bench_rules.h"
#include "core/defs.h"
#include "core/rules.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "units/animal.h"
#include "units/building.h"
#include "units/director.h"
#include "units/game_map.h"

namespace {

using namespace quill;
using bench::Clock;
using bench::micros_since;
using bench::percentile;

constexpr double DT = 0.05;
constexpr int64_t SEED = 4;
constexpr int SIZE = 240;
constexpr int HERD = 100;

void load_rules() {
    static const bool loaded = bench::BenchRules::load(
        bench::BenchRules()
            .add(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}, {"atk", {{4, 3}}}})
            .add(74, "Militia", {{"class", 6}, {"hp", 40}, {"speed", 0.9}, {"reload", 2.0}, {"atk", {{4, 4}}}})
            .doc());
    (void)loaded;
}

struct World : bench::BenchMap {
    World() : BenchMap(SIZE, SEED) { map->clear_resources({SIZE / 2, SIZE / 2}, 40.0); }
    double step() { return BenchMap::step(DT); }
};

void BM_RaidOnWalledVillage240(benchmark::State& state) {
    load_rules();
    World w;
    const Vec2i mid{SIZE / 2, SIZE / 2};
    Building* tc = w.map->place_building("tc", {mid.x - 2, mid.y - 2}, true);
    if (!tc) {
        state.SkipWithError("no room for the Town Center");
        return;
    }
    const Recti r = tc->rect();
    for (int x = r.x - 4; x <= r.x + r.w + 3; ++x) {
        for (int y = r.y - 4; y <= r.y + r.h + 3; ++y) {
            if (x == r.x - 4 || y == r.y - 4 || x == r.x + r.w + 3 || y == r.y + r.h + 3)
                w.map->set_solid({x, y}, true);
        }
    }
    w.map->director = nullptr;  // the raids are sent by hand below
    Director director(*w.map);
    double raid_us = 0.0, fill_us = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        director.wave = 0;
        auto t = Clock::now();
        director.raid();
        const double us = micros_since(t);
        state.SetIterationTime(us / 1e6);
        raid_us += us;
        t = Clock::now();
        benchmark::DoNotOptimize(director.reach_of(*tc));
        fill_us += micros_since(t);
        ++n;
        state.PauseTiming();
        for (const Ref<Mob>& m : std::vector<Ref<Mob>>(w.map->mobs)) {
            if (m && m->team == Director::RAIDER_SEAT) m->die();
        }
        w.map->corpses.clear();
        state.ResumeTiming();
    }
    state.counters["raid_us"] = n ? raid_us / double(n) : 0.0;
    state.counters["fill_us"] = n ? fill_us / double(n) : 0.0;
    state.counters["ratio"] = fill_us > 0.0 ? raid_us / fill_us : 0.0;
}

void herd(World& w, bool animals) {
    const Vec2i mid{SIZE / 2, SIZE / 2};
    const char* kinds[] = {"wolf", "boar", "deer"};
    for (int i = 0; i < HERD; ++i) {
        const Vec2i v = w.map->free_cell_near({mid.x - 30 + (i % 10) * 6, mid.y - 30 + (i / 10) * 6}, 3);
        w.map->make_unit("villager", 0, {float(v.x), float(v.y)});
        if (!animals) continue;
        const Vec2i a = w.map->free_cell_near({v.x + 3 + i % 5, v.y + 2}, 3, false, true);
        w.map->make_animal(kinds[i % 3], {float(a.x), float(a.y)});
    }
}

void BM_Animals100Villagers100(benchmark::State& state) {
    load_rules();
    World ref, wild;
    ref.map->director = nullptr;
    wild.map->director = nullptr;
    herd(ref, false);
    herd(wild, true);
    const int64_t paths = Animal::path_requests();
    std::vector<double> times, base;
    for (auto _ : state) {
        const double us = wild.step();
        times.push_back(us);
        state.SetIterationTime(us / 1e6);
        base.push_back(ref.step());
    }
    const double game_s = double(times.size()) * DT;
    const double p99 = percentile(times, 0.99), b99 = percentile(base, 0.99);
    state.counters["p50_us"] = percentile(times, 0.5);
    state.counters["p99_us"] = p99;
    state.counters["ref_p99_us"] = b99;
    state.counters["ratio_p99"] = b99 > 0.0 ? p99 / b99 : 0.0;
    state.counters["animal_paths_per_s"] = game_s > 0.0 ? double(Animal::path_requests() - paths) / game_s : 0.0;
}

}  // namespace

BENCHMARK(BM_RaidOnWalledVillage240)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
// 60 game seconds.
BENCHMARK(BM_Animals100Villagers100)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
