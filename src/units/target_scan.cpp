/*
 * Answers target queries by walking the map's unit and building lists from front to back, each
 * query bringing its own filter. Units are measured to their tile position and buildings by
 * dist_to, and a radius is exclusive. The searches for one target return null when nothing passes,
 * and a tie between units or within one building list goes to the earlier entry. Nothing is kept
 * between calls.
 */
#include "units/target_scan.h"

#include <algorithm>
#include <utility>

#include "core/defs.h"
#include "core/path_grids.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/map_building.h"
#include "units/mob.h"

namespace quill {

namespace {

template <class Ok>
Mob* nearest_of(const GameMap& map, Vec2 tp, double radius, Ok ok) {
    Mob* best = nullptr;
    // Starting at the radius lets one strict comparison serve both the limit and ties. With radius
    // 5 and distances 5, 4, 4 the second unit wins.
    double best_d = radius;
    for (const Ref<Mob>& ref : map.mobs) {
        Mob* m = ref.get();
        if (!m || !ok(*m)) continue;
        const double d = PathGrids::distance(tp, m->tp);
        if (d < best_d) {
            best = m;
            best_d = d;
        }
    }
    return best;
}

// There is no radius: while best is null, the first building accepted wins at whatever distance.
// best and best_d carry over between calls, so a second list must offer something strictly nearer
// to replace the first list's result.
template <class Ok>
void nearer_building(const std::vector<Ref<MapBuilding>>& list, Vec2 tp, Ok ok, MapBuilding*& best, double& best_d) {
    for (const Ref<MapBuilding>& ref : list) {
        MapBuilding* b = ref.get();
        if (!b || !ok(*b)) continue;
        const double d = b->dist_to(tp);
        if (!best || d < best_d) {
            best = b;
            best_d = d;
        }
    }
}

}  // namespace

Mob* TargetScan::nearest_hostile(const GameMap& map, Vec2 tp, double radius) {
    return nearest_of(map, tp, radius, [&](const Mob& m) { return map.against_player(m.team) && m.is_threat(); });
}

Mob* TargetScan::nearest_enemy_mob(const GameMap& map, int seat, Vec2 tp, double radius) {
    return nearest_of(map, tp, radius, [&](const Mob& m) { return m.alive && map.hostile(seat, m.team); });
}

Mob* TargetScan::nearest_player_mob(const GameMap& map, Vec2 tp, double radius) {
    return nearest_of(map, tp, radius, [](const Mob& m) { return m.team == 0; });
}

MapBuilding* TargetScan::nearest_building(const GameMap& map, Vec2 tp) {
    MapBuilding* best = nullptr;
    double best_d = 0.0;
    nearer_building(
        map.buildings, tp, [](const MapBuilding& b) { return b.alive && !b.is_farm(); }, best, best_d);
    return best;
}

// Reaches any distance, so a caller with a radius has to check it on the result.
MapBuilding* TargetScan::nearest_enemy_building(const GameMap& map, int seat, Vec2 tp, const MapActor* seer) {
    MapBuilding* best = nullptr;
    double best_d = 0.0;
    if (seer) {
        // sees stands last in the chain, so it is asked only about buildings that pass the other
        // tests.
        const auto seen = [&](const MapBuilding& b) {
            return b.alive && !b.is_farm() && map.hostile(seat, b.team) && seer->sees(b);
        };
        nearer_building(map.buildings, tp, seen, best, best_d);
        nearer_building(map.foes, tp, seen, best, best_d);
        return best;
    }
    // Without a seer, one test on seat 0 decides for the whole of map.buildings. best_d must then
    // be filled in from the result, as the walk over foes compares against it.
    if (map.hostile(seat, 0)) {
        best = nearest_building(map, tp);
        if (best) best_d = best->dist_to(tp);
    }
    nearer_building(
        map.foes, tp, [&](const MapBuilding& b) { return b.alive && !b.is_farm() && map.hostile(seat, b.team); }, best,
        best_d);
    return best;
}

// Prefers units: a building wins only when more than 1 nearer. Against a unit at 6, a building at
// 4.9 is returned, but one at 5 is not.
MapObject* TargetScan::nearest_enemy_thing(const GameMap& map, int seat, Vec2 tp, double radius) {
    Mob* unit = nearest_enemy_mob(map, seat, tp, radius);
    MapBuilding* b = nearest_enemy_building(map, seat, tp);
    if (unit) {
        if (b && b->dist_to(tp) < PathGrids::distance(tp, unit->tp) - 1.0) return b;
        return unit;
    }
    // The building search had no limit, so the radius is applied here. Above it is not needed,
    // since a building nearer than a unit within the radius is within it too.
    return b && b->dist_to(tp) < radius ? b : nullptr;
}

MapBuilding* TargetScan::nearest_foe_building(const GameMap& map, Vec2 tp, double radius) {
    MapBuilding* best = nullptr;
    double best_d = radius;
    for (const Ref<MapBuilding>& ref : map.foes) {
        MapBuilding* b = ref.get();
        // Walls and gates are passed over, while farms are not.
        if (!b || !b->alive || b->is_wall_or_gate() || !map.hostile(0, b->team)) continue;
        const double d = b->dist_to(tp);
        if (d < best_d) {
            best = b;
            best_d = d;
        }
    }
    return best;
}

// Looks through map.buildings only, at any distance; null means that no living building there
// takes res.
MapBuilding* TargetScan::find_dropoff(const GameMap& map, std::string_view res, Vec2 tp) {
    MapBuilding* best = nullptr;
    double best_d = 0.0;
    nearer_building(
        map.buildings, tp, [&](const MapBuilding& b) { return b.alive && b.takes_drop(res); }, best, best_d);
    return best;
}

std::vector<Mob*> TargetScan::rally_reach(const GameMap& map, Vec2 tp) {
    std::vector<Mob*> out;
    for (const Ref<Mob>& ref : map.mobs) {
        Mob* m = ref.get();
        if (m && m->team == 0 && PathGrids::distance(tp, m->tp) < GameMap::RALLY_RADIUS) out.push_back(m);
    }
    return out;
}

// Distances are worked out once per unit, not in each comparison. The sort is stable and compares
// distance alone, so units equally far keep their incoming order. The vector must hold no null
// pointers.
void TargetScan::nearest_first(Vec2 tp, std::vector<Mob*>& units) {
    std::vector<std::pair<double, Mob*>> by;
    by.reserve(units.size());
    for (Mob* m : units) by.emplace_back(PathGrids::distance(tp, m->tp), m);
    std::stable_sort(by.begin(), by.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < by.size(); ++i) units[i] = by[i].second;
}

std::vector<Mob*> TargetScan::threats_within(const GameMap& map, Vec2 tp, double radius) {
    std::vector<Mob*> out;
    for (const Ref<Mob>& ref : map.mobs) {
        Mob* m = ref.get();
        // The distance comes last, so it is computed only for units that pass the other tests.
        if (m && m->alive && map.against_player(m->team) && m->is_threat() && PathGrids::distance(tp, m->tp) < radius) {
            out.push_back(m);
        }
    }
    nearest_first(tp, out);
    return out;
}

std::vector<Mob*> TargetScan::enemies_within(const GameMap& map, int seat, Vec2 tp, double radius) {
    std::vector<Mob*> out;
    for (const Ref<Mob>& ref : map.mobs) {
        Mob* m = ref.get();
        // Ships are left out whatever their seat or distance.
        if (m && m->alive && map.hostile(seat, m->team) && !Defs::is_ship(m->kind) &&
            PathGrids::distance(tp, m->tp) < radius) {
            out.push_back(m);
        }
    }
    nearest_first(tp, out);
    return out;
}

// Stops at the first match. The seat's own units are not singled out; whether they count rests on
// group_of and allied.
bool TargetScan::ally_within(const GameMap& map, int seat, Vec2 tp, double radius) {
    return std::any_of(map.mobs.begin(), map.mobs.end(), [&](const Ref<Mob>& ref) {
        const Mob* m = ref.get();
        return m && m->alive && map.alliances.group_of(m->team) && map.alliances.allied(seat, m->team) &&
               PathGrids::distance(tp, m->tp) < radius;
    });
}

}  // namespace quill
