#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "units/map_actor.h"
#include "units/villager_core.h"

namespace quill {

class FoeBuilding;
class ResNode;
struct UnitRecord;

// A villager of a computer player (seats 1 to 4). It takes no orders from
// the player: idle, it asks its owner for a job (0.2 game seconds after it
// fell idle, then every second), walks to the owner's sites, farms and
// resource spots, carries loads to the owner's drop sites into its stock,
// and asks after each delivery whether to go back to the same work. It
// fights back only when its owner allows civilian defence.
//
// What it works on is held through Refs and checked every step, so a site
// finished by others, a spot cut out or a drop site lost ends or changes
// the job and never crashes. The online opponent's villagers are of this
// class as ghosts: they follow the opponent's snapshots (Mob::ghost_tick)
// and never step here.
class FoeVillager : public VillagerCore {
public:
    static constexpr double ASK_AFTER_IDLE = 0.2;
    static constexpr double ASK_EVERY = 1.0;
    static constexpr double DEFEND_TIME = 8.0;
    static constexpr int STATS_UID = 83;

    using VillagerCore::VillagerCore;
    static std::unique_ptr<FoeVillager> make(GameMap& map, bool male, int seat);

    // `job` is "", "build", "farm" or "gather"; `gather_kind` is of the
    // job, or of the last one.
    Ref<FoeBuilding> site;
    Ref<FoeBuilding> farm;

    void setup(GameMap& map, bool male, int seat = 1);
    MapActor* rv() const;
    const UnitRecord& stats() const override;
    void refresh_stats();

    // The owner sends it to a site or a free farm: the job it had is let go.
    void command(const MapActor::Job& job);
    void fight_back(MapObject& attacker);
    double defend_left() const { return _defend; }
    double ask_in() const { return _idle; }

    bool tick(double dt) override;
    std::string anim(std::string_view action) const override;
    ClassTable atk_dict() const override;
    ClassTable armor() const override;
    double reload() const override;
    void on_hurt(MapObject* attacker) override;
    void die() override;
    void clear_job() override { _to_idle(); }
    void on_tech_changed() override { refresh_stats(); }

private:
    bool _good() const;
    void _release();
    void _to_idle();
    void _start(const MapActor::Job& job);
    bool _walk_back();
    int _most_carried(const std::string& kind) const override;
    void _arrive() override;
    void _work(double dt) override;
    void _farm_step(double dt);
    void _gather(double dt);
    void _begin_return() override;
    void _deposit() override;

    double _idle = 0.0;
    double _defend = 0.0;
    bool _fighting = false;
};

}  // namespace quill
