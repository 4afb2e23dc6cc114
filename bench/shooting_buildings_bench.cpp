// The player's shooting buildings and gates in their step, at four times
// the game speed (0.2 game seconds a step): 50 shooting buildings (30
// watch towers, 10 castles, 10 Town Centers) and 20 gates among 1,500
// units on a 240 map (1,000 enemies, 300 of the player's, 200 wolves) that
// walk a little every step. Each iteration times the buildings' step (the
// volleys and gate checks as they run, answered from the map's index), then
// asks every building's question once through the index and once through
// the plain scan of the units (TargetScan), and compares the answers.
// Counters: p50_us and p99_us of the buildings' step, index_us and scan_us
// for the 70 questions, scan_ratio (scan over index), mismatches (answers
// that differ; must be 0), arrows per step. Goal: p99 under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_rules.h"
#include "bench_timing.h"
#include "core/defs.h"
#include "core/rules.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "engine/rng.h"
#include "engine/scene_tree.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/mob.h"
#include "units/target_scan.h"

namespace {

using namespace quill;
using bench::Clock;
using bench::micros_since;
using bench::percentile;

constexpr int N = 240;
constexpr double STEP = 0.05 * 4.0;  // a frame at four times the speed
constexpr int64_t SEED = 4;

JsonValue rules_doc() {
    return bench::BenchRules()
        .add(74, "Militia", {{"class", 6}, {"hp", 40}, {"arm", {{4, 0}, {3, 1}}}, {"speed", 0.9}})
        .add(79, "Watch Tower", {{"type", 80}, {"hp", 1020}, {"range", 8}, {"reload", 2}, {"atk", {{3, 5}}}})
        .add(82, "Castle", {{"type", 80}, {"hp", 4800}, {"range", 8}, {"reload", 2}, {"atk", {{3, 11}}}})
        .add(109, "Town Center", {{"type", 80}, {"hp", 2400}, {"range", 6}, {"reload", 2}, {"atk", {{3, 5}}}})
        .add(487, "Gate", {{"type", 80}, {"hp", 2750}})
        .doc();
}

struct World {
    SceneTree tree;
    GameMap* map = nullptr;
    std::vector<Building*> shooters;
    std::vector<Building*> gates;
    std::vector<Mob*> units;
    Rng rng{7};
    int64_t arrows = 0;

    World() {
        bench::BenchRules::load(rules_doc());
        auto made = std::make_unique<GameMap>();
        map = made.get();
        map->generate(N, SEED);
        tree.change_scene(std::move(made));
        tree.frame(0.0);
        map->launch = [this](GameMap&, const Shot&) {
            ++arrows;
            return std::unique_ptr<MapObject>();
        };
        // A 10 by 7 grid of sites over the middle of the map: 50 shooting
        // buildings, then 20 gates.
        std::vector<Vec2> sites;
        for (int gy = 0; gy < 7; ++gy) {
            for (int gx = 0; gx < 10; ++gx) sites.push_back({float(30 + gx * 19), float(40 + gy * 24)});
        }
        for (size_t i = 0; i < sites.size(); ++i) {
            const Vec2i at{int(sites[i].x), int(sites[i].y)};
            const char* kind = i < 30 ? "tower" : i < 40 ? "castle" : i < 50 ? "tc" : "gate";
            Building* b = map->place_building(kind, at, true, i % 2 ? "y" : "x");
            if (!b) continue;
            (i < 50 ? shooters : gates).push_back(b);
        }
        const int seats[] = {1, 0, GameMap::WILD};
        for (int i = 0; i < 1500; ++i) {
            const int seat = seats[i < 1000 ? 0 : i < 1300 ? 1 : 2];
            auto* u = map->place(std::make_unique<Mob>(), map->mobs);
            u->init_mob(*map, "74", {}, seat);
            u->wild = seat == GameMap::WILD;
            const Vec2 c = sites[size_t(rng.randi_range(0, int(sites.size()) - 1))];
            u->place(around(c, 7.0));
            units.push_back(u);
        }
    }

    Vec2 around(Vec2 c, double spread) {
        const double x = std::clamp(c.x + rng.randfn(0.0, spread), 0.0, N - 1.0);
        const double y = std::clamp(c.y + rng.randfn(0.0, spread), 0.0, N - 1.0);
        return {float(x), float(y)};
    }

    void walk() {
        for (Mob* u : units) {
            const Vec2 step{float(rng.randf_range(-0.3, 0.3)), float(rng.randf_range(-0.3, 0.3))};
            u->place(
                {std::clamp(u->tp.x + step.x, 0.0f, float(N - 1)), std::clamp(u->tp.y + step.y, 0.0f, float(N - 1))});
        }
        map->refresh_targets();
    }
};

void BM_ShootersAndGates(benchmark::State& state) {
    static World w;
    std::vector<double> steps;
    double t_index = 0.0, t_scan = 0.0;
    int64_t mismatches = 0, asked = 0, iterations = 0;
    const int64_t arrows_before = w.arrows;
    std::vector<std::vector<Mob*>> a(w.shooters.size()), b(w.shooters.size());
    std::vector<char> ga(w.gates.size()), gb(w.gates.size());
    for (auto _ : state) {
        w.walk();
        const auto t0 = Clock::now();
        for (Building* s : w.shooters) s->tick(STEP);
        for (Building* g : w.gates) g->tick(STEP);
        const double us = micros_since(t0);
        steps.push_back(us);
        state.SetIterationTime(us / 1e6);

        const auto t1 = Clock::now();
        for (size_t i = 0; i < w.shooters.size(); ++i)
            a[i] = w.map->threats_within(w.shooters[i]->tp, w.shooters[i]->range_t);
        for (size_t i = 0; i < w.gates.size(); ++i) ga[i] = w.map->ally_within(0, w.gates[i]->tp, Building::GATE_REACH);
        t_index += micros_since(t1);
        const auto t2 = Clock::now();
        for (size_t i = 0; i < w.shooters.size(); ++i) {
            b[i] = TargetScan::threats_within(*w.map, w.shooters[i]->tp, w.shooters[i]->range_t);
        }
        for (size_t i = 0; i < w.gates.size(); ++i) {
            gb[i] = TargetScan::ally_within(*w.map, 0, w.gates[i]->tp, Building::GATE_REACH);
        }
        t_scan += micros_since(t2);
        for (size_t i = 0; i < a.size(); ++i) mismatches += a[i] != b[i];
        for (size_t i = 0; i < ga.size(); ++i) mismatches += ga[i] != gb[i];
        asked += int64_t(a.size() + ga.size());
        ++iterations;
    }
    const double n = double(std::max<int64_t>(iterations, 1));
    state.counters["buildings"] = double(w.shooters.size() + w.gates.size());
    state.counters["units"] = double(w.units.size());
    state.counters["p50_us"] = percentile(steps, 0.5);
    state.counters["p99_us"] = percentile(steps, 0.99);
    state.counters["index_us"] = t_index / n;
    state.counters["scan_us"] = t_scan / n;
    state.counters["scan_ratio"] = t_index > 0.0 ? t_scan / t_index : 0.0;
    state.counters["mismatches"] = double(mismatches);
    state.counters["arrows_per_step"] = double(w.arrows - arrows_before) / n;
    benchmark::DoNotOptimize(asked);
}

}  // namespace

BENCHMARK(BM_ShootersAndGates)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
