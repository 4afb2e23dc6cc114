// A computer player's building plan on a 240 map with four of them.
//
// BM_PlanTurns240: every player's building steps of one decision turn
// (build, camps, farms, towers, walls, gates), over 40 turns from the Castle
// Age with ample stock, the sites finished between turns as villagers
// would. The first turn of each player plans its wall ring and floods its
// reach. Reference in the same run: one search across the whole map, from
// the first player's base to the third's. Counters: turn_us (mean over all
// four players), max_turn_us, ref_us, ratio (turn_us / ref_us),
// paths_per_turn (the planner's path requests, a flood counted as one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "ai/rival.h"
#include "ai/rival_planner.h"
#include "bench_rules.h"
#include "core/defs.h"
#include "core/rules.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/match_start.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr int SIZE = 240;
constexpr int64_t SEED = 9;

void load_rules() {
    static const bool loaded = [] {
        LogSink::instance().set_echo(false);
        Defs::restore_defaults();
        bench::BenchRules rules;
        rules.add(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}, {"atk", {{4, 3}}}});
        rules.add(74, "Militia", {{"class", 6}, {"hp", 40}, {"speed", 0.9}, {"reload", 2.0}, {"atk", {{4, 4}}}});
        return Rules::instance().load_from(rules.doc());
    }();
    (void)loaded;
}

double micros_since(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

void BM_PlanTurns240(benchmark::State& state) {
    load_rules();
    SceneTree tree;
    auto made = std::make_unique<GameMap>();
    GameMap& map = *made;
    map.generate(SIZE, SEED);
    map.difficulty = "hard";
    map.make_rival = [](GameMap& m, int, int civ) { return std::make_unique<Rival>(m, civ); };
    tree.change_scene(std::move(made));
    tree.frame(0.0);
    const GameSetup::AiEntry four[] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    if (!map.start_rivals(MatchStart::centre_of(map), four) || map.rivals.size() < 3) {
        state.SkipWithError("the rivals found no bases");
        return;
    }
    std::vector<Rival*> rivals;
    for (const Ref<MapActor>& a : map.rivals) {
        auto* r = static_cast<Rival*>(a.get());
        r->age = 2;
        for (auto& [res, amount] : r->stock) amount = 1.0e6;
        rivals.push_back(r);
    }
    const Vec2 from{float(rivals[0]->base.x + 3), float(rivals[0]->base.y + 3)};
    const Vec2i to{rivals[2]->base.x + 3, rivals[2]->base.y + 3};
    double turn_us = 0.0, max_us = 0.0, ref_us = 0.0;
    int64_t turns = 0, refs = 0;
    const int64_t paths = RivalPlanner::path_requests();
    for (auto _ : state) {
        double iteration = 0.0;
        for (Rival* r : rivals) {
            RivalPlanner& p = r->planner();
            const auto t = Clock::now();
            p.build();
            p.camps();
            p.farms();
            p.towers();
            p.walls();
            p.gates();
            const double us = micros_since(t);
            iteration += us;
            turn_us += us;
            max_us = std::max(max_us, us);
            ++turns;
        }
        state.SetIterationTime(iteration / 1e6);
        const auto t = Clock::now();
        benchmark::DoNotOptimize(map.find_path(from, to));
        ref_us += micros_since(t);
        ++refs;
        state.PauseTiming();
        for (Rival* r : rivals) {
            for (MapBuilding* b : r->buildings()) {
                if (!b->done) static_cast<Building*>(b)->finish(false);
            }
        }
        state.ResumeTiming();
    }
    const double mean = turns ? turn_us / double(turns) : 0.0, ref = refs ? ref_us / double(refs) : 0.0;
    state.counters["turn_us"] = mean;
    state.counters["max_turn_us"] = max_us;
    state.counters["ref_us"] = ref;
    state.counters["ratio"] = ref > 0.0 ? mean / ref : 0.0;
    state.counters["paths_per_turn"] = turns ? double(RivalPlanner::path_requests() - paths) / double(turns) : 0.0;
}

}  // namespace

BENCHMARK(BM_PlanTurns240)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
