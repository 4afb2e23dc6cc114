#pragma once
#include <optional>

#include "engine/rect2.h"
#include "engine/vec2.h"

namespace quill {

class GameMap;
class MapBuilding;
class MapObject;
class Mob;
class Relic;
class ResNode;

// What lies under a world point of the map, by the tap precedence: units
// and relics on the ground first (the one most in front), then buildings,
// then resource spots, with a fish school under the tapped cell before any
// spot in front of it. "In front" is the larger world y of the thing's
// position. Other seats' units count only where the fog shows them now,
// other seats' buildings only once the player has found them, so a tap
// into the fog finds nothing it hides.
class MapPicker {
public:
    static constexpr float UNIT_GROW = 8.0f;  // world pixels round a picture
    static constexpr float RELIC_GROW = 10.0f;
    static constexpr float RES_GROW = 4.0f;
    // Resource spots are looked for one cell back and five forward.
    static constexpr int RES_BACK = 1;
    static constexpr int RES_AHEAD = 5;

    struct Pick {
        Mob* unit = nullptr;
        Relic* relic = nullptr;
        MapBuilding* building = nullptr;
        ResNode* res = nullptr;
        bool empty() const { return !unit && !relic && !building && !res; }
        MapObject* thing() const;
    };

    static Pick pick(const GameMap& map, Vec2 world);

    // The picture's rectangle in world pixels; none without a picture.
    static std::optional<Rect2> picture_rect(const MapObject& thing);
    // Whether the player may see the thing now (his own always).
    static bool seen(const GameMap& map, const Mob& unit);
    static bool seen(const GameMap& map, const MapBuilding& building);
};

}  // namespace quill
