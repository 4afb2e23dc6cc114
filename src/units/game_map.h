#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/alliances.h"
#include "core/game_setup.h"
#include "core/market.h"
#include "core/occupancy.h"
#include "core/path_grids.h"
#include "core/tech_state.h"
#include "engine/canvas_item.h"
#include "engine/format.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/rng.h"
#include "engine/signal.h"
#include "engine/vec2.h"
#include "engine/y_sort_layer.h"
#include "units/carcass.h"
#include "units/economy.h"
#include "units/map_buildings.h"
#include "units/shot.h"
#include "units/target_index.h"
#include "units/wall_registry.h"

namespace quill {

class Building;
class BuildingArt;
class FishNode;
class Fog;
class FogVeil;
class MapActor;
class MapBuilding;
class MapObject;
class Mob;
class Relic;
class RelicRegistry;
class ResourceArt;
class ResourceRegistry;
class TerrainLayer;
class Tombstone;
class VictoryRules;
struct FogSight;

// The world of one match: terrain and grids, every object on the map, the
// player's economy, the match settings, the opponents and the clock. Main
// makes it; it draws nothing itself and advances the match once a frame
// (step), in a fixed order that both devices of an online match share.
// Its grids, resources, relics and fog are components it owns and hands
// its questions to; their own headers say how each works.
//
// Lifetime of the lists. Every object on the map is a node under one of the
// map's layers (`ground` for flat things, `entities` for what stands), so
// the scene tree owns it and frees it at the end of a frame. The lists
// (`mobs`, `corpses`, `buildings`, `foes`, `projectiles`, `tombs`, and the
// registries' fish schools, carcasses and relics) only name objects,
// through Refs, and only the map takes an object off the map: it drops the entry and queues
// the node for freeing in the same call, so an entry is never left naming
// a freed object by the map itself. Anything else that frees an object
// leaves an entry whose Ref reads invalid; every walk skips such entries
// and the shrinking lists drop them. Every list is walked over a copy
// taken before the walk, so a tick may add and remove objects (a unit that
// trains another, a burst that ends its neighbours) without making the walk
// skip or repeat one: what joins waits for the next step, what was taken
// off and freed meanwhile is passed over. The lists that shrink in place
// (carcasses, projectiles, corpses, tombstones) are walked from the end.
// A unit that dies moves from `mobs` to `corpses` and is freed when its
// corpse has gone; a destroyed building leaves its list at once and frees
// itself when its fade is over. Every tick answers the same question: true
// while the object stays on the map, false when it is spent, and then the
// map takes it off its list and frees it (see MapObject::tick).
//
// The target queries (nearest enemy, building to attack, drop site, call to
// arms) are defined as scans of these lists with ties to the first in list
// order; they are answered from a spatial index that the map keeps in step
// with the lists and the units' moves (TargetIndex), and TargetScan keeps
// the plain scans as the reference the tests and benchmarks hold it to.
class GameMap : public Node {
public:
    static constexpr int WILD = 9;
    static constexpr int SEATS = 5;  // 0 the player, 1 to 4 the rivals
    static constexpr int DEFAULT_SIZE = 128;
    // Saved games and online peers hand in sizes: they are clamped to these.
    static constexpr int MIN_SIZE = 16;
    static constexpr int MAX_SIZE = 1024;
    static constexpr double MAX_FRAME = 0.1;  // real seconds a step may cover
    static constexpr double PRICE_EVERY = Market::DRIFT_EVERY;
    static constexpr double PRICE_HOME = Market::PRICE_HOME;
    static constexpr double BARTER_STEP = Market::BARTER_STEP;
    static constexpr int RESEED_QUEUE = Economy::RESEED_QUEUE;
    static constexpr const auto& GATHERER = Economy::GATHERER;
    static constexpr double SEE_THROUGH_EVERY = 0.12;
    static constexpr int64_t SLOW_MS = 250;

    static constexpr double ATTACK_ALARM_EVERY = 1.5;
    static constexpr double RALLY_RADIUS = 28.0;
    static constexpr double BLOCKER_RADIUS = 40.0;
    static constexpr double VILLAGER_MALE = 0.55;  // share of male villagers
    static constexpr int VILLAGER_UID = 83;
    static constexpr int FISHING_SHIP_UID = 13;

    using Stock = GameSetup::Stock;
    using Cost = Economy::Cost;
    using Args = std::vector<FormatArg>;

    // What a unit is made as: its kind, seat and place, and, for a villager,
    // the sex the shared stream drew.
    struct UnitAsk {
        std::string kind;
        int seat = 0;
        Vec2 tp;
        bool male = true;
    };
    // The unit classes that make_unit and make_animal build, by role; an
    // empty slot makes a plain Mob with the kind's row, standing still.
    struct UnitMakers {
        using Maker = std::function<std::unique_ptr<Mob>(GameMap&, const UnitAsk&)>;
        Maker villager;      // the player's
        Maker foe_villager;  // another seat's
        Maker ship;          // the fishing ship
        Maker soldier;       // every other rules unit, warships too
        Maker animal;
    };

    GameMap();
    ~GameMap() override;

    // World. Grids are size x size cells, row by row (index y * size + x).
    int size = DEFAULT_SIZE;
    int64_t world_seed = 0;
    Rng rng;  // the match's one shared stream; seeded by generate
    std::vector<uint8_t> tgrid;
    std::vector<uint8_t> inland;
    std::vector<std::vector<int>> lakes;
    PathGrids grids;
    Occupancy occ;
    Alliances alliances;
    std::unique_ptr<ResourceRegistry> resources;
    std::unique_ptr<RelicRegistry> relic_registry;

    // Drawing layers, children of the map in this order.
    TerrainLayer* terrain = nullptr;
    CanvasItem* ground = nullptr;
    YSortLayer* entities = nullptr;

    // Objects on the map (see the lifetime paragraph above).
    std::vector<Ref<Mob>> mobs;
    std::vector<Ref<Mob>> corpses;
    std::vector<Ref<MapBuilding>> buildings;
    std::vector<Ref<MapBuilding>> foes;
    // Raised whenever a building joins or leaves `foes`, so a cache of the
    // other seats' buildings knows to rebuild.
    int64_t foes_version = 0;
    std::vector<Ref<MapObject>> projectiles;
    std::vector<Ref<Tombstone>> tombs;
    // Wall pieces and gates by cell (the buildings enter and leave it).
    WallRegistry walls;
    const std::vector<Ref<FishNode>>& fish_nodes() const;
    const std::vector<Ref<Carcass>>& carcasses() const;
    const std::vector<Ref<Relic>>& relics() const;

    // The player's economy (its requests are below).
    Stock stock{{"wood", 200}, {"food", 200}, {"gold", 100}, {"stone", 100}};
    int pop = 0;
    int pop_cap = 0;
    // Every seat trades at these prices; `prices` is the market's table.
    Market market;
    Market::Prices& prices = market.prices;
    TechState tech;
    int civ = 1;
    int style = 0;

    // Match settings.
    std::string difficulty = "medium";
    std::string opponent = "raids";
    std::string mode = "standard";
    std::string victory_kind = "standard";
    std::string reveal = "normal";

    // Opponents and helpers.
    std::vector<Ref<MapActor>> rivals;  // in seat order
    Ref<MapActor> rival;
    Vec2i player_base;
    Ref<MapActor> director;
    // Makes a computer player for a seat with a wished civilization (0: its
    // own choice); none until the rival player kind exists.
    std::function<std::unique_ptr<MapActor>(GameMap&, int seat, int civ)> make_rival;
    UnitMakers unit_makers;
    // Makes the building class of another seat (at its rival's age).
    std::function<std::unique_ptr<Building>(GameMap&, int seat, int age)> make_foe_building;
    // Flies a launched missile: makes the projectile that carries the shot
    // (the map puts it on `projectiles`); none flies without one.
    std::function<std::unique_ptr<MapObject>(GameMap&, const Shot&)> launch;
    // The online link's hit reports for the opponent's mirrored objects.
    std::function<void(int nid, double amount, bool building)> hit_relay;
    std::unique_ptr<Fog> fog;  // none until start_fog
    FogVeil* veil = nullptr;   // paints the fog; a child of the map
    std::unique_ptr<VictoryRules> victory_rules;
    Ref<Node> mp;  // the online match link; none offline

    // Clock and state.
    double game_time = 0.0;
    double speed = 1.0;
    bool paused = false;
    bool finished = false;
    std::string victory_reason;
    bool attacks_paused = false;
    bool aegis = false;
    double monk_alert_t = -100.0;

    // The one channel for what the player is told: an English template, its
    // arguments and a kind ("good", "warn", "danger", "info" or empty).
    Signal<const std::string&, const Args&, const std::string&> message;
    Signal<> victory;
    Signal<> game_over;
    Signal<Vec2> attacked;
    Signal<MapBuilding&> building_finished;
    Signal<> tech_changed;

    void post(std::string_view text, Args args = {}, std::string_view kind = {});
    // Ends the match in the player's favour; nothing once it is finished.
    void win(std::string_view reason);
    // Ends it in defeat; nothing once it is finished.
    void lose();
    bool online() const { return mp.valid(); }

    // Makes the world from a size (clamped to MIN_SIZE..MAX_SIZE) and a
    // seed: terrain, ground, grids and occupancy. `civ` must be set first.
    void generate(int size, int64_t seed);
    bool in_bounds(Vec2i c) const { return c.x >= 0 && c.y >= 0 && c.x < size && c.y < size; }
    int index(Vec2i c) const { return c.y * size + c.x; }
    // A tile position read from outside, before it is narrowed to floats:
    // the floats it becomes stand on a cell of the map.
    bool on_map(double x, double y) const {
        if (!(std::abs(x) < MAX_SIZE * 2.0) || !(std::abs(y) < MAX_SIZE * 2.0)) return false;
        return in_bounds(PathGrids::cell_of({float(x), float(y)}));
    }
    // The camera's bounds: the map's diamond in world pixels.
    Rect2 world_rect() const;
    // Pictures for what the registries place and units play; the app's
    // catalogue unless set.
    void set_art(const ResourceArt* art);
    const ResourceArt* art() const { return _art; }
    // Pictures of buildings; the app's catalogue unless set.
    void set_building_art(const BuildingArt* art) { _building_art = art; }
    const BuildingArt* building_art() const { return _building_art; }

    // Seats: the computer player of a seat (none for the player, the raiders,
    // the online opponent and the wild), and the technology state a seat
    // plays with (the player's, a computer player's own, else none).
    MapActor* rival_of(int seat) const;
    TechState* tech_of(int seat);
    const TechState* tech_of(int seat) const;

    // Object numbers of an online match: the relay numbers objects and
    // finds them again by number; an object freed since reads as none.
    void number(MapObject& object, int nid);
    MapObject* by_nid(int nid) const;

    // A new fog for the map's reveal setting and its veil, replacing any
    // earlier ones.
    Fog& start_fog();

    // Puts an object on the map: a child of `layer` (the standing things by
    // default) and the last entry of `list`.
    template <class T, class L>
    T* place(std::unique_ptr<T> object, std::vector<Ref<L>>& list, CanvasItem* layer = nullptr);
    // Takes a building off `buildings` or `foes` (a destroyed one leaves its
    // list at once and frees itself after its fade); false when on neither.
    bool remove_building(const MapBuilding& building);

    // Buildings, walls and gates on the map (MapBuildings says how each works).
    bool can_place(std::string_view kind, Vec2i origin, std::string_view axis = "x") const {
        return MapBuildings(const_cast<GameMap&>(*this)).can_place(kind, origin, axis);
    }
    Building* place_building(std::string_view kind, Vec2i origin, bool finished, std::string_view axis = "x") {
        return MapBuildings(*this).place_building(kind, origin, finished, axis);
    }
    Building* place_foe_building(std::string_view kind, Vec2i origin, bool finished, std::string_view axis = "x",
                                 int seat = 1) {
        return MapBuildings(*this).place_foe_building(kind, origin, finished, axis, seat);
    }
    void set_gate_locked(MapBuilding& gate, bool locked) { MapBuildings(*this).set_gate_locked(gate, locked); }
    void set_gate_cells(const MapBuilding& gate) { MapBuildings(*this).set_gate_cells(gate); }
    int wall_piece(Vec2i cell, const MapBuildings::Cells& planned = {}, int seat = -1) const {
        return MapBuildings(const_cast<GameMap&>(*this)).wall_piece(cell, planned, seat);
    }
    Building* convert_building(MapBuilding& building, int seat) {
        return MapBuildings(*this).convert_building(building, seat);
    }
    void on_building_destroyed(MapBuilding& building, bool quiet = false) {
        MapBuildings(*this).on_building_destroyed(building, quiet);
    }
    void on_foe_destroyed(MapBuilding& building) { MapBuildings(*this).on_foe_destroyed(building); }
    std::string deconstruct(MapBuilding& building) { return MapBuildings(*this).deconstruct(building); }
    void add_tc_decal(Building& tc) { MapBuildings(*this).add_tc_decal(tc); }

    // Units on the map. make_unit builds "villager" or a rules unit id in
    // decimal for a seat at a tile position and adds it to `mobs`; null,
    // with nothing drawn or made, for a kind the rules do not hold.
    // make_animal does the same for "wolf", "boar" and "deer" (wild seat).
    Mob* make_unit(std::string_view kind, int seat, Vec2 tp);
    Mob* make_animal(std::string_view kind, Vec2 tp);
    // A unit's death: from `mobs` to `corpses`; an animal with food leaves
    // a carcass; the player's population is recounted.
    void on_mob_died(Mob& unit);
    // Takes a live unit off `mobs` without a death (a garrison, a
    // conversion); false when it was not there.
    bool remove_mob(const Mob& unit);
    // A monk's win: the unit that now stands for it on the new seat (a
    // villager is made anew, a soldier changes sides in place); a mirrored
    // unit is returned unchanged.
    Mob* convert_mob(Mob& unit, int seat);
    // The attack alarm: `attacked` at most once in ATTACK_ALARM_EVERY.
    void report_attack(Vec2 tp);
    // Hands a hit on a mirrored object to the online link, while online.
    void report_hit(int nid, double amount, bool building);
    // A unit moved or changed seat: the target index follows.
    void unit_moved(const Mob& unit);

    // Distances to a thing: a building's nearest point of its footprint.
    Vec2 nearest_point(const MapObject& thing, Vec2 tp) const;
    double dist_to(const MapObject& thing, Vec2 tp) const;
    // Target queries: nearest by tile position (units) or by distance to
    // the footprint (buildings), strictly within the radius, the first in
    // list order among equals.
    Mob* nearest_hostile(Vec2 tp, double radius) const;
    Mob* nearest_enemy_mob(int seat, Vec2 tp, double radius) const;
    Mob* nearest_player_mob(Vec2 tp, double radius) const;
    MapBuilding* nearest_building(Vec2 tp) const;
    // Only buildings `seer` sees now when given (nothing when it sees none).
    MapBuilding* nearest_enemy_building(int seat, Vec2 tp, const MapActor* seer = nullptr) const;
    MapObject* nearest_enemy_thing(int seat, Vec2 tp, double radius) const;
    MapBuilding* nearest_foe_building(Vec2 tp, double radius) const;
    MapBuilding* find_dropoff(std::string_view res, Vec2 tp) const;
    // The live wall or gate hostile to the seat nearest the position,
    // within BLOCKER_RADIUS.
    MapBuilding* nearest_blocker(Vec2 tp, int seat) const;
    // What shooting buildings and gates ask, strictly within the radius:
    // the player's threats (units against it that are threats), and the
    // live units hostile to another seat but its ships, each nearest first
    // with the earlier in list order among equals; and whether a live unit
    // of a seat allied to `seat` stands there (the wild, outside the
    // alliance table, never does).
    std::vector<Mob*> threats_within(Vec2 tp, double radius) const;
    std::vector<Mob*> enemies_within(int seat, Vec2 tp, double radius) const;
    bool ally_within(int seat, Vec2 tp, double radius) const;
    Vec2 enemy_base_for(int seat) const;
    // Sends the player's idle soldiers near `tp` at an attacker.
    void rally_defenders(MapObject* attacker, Vec2 tp);
    // The computer players of a new game: false when none found a base
    // (the match then plays against raids).
    bool start_rivals(Vec2i base, std::span<const GameSetup::AiEntry> specs, int player_team = 0);

    // Missiles, flown by what `launch` makes.
    void fire(Vec2 from, MapObject& target, double damage, MapObject* shooter, double blast = 0.0,
              const ClassTable& atk = {}, std::string_view kind = "arrow");
    void fire_ground(Vec2 from, Vec2 spot, double damage, MapObject* shooter, double blast = 0.0,
                     const ClassTable& atk = {}, std::string_view kind = "boulder");

    // The index behind the target queries, brought up to date with the lists.
    const TargetIndex& target_index() const;
    // Levels it with the lists, whatever moved the units or edited the lists
    // (the step does so before the units act).
    void refresh_targets();

    // Whether a relic is stored in one of the player's live, finished buildings.
    bool relic_held(const Relic& relic) const;
    int relics_held() const;

    // Where things may stand and walk: the grids' and occupancy's answers,
    // safe outside the map (solid, occupied, never water).
    int terrain_at(Vec2i c) const { return grids.terrain_at(c); }
    bool is_water(Vec2i c) const { return grids.is_water(c); }
    bool is_solid(Vec2i c) const { return grids.is_solid(c); }
    bool is_occupied(Vec2i c) const { return occ.is_occupied(c); }
    bool resource_ok(Vec2i c) const { return occ.resource_ok(c); }
    bool blocked(Vec2i c, bool naval, bool wild, int team) const { return grids.blocked(c, naval, wild, team); }
    const PathGrid& grid_of(int seat) const { return grids.grid_of(seat); }
    bool hostile(int a, int b) const { return alliances.hostile(a, b); }
    bool against_player(int seat) const { return alliances.against_player(seat); }
    // Something placed on or taken off a cell (resources, buildings, walls).
    void set_solid(Vec2i c, bool v) { grids.set_solid(c, v); }
    void set_occ(Vec2i c, bool v) { occ.set_occ(c, v); }

    PathGrids::Path find_path(Vec2 from, Vec2i to, bool naval = false, bool wild = false, int team = 0) const {
        return grids.find_path(from, to, naval, wild, team);
    }
    // Claims last SPOT_HOLD game seconds from now.
    PathGrids::Path adjacent_path(Vec2 from, const Recti& rect, int team = 0) {
        return grids.adjacent_path(from, rect, team, game_time);
    }
    PathGrids::Path adjacent_water_path(Vec2 from, const Recti& rect) const {
        return grids.adjacent_water_path(from, rect);
    }
    Vec2i firing_cell(Vec2 from, Vec2 target, double r) const { return grids.firing_cell(from, target, r); }
    Vec2i free_cell_near(Vec2i c, int max_r, bool naval = false, bool wild = false) const {
        return grids.free_cell_near(c, max_r, naval, wild);
    }
    Vec2i free_water_near(Vec2i c, int max_r) const { return grids.free_water_near(c, max_r); }
    std::vector<Vec2i> spread_cells(Vec2i c, int n) const { return grids.spread_cells(c, n); }
    // A thing of the player's a computer-led ship at p with range r can
    // shoot at: live buildings, then live units, nearer than max_d.
    MapObject* naval_target(Vec2 p, double r, double max_d) const;

    // Resources and relics: placing, questions and removal through the
    // registries (their headers give the rules).
    ResNode* spawn_res_node(std::string_view rname, int variant, Vec2i cell);
    FishNode* spawn_fish(int uid, Vec2i cell, int amount = -1);
    Carcass* spawn_carcass(const Carcass::Source& animal);
    Relic* add_relic(Vec2 tile);
    void scatter_fish();
    void scatter_shore_fish();
    void scatter_relics(int n, Vec2i avoid);
    void scatter_forests(Vec2i clear_center, double clear_radius, Vec2i clear_center2 = Vec2i{-1000, -1000});
    int scatter_stand(Vec2i centre, int count, double spread);
    int scatter_clump(std::string_view rname, Vec2i centre, int count, double spread);
    // The resources of a new match round its start cells (both of an online
    // match, index order), after the Town Centers are placed.
    void start_resources(std::span<const Vec2i> starts);
    ResNode* find_resource(std::string_view kind, Vec2i from, int radius, const ResNode* exclude = nullptr) const;
    FishNode* nearest_fish(Vec2 p, double r, bool reachable) const;
    FishNode* find_shore_fish(Vec2i from, double radius, const ResNode* exclude = nullptr) const;
    bool fish_reachable(const FishNode& school) const;
    bool fish_reachable_cell(Vec2i cell) const;
    Carcass* carcass_near(Vec2 p, double r = 3.5) const;
    void remove_res(ResNode* node);
    void remove_fish(FishNode* school);
    void clear_resources(Vec2i centre, double radius);
    int trees_cut() const;
    // The player's nearest finished, live dock, or null.
    MapBuilding* nearest_dock(Vec2 tp) const;
    // A fishing ship's food per game second and load, from the player's
    // statistics of unit 13.
    double fish_rate() const;
    double fish_capacity() const;

    // The player's economy: stock, rates, reseeding, market, research,
    // training and population (Economy says how each works).
    void add_resource(std::string_view res, int amount) { Economy(*this).add_resource(res, amount); }
    bool can_afford(const Cost& cost) const { return _economy().can_afford(cost); }
    // False, and nothing taken, when can_afford would refuse.
    [[nodiscard]] bool pay(const Cost& cost) { return Economy(*this).pay(cost); }
    double gather_rate(std::string_view job) const { return _economy().gather_rate(job); }
    int carry_cap(std::string_view job) const { return _economy().carry_cap(job); }
    double walk_factor() const { return _economy().walk_factor(); }
    double build_rate() const { return _economy().build_rate(); }
    double farm_food(int seat) const { return _economy().farm_food(seat); }
    Mob* idle_villager_near(Vec2 tp, double radius) const { return _economy().idle_villager_near(tp, radius); }
    Refusal reseed_farm(MapBuilding& farm) { return Economy(*this).reseed_farm(farm); }
    Refusal queue_reseed(MapBuilding& building) { return Economy(*this).queue_reseed(building); }
    bool take_reseed(MapBuilding& farm) { return Economy(*this).take_reseed(farm); }
    double barter_fee() const { return _economy().barter_fee(); }
    int barter_sell_gain(std::string_view res) const { return _economy().barter_sell_gain(res); }
    int barter_buy_cost(std::string_view res) const { return _economy().barter_buy_cost(res); }
    Refusal barter(std::string_view res, bool sell) { return Economy(*this).barter(res, sell); }
    Refusal barter_with(Stock& s, std::string_view res, bool sell, double fee) {
        return Economy(*this).barter_with(s, res, sell, fee);
    }
    Refusal try_research(MapBuilding& building, int tech_id) { return Economy(*this).try_research(building, tech_id); }
    void finish_research(int tech_id) { Economy(*this).finish_research(tech_id); }
    std::vector<int> tech_cards(const MapBuilding& building) const { return _economy().tech_cards(building); }
    void recalc_pop() { Economy(*this).recalc_pop(); }
    Economy::UnitInfo unit_info(std::string_view kind) const { return _economy().unit_info(kind); }
    Refusal try_train(MapBuilding& building, std::string_view kind) { return Economy(*this).try_train(building, kind); }
    Mob* spawn_unit(std::string_view kind, MapBuilding& building) { return Economy(*this).spawn_unit(kind, building); }

    // The frame step.
    void process(double real_dt) override { step(real_dt); }
    void step(double frame_dt);
    // Game seconds a frame of `frame_dt` real seconds advances the match.
    double step_length(double frame_dt) const;
    int64_t last_step_ms() const { return _step_us / 1000; }
    int64_t last_step_us() const { return _step_us; }
    int64_t rival_ms() const { return _rival_ms; }

private:
    // Reading requests make no change to the map.
    Economy _economy() const { return Economy(const_cast<GameMap&>(*this)); }
    void _tick_units(double dt);
    void _tick_fish(double dt);
    void _tick_carcasses(double dt);
    void _tick_prices(double dt);
    void _tick_buildings(double dt);
    void _relic_income(double dt);
    void _tick_rivals(double dt);
    void _tick_corpses(double dt);
    void _see_through();
    void _log_slow(int64_t ms) const;
    Mob* _add_unit(std::unique_ptr<Mob> unit, Vec2 tp);
    std::unique_ptr<Mob> _plain_unit(const UnitAsk& ask, bool animal);
    void _shot(Shot shot);
    void _gather_sight(FogSight& sight) const;
    void _apply_fog();

    const ResourceArt* _art = nullptr;
    const BuildingArt* _building_art = nullptr;
    mutable TargetIndex _targets;
    std::map<int, Ref<MapObject>> _by_nid;
    double _attack_t = -10.0;
    double _see_t = 0.0;
    int64_t _step_us = 0;
    int64_t _rival_ms = 0;
};

template <class T, class L>
T* GameMap::place(std::unique_ptr<T> object, std::vector<Ref<L>>& list, CanvasItem* layer) {
    CanvasItem* parent = layer ? layer : entities;
    if (object) object->map = this;
    T* raw = parent->add_child(std::move(object));
    if (raw) {
        list.emplace_back(raw);
        if constexpr (std::is_same_v<L, MapBuilding>) {
            if (&list == &foes) ++foes_version;
            _targets.add(*raw, &list == &foes ? 1 : 0);
        }
        if constexpr (std::is_same_v<L, Mob>) {
            if (&list == &mobs) _targets.add(*raw);
        }
    }
    return raw;
}

}  // namespace quill
