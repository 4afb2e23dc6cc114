#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/defs.h"
#include "engine/vec2.h"
#include "units/map_actor.h"

namespace quill {

class GameMap;
class MapBuilding;

// Keeps the map stocked with wild animals and, in a game against raids,
// sends the raiding bands: land waves from an edge of the map and, on the
// harder difficulties, warships from a lake. A child of the map, made with
// its terrain and ticked last in each step; every random choice is drawn
// from the map's shared stream in a fixed order.
class Director : public MapActor {
public:
    static constexpr std::array<std::string_view, 8> COMPASS = {"north", "north-east", "east", "south-east",
                                                                "south", "south-west", "west", "north-west"};
    static constexpr double WILD_FIRST = 10.0;  // game seconds to the first top-up
    static constexpr double WILD_EVERY = 20.0;
    static constexpr int FAR_TRIES = 40;
    static constexpr double FAR_FROM_BUILDINGS = 22.0;
    static constexpr int PACK_RINGS = 4;
    static constexpr int EDGE = 4;  // cells between a raid's edge line and the border
    static constexpr int EDGE_TRIES = 60;
    static constexpr double LEAST_DIST = 45.0;
    static constexpr double LEAST_SHARE = 0.35;
    static constexpr int RAID_SPREAD = 3;
    static constexpr int RAID_RINGS = 5;
    static constexpr int CORNER_RINGS = 6;
    static constexpr int MAX_SHIPS = 6;
    static constexpr int RAIDER_SEAT = 1;

    explicit Director(GameMap& map);

    int wave = 0;
    double next_raid = 0.0;

    void tick(double dt) override;

    int wild_cap() const;
    void populate_wild(int packs);
    // One pack near the cell, or far from the player's buildings without one.
    void spawn_wild_pack(std::optional<Vec2i> cell = std::nullopt);
    void raid();
    void start_packs() override;
    // The cells, one a byte by the map's index, from which the player's land
    // grid reaches a cell beside the building.
    std::vector<uint8_t> reach_of(const MapBuilding& anchor) const;
    double wild_timer() const { return _wild_t; }

    JsonValue snapshot() const override;
    void restore(const JsonValue& record) override;

    // The rules behind a raid, for every caller that must agree with it.
    static int wild_cap(int size, double factor);
    static int land_size(const Defs::Difficulty& d, int wave);
    // Ships of the lake wave that goes with the raid; 0 for none.
    static int lake_ships(const Defs::Difficulty& d, int wave);
    // The land kinds a wave may bring, each as often as it weighs.
    static std::vector<std::string> land_pool(const Defs::Difficulty& d, int wave);
    // The compass word of an offset in cells as it looks on the screen.
    static std::string_view compass(Vec2 d);

private:
    const Defs::Difficulty& _diff() const;
    MapBuilding* _anchor() const;
    Vec2i _raid_spot(MapBuilding* anchor, Vec2 centre);
    void _lake_wave(const Defs::Difficulty& d);
    void _arm(Mob& raider, const Defs::Difficulty& d) const;

    GameMap& _map;
    double _wild_t = WILD_FIRST;
};

}  // namespace quill
