#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/format.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/signal.h"
#include "engine/vec2.h"
#include "hud/map_picker.h"
#include "hud/wall_plan.h"

namespace quill {

class Building;
class GameMap;
class MapBuilding;
class MapObject;
class Mob;
class Refusal;
class Relic;
class ResNode;
class RtsCamera;
class UnitOrders;
class Villager;

// The command controller of a match: what the player has selected, the
// camera's taps and loops turned into selections and orders for his units,
// the actions the display's cards and buttons call, and the placement of
// buildings, gates and wall lines. It tells the player what happened on the
// map's one message channel (`toast`) and the display through two signals.
//
// At most one of units, a building or a resource spot is selected; every
// selecting operation drops the whole selection first. Everything selected
// is held through Refs and dropped by `prune` once gone. The delayed move
// and the markers run on real seconds (the node's process), never on game
// time, so a paused match still answers.
class Controller : public Node {
public:
    static constexpr double MOVE_DELAY = 0.33;  // real seconds
    static constexpr int MAX_SAYERS = 2;
    static constexpr float LASSO_BODY = 22.0f;  // world pixels above the foot
    static constexpr double REPAIR_SLACK = 0.5;
    static constexpr double SOWER_RADIUS = 40.0;  // tiles
    static constexpr Color GHOST_OK{0.55f, 1.0f, 0.55f, 0.75f};
    static constexpr Color GHOST_BAD{1.0f, 0.4f, 0.4f, 0.75f};

    using Args = std::vector<FormatArg>;

    Controller();
    ~Controller() override;

    GameMap* map = nullptr;
    RtsCamera* cam = nullptr;

    std::vector<Ref<Mob>> sel_units;
    Ref<Building> sel_b;
    Ref<ResNode> sel_res;
    bool ground_mode = false;

    // Placement.
    std::string placing;
    Vec2i place_origin;
    bool place_ok = false;
    std::string place_axis = "x";

    Signal<> selection_changed;
    Signal<> placing_changed;

    // From the camera.
    void on_tap(Vec2 world);
    void cancel_pending_move() { ++_pending_move; }
    void select_in_lasso(const std::vector<Vec2>& screen_points);

    // Quick selects.
    void select_idle_villager();
    void select_all_villagers();
    void select_army();
    void clear_selection();

    // Selection operations.
    void select_units(const std::vector<Mob*>& units);
    void select_building(Building& building);
    void select_resource(ResNode& spot);
    void release(const std::vector<Mob*>& units);
    void refresh_selected() { selection_changed.emit(); }
    void prune();
    MapPicker::Pick pick(Vec2 world) const;

    // Actions on the selected building.
    void train(std::string_view kind);
    void research(int tech);
    void repair_selected();
    void reseed_selected();
    void queue_reseed_selected();
    void toggle_gate_lock();

    // Ground attack of selected siege weapons.
    std::vector<Mob*> ground_capable() const;
    void start_ground_mode();
    void stop_ground();

    // Posts on the map's message channel, unchanged: the display translates
    // the template, fills it and shows it.
    void toast(std::string_view text, Args args = {}, std::string_view kind = {});

    // Placement of buildings, gates and walls.
    void start_place(std::string_view kind);
    void move_ghost(Vec2 world);
    void rotate_gate();
    void cancel_pressed();
    void confirm_place();
    void cancel_place();
    std::string place_text() const;
    const WallPlan& wall_plan() const { return _wall; }
    const Building* ghost() const { return _ghost.get(); }
    size_t wall_ghost_count() const { return _wall_ghosts.size(); }

    // The selection by role.
    std::vector<Villager*> selected_villagers() const;
    std::vector<Mob*> selected_soldiers() const;
    std::vector<Mob*> selected_ships() const;
    // Roles of the player's units: villagers, fishing ships, and soldiers
    // (every other unit of his, monks, siege and warships included).
    static bool is_villager(const Mob& unit);
    static bool is_fishing_ship(const Mob& unit);
    static bool is_soldier(const Mob& unit);
    static UnitOrders* orders_of(Mob& unit);
    static const UnitOrders* orders_of(const Mob& unit);

    bool move_pending() const { return _move_token >= 0 && _move_token == _pending_move; }
    void process(double real_dt) override;

private:
    // Every living unit of the player in the role, or the message when there is none.
    void _select_own(bool (*role)(const Mob&), std::string_view none);
    void _move_to(Vec2i cell);
    void _delay_move(Vec2i cell);
    void _attack(Mob& target);
    void _building_tap(MapBuilding& building);
    void _attack_building(MapBuilding& building);
    void _gather(ResNode& spot);
    void _relic_tap(Relic& relic);
    void _attack_ground_at(Vec2 world);
    void _say(const std::vector<Mob*>& units, std::string_view category) const;
    void _refusal(const Refusal& refusal);
    void _mark_target(MapObject& target, float scale_by);
    void _set_selected(MapObject& thing, bool on);

    // Placement.
    void _set_origin(Vec2i centre);
    void _refresh_ghost();
    void _clear_ghosts();
    void _wall_tap(Vec2i cell);
    void _wall_rebuild();
    void _confirm_wall();
    std::vector<Villager*> _builders_for(Vec2 tile) const;
    bool _cell_valid(Vec2i cell) const;
    Vec2i _half() const;
    Building* _make_ghost(std::string_view kind, Vec2i origin, std::string_view axis);
    void _tint(Building& ghost, bool ok);

    int _pending_move = 0;
    int _move_token = -1;
    double _move_wait = 0.0;
    Vec2i _move_cell;
    int _idle_i = 0;

    Ref<Building> _ghost;
    WallPlan _wall;
    std::vector<Ref<Building>> _wall_ghosts;
};

}  // namespace quill
