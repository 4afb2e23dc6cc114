// Four computer-led armies on a 240 map: seats 1 to 4 each bring 60
// soldiers (two thirds militia, one third archers) from a camp 50 tiles from
// the player's base, half of them guarding the camp and half marching on the
// base, and 5 warships each (20 in all) on a lake north of the base that
// hunt the player's things within their reach. The player has a Town Center
// and houses and no army, so what moves is the computer-led soldiers' own
// doing. The reference in the same run is the step of the same map with the
// player's base and no armies; the difference is the time spent in the
// computer-led soldiers' code.
//
// Counters: p50_us and p99_us per step of 0.05 game seconds, ref_p50_us and
// ref_p99_us, led_us_p50 (the difference at the median), ratio_p99,
// scans_per_s and paths_per_s (per game second), units.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../tests/core/rules_doc.h"
#include "bench_map.h"
#include "bench_rules.h"
#include "bench_steps.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/soldier.h"

namespace {

using namespace quill;

constexpr double DT = 0.05;
constexpr int64_t SEED = 4;
constexpr int SIZE = 240;
constexpr int PER_ARMY = 60;
constexpr int SHIPS_PER_ARMY = 5;
constexpr int CAMP = 50;
constexpr double LAKE = 18.0;

test::RulesDoc rules_doc() {
    test::RulesDoc r;
    r.civ(1, "Britons", -1);
    r.unit(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}, {"atk", {{4, 3}}}});
    r.unit(74, "Militia",
           {{"class", 6}, {"hp", 40}, {"speed", 0.9}, {"reload", 2.0}, {"atk", {{4, 4}}}, {"arm", {{4, 0}, {3, 1}}}});
    r.unit(4, "Archer", {{"class", 0}, {"hp", 30}, {"speed", 0.96}, {"reload", 2.0}, {"range", 4}, {"atk", {{3, 4}}}});
    r.unit(539, "Galley",
           {{"class", 22}, {"hp", 120}, {"speed", 1.4}, {"reload", 3.0}, {"range", 5}, {"atk", {{3, 6}}}});
    return r;
}

void load_rules() {
    static const bool loaded = bench::BenchRules::load(rules_doc().doc);
    (void)loaded;
}

struct World : bench::BenchMap {
    int units = 0;

    explicit World(bool armies) : BenchMap(SIZE, SEED) {
        map->director = nullptr;
        const Vec2i mid{SIZE / 2, SIZE / 2}, lake{mid.x, mid.y - 32};
        // Grass everywhere but one deep lake north of the base.
        bench::lake_map(*map, lake, LAKE, 0.0);
        map->clear_resources(mid, SIZE);
        map->place_building("tc", {mid.x - 2, mid.y - 2}, true);
        for (int i = 0; i < 6; ++i) map->place_building("house", {mid.x - 9 + 3 * i, mid.y + 6}, true);
        if (!armies) return;
        const Vec2i camps[] = {{mid.x - CAMP, mid.y},
                               {mid.x + CAMP, mid.y},
                               {mid.x, mid.y + CAMP},
                               {mid.x - CAMP, mid.y + CAMP}};
        for (int seat = 1; seat <= 4; ++seat) {
            const Vec2i camp = camps[seat - 1];
            for (int i = 0; i < PER_ARMY; ++i) {
                const Vec2i c = map->free_cell_near({camp.x - 5 + i % 10, camp.y - 3 + i / 10}, 6);
                auto* s = dynamic_cast<Soldier*>(
                    map->make_unit(i % 3 == 2 ? "4" : "74", seat, {float(c.x), float(c.y)}));
                if (!s) continue;
                ++units;
                s->foe_mode = i % 2 ? "guard" : "attack";
                s->guard_pos = {float(camp.x), float(camp.y)};
            }
            for (int i = 0; i < SHIPS_PER_ARMY; ++i) {
                const double a = (seat * SHIPS_PER_ARMY + i) * 0.31;
                const Vec2i c = map->free_water_near({int(lake.x + (LAKE - 4.0) * std::cos(a)),
                                                      int(lake.y + (LAKE - 4.0) * std::sin(a))},
                                                     4);
                units += map->make_unit("539", seat, {float(c.x) + 0.5f, float(c.y) + 0.5f}) != nullptr;
            }
        }
    }

    double step() { return BenchMap::step(DT); }
};

void BM_FourArmiesOf60And20WarshipsOn240(benchmark::State& state) {
    load_rules();
    World ref(false);
    World war(true);
    const Soldier::Tally start = Soldier::tally();
    std::vector<double> times, base;
    for (auto _ : state) {
        const double us = war.step();
        times.push_back(us);
        state.SetIterationTime(us / 1e6);
        base.push_back(ref.step());
    }
    const Soldier::Tally end = Soldier::tally();
    const double game_s = double(times.size()) * DT;
    const double p50 = bench::percentile(times, 0.5), b50 = bench::percentile(base, 0.5);
    const double p99 = bench::percentile(times, 0.99), b99 = bench::percentile(base, 0.99);
    state.counters["units"] = war.units;
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["ref_p50_us"] = b50;
    state.counters["ref_p99_us"] = b99;
    state.counters["led_us_p50"] = p50 - b50;
    state.counters["ratio_p99"] = b99 > 0.0 ? p99 / b99 : 0.0;
    state.counters["scans_per_s"] = game_s > 0.0 ? double(end.scans - start.scans) / game_s : 0.0;
    state.counters["paths_per_s"] = game_s > 0.0 ? double(end.paths - start.paths) / game_s : 0.0;
}

}  // namespace

// 60 game seconds: the guards settle, the attackers march and the warships hunt.
BENCHMARK(BM_FourArmiesOf60And20WarshipsOn240)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
