// A battle: 300 soldiers of the player against 300 raiders on a 240 map,
// two thirds swordsmen and one third archers on each side, with ten watch
// towers at each camp. The player's march on the raiders' camp 24 tiles
// away; the raiders wait and engage whatever comes within sight; both sides
// pick their own targets from then on, the player's the raiders' towers
// among them. The towers stand as buildings without volleys: they are
// targets, found by the building scans, and do not shoot yet. The
// reference in the same run is the bare step of the same map with no units.
//
// Each iteration times one step of 0.05 game seconds from the moment the
// orders are given, so the march's path plans, the clash and the thinning
// ranks are all in the figures. Counters: p50_us, p99_us and max_us per
// step, bare_p50_us and bare_p99_us of the reference, ratio_p99, scans_per_s
// and paths_per_s (per game second), shots (missiles launched), fallen
// (soldiers dead when timing ends). Goal: p99 under 4 ms, no step over the
// map's 250 ms slow line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../tests/core/rules_doc.h"
#include "bench_map.h"
#include "bench_rules.h"
#include "core/defs.h"
#include "core/rules.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/soldier.h"

namespace {

using namespace quill;
using bench::percentile;

constexpr double DT = 0.05;
constexpr int64_t SEED = 4;
constexpr int SIZE = 240;
constexpr int PER_SIDE = 300;
constexpr int TOWERS_PER_SIDE = 10;

test::RulesDoc rules_doc() {
    test::RulesDoc r;
    r.civ(1, "Britons", -1);
    r.unit(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}, {"atk", {{4, 3}}}});
    r.unit(74, "Militia",
           {{"class", 6}, {"hp", 40}, {"speed", 0.9}, {"reload", 2.0}, {"atk", {{4, 4}}}, {"arm", {{4, 0}, {3, 1}}}});
    r.unit(79, "Watch Tower", {{"type", 80}, {"class", 52}, {"hp", 1020}, {"arm", {{4, 1}, {3, 7}}}});
    r.unit(4, "Archer",
           {{"class", 0},
            {"hp", 30},
            {"speed", 0.96},
            {"reload", 2.0},
            {"range", 4},
            {"projectile", 9},
            {"atk", {{3, 4}}},
            {"arm", {{4, 0}, {3, 0}}}});
    return r;
}

void load_rules() {
    static const bool loaded = bench::BenchRules::load(rules_doc().doc);
    (void)loaded;
}

struct World : bench::BenchMap {
    int units = 0;
    int towers = 0;

    explicit World(bool armies) : BenchMap(SIZE, SEED) {
        const Vec2i west{SIZE / 2 - 12, SIZE / 2}, east{SIZE / 2 + 12, SIZE / 2};
        map->clear_resources({SIZE / 2, SIZE / 2}, 40.0);
        if (!armies) return;
        // A line of towers beside each camp, two cells apart: behind the
        // player's, in front of the raiders'.
        for (int side = 0; side < 2; ++side) {
            const int x = side == 0 ? west.x - 9 : east.x - 9;
            for (int i = 0; i < TOWERS_PER_SIDE; ++i) {
                const Vec2i at{x, SIZE / 2 - 10 + 2 * i};
                const Building* b = side == 0 ? map->place_building("tower", at, true)
                                              : map->place_foe_building("tower", at, true, "x", 1);
                towers += b != nullptr;
            }
        }
        std::vector<Soldier*> own;
        for (int side = 0; side < 2; ++side) {
            const Vec2i camp = side == 0 ? west : east;
            for (int i = 0; i < PER_SIDE; ++i) {
                const Vec2i c = map->free_cell_near({camp.x - 7 + i % 15, camp.y - 10 + i / 15}, 6);
                auto* s = dynamic_cast<Soldier*>(
                    map->make_unit(i % 3 == 2 ? "4" : "74", side, {float(c.x), float(c.y)}));
                if (!s) continue;
                ++units;
                if (side == 0) own.push_back(s);
            }
        }
        for (Soldier* s : own) s->order_move({s->cell().x + (east.x - west.x), s->cell().y});
    }

    double step() { return BenchMap::step(DT); }
};

void BM_Battle300v300On240(benchmark::State& state) {
    load_rules();
    World bare(false);
    World war(true);
    // Missiles launched: the map's launch hook, counted on the way.
    int shots = 0;
    const auto fly = war.map->launch;
    war.map->launch = [&](GameMap& m, const Shot& s) {
        ++shots;
        return fly(m, s);
    };
    const Soldier::Tally start = Soldier::tally();
    std::vector<double> times, ref;
    for (auto _ : state) {
        const double us = war.step();
        times.push_back(us);
        state.SetIterationTime(us / 1e6);
        ref.push_back(bare.step());
    }
    const Soldier::Tally end = Soldier::tally();
    const double game_s = double(times.size()) * DT;
    const double p99 = percentile(times, 0.99), b99 = percentile(ref, 0.99);
    state.counters["units"] = war.units;
    state.counters["towers"] = war.towers;
    state.counters["p50_us"] = percentile(times, 0.5);
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = times.empty() ? 0.0 : *std::max_element(times.begin(), times.end());
    state.counters["bare_p50_us"] = percentile(ref, 0.5);
    state.counters["bare_p99_us"] = b99;
    state.counters["ratio_p99"] = b99 > 0.0 ? p99 / b99 : 0.0;
    state.counters["scans_per_s"] = game_s > 0.0 ? double(end.scans - start.scans) / game_s : 0.0;
    state.counters["paths_per_s"] = game_s > 0.0 ? double(end.paths - start.paths) / game_s : 0.0;
    state.counters["shots"] = shots;
    state.counters["fallen"] = war.units - int(war.map->mobs.size());
}

}  // namespace

// 60 game seconds: the march, the clash and the rout.
BENCHMARK(BM_Battle300v300On240)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
