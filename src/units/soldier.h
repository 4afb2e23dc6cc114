#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/vec2.h"
#include "units/conversion_clock.h"
#include "units/mob.h"
#include "units/unit_orders.h"

namespace quill {

class ConvertAura;
class MapActor;
class MapBuilding;
class Relic;
class TechState;
struct UnitRecord;

// Every trained military unit of every seat: foot soldiers, archers,
// cavalry, siege engines, warships and monks. `kind` is the base rules unit
// and never changes; `uid` is its present form through the owner's upgrade
// chain, and the statistics are the owner's live record of it (the rules'
// base record for a seat without a technology state: the raiders, the
// online opponent). The combat cycle is Mob's; this class adds the
// player's orders (move, attack, attack ground, stop), the player's own
// choice of targets, ground attack with its least range, the demolition
// ship's blast and the refresh after a technology.
//
// Everything it names of others (`target`, `relic`) is a Ref and checked
// before use. Random draws here are looks and timing, from the process-wide
// stream, never the match's seeded one.
//
// Monks (`healer`) never attack: _monk_ai walks their orders, carries and
// fetches relics, converts (the conversion clock, a ring on the target,
// a rest afterwards) and heals friends, in that order of precedence. The
// other seats run _raider_ai: attackers march on the nearest enemy building
// and turn on units that come near, guards watch and patrol round their
// post, and warships hunt the player's things from the water.
class Soldier : public Mob, public UnitOrders {
public:
    static constexpr double SCAN_EVERY = 0.5;  // game seconds between target scans
    static constexpr double THREAT_RADIUS = 8.0;
    static constexpr double SHIP_SCAN_EXTRA = 3.0;  // past its reach, for ships
    static constexpr double BUILDING_RADIUS = 4.0;
    static constexpr double SHIP_REACH = 1.2;
    static constexpr int WATER_SEARCH = 8;  // a ship sent ashore finds water this near
    static constexpr double GROUND_BACK_REPLAN = 0.5;
    static constexpr double GROUND_APPROACH_REPLAN = 0.6;
    static constexpr double GROUND_SHORT = 0.3;  // an approach stops this far inside the reach
    static constexpr double GROUND_GAP = 0.8;    // a step back ends this far past the least range
    static constexpr double ON_SPOT = 0.05;
    static constexpr int GROUND_SEARCH = 3;
    static constexpr double GROUND_REACH = 2.0;  // ground attack wants a longer reach
    static constexpr int SIEGE_CLASS = 13;
    static constexpr int MONK_CLASS = 18;
    static constexpr double RAM_REACH = 0.5;
    static constexpr int RELIC_SPRITE = 286;
    static constexpr double HURT_SAY_EVERY = 5.0;  // real seconds
    static constexpr double HURT_SAY_CHANCE = 0.45;
    static constexpr double SELF_BLAST = 10.0;  // a demolition ship's own damage, in its maximums
    // Computer-led units: game seconds and tiles.
    static constexpr double FOE_RADIUS = 7.0;
    static constexpr double MARCH_EVERY = 1.0;
    static constexpr int IDLE_ROUNDS = 6;  // empty march rounds before a rival's unit goes home
    static constexpr double GUARD_SCAN = 0.6;
    static constexpr double GUARD_RADIUS = 15.0;
    static constexpr double GUARD_LEASH = 28.0;
    static constexpr double GUARD_SLACK = 5.0;
    static constexpr int GUARD_SPREAD = 3;
    static constexpr int GUARD_RINGS = 4;
    static constexpr int PATROL_RINGS = 3;
    static constexpr double PATROL_MIN = 6.0;
    static constexpr double PATROL_MAX = 14.0;
    static constexpr double RETRY_MIN = 4.0;
    static constexpr double RETRY_MAX = 8.0;
    static constexpr double SHIP_SCAN = 1.0;
    static constexpr double SHIP_HUNT = 70.0;
    // Monks.
    static constexpr int FAITH = 45;
    static constexpr int THEOCRACY = 438;
    static constexpr int HERESY = 439;
    static constexpr int ATONEMENT_SLOT = 27;
    static constexpr int REDEMPTION_SLOT = 28;
    static constexpr int FAITH_RATE_SLOT = 35;
    static constexpr double CONVERT_SCAN = 0.6;
    static constexpr double CHANT_EVERY = 1.9;
    static constexpr double ALERT_EVERY = 8.0;
    static constexpr double HEAL_SCAN = 0.5;
    static constexpr double HEAL_RADIUS = 12.0;
    static constexpr double HEAL_PULSE = 0.5;
    static constexpr double HEAL_RATE = 2.0;  // per clock second
    static constexpr double PICKUP_REACH = 1.4;
    static constexpr double STORE_REACH = 1.5;
    static constexpr double RELIC_RETRY = 60.0;
    static constexpr double RELIC_ASK = 5.0;  // how often a guarding monk of a rival asks for a relic
    // A computer-led monk with nobody to heal keeps near an attacker of its
    // seat, or its post.
    static constexpr double ESCORT_SCAN = 1.0;
    static constexpr double ESCORT_SLACK = 4.0;
    static constexpr int ESCORT_SPREAD = 2;
    static constexpr int ESCORT_RINGS = 4;
    static constexpr double ESCORT_REPLAN = 0.8;

    using Mob::Mob;

    // Makes one of a rules unit kind for a seat; null for a kind the rules
    // do not hold or hold as a building.
    static std::unique_ptr<Soldier> make(GameMap& map, std::string_view kind, int seat);

    // What every soldier has asked of the map since the run began: target
    // scans and path plans, for the debug page and the benchmarks.
    struct Tally {
        int64_t scans = 0;
        int64_t paths = 0;
    };
    static Tally& tally();

    // Speech bubbles over the soldier (category, chance); none until the
    // bubbles exist.
    static inline std::function<void(Mob&, std::string_view, double)> speak;

    std::string order = "idle";  // "idle" or "move"
    bool ground_on = false;
    Vec2 ground_pos;
    int base_uid = -1;
    double hp_mult = 1.0;             // kept across refreshes (a rival's difficulty)
    bool siege = false;               // a ram: a siege engine of melee reach
    bool healer = false;              // a monk
    bool kamikaze = false;            // a demolition ship
    std::string foe_mode = "attack";  // a computer-led unit's stance: "attack" or "guard"
    Vec2 guard_pos;
    Ref<Relic> relic;  // the relic a monk carries
    Ref<MapObject> convert_target;
    Ref<Relic> relic_target;
    Ref<MapBuilding> deliver_to;
    Ref<MapObject> heal_target;
    const ConversionClock& conversion() const { return _conv; }
    double recharge_left() const { return _recharge; }
    const ConvertAura* aura() const;
    // The seat whose tint the picture carries, -1 for none (set with the key).
    int tint() const { return _tint; }
    const std::string& colour() const { return _colour; }
    double scan_in() const { return _scan; }

    // False, with nothing set, for a kind the rules do not hold as a unit.
    bool setup(GameMap& map, std::string_view kind, int seat);
    MapActor* rv() const;

    // A computer-led unit's stance: guard the post; target and path stay.
    void guard(Vec2 post);
    // The player's orders.
    void order_move(Vec2i cell) override;
    void order_attack(MapObject& thing) override;
    void order_attack_ground(Vec2 spot) override;
    void stop_ground() override;
    bool can_attack_ground() const override;
    bool attacking_ground() const override { return ground_on; }
    bool heals() const override { return healer; }
    bool carries_relic() const override { return relic.get() != nullptr; }
    // A monk's relic errands.
    void order_pickup(Relic& relic) override;
    void order_deliver(MapBuilding& building) override;
    // Whether this monk may convert the thing now (the seat rules, the
    // technologies; never the online opponent's mirrors).
    bool may_convert(const MapObject& thing) const;
    // The selection card's line.
    std::string status_text() const override;
    // The full rest after a conversion, in game seconds.
    double recharge_time() const;
    // Whether the side of the seat has researched the technology.
    bool researched(int seat, int tech) const;

    // The redefinitions of Mob.
    std::string anim(std::string_view action) const override;
    const UnitRecord& stats() const override;
    ClassTable atk_dict() const override;
    ClassTable armor() const override;
    double reload() const override;
    double atk_range() const override;
    double min_range() const override;
    double speed_mult() const override { return 1.0; }
    void on_hurt(MapObject* attacker) override;
    bool leaves_tombstone() const override { return true; }
    bool breaks_walls() const override { return !naval; }
    bool go_to(Vec2i c) override;
    bool can_rally() const override;
    void on_tech_changed() override;
    bool tick(double dt) override;
    void die() override;
    void change_seat(int seat) override;
    void stop_converting(const MapObject& unit) override;

    // Saved games: a computer-led unit's stance and post.
    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;

protected:
    void _deliver() override;

private:
    void _take_stats(const UnitRecord& r);
    // The present form of `base_uid` under a technology state (none: the
    // base itself), never one the rules lack.
    int _form_of(const TechState* t) const;
    // What comes before a target scan, for every seat: a monk's errands,
    // ground attack, a fight, a walk. False when the unit is free to look.
    bool _busy(double dt);
    // Counts down to the next scan; true, and the countdown anew, when due.
    bool _scan_due(double dt);
    double _scan_radius() const;
    void _player_ai(double dt);
    void _raider_ai(double dt);
    void _attack_ai(double dt);
    void _guard_ai(double dt);
    void _warship_ai(double dt);
    MapBuilding* _enemy_building() const;
    bool _hunting_repairer() const;
    void _monk_ai(double dt);
    void _order_convert(MapObject& thing);
    void _end_convert();
    // A guarding monk of a rival asks it now and then for a relic to fetch.
    bool _relic_errand(double dt);
    bool _convert_step(double dt);
    void _convert_take(MapObject& thing);
    void _heal(double dt);
    void _pickup_step(double dt);
    void _carry_step(double dt);
    void _escort_ai(double dt);
    bool _go_beside(const MapObject& thing);
    MapBuilding* _own_monastery() const;
    // Walks a move order or a leftover path; false with neither.
    bool _walk(double dt);
    void _ground(double dt);
    void _blast();

    double _scan = 0.0;
    ConversionClock _conv;
    double _recharge = 0.0;
    double _cscan = 0.0;
    double _chant_t = 0.0;
    double _heal_t = 0.0;
    double _relic_scan = 0.0;
    Ref<ConvertAura> _aura;
    double _hurt_say = -10.0;
    double _patrol = 0.0;
    double _march = 0.0;
    int _idle_wave = 0;
    double _guard_retry = 0.0;
    Ref<Soldier> _escort;
    double _escort_scan = 0.0;
    std::string _colour = "blue";
    mutable int _tint = -1;
};

}  // namespace quill
