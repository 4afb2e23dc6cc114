#pragma once
#include <vector>

#include "core/game_setup.h"
#include "engine/json.h"
#include "engine/node.h"
#include "engine/vec2.h"

namespace quill {

class MapBuilding;
class Mob;
class TechState;

// Something the map advances once a step that is not on the map itself:
// the computer players (in seat order) and the raids director. What the
// map and its units ask of a computer player is declared here with neutral
// answers, so the match runs before any player kind exists.
class MapActor : public Node {
public:
    using Node::Node;

    int seat = -1;     // a computer player's seat; -1 for the director
    Vec2i base;        // a computer player's base cell, once it started
    Vec2 target_base;  // the base its army heads for

    virtual void tick(double dt) = 0;

    // Founds its base away from the bases already taken; false when it
    // finds no room.
    virtual bool start(const std::vector<Vec2i>& taken) {
        (void)taken;
        return false;
    }
    // A computer player's own technology state; none for the director.
    virtual TechState* tech_state() { return nullptr; }
    // Whether it sees the building now.
    virtual bool sees(const MapBuilding& building) const {
        (void)building;
        return false;
    }
    // One of its villagers is made for it, or leaves it (death, conversion).
    virtual void add_villager(Mob& villager) { (void)villager; }
    virtual void on_worker_died(Mob& villager) { (void)villager; }
    // Takes back a soldier that found nothing left to attack.
    virtual void send_home(Mob& soldier) { (void)soldier; }
    // A computer player sends this share (percent) of its guards against
    // its target at once; false when it has no army to send.
    virtual bool attack_now(int percent) {
        (void)percent;
        return false;
    }

    // A computer player of a new game starts with this stock instead of its own.
    virtual void take_stock(const GameSetup::Stock& stock) { (void)stock; }
    // The director places the wild packs of a new game.
    virtual void start_packs() {}

    // Its part of a saved game: a computer player's record, or the
    // director's raid count and countdown ("wave", "next_raid"). Null when
    // it keeps nothing; restore takes a record checked by the save's reader.
    virtual JsonValue snapshot() const { return {}; }
    virtual void restore(const JsonValue& record) { (void)record; }
};

}  // namespace quill
