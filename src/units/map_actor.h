#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/game_setup.h"
#include "engine/json.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/map_building.h"
#include "units/res_node.h"

namespace quill {

class Mob;
class Relic;
class TechState;

// Something the map advances once a step that is not on the map itself:
// the computer players (in seat order) and the raids director. What the
// map and its units ask of a computer player is declared here with neutral
// answers, so the match runs before any player kind exists.
class MapActor : public Node {
public:
    using Node::Node;

    // What a computer player hands an idle villager: "build" with `site`,
    // "gather" with `kind` and `res`, "farm" with `farm`; an empty `job`
    // is nothing to do now. Never saved: loaded villagers ask again.
    struct Job {
        std::string job;
        Ref<MapBuilding> site;
        std::string kind;
        Ref<ResNode> res;
        Ref<MapBuilding> farm;
        bool empty() const { return job.empty(); }
        bool operator==(const Job&) const = default;
        static Job build_at(MapBuilding& site) {
            Job j;
            j.job = "build";
            j.site = Ref<MapBuilding>(&site);
            return j;
        }
        static Job gather_at(std::string_view kind, ResNode& spot) {
            Job j;
            j.job = "gather";
            j.kind = std::string(kind);
            j.res = Ref<ResNode>(&spot);
            return j;
        }
        static Job farm_at(MapBuilding& farm) {
            Job j;
            j.job = "farm";
            j.farm = Ref<MapBuilding>(&farm);
            return j;
        }
    };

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
    // A relic on the ground for one of its monks to fetch; none when it has
    // no monastery to take it to.
    virtual Relic* relic_for(const Mob& monk) const {
        (void)monk;
        return nullptr;
    }
    // A computer player sends this share (percent) of its guards against
    // its target at once; false when it has no army to send.
    virtual bool attack_now(int percent) {
        (void)percent;
        return false;
    }

    // What its buildings and villagers ask of it (the neutral answers leave
    // them idle: no jobs, no drop sites, nothing trained).
    virtual int workers() const { return 0; }
    virtual int building_style() const { return 0; }
    virtual bool allows_civilian_defense() const { return false; }
    virtual Job assign(Mob& villager) {
        (void)villager;
        return {};
    }
    virtual bool keeps(const Mob& villager) const {
        (void)villager;
        return false;
    }
    virtual MapBuilding* dropoff(std::string_view kind, Vec2 tp) const {
        (void)kind;
        (void)tp;
        return nullptr;
    }
    // Units a villager gathers a game second ("farm" for farming) and carries.
    virtual double rate(std::string_view kind) const {
        (void)kind;
        return 0.0;
    }
    virtual int cap(std::string_view kind) const {
        (void)kind;
        return 0;
    }
    // Sows an empty farm again when it can pay; false, nothing changed, else.
    virtual bool reseed(MapBuilding& farm) {
        (void)farm;
        return false;
    }
    // A villager's delivery (or relic gold) into its stock and books.
    virtual void gain(std::string_view res, double amount) {
        (void)res;
        (void)amount;
    }
    virtual void mark_unreachable(const ResNode& spot) { (void)spot; }
    virtual void mark_site_bad(const MapBuilding& site) { (void)site; }
    virtual double train_time(std::string_view kind) const {
        (void)kind;
        return 0.0;
    }
    virtual Mob* spawn(MapBuilding& at, std::string_view kind) {
        (void)at;
        (void)kind;
        return nullptr;
    }
    virtual void finish_research(MapBuilding& at, int tech) {
        (void)at;
        (void)tech;
    }
    virtual void on_attacked(MapBuilding& building, MapObject& attacker) {
        (void)building;
        (void)attacker;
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
