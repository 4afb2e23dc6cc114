#pragma once
#include <string>

#include "core/class_table.h"
#include "engine/ref.h"
#include "engine/vec2.h"

namespace quill {

class MapObject;

// One missile the map launches (GameMap::fire, fire_ground): what the
// projectile that flies it needs. `to` is the target's point nearest the
// launch, or the spot of a ground shot (which has no target).
struct Shot {
    Vec2 from;
    Vec2 to;
    double dmg = 0.0;
    Ref<MapObject> target;
    Ref<MapObject> shooter;
    double blast = 0.0;
    ClassTable atk;
    std::string kind = "arrow";

    // The missile kind of a rules projectile id: 656 a boulder, 367 and 627
    // bolts, 368 a ball, anything else (-1: none) an arrow.
    static std::string kind_of(int projectile) {
        if (projectile == 656) return "boulder";
        if (projectile == 367 || projectile == 627) return "bolt";
        if (projectile == 368) return "ball";
        return "arrow";
    }
};

}  // namespace quill
