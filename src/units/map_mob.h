#pragma once
#include <string>

#include "units/map_object.h"
#include "engine/vec2.h"

namespace quill {

// What the map's frame step needs of a unit that walks and fights: the
// unit classes derive from it. A live unit is on the map's `mobs`; from its
// death until its corpse has faded it is on `corpses`.
class MapMob : public MapObject {
public:
    using MapObject::MapObject;

    int team = 0;      // seat: 0 player, 1 to 4 rivals, 9 wild
    std::string kind;  // "villager", a rules unit identifier, or an animal kind
    int uid = -1;      // its rules unit, when it has one
    Vec2 tp;           // tile position (fractional cell)
    bool ghost = false;  // the online opponent's unit, moved by its snapshots

    // Instead of tick() for a ghost.
    virtual void ghost_tick(double dt) { (void)dt; }
    // The corpse's fade; false once the corpse is to go.
    virtual bool tick_corpse(double dt) {
        (void)dt;
        return false;
    }
    // A villager's or soldier's corpse leaves a grave when it goes.
    virtual bool leaves_tombstone() const { return false; }
};

}  // namespace quill
