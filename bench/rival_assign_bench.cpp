// A computer player's job choice for an idle villager on a 240 map with 100
// villagers at work, against a reference in the same run that finds spots
// by scanning every spot of the kind on the map, where assign scans the
// windows round the drop sites when they hold fewer cells than the map has
// spots of the kind. Both give the same answer; a mismatch counter
// guards that. Counters: assign_us and plain_us per choice, plain_ratio
// (reference time over assign's; above 1 means assign is faster),
// mismatches. The goal is assign_us under 50.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ai/rival.h"
#include "bench_rules.h"
#include "core/defs.h"
#include "core/rules.h"
#include "engine/log_sink.h"
#include "engine/scene_tree.h"
#include "units/foe_villager.h"
#include "units/game_map.h"
#include "units/match_start.h"

namespace {

using namespace quill;
using Clock = std::chrono::steady_clock;

constexpr int N = 240;
constexpr int VILLAGERS = 100;

JsonValue rules_doc() {
    return bench::BenchRules()
        .add(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}, {"atk", {{4, 3}}}})
        .add(109, "Town Center", {{"type", 80}, {"class", 3}, {"hp", 2400}})
        .add(74, "Militia", {{"class", 6}, {"hp", 40}})
        .add(123, "Lumberjack", {{"work_rate", 0.39}, {"capacity", 10}})
        .add(120, "Forager", {{"work_rate", 0.31}, {"capacity", 10}})
        .add(579, "Gold Miner", {{"work_rate", 0.38}, {"capacity", 10}})
        .add(124, "Stone Miner", {{"work_rate", 0.36}, {"capacity", 10}})
        .add(214, "Farmer", {{"work_rate", 0.3}, {"capacity", 10}})
        .doc();
}

struct World {
    SceneTree tree;
    GameMap* map = nullptr;
    Rival* rival = nullptr;

    World() {
        LogSink::instance().set_echo(false);
        Defs::restore_defaults();
        Rules::instance().load_from(rules_doc());
        auto made = std::make_unique<GameMap>();
        map = made.get();
        map->generate(N, 4);
        map->make_rival = [](GameMap& g, int, int civ) { return std::make_unique<Rival>(g, civ); };
        tree.change_scene(std::move(made));
        tree.frame(0.0);
        const Vec2i centre = MatchStart::centre_of(*map);
        map->player_base = centre;
        map->start_resources(std::vector<Vec2i>{centre});
        const GameSetup::AiEntry one{0, 0};
        if (!map->start_rivals(centre, std::span(&one, 1))) return;
        rival = static_cast<Rival*>(map->rival_of(1));
        // Each villager takes the job it is given, so the spots fill up.
        while (rival->workers() < VILLAGERS) {
            auto* v = dynamic_cast<FoeVillager*>(rival->spawn_villager());
            if (!v) break;
            const MapActor::Job job = rival->assign(*v);
            v->job = job.job;
            v->gather_kind = job.kind;
            v->res = job.res;
        }
    }
};

void BM_Assign(benchmark::State& state) {
    static World world;
    if (!world.rival) {
        state.SkipWithError("no rival started");
        return;
    }
    Rival& r = *world.rival;
    auto& asker = static_cast<FoeVillager&>(*r.villagers.front());
    asker.job.clear();
    double fast_us = 0.0, plain_us = 0.0;
    int64_t n = 0, mismatches = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        const MapActor::Job a = r.choose_job(asker);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t).count();
        t = Clock::now();
        const MapActor::Job b = r.choose_job(asker, Rival::Scan::Plain);
        plain_us += std::chrono::duration<double, std::micro>(Clock::now() - t).count();
        fast_us += us;
        state.SetIterationTime(us / 1e6);
        mismatches += !(a == b);
        benchmark::DoNotOptimize(a);
        ++n;
    }
    if (n == 0) return;
    state.counters["assign_us"] = fast_us / double(n);
    state.counters["plain_us"] = plain_us / double(n);
    state.counters["plain_ratio"] = fast_us > 0.0 ? plain_us / fast_us : 0.0;
    state.counters["mismatches"] = double(mismatches);
}

BENCHMARK(BM_Assign)->UseManualTime()->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
