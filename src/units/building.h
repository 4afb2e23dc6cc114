#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/building_art.h"
#include "core/defs.h"
#include "engine/color.h"
#include "engine/ref.h"
#include "engine/tint_mode.h"
#include "units/map_building.h"
#include "units/tower_volley.h"

namespace quill {

class Deco;
class Mob;
class Relic;
class Shape;
class Sprite;
class Unit;
struct UnitRecord;

// One structure on the map: the player's (seat 0, on the map's `buildings`)
// and, through FoeBuilding, every other seat's (on `foes`). This class holds
// the building as a thing on the ground: its construction by builders with
// the staged pictures, a farm's food and reseeding, its pictures by kind,
// age and style, damage with flames, repair, the refund on deconstruction,
// the relics it keeps, its markers (ring, bars, range) and the see-through
// fade. What a finished building does in its step beyond that (training,
// research, tower volleys, a gate's opening) runs through the production
// hooks below, which the other seats' building class may redefine.
//
// The map makes buildings through its placing operations (MapBuildings) and
// alone takes them off its lists. A destroyed building fades out over
// FADE_TIME real seconds and then frees itself; one removed quietly (a
// deconstruction, a wall under a new gate) is freed at once.
//
// Times are game seconds. Every division by a rules number (the build
// time, the hit-point maximum) is guarded: rules with a time of 0 finish a
// building on its first work, and a maximum of 0 reads as full.
class Building : public MapBuilding {
public:
    static constexpr double SITE_HP = 0.1;   // a new site's share of its hit points
    static constexpr double BUILD_HP = 0.9;  // what construction adds, per builder
    static constexpr double BUILDER_DAMPING = 0.3;
    static constexpr double REPAIR_TIMES = 4.0;  // one repairer restores all in four build times
    static constexpr double FLAMES_BELOW = 0.66;
    static constexpr double FLAMES_WORSE = 0.33;
    static constexpr double STAGE_1 = 0.34;
    static constexpr double STAGE_2 = 0.67;
    static constexpr double FIRE_HEIGHT = 0.3;  // of the picture's height above the foot
    static constexpr double FADE_TIME = 0.8;    // real seconds
    static constexpr double SEE_THROUGH = 0.4;
    static constexpr double SEE_THROUGH_RATE = 5.0;  // opacity a real second
    static constexpr double FLASH_STEP = 0.25;       // real seconds each way
    static constexpr double FLASH_LOW = 0.2;
    static constexpr double BAR_SLACK = 0.01;
    static constexpr float BAR_HALF_W = 34.0f;
    static constexpr float WALL_BAR_HALF_W = 17.0f;
    static constexpr float BAR_HEIGHT = 5.0f;
    static constexpr float FARM_TOP = 90.0f;
    static constexpr float TOP_GAP = 6.0f;
    static constexpr float MIN_SHOWN = 2.0f;  // pixels of a rising picture
    static constexpr int GATE_SITE_Y = 487;
    static constexpr int GATE_SITE_X = 490;
    static constexpr int FOUNDATION_MAX = 4;
    static constexpr int RELIC_RINGS = 6;
    static constexpr Color PROGRESS_COLOR{0.95f, 0.78f, 0.2f, 1.0f};
    static constexpr Color RING_COLOR{0.4f, 1.0f, 0.4f, 1.0f};
    static constexpr Color RANGE_COLOR{1.0f, 0.85f, 0.3f, 1.0f};
    static constexpr Color SITE_COLOR{0.45f, 0.32f, 0.18f, 0.55f};
    static constexpr float RANGE_FILL = 0.1f;
    // Production.
    static constexpr double INSTANT = 1000.0;  // game seconds a step gives under instant build
    // Rules with a training or research time of 0 would bring out a unit
    // every step, or divide by it: these are the shortest.
    static constexpr double MIN_TRAIN_TIME = 1.0;
    static constexpr double MIN_RESEARCH_TIME = 1.0;
    static constexpr Color RESEARCH_COLOR{0.45f, 0.7f, 1.0f, 1.0f};
    static constexpr float RESEARCH_BAR_RISE = 10.0f;  // pixels above the progress bar's place
    static constexpr double GATE_EVERY = 0.25;         // game seconds between a gate's checks
    static constexpr double GATE_REACH = 2.8;          // tiles from its centre, exclusive
    static constexpr double TOWER_SAY_EVERY = 7.0;     // wall-clock seconds between a tower's words
    static constexpr double TOWER_SAY_CHANCE = 0.3;

    // Speech bubbles over a building (category, chance); none until the
    // bubbles exist.
    static inline std::function<void(Building&, std::string_view, double)> speak;

    using Cost = Defs::ResCost;

    using MapBuilding::MapBuilding;
    ~Building() override;

    double work = 0.0;
    double work_needed = 1.0;
    double qt = 0.0;  // game seconds trained on the head of the queue
    double res_t = 0.0;
    double range_t = 0.0;  // shooting range in tiles
    int level = 1;         // a Town Center's age level, 1 to 4
    int piece = 2;         // a wall's picture (MapBuildings::wall_piece)
    bool gate_open = false;
    bool selected = false;
    // An outline the placement shows: set up finished for its looks alone,
    // it counts for nothing toward technologies, ages or housing.
    bool preview = false;
    Ref<Mob> farmer;       // the villager working this farm
    Ref<Mob> last_farmer;  // the one that last found it exhausted
    std::vector<Ref<Relic>> relics;

    // Sets the building up for its kind at its origin: a finished one is
    // complete at once (nothing announced); an unfinished one is a site at
    // a tenth of its hit points. False, with nothing set, for a kind the
    // building table lacks. The seat is 0 for the player's.
    virtual bool setup(GameMap& map, std::string_view kind, Vec2i origin, bool finished, int seat = 0);

    const Defs::Building* def() const { return Defs::building(kind); }
    // The unit the building is now: its kind's rules unit after the seat's
    // upgrades (a tower's research makes it another).
    virtual int current_uid() const;
    // The seat's statistics of that unit: its technology state's, else the
    // rules' base record.
    const UnitRecord& stats() const;
    ClassTable armor() const override;

    // Construction: one builder's work for one step, repair: one
    // repairer's. Builders pass the step's game seconds (the player's
    // villagers times the map's build rate).
    void add_work(double seconds);
    void repair(double seconds);
    // Completes construction; with `announce`, the "done" sound, the Town
    // Center's plaza and the map's building_finished.
    virtual void finish(bool announce);
    // Share of the construction done, 0 to 1.
    double progress() const;

    // Farms: a fallow farm sent back to be sown keeps its hit points.
    void start_reseed() override;
    // A farmer's work: takes up to `amount` food and never more than the
    // farm holds; what it took. Nothing from a farm not finished.
    double take_food(double amount);
    // What the farmer says when the farm runs out, with the farm's price
    // from the rules (kind "warn").
    void post_exhausted() const;
    // The farm's ground picture key ("farm_cnst1" .. "farm_fallow").
    std::string farm_stage() const;
    // Draws the farm's ground again (after a farmer's load, a refill).
    void redraw_farm();

    // Looks.
    virtual std::string look_key() const;
    // The current picture; none when the catalogue lacks it.
    std::optional<BuildingArt::Picture> picture() const;
    // Pixels above the foot point where the bars sit.
    float top() const;
    virtual std::string title() const;
    const Defs::TcLevel* lvl() const;
    void set_age_level(int level) override;
    void refresh_look() override;
    void set_see_through(bool on) override;
    void redraw_piece() override;
    void set_piece(int p);
    // A gate turned: its footprint, centre and picture follow.
    void set_gate_axis(std::string_view axis);
    int site_uid() const;
    void attach_decal(Sprite& decal);
    void remove_decal();
    Sprite* decal() const { return _decal.get(); }

    // Economy.
    int pop_value() const;
    // The whole build cost, plus a running research's and the queue's.
    Cost refund_cost() const;
    // Puts stored relics back on the ground round the building.
    void drop_relics();
    // Keeps a relic (it hides).
    void store_relic(Relic& relic);

    // Damage and destruction.
    void take_damage(double amount, MapObject* attacker) override;
    // Fades out over FADE_TIME real seconds and then frees itself.
    void fade_out();

    // Markers.
    void set_selected(bool v);
    void flash();
    void show_range(bool v);

    // The step: builder counts, flames, the instant-build flag, then for a
    // live finished building the production hooks.
    bool tick(double dt) override;
    void process(double real_dt) override;

    // Production of a live, finished building: `quick` is the step's
    // seconds, or INSTANT under instant build. The player's buildings
    // train and research here; the other seats' do so through their
    // owners, so these two leave them be.
    //
    // Training: the head of the queue takes its unit time (train_time);
    // what a step carries beyond it is not kept for the next unit, so units
    // come out one unit time apart whatever the step.
    virtual void tick_training(double quick);
    // Research: the bar follows; at the end the map completes the
    // technology.
    virtual void tick_research(double quick);
    // A gate looks for its side's units every GATE_EVERY game seconds.
    virtual void tick_gate(double dt);
    // Volleys: pending arrows leave when due; once reloaded, a volley of
    // tower_shots arrows goes round the nearest candidates, and the
    // player's may speak (at most every TOWER_SAY_EVERY seconds).
    virtual void tick_tower(double dt);
    // A gate shows itself open (half opacity) while finished, unlocked and
    // a live unit of its alliance group stands within GATE_REACH tiles.
    virtual void refresh_gate();

    // Unit kinds this building may train now: "villager" at the Town
    // Center, else what the seat's technology state opens for the kind but
    // those never trained (a dock: ships only).
    std::vector<std::string> train_list() const override;
    // Game seconds the kind takes to train here, never below MIN_TRAIN_TIME.
    double train_time(std::string_view unit_kind) const;
    // Starts a research from zero, with its bar when no progress bar shows.
    void start_research(int tech) override;
    // Game seconds the running research takes, never below MIN_RESEARCH_TIME.
    double research_time() const;
    // Arrows a volley holds: the table's count for the unit the building is
    // now, 1 when it has none.
    virtual int tower_shots() const;
    // What a volley may aim at, nearest first: the player's threats for the
    // player's, the units hostile to the seat but ships for another's.
    virtual std::vector<Mob*> tower_candidates() const;
    void forget_target(const MapObject& unit) override;
    const TowerVolley& volley() const { return _volley; }
    double reload_left() const { return _cd; }
    const Deco* research_bar() const { return _res_bar; }

    // Saved games: the kind's keys of a "buildings" or "foes" row.
    std::string_view save_list() const override;
    void save_row(JsonValue& row) const override;
    void restore_row(const JsonValue& row) override;
    // Places the building of a checked row for a seat (0: the player's)
    // with its keys put back; null, with nothing made, for a row whose
    // kind, footprint or numbers are not sound.
    static Building* restore(GameMap& map, const JsonValue& row, int seat);

    // What the markers and pictures are now, for the display and tests.
    const Deco* ring() const { return _ring; }
    const Deco* bar() const { return _bar; }
    const Deco* progress_bar() const { return _prog; }
    const Sprite* foundation() const { return _found; }
    int foundation_frame() const { return _found_frame; }
    const Unit* flames() const { return _fire; }
    const std::string& flames_name() const { return _fire_name; }
    double see_through_alpha() const { return _alpha; }
    bool fading() const { return _fade_t >= 0.0; }
    int workers_last() const { return _workers_last; }

    // Redraws the construction state, the flames and the health bar.
    void update_visual();
    void update_fire();
    void show_bar();

protected:
    const BuildingArt* art() const;
    // The seat's recolouring of its pictures; none for the player's.
    virtual const TintMode* tint_mode() const { return nullptr; }
    // What every step does first: the builder counts move on, the flames play.
    void _step_markers(double dt);
    void _make_site();
    void _make_foundation();
    void _make_progress();
    void _free_site();
    void _load_picture();
    void _draw_farm();
    void _apply_alpha();
    void _ensure_ring();
    void _tick_flash(double real_dt);
    double _build_time() const;

    int _workers_now = 0;
    int _workers_last = 0;

private:
    std::optional<BuildingArt::Picture> _img;
    std::vector<BuildingArt::Picture> _site_pics;
    // Child nodes, owned by this node.
    Deco* _ring = nullptr;
    Deco* _bar = nullptr;
    Deco* _prog = nullptr;
    Deco* _range = nullptr;
    Shape* _site = nullptr;
    Sprite* _found = nullptr;
    Unit* _fire = nullptr;
    Node* _farm_cells = nullptr;
    Deco* _res_bar = nullptr;
    TowerVolley _volley;
    double _cd = 0.0;       // game seconds until the next volley may start
    double _gate_t = 0.0;   // game seconds to the next gate check
    double _say_t = -10.0;  // wall-clock seconds of the last tower words
    std::string _fire_name;
    int _found_frame = -1;
    // The plaza decal lies on the ground layer, not under the building.
    Ref<Sprite> _decal;
    bool _hidden = false;
    bool _see = false;
    double _alpha = 1.0;
    bool _fading_alpha = false;
    double _flash_t = -1.0;  // real seconds into a flash; -1 when none runs
    double _fade_t = -1.0;   // real seconds into the fade out; -1 when none runs
};

}  // namespace quill
