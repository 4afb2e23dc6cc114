#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/json.h"
#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/economy.h"

namespace quill {

class GameMap;
class MapBuilding;
class MapObject;
class Mob;

// The other player's units and buildings on this map: ghosts of one seat
// that follow the snapshots the relay brings ("u" and "b" messages) instead
// of acting by themselves. Every row is checked before it touches the map:
// kinds must be trainable units or known buildings, positions and
// footprints lie on the map, numbers are finite and clamped, and the ghosts
// and the numbers remembered between the parts of a snapshot are capped.
//
// A snapshot may come in parts ("more" true on all but the last); ghosts
// the whole snapshot did not name go only when its last part arrives, and
// quietly (no death, corpse or grave: the owner's device decides deaths,
// and a unit that went into a building did not die). The rows of a part
// are applied before that removal, so a Town Center that comes back under a
// new number is placed before its old ghost goes.
class MpRelayReader {
public:
    static constexpr int MAX_ROWS = 400;
    static constexpr int UNIT_ROW = 8;
    static constexpr int BUILDING_ROW = 9;
    static constexpr std::size_t MAX_UNITS = Economy::POP_MAX + 100;
    static constexpr std::size_t MAX_BUILDINGS = 1200;
    static constexpr std::size_t MAX_KEYS = 256;
    static constexpr double MAX_HP = 1e6;
    static constexpr int SIXTEENTHS = 16;
    static constexpr double EDGE_IN = 1.0 / 64.0;
    // Cells of slack over a ghost's reach: snapshots trail the owner's
    // device by a few tenths of a second.
    static constexpr double REACH_SLACK = 3.0;
    // A hit's attacker stands closer than this.
    static constexpr double ATTACKER_NEAR = 9.0;

    MpRelayReader(GameMap& map, int seat);

    // Tints a new ghost unit with its seat's colour, when set.
    std::function<void(Mob&)> tint;

    // A units message; nothing for a message without its arrays.
    void apply_units(const JsonValue& doc);
    // A buildings message; true when this complete snapshot left no ghost
    // Town Center where there was one.
    bool apply_buildings(const JsonValue& doc);
    // Takes a building standing on the map as the ghost of a number (the
    // other's Town Center at the start).
    void adopt(MapBuilding& building, int nid);

    Mob* unit(int nid) const;
    MapBuilding* building(int nid) const;
    std::size_t unit_count() const { return _units.size(); }
    std::size_t building_count() const { return _buildings.size(); }
    bool has_town_center() const;
    // The nearest live ghost unit strictly closer than `radius` to `tp`.
    Mob* nearest_unit(Vec2 tp, double radius) const;
    // Whether a live ghost unit or shooting ghost building could have struck
    // the target: within its reach of it, plus REACH_SLACK.
    bool in_reach(const MapObject& target) const;

    // Takes every ghost off the map quietly (the end of a match).
    void clear();

private:
    void _remove_unit(int nid);
    void _remove_building(int nid);
    Vec2 _position(const JsonValue& x, const JsonValue& y) const;

    GameMap& _map;
    int _seat;
    std::map<int, Ref<Mob>> _units;
    std::map<int, Ref<MapBuilding>> _buildings;
    std::set<int> _seen_units;
    std::set<int> _seen_buildings;
};

}  // namespace quill
