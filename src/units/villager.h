#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/villager_core.h"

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
// The rivals' villagers are another class over the same VillagerCore: the
// villager row, the load and its save, the animation keys, work sounds and
// yields, and the walk, work and return steps.
class Villager : public VillagerCore {
public:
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

    using VillagerCore::VillagerCore;

    // Makes one for the map (seat 0) from the villager row.
    static std::unique_ptr<Villager> make(GameMap& map, bool male);

    // `job` is "", "gather", "farm", "build", "repair" or "hunt";
    // `gather_kind` is of the last gather order and outlives other jobs.
    Ref<Mob> prey;
    Ref<Building> farm;
    Ref<Building> site;
    std::vector<Ref<Building>> build_queue;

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
    double speed_mult() const override;
    void on_hurt(MapObject* attacker) override;
    void die() override;
    void clear_job() override;
    bool idle() const override { return is_idle(); }
    void on_tech_changed() override { refresh_stats(); }

    // Saved games: the load, the last gather kind, the job and its target's cell.
    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;

    // Speech bubbles over the villager (category, chance); none until the
    // bubbles exist.
    static inline std::function<void(Mob&, std::string_view, double)> speak;

    const std::string& resume_job() const { return _resume_job; }

private:
    const UnitRecord* _record() const;
    int _most_carried(const std::string& kind) const override;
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

    void _arrive() override;
    void _work(double dt) override;
    void _gather(double dt);
    void _farm_step(double dt);
    void _build(double dt);
    void _site_finished(Building& building);
    void _repair(double dt);
    void _repair_done();
    void _draw_attackers(const Building& building);
    void _begin_return() override;
    void _deposit() override;
    void _hunt(double dt);
    void _help_nearby();
    Building* _nearest_site(double radius, const Building* other, bool camps_only) const;

    Vec2 _prey_pos;
    double _msg_cd = 0.0;
    double _aggro = 0.0;
    double _idle_t = IDLE_FIRST;
    double _hurt_say = -10.0;
    Ref<ResNode> _back_to;
    std::string _resume_job;
    Ref<MapObject> _resume_target;
    int _replans = 0;
};

}  // namespace quill
