#pragma once
#include <string>

#include "engine/vec2.h"
#include "units/map_object.h"

namespace quill {

class FishNode;

// What the map's frame step needs of a unit that walks and fights: the
// unit classes derive from it. A live unit is on the map's `mobs`; from its
// death until its corpse has faded it is on `corpses`.
class MapMob : public MapObject {
public:
    using MapObject::MapObject;

    int team = 0;        // seat: 0 player, 1 to 4 rivals, 9 wild
    std::string kind;    // "villager", a rules unit identifier, or an animal kind
    int uid = -1;        // its rules unit, when it has one
    Vec2 tp;             // tile position (fractional cell)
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

    // What the map's economy asks of units; the unit classes fill them in.
    // Without an order to work on: the villager the reseed request sends.
    virtual bool idle() const { return false; }
    // The player's research changed this seat's numbers.
    virtual void on_tech_changed() {}
    // Walks to a cell; false when there is no way there.
    virtual bool go_to(Vec2i cell) {
        (void)cell;
        return false;
    }
    // A fishing ship fresh from its dock goes to fish this school.
    virtual void order_fish(FishNode& school) { (void)school; }
};

}  // namespace quill
