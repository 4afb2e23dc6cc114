#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/unit_record.h"
#include "engine/rect2.h"
#include "engine/ref.h"
#include "units/carcass.h"
#include "units/unit.h"

namespace quill {

class Deco;
class FishNode;

// A unit that walks and fights: its seat, numbers and hit points, a path of
// cells with a stuck watchdog and recovery, the chase, back-off and swing
// cycle with its blow at 55 % of the attack animation, melee blows and
// missiles, damage, death and corpse, the selection ring and health bar, and
// the motion of the online opponent's mirrored units. Villagers, ships,
// animals, soldiers and the rivals' villagers derive from it and redefine
// the virtual defaults below; a bare Mob stands and fights with its row.
//
// A live unit is on the map's `mobs`; from its death until its corpse has
// faded it is on `corpses`, and the map frees it then. Everything it holds
// of others (`target`, the subclasses' jobs) is a Ref, checked with valid()
// before each use.
class Mob : public Unit {
public:
    // The unit's fixed numbers: the villager and animal rows of the fixed
    // definitions; soldiers and ships fill it from their statistics.
    struct Def {
        std::string name;
        double hp = 1.0;
        double speed = 1.8;  // tiles a game second
        double atk = 0.0;
        double cd = 0.0;  // game seconds between swings
        std::optional<double> range;
        double blast = 0.0;
    };

    static constexpr double MELEE_RANGE = 0.9;
    static constexpr double MELEE_SLACK = 0.7;   // a melee blow still lands this far past reach
    static constexpr double MISSILE_FROM = 2.0;  // longer reaches shoot
    static constexpr double HIT_AT = 0.55;       // share of the swing when the blow falls
    static constexpr double MIN_COOLDOWN = 0.05;
    static constexpr double CHASE_REPLAN = 0.6;
    static constexpr double BACK_OFF_REPLAN = 0.5;
    static constexpr double BACK_OFF_GAP = 0.8;
    static constexpr int BACK_OFF_SEARCH = 3;
    static constexpr double FIRING_SHARE = 0.85;
    static constexpr double WATCH_MOVE = 0.4;
    static constexpr double WATCH_TIME = 2.0;
    static constexpr double STUCK_FORGET = 20.0;
    static constexpr double STUCK_DEBOUNCE = 1.5;
    static constexpr int STUCK_EVENTS = 3;
    static constexpr int UNSTICK_RADIUS = 3;
    static constexpr int UNSTICK_TRIES = 6;
    static constexpr double UNSTICK_GAIN = 0.5;
    static constexpr double CORPSE_SOLID = 7.0;
    static constexpr double CORPSE_FADE = 2.0;
    static constexpr double GHOST_JUMP = 8.0;
    static constexpr double GHOST_NEAR = 0.03;
    static constexpr double GHOST_TURN = 0.15;
    static constexpr double GHOST_MIN_HP = 0.5;
    static constexpr double BAR_SLACK = 0.01;
    static constexpr float RING_HALF_W = 17.0f;
    static constexpr float RING_HALF_H = 8.5f;
    static constexpr float BAR_HALF_W = 14.0f;
    static constexpr float BAR_HEIGHT = 3.0f;
    static constexpr Vec2i NO_GOAL{-1, -1};

    using Unit::Unit;

    // "villager", a rules unit id in decimal, or "wolf", "boar", "deer".
    std::string kind;
    int uid = -1;  // its rules unit, where it has one
    double dmg_mult = 1.0;
    Def def;
    double speed = 1.8;
    std::string pre;          // prefix of its animation keys
    std::vector<Vec2i> path;  // cells still to walk, next first
    Vec2i goal = NO_GOAL;
    Ref<MapObject> target;
    double cd = 0.0;  // game seconds until a swing may start (may go below 0)
    bool selected = false;
    float bar_y = 56.0f;  // pixels above the foot point
    bool naval = false;
    bool wild = false;
    // Mirrored units: the last reported position, animation and facing.
    Vec2 gt;
    std::string g_key;
    int g_dir = 0;

    void init_mob(GameMap& map, std::string_view kind, const Def& row, int seat);
    Vec2i cell() const;
    void place(Vec2 tile) override;
    void stand();

    // Overridable defaults (each subclass redefines its own).
    virtual std::string anim(std::string_view action) const;
    virtual const UnitRecord& stats() const;
    virtual ClassTable atk_dict() const;
    ClassTable armor() const override;
    // An animal without an attack (a deer) threatens nobody.
    virtual bool is_threat() const { return !wild || def.atk > 0.0; }
    virtual double reload() const { return def.cd; }
    virtual void ghost_tick(double dt);
    virtual double atk_range() const { return def.range.value_or(MELEE_RANGE); }
    virtual double min_range() const { return 0.0; }
    virtual std::string hit_effect() const { return "sword"; }
    virtual std::string death_effect() const { return "death_m"; }
    virtual double speed_mult() const { return 1.0; }
    virtual void on_hurt(MapObject* attacker) { (void)attacker; }
    virtual void die();
    // A villager's or soldier's corpse leaves a grave when it goes.
    virtual bool leaves_tombstone() const { return false; }
    // What an animal still holding food leaves where it fell.
    virtual std::optional<Carcass::Source> leaves_carcass() const { return std::nullopt; }
    // A land soldier whose chase cannot be planned attacks the wall or gate
    // in its way.
    virtual bool breaks_walls() const { return false; }

    // Paths. False, with no path, when none can be planned.
    virtual bool go_to(Vec2i c);
    bool go_adjacent(const Recti& rect);
    void note_stuck(Vec2i dest);
    void follow(double dt, std::string_view walk_key);

    // One step of fighting `target`; false when there is none left or the
    // chase cannot be planned.
    bool combat(double dt, std::string_view chase_key);
    void _start_attack();
    void _run_attack(double dt);
    bool swinging() const { return _hitting; }
    // Ends a swing under way without its blow (death, a move order).
    void cancel_swing() { _hitting = false; }

    void take_damage(double amount, MapObject* attacker) override;
    void set_selected(bool v);
    void _show_bar();
    // False once the corpse is to go.
    virtual bool tick_corpse(double dt);
    double corpse_time() const { return _corpse_t; }

    // What the map's conversion and rallying ask of units; subclasses with
    // orders and jobs redefine them.
    // Its target just became a friend: drop it, the path, and stand.
    virtual void lose_target();
    // A monk stops converting `unit` (nothing for the others).
    virtual void stop_converting(const MapObject& unit) { (void)unit; }
    // A villager leaving the map by conversion forgets its job.
    virtual void clear_job() {}
    // Passes to another seat in place (a soldier's conversion).
    virtual void change_seat(int seat);
    // An idle soldier of the player's without a live target, that a call to
    // arms may send at an attacker.
    virtual bool can_rally() const { return false; }
    // What the map's economy asks. Without an order to work on: the villager
    // a reseed request sends.
    virtual bool idle() const { return false; }
    // The player's research changed this seat's numbers.
    virtual void on_tech_changed() {}
    // The player's move order, also what steps a unit just trained clear of
    // its building; each class drops its own errands first.
    virtual void order_move(Vec2i cell) { go_to(cell); }
    // A fishing ship fresh from its dock goes to fish this school.
    virtual void order_fish(FishNode& school) { (void)school; }

    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;
    std::string_view save_list() const override { return ghost ? std::string_view{} : "mobs"; }
    // Makes the unit or animal of a saved "mobs" row; null, with nothing
    // made, for a row whose kind, seat, position or hit points are not
    // sound.
    static Mob* restore(GameMap& map, const JsonValue& row);

    const Deco* ring() const { return _ring; }
    const Deco* bar() const { return _bar; }
    int stuck_count() const { return _stuck_n; }

protected:
    bool _take_path(std::vector<Vec2i> p);
    void _unstick(Vec2i dest);
    bool _crosses_enemy(Vec2i a, Vec2i b) const;
    void _back_off(double dt, std::string_view chase_key);
    virtual void _deliver();
    // Sounds of the unit's own doing, at its place on the map.
    void _sound(std::string_view effect) const;

    bool _hitting = false;
    double _atk_t = 0.0;
    bool _hit_done = false;
    double _repath = 0.0;
    int _stuck_n = 0;
    double _stuck_at = -100.0;
    Vec2 _wd_pos;
    double _wd_t = 0.0;
    Deco* _ring = nullptr;  // child nodes, owned by this node
    Deco* _bar = nullptr;
    double _corpse_t = 0.0;
};

}  // namespace quill
