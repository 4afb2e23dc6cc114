// The map's target queries through its spatial index against the plain
// scans of the lists (TargetScan) in the same run, on a 240 map with 1,000
// units of four seats and the wild around five bases, and 150 buildings (or
// 600: walled rivals).
// Every iteration first walks every unit a little (through place, which
// keeps the index up to date), then asks each query from 256 units' places.
// Counters: index_us and scan_us per query, scan_ratio (scan time over the
// index's; above 1 the index is faster), with_moves (the same with the
// index's share of the moves charged to it), move_ns (the index's cost per
// unit move), resync_us (levelling the index with the lists, once a step),
// mismatches (answers that differ from the scan's; must be 0).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rng.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/target_index_search.h"
#include "units/target_scan.h"

namespace {

using namespace quill;

constexpr int N = 240;
constexpr int UNITS = 1000;
constexpr int QUERIES = 256;

class BenchMob : public Mob {
public:
    bool rally = false;
    bool can_rally() const override { return rally; }
};

struct World {
    GameMap map;
    std::vector<BenchMob*> units;
    Rng rng{7};

    explicit World(int buildings) {
        map.size = N;
        map.alliances.set_group(2, 1);  // seats 1 and 2 together
        const std::array<Vec2, 5> bases{Vec2{60, 60}, Vec2{180, 180}, Vec2{60, 180}, Vec2{180, 60}, Vec2{120, 120}};
        const int seats[] = {0, 1, 2, 3, GameMap::WILD};
        for (int i = 0; i < UNITS; ++i) {
            const int b = int(rng.randi_range(0, 4));
            auto* u = map.place(std::make_unique<BenchMob>(), map.mobs);
            u->init_mob(map, "74", {}, seats[b]);
            u->rally = i % 3 == 0;
            u->place(around(bases[size_t(b)], 30.0));
            units.push_back(u);
        }
        const char* kinds[] = {"house", "farm", "mill", "lumber_camp", "tc", "wall", "barracks", "mining_camp"};
        for (int i = 0; i < buildings; ++i) {
            const int b = i % 4;
            auto made = std::make_unique<MapBuilding>();
            made->kind = kinds[rng.randi_range(0, 7)];
            made->team = b == 0 ? 0 : seats[b];
            const Vec2 at = around(bases[size_t(b)], 20.0);
            made->origin = {int(at.x), int(at.y)};
            made->bsize = made->kind == "wall" ? 1 : int(rng.randi_range(2, 4));
            made->tp = {made->origin.x + (made->bsize - 1) / 2.0f, made->origin.y + (made->bsize - 1) / 2.0f};
            made->done = rng.randi_range(0, 5) > 0;
            map.place(std::move(made), b == 0 ? map.buildings : map.foes);
        }
    }

    Vec2 around(Vec2 c, double spread) {
        const double x = std::clamp(c.x + rng.randfn(0.0, spread), 0.0, N - 1.0);
        const double y = std::clamp(c.y + rng.randfn(0.0, spread), 0.0, N - 1.0);
        return {float(x), float(y)};
    }
};

World& world(int buildings) {
    static World few(150), many(600);
    return buildings > 150 ? many : few;
}

// Each query as the map asks it and as the scan does, by a point and a seat.
struct Query {
    const char* name;
    std::function<const void*(const GameMap&, Vec2, int)> index;
    std::function<const void*(const GameMap&, Vec2, int)> scan;
};

const std::vector<Query>& queries() {
    static const std::vector<Query> q = {
        {"nearest_hostile", [](const GameMap& m, Vec2 p, int) { return (const void*)m.nearest_hostile(p, 8.0); },
         [](const GameMap& m, Vec2 p, int) { return (const void*)TargetScan::nearest_hostile(m, p, 8.0); }},
        {"nearest_enemy_mob",
         [](const GameMap& m, Vec2 p, int s) { return (const void*)m.nearest_enemy_mob(s, p, 15.0); },
         [](const GameMap& m, Vec2 p, int s) { return (const void*)TargetScan::nearest_enemy_mob(m, s, p, 15.0); }},
        {"nearest_player_mob", [](const GameMap& m, Vec2 p, int) { return (const void*)m.nearest_player_mob(p, 6.0); },
         [](const GameMap& m, Vec2 p, int) { return (const void*)TargetScan::nearest_player_mob(m, p, 6.0); }},
        {"nearest_building", [](const GameMap& m, Vec2 p, int) { return (const void*)m.nearest_building(p); },
         [](const GameMap& m, Vec2 p, int) { return (const void*)TargetScan::nearest_building(m, p); }},
        {"nearest_enemy_building",
         [](const GameMap& m, Vec2 p, int s) { return (const void*)m.nearest_enemy_building(s, p); },
         [](const GameMap& m, Vec2 p, int s) { return (const void*)TargetScan::nearest_enemy_building(m, s, p); }},
        {"nearest_enemy_thing",
         [](const GameMap& m, Vec2 p, int s) { return (const void*)m.nearest_enemy_thing(s, p, 12.0); },
         [](const GameMap& m, Vec2 p, int s) { return (const void*)TargetScan::nearest_enemy_thing(m, s, p, 12.0); }},
        {"nearest_foe_building",
         [](const GameMap& m, Vec2 p, int) { return (const void*)m.nearest_foe_building(p, 10.0); },
         [](const GameMap& m, Vec2 p, int) { return (const void*)TargetScan::nearest_foe_building(m, p, 10.0); }},
        {"find_dropoff", [](const GameMap& m, Vec2 p, int) { return (const void*)m.find_dropoff("gold", p); },
         [](const GameMap& m, Vec2 p, int) { return (const void*)TargetScan::find_dropoff(m, "gold", p); }},
        {"rally_reach",
         [](const GameMap& m, Vec2 p, int) {
             // The call to arms' own walk, in no set order: the answer
             // compared is how many it reaches.
             intptr_t n = 0;
             m.target_index().each_mob_within<false>(
                 p, GameMap::RALLY_RADIUS, [](int t) { return t == 0; }, [&](Mob&) { ++n; });
             return (const void*)n;
         },
         [](const GameMap& m, Vec2 p, int) { return (const void*)intptr_t(TargetScan::rally_reach(m, p).size()); }},
    };
    return q;
}

void BM_TargetQuery(benchmark::State& state) {
    World& w = world(int(state.range(1)));
    const Query& q = queries()[size_t(state.range(0))];
    state.SetLabel(std::string(q.name) + " " + std::to_string(w.map.buildings.size() + w.map.foes.size()));
    using Clock = std::chrono::steady_clock;
    const auto us = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count();
    };
    double t_index = 0.0, t_scan = 0.0, t_moved = 0.0, t_plain = 0.0, t_rebuild = 0.0;
    int64_t asked = 0, moves = 0, rebuilds = 0, mismatches = 0;
    std::vector<Vec2> steps(w.units.size());
    std::vector<const void*> a(QUERIES), b(QUERIES);
    for (auto _ : state) {
        // Walk every unit a little; once bare, once through the index.
        for (Vec2& s : steps) s = {float(w.rng.randf_range(-0.1, 0.1)), float(w.rng.randf_range(-0.1, 0.1))};
        const auto m0 = Clock::now();
        for (size_t i = 0; i < w.units.size(); ++i) w.units[i]->MapObject::place(w.units[i]->tp + steps[i]);
        const auto m1 = Clock::now();
        for (size_t i = 0; i < w.units.size(); ++i) w.units[i]->place(w.units[i]->tp);
        const auto m2 = Clock::now();
        t_plain += us(m0, m1);
        t_moved += us(m1, m2);
        moves += int64_t(w.units.size());
        const auto r0 = Clock::now();
        w.map.refresh_targets();
        const auto r1 = Clock::now();
        t_rebuild += us(r0, r1);
        ++rebuilds;

        const auto t0 = Clock::now();
        for (int i = 0; i < QUERIES; ++i) {
            const Mob& u = *w.units[size_t(i * 3 % UNITS)];
            a[size_t(i)] = q.index(w.map, u.tp, u.team == GameMap::WILD ? 1 : u.team);
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < QUERIES; ++i) {
            const Mob& u = *w.units[size_t(i * 3 % UNITS)];
            b[size_t(i)] = q.scan(w.map, u.tp, u.team == GameMap::WILD ? 1 : u.team);
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        t_index += us(t0, t1);
        t_scan += us(t1, t2);
        for (int i = 0; i < QUERIES; ++i) mismatches += a[size_t(i)] != b[size_t(i)];
        asked += QUERIES;
    }
    // The index's share of walking: what a move through it costs beyond a
    // bare one, for as many moves as there were queries.
    const double move_us = std::max(0.0, (t_moved - t_plain) / double(moves));
    state.counters["index_us"] = t_index / double(asked);
    state.counters["scan_us"] = t_scan / double(asked);
    state.counters["scan_ratio"] = t_scan / t_index;
    state.counters["with_moves"] = t_scan / (t_index + move_us * double(asked));
    state.counters["move_ns"] = move_us * 1000.0;
    state.counters["resync_us"] = t_rebuild / double(rebuilds);
    state.counters["mismatches"] = double(mismatches);
}

}  // namespace

BENCHMARK(BM_TargetQuery)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {150, 600}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
