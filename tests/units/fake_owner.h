/*
 * Stands in for the computer player that buildings and villagers turn to for training times,
 * tasks, drop sites and payment. Its answers come from plain fields that a test sets beforehand,
 * and what it is told lands in lists and counters that the test reads afterwards. Call join first,
 * since dropoff searches the buildings of the map that join stores.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/tech_state.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/map_building.h"
#include "units/mob.h"

namespace quill::test {

// A computer player that answers from a few fields and keeps what it was told.
class Owner : public MapActor {
public:
    explicit Owner(int s) : MapActor("owner"), tech(1) { seat = s; }
    // One joins the map as its seat's computer player.
    static Owner& join(GameMap& map, int seat = 1) {
        // The map owns the player as a child node; the entry in rivals is what makes the map step
        // it.
        Owner* o = map.add_child(std::make_unique<Owner>(seat));
        o->map = &map;
        map.rivals.emplace_back(o);
        return *o;
    }
    void tick(double) override {}
    TechState* tech_state() override { return &tech; }
    int workers() const override { return villagers; }
    double train_time(std::string_view) const override { return 2.0; }
    Mob* spawn(MapBuilding&, std::string_view kind) override {
        // No unit is made: the kind is noted and the caller gets null.
        spawned.emplace_back(kind);
        return nullptr;
    }
    void finish_research(MapBuilding&, int t) override {
        researched.push_back(t);
        tech.research(t);
    }
    void on_attacked(MapBuilding& b, MapObject& attacker) override { alerts.emplace_back(&b, attacker.team); }
    double rate(std::string_view) const override { return 2.0; }
    int cap(std::string_view) const override { return 10; }
    bool reseed(MapBuilding& farm) override {
        // Each payment covers one sowing: with pay_for_farms at 1, the first call fills the crop
        // to 40 and the second is refused.
        if (pay_for_farms <= 0) return false;
        --pay_for_farms;
        farm.food = 40.0;
        return true;
    }
    MapBuilding* dropoff(std::string_view kind, Vec2 tp) const override {
        MapBuilding* best = nullptr;
        for (const Ref<MapBuilding>& b : map->foes) {
            // The team is read at the time of the call, so a building taken over by another seat
            // no longer counts. At equal distance the earlier entry stays.
            if (!MapObject::valid(b) || b->team != seat || !b->takes_drop(kind)) continue;
            if (!best || map->dist_to(*b, tp) < map->dist_to(*best, tp)) best = b.get();
        }
        return best;
    }
    void gain(std::string_view res, double n) override { got[std::string(res)] += n; }
    bool keeps(const Mob&) const override { return keep; }
    Job assign(Mob&) override {
        ++asked;
        return next;
    }
    bool allows_civilian_defense() const override { return defend; }

    TechState tech;
    GameMap* map = nullptr;
    int villagers = 0;
    int pay_for_farms = 0;
    int asked = 0;
    bool keep = true;
    bool defend = false;
    Job next;
    std::vector<std::string> spawned;
    std::vector<int> researched;
    std::vector<std::pair<MapBuilding*, int>> alerts;
    std::map<std::string, double> got;
};

}  // namespace quill::test
