// The match step (GameMap::step) with villagers at work: 200 villagers
// gathering wood, berries, gold and stone for one Town Center on a 144 map,
// and 1,000 villagers for five Town Centers on a 240 map, each with its
// start resources, forests, fish, relics and the fog. The reference in the
// same run is the bare step of the same map with its buildings and
// resources and no units.
//
// Each benchmark lets its world run 30 game seconds first (every villager
// has planned its first walk and settled into its rounds), then times one
// step of 0.05 game seconds per iteration. Counters: p50_us and p99_us per
// step, bare_p50_us and bare_p99_us of the reference, ratio_p99 (p99 over
// the reference's p99), us_per_unit (p50 over the units), delivered (loads
// brought home while timed; they show the villagers really work).
// Goal: p99 under 4 ms at 1,000 units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_map.h"
#include "bench_rules.h"
#include "core/defs.h"
#include "core/rules.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/res_node.h"
#include "units/villager.h"

namespace {

using namespace quill;
using bench::percentile;

constexpr double DT = 0.05;
constexpr int WARM_STEPS = 600;
constexpr int64_t SEED = 4;

// The rules the villagers read: their own row, the gatherers' rates and
// loads, the builder, one civilization.
JsonValue rules_doc() {
    return bench::BenchRules()
        .add(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}, {"atk", {{4, 3}}}})
        .add(109, "Town Center", {{"type", 80}, {"class", 3}, {"hp", 2400}})
        .add(123, "Lumberjack", {{"work_rate", 0.39}, {"capacity", 10}})
        .add(120, "Forager", {{"work_rate", 0.31}, {"capacity", 10}})
        .add(579, "Gold Miner", {{"work_rate", 0.38}, {"capacity", 10}})
        .add(124, "Stone Miner", {{"work_rate", 0.36}, {"capacity", 10}})
        .add(118, "Builder", {{"work_rate", 1.0}})
        .doc();
}

struct World : bench::BenchMap {
    int units = 0;

    World(int size, const std::vector<Vec2i>& bases, int villagers) : BenchMap(size, SEED) {
        map->player_base = bases.front();
        for (const Vec2i b : bases) map->place_building("tc", {b.x - 2, b.y - 2}, true);
        map->start_resources(bases);
        map->start_fog();
        static constexpr std::array<std::string_view, 4> KINDS = {"wood", "food", "gold", "stone"};
        for (int i = 0; i < villagers; ++i) {
            const Vec2i b = bases[size_t(i) % bases.size()];
            const Vec2i at = map->free_cell_near({b.x - 3 + i % 7, b.y + 3 + (i / 7) % 4}, 8);
            auto* v = dynamic_cast<Villager*>(map->make_unit("villager", 0, {float(at.x), float(at.y)}));
            if (!v) continue;
            ++units;
            ResNode* r = map->find_resource(KINDS[size_t(i) % KINDS.size()], at, 30);
            if (!r) r = map->find_resource("wood", at, 40);
            if (r) v->order_gather(*r);
        }
        for (int i = 0; i < WARM_STEPS; ++i) tree.frame(DT);
    }

    int delivered() const {
        int n = 0;
        for (const auto& [res, amount] : map->stock) n += amount;
        return n;
    }

    double step() { return BenchMap::step(DT); }
};

void load_rules() {
    static const bool loaded = bench::BenchRules::load(rules_doc());
    (void)loaded;
}

std::vector<Vec2i> bases_of(int size, int n) {
    const int c = size / 2, q = size / 4;
    std::vector<Vec2i> all = {{c, c}, {q, q}, {size - q, size - q}, {q, size - q}, {size - q, q}};
    all.resize(size_t(n));
    return all;
}

void run(benchmark::State& state, int size, int bases, int villagers) {
    load_rules();
    World bare(size, bases_of(size, bases), 0);
    World busy(size, bases_of(size, bases), villagers);
    std::vector<double> times;
    std::vector<double> ref;
    const int before = busy.delivered();
    for (auto _ : state) {
        const double us = busy.step();
        times.push_back(us);
        state.SetIterationTime(us / 1e6);
        ref.push_back(bare.step());
    }
    const double p50 = percentile(times, 0.5), p99 = percentile(times, 0.99);
    const double b50 = percentile(ref, 0.5), b99 = percentile(ref, 0.99);
    state.counters["units"] = busy.units;
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["bare_p50_us"] = b50;
    state.counters["bare_p99_us"] = b99;
    state.counters["ratio_p99"] = b99 > 0.0 ? p99 / b99 : 0.0;
    state.counters["us_per_unit"] = busy.units > 0 ? p50 / busy.units : 0.0;
    state.counters["delivered"] = busy.delivered() - before;
}

void BM_Step200VillagersOn144(benchmark::State& state) { run(state, 144, 1, 200); }
void BM_Step1000VillagersOn240(benchmark::State& state) { run(state, 240, 5, 1000); }

}  // namespace

BENCHMARK(BM_Step200VillagersOn144)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step1000VillagersOn240)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
