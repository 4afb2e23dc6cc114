#pragma once
#include <string_view>
#include <vector>

#include "engine/vec2.h"

namespace quill {

class GameMap;
class MapActor;
class MapBuilding;
class MapObject;
class Mob;

// The target queries as plain walks over the map's lists, each keeping the
// best candidate so far and taking another only when strictly nearer, with
// exclusive radii. The map answers the same questions from its index; this
// is what the tests and the benchmark hold those answers to.
class TargetScan {
public:
    static Mob* nearest_hostile(const GameMap& map, Vec2 tp, double radius);
    static Mob* nearest_enemy_mob(const GameMap& map, int seat, Vec2 tp, double radius);
    static Mob* nearest_player_mob(const GameMap& map, Vec2 tp, double radius);
    static MapBuilding* nearest_building(const GameMap& map, Vec2 tp);
    static MapBuilding* nearest_enemy_building(const GameMap& map, int seat, Vec2 tp, const MapActor* seer = nullptr);
    static MapObject* nearest_enemy_thing(const GameMap& map, int seat, Vec2 tp, double radius);
    static MapBuilding* nearest_foe_building(const GameMap& map, Vec2 tp, double radius);
    static MapBuilding* find_dropoff(const GameMap& map, std::string_view res, Vec2 tp);
    // The player's units a call to arms at `tp` reaches, in list order.
    static std::vector<Mob*> rally_reach(const GameMap& map, Vec2 tp);
    static std::vector<Mob*> threats_within(const GameMap& map, Vec2 tp, double radius);
    static std::vector<Mob*> enemies_within(const GameMap& map, int seat, Vec2 tp, double radius);
    static bool ally_within(const GameMap& map, int seat, Vec2 tp, double radius);
    // Orders units found in list order nearest `tp` first, keeping list
    // order among equals: the order the map's answers share.
    static void nearest_first(Vec2 tp, std::vector<Mob*>& units);
};

}  // namespace quill
