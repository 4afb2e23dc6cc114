#pragma once
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "units/mob.h"

namespace quill {

class Building;
class MapBuilding;
class ResNode;

// What the player's villagers and the other seats' share: the villager row
// they are made from, the load they carry and its saved row, and the steps
// of their state machine (IDLE, GOTO, WORK, RETURN) that walk to the work,
// do it and carry the load home. Each class answers arriving, working and
// delivering in its own way, and owns its jobs.
class VillagerCore : public Mob {
public:
    enum class S { Idle, Goto, Work, Return };
    static constexpr float BAR_Y = 52.0f;

    // A work sound and the game seconds until the next.
    struct Sound {
        std::string_view effect;
        double every = 0.0;
    };

    using Mob::Mob;

    bool male = true;
    S state = S::Idle;
    std::string job;
    Ref<ResNode> res;
    std::string gather_kind;
    std::string carry_kind;
    int carry_n = 0;
    Ref<MapBuilding> drop;

    std::string death_effect() const override { return male ? "death_m" : "death_f"; }
    bool leaves_tombstone() const override { return true; }

    // Saved games: the sex and the load with the kind gathered last.
    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;

    // What a resource yields into a load: "food" for fish, else its kind.
    static std::string yield_of(const ResNode& resource);
    // The rate and load of gathering it: "hunt" for a carcass, else its kind.
    static std::string work_of(const ResNode& resource);
    // The walking action while carrying a load of the kind ("walk" without).
    static std::string_view carry_action(std::string_view kind, int amount);
    // The working action of a job on a resource kind.
    static std::string_view work_action(std::string_view job, std::string_view kind);
    static Sound work_sound(std::string_view job, std::string_view kind);

protected:
    // Made from the villager row for a seat.
    void _init_villager(GameMap& map, bool male, int seat);
    // The largest load of a kind a saved row may hold.
    virtual int _most_carried(const std::string& kind) const = 0;

    // A walk while idle, then the walk to work, the work and the walk home;
    // false when idle and standing, which each class answers itself.
    bool _job_step(double dt);
    virtual void _arrive() = 0;
    virtual void _work(double dt) = 0;
    virtual void _begin_return() = 0;
    virtual void _deposit() = 0;
    std::string _walk_key() const;

    // The job's sound, every so often while it works on a kind.
    void _work_sound(double dt, std::string_view kind);
    // A unit from `res` for each whole unit of work done at `rate`, up to
    // `cap`; an emptied spot leaves the map, and an empty spot or a full
    // load goes home.
    void _gather_load(double rate, int cap, double dt);
    // The same from a farm; a full load goes home. `keep_crumb` stops while
    // the farm holds less than a unit instead of taking the rest.
    void _farm_load(Building& farm, double rate, int cap, double dt, bool keep_crumb);

    double _acc = 0.0;
    double _snd = 0.0;
};

}  // namespace quill
