#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/mob.h"

namespace quill {

class Building;
class MapBuilding;
class ResNode;
struct UnitRecord;

// The player's villager (seat 0): gathers wood, berries, carcasses, shore
// fish, gold and stone, farms, builds a queue of sites, repairs and goes
// back to what it was doing, hunts, carries its loads to drop sites, helps
// nearby construction on its own and fights back against animals.
//
// It is a small state machine (IDLE, GOTO, WORK, RETURN) over one job at a
// time; every order first drops the job it had, and everything it works on
// is held through Refs and checked before each use, so a tree cut by
// another, a farm burnt down or a drop site taken over only ends or changes
// the job. A load is never lost by failure: it stays until delivered, or
// until a gather order for another kind throws it away.
//
// A walk that ends short of the work (a path cut by the stuck recovery, a
// cell taken on the way) is planned again a few times and then given up:
// the villager never works or delivers from afar.
//
// The rivals' villagers are another class over the same Mob core; the
// animation keys, work sounds and yields below are shared through the
// static helpers so that class needs none of this one's state.
class Villager : public Mob {
public:
    enum class S { Idle, Goto, Work, Return };

    static constexpr float BAR_Y = 52.0f;
    static constexpr double IDLE_FIRST = 0.5;  // game seconds to the first look for a camp
    static constexpr double IDLE_EVERY = 1.0;
    static constexpr double MSG_EVERY = 8.0;    // the missing drop site's message, per villager
    static constexpr double AGGRO_EVERY = 0.6;  // drawing attackers off a repaired building
    static constexpr double AGGRO_RADIUS = 12.0;
    static constexpr double HURT_SAY_EVERY = 4.0;  // real seconds
    static constexpr double HURT_SAY_CHANCE = 0.7;
    static constexpr double HELP_RADIUS = 14.0;    // camps an idle villager builds on its own
    static constexpr double FOLLOW_RADIUS = 12.0;  // other sites a builder helps when done
    static constexpr int FOLLOW_ON_RADIUS = 12;    // resources after a camp or mill
    static constexpr int REPLACE_RADIUS = 14;
    static constexpr double CARCASS_REACH = 3.5;
    static constexpr double FARM_FACE = 0.4;
    // How far from the work's footprint (widened by half a cell) it may
    // stand to work or deliver: a diagonal neighbour is 0.71 away.
    static constexpr double WORK_REACH = 1.0;
    static constexpr int REPLANS = 2;  // walks planned again before giving up

    // A work sound and the game seconds until the next.
    struct Sound {
        std::string_view effect;
        double every = 0.0;
    };

    using Mob::Mob;

    // Makes one for the map (seat 0) from the villager row.
    static std::unique_ptr<Villager> make(GameMap& map, bool male);

    bool male = true;
    S state = S::Idle;
    std::string job;  // "", "gather", "farm", "build", "repair" or "hunt"
    Ref<Mob> prey;
    std::string gather_kind;  // of the last gather order; outlives other jobs
    Ref<ResNode> res;
    Ref<Building> farm;
    Ref<Building> site;
    std::vector<Ref<Building>> build_queue;
    Ref<MapBuilding> drop;
    std::string carry_kind;
    int carry_n = 0;

    void setup(GameMap& map, bool male);
    void refresh_stats();
    bool is_idle() const { return state == S::Idle && path.empty(); }
    std::string status_text() const;

    void order_move(Vec2i cell) override;
    void order_gather(ResNode& resource);
    void order_hunt(Mob& animal);
    void order_farm(Building& farm);
    void order_build(Building& building, std::vector<Ref<Building>> queue = {});
    void order_repair(Building& building, bool resume = false);

    // The redefinitions of Mob.
    bool tick(double dt) override;
    std::string anim(std::string_view action) const override;
    ClassTable atk_dict() const override;
    ClassTable armor() const override;
    double reload() const override;
    std::string death_effect() const override { return male ? "death_m" : "death_f"; }
    double speed_mult() const override;
    void on_hurt(MapObject* attacker) override;
    void die() override;
    bool leaves_tombstone() const override { return true; }
    void clear_job() override;
    bool idle() const override { return is_idle(); }
    void on_tech_changed() override { refresh_stats(); }

    // Saved games: the load, the last gather kind, the job and its target's cell.
    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;

    // Shared with the rivals' villagers.
    // What a resource yields into a load: "food" for fish, else its kind.
    static std::string yield_of(const ResNode& resource);
    // The rate and load of gathering it: "hunt" for a carcass, else its kind.
    static std::string work_of(const ResNode& resource);
    // The walking action while carrying a load of the kind ("walk" without).
    static std::string_view carry_action(std::string_view kind, int amount);
    // The working action of a job on a resource kind.
    static std::string_view work_action(std::string_view job, std::string_view kind);
    static Sound work_sound(std::string_view job, std::string_view kind);

    // Speech bubbles over the villager (category, chance); none until the
    // bubbles exist.
    static inline std::function<void(Mob&, std::string_view, double)> speak;

    const std::string& resume_job() const { return _resume_job; }

private:
    const UnitRecord* _record() const;
    std::string _walk_key() const;
    std::string _work_kind() const;
    // The job's footprint: the resource's cell, the farm's or site's cells.
    std::optional<Recti> _work_rect() const;
    bool _in_reach(const Recti& rect) const;

    void _drop_job();
    // Plans the walk to the present job; false when it cannot be planned.
    bool _start_goto();
    // Gives up the job: idle, standing, and on to the next queued site.
    void _give_up();
    // Takes the first site of `queue` a build order accepts.
    bool _take_queue(std::vector<Ref<Building>> queue);
    bool _start_build(Building& building, std::vector<Ref<Building>> queue);
    ResNode* _find_replacement(const ResNode* exclude = nullptr) const;

    void _arrive();
    void _work(double dt);
    void _work_sound(double dt);
    void _gather(double dt);
    void _farm_step(double dt);
    void _build(double dt);
    void _site_finished(Building& building);
    void _repair(double dt);
    void _repair_done();
    void _draw_attackers(const Building& building);
    void _begin_return();
    void _deposit();
    void _hunt(double dt);
    void _help_nearby();
    Building* _nearest_site(double radius, const Building* other, bool camps_only) const;

    Vec2 _prey_pos;
    double _acc = 0.0;
    double _msg_cd = 0.0;
    double _aggro = 0.0;
    double _snd = 0.0;
    double _idle_t = IDLE_FIRST;
    double _hurt_say = -10.0;
    Ref<ResNode> _back_to;
    std::string _resume_job;
    Ref<MapObject> _resume_target;
    int _replans = 0;
};

}  // namespace quill
