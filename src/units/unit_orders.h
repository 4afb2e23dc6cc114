#pragma once
#include <string>

#include "engine/vec2.h"

namespace quill {

class MapBuilding;
class MapObject;
class Relic;

// The orders the player gives to a unit that is not a villager: soldiers
// (monks and siege weapons among them) and ships take them by tap and card.
// The unit classes derive from it next to Mob; a unit without it is moved by
// its own path planning and attacks through its `target`, which is all a
// plain Mob does. Everything but the move has a do-nothing default, so a
// class offers only what it can carry out.
class UnitOrders {
public:
    virtual ~UnitOrders() = default;

    virtual void order_move(Vec2i cell) = 0;
    // A monk takes it as a conversion.
    virtual void order_attack(MapObject& target) { (void)target; }

    // Throwing at a spot on the ground (siege weapons with a blast).
    virtual bool can_attack_ground() const { return false; }
    virtual void order_attack_ground(Vec2 spot) { (void)spot; }
    virtual void stop_ground() {}
    virtual bool attacking_ground() const { return false; }

    // Monks: healing is what tells one from a fighting soldier, and relics
    // are fetched and taken to a monastery.
    virtual bool heals() const { return false; }
    virtual bool carries_relic() const { return false; }
    virtual void order_pickup(Relic& relic) { (void)relic; }
    virtual void order_deliver(MapBuilding& monastery) { (void)monastery; }

    // What the unit is doing, in the player's language, for the selection card.
    virtual std::string status_text() const { return {}; }
};

}  // namespace quill
