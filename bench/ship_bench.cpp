// Fishing ships on a large lake.
//
// BM_Ships30OnALake: one step of 0.05 game seconds of a 160 map whose middle
// is a lake of radius 40, with two docks on its shore, 60 schools and 30
// fishing ships sent to fish them. Reference in the same run: the step of the
// same map with its docks and schools and no ships. Counters: p50_us,
// p99_us, ref_p99_us, ratio_p99, water_paths_per_s (paths the ships asked
// for, per game second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_map.h"
#include "bench_rules.h"
#include "bench_steps.h"
#include "units/fish_node.h"
#include "units/game_map.h"
#include "units/ship.h"

namespace {

using namespace quill;

constexpr double DT = 0.05;
constexpr int64_t SEED = 3;
constexpr int SIZE = 160;
constexpr double LAKE = 40.0;
constexpr int SHIPS = 30;
constexpr int SCHOOLS = 60;

void load_rules() {
    static const bool loaded = bench::BenchRules::load(
        bench::BenchRules()
            .add(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}})
            .add(13, "Fishing Ship", {{"class", 21}, {"hp", 60}, {"speed", 1.3}, {"work_rate", 0.5}, {"capacity", 15}})
            .doc());
    (void)loaded;
}

struct World : bench::BenchMap {
    std::vector<FishNode*> schools;

    World() : BenchMap(SIZE, SEED) {
        map->director = nullptr;
        bench::lake_map(*map, {SIZE / 2, SIZE / 2}, LAKE, 1.5);
        map->clear_resources({SIZE / 2, SIZE / 2}, SIZE);
        // Docks on the east and west shores.
        const int m = SIZE / 2;
        for (int side : {1, -1}) {
            for (int r = int(LAKE) - 4; r < int(LAKE) + 6; ++r) {
                const Vec2i o{m + side * r - 1, m - 1};
                if (map->can_place("dock", o)) {
                    map->place_building("dock", o, true);
                    break;
                }
            }
        }
        const double mid = SIZE / 2.0;
        for (int i = 0; i < SCHOOLS; ++i) {
            const double a = i * 2.399963, r = 6.0 + (LAKE - 10.0) * std::sqrt((i + 0.5) / SCHOOLS);
            const Vec2i c{int(mid + r * std::cos(a)), int(mid + r * std::sin(a))};
            if (FishNode* f = map->spawn_fish(455, c, 400)) schools.push_back(f);
        }
    }
    void launch() {
        const double mid = SIZE / 2.0;
        for (int i = 0; i < SHIPS; ++i) {
            const double a = i * 2.0 * 3.14159265 / SHIPS, r = LAKE - 8.0;
            const Vec2i c = map->free_water_near({int(mid + r * std::cos(a)), int(mid + r * std::sin(a))}, 4);
            Mob* s = map->make_unit("13", 0, {float(c.x) + 0.5f, float(c.y) + 0.5f});
            if (s && !schools.empty()) s->order_fish(*schools[size_t(i * 2) % schools.size()]);
        }
    }
    double step() { return BenchMap::step(DT); }
};

void BM_Ships30OnALake(benchmark::State& state) {
    load_rules();
    World ref, lake;
    lake.launch();
    const int64_t paths = Ship::path_requests();
    std::vector<double> times, base;
    for (auto _ : state) {
        const double us = lake.step();
        times.push_back(us);
        state.SetIterationTime(us / 1e6);
        base.push_back(ref.step());
    }
    const double game_s = double(times.size()) * DT;
    const double p99 = bench::percentile(times, 0.99), b99 = bench::percentile(base, 0.99);
    state.counters["p50_us"] = bench::percentile(times, 0.5);
    state.counters["p99_us"] = p99;
    state.counters["ref_p99_us"] = b99;
    state.counters["ratio_p99"] = b99 > 0.0 ? p99 / b99 : 0.0;
    state.counters["water_paths_per_s"] = game_s > 0.0 ? double(Ship::path_requests() - paths) / game_s : 0.0;
    state.counters["food"] = lake.map->stock["food"];
}

}  // namespace

// 90 game seconds: several rounds of fishing and delivery.
BENCHMARK(BM_Ships30OnALake)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
