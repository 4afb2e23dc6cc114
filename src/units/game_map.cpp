/*
 * Holds one match's world and drives it: units, buildings, missiles, corpses, resources, relics,
 * fog, alliances and the computer seats. The step method turns frame time into game time and ticks
 * these parts in a fixed order, taking off and freeing what reports its end. Units enter through
 * make_unit or make_animal, which choose a maker and place the result, and leave through
 * remove_mob, on_mob_died or convert_mob. Nearest-target questions go to one index kept in line
 * with the unit and building lists, with plain scans for points that are not finite.
 */
#include "units/game_map.h"

#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "core/combat.h"
#include "core/defs.h"
#include "core/fog.h"
#include "core/fog_veil.h"
#include "core/iso.h"
#include "core/map_gen.h"
#include "core/rules.h"
#include "core/sfx.h"
#include "core/terrain_blend.h"
#include "core/terrain_layer.h"
#include "engine/clock.h"
#include "engine/console_out.h"
#include "formats/classic_ids.h"
#include "lang/lang.h"
#include "units/animal.h"
#include "units/carcass.h"
#include "units/fish_node.h"
#include "units/foe_building.h"
#include "units/foe_villager.h"
#include "units/map_actor.h"
#include "units/map_building.h"
#include "units/map_object.h"
#include "units/mob.h"
#include "units/projectile.h"
#include "units/relic.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"
#include "units/resource_scatter.h"
#include "units/ship.h"
#include "units/soldier.h"
#include "units/target_index_search.h"
#include "units/target_scan.h"
#include "units/tombstone.h"
#include "units/victory_rules.h"
#include "units/villager.h"

namespace quill {

namespace {

// The rules id whose sight is looked up for a building that has no id of its own.
constexpr int BUILDING_UID = 70;
constexpr double UNIT_LOS = 4.0;
constexpr double BUILDING_LOS = 6.0;

// A unit kind's rules id: a decimal number of at most 9 digits written
// without leading zeros (the one spelling saves and peers use), else -1.
int kind_id(std::string_view k) {
    // Nine digits keep the value below 1,000,000,000, which fits an int. "0" and "74" pass, while
    // "074", "7a" and an empty text give -1.
    if (k.empty() || k.size() > 9 || (k.size() > 1 && k[0] == '0') ||
        !std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    int v = 0;
    for (char c : k) v = v * 10 + (c - '0');
    return v;
}

// The index orders by distance; a point that is not a number has none,
// and the scans' own answer for it stands.
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The rules unit a unit sees as: its own id, else its kind when that is a
// number, else the villager's.
int sight_uid(const Mob& m) {
    if (m.uid >= 0) return m.uid;
    const int id = kind_id(m.kind);
    return id >= 0 ? id : GameMap::VILLAGER_UID;
}

// Walks a list that shrinks in place, last entry first; `gone` is asked of
// each live entry and takes it off and frees it when it answers true. The
// walk goes over a copy, so a tick that takes other entries off (a burst
// that ends its neighbours) never makes it skip or repeat one; entries
// taken off and freed meanwhile are passed over.
template <class T, class F>
void walk_from_end(std::vector<Ref<T>>& list, F gone) {
    // Entries whose object is gone are dropped first, so the copy below starts with objects that
    // still exist.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    const std::vector<Ref<T>> pass(list);
    for (size_t i = pass.size(); i-- > 0;) {
        T* obj = pass[i].get();
        if (!obj || obj->is_queued_for_deletion()) continue;
        if (gone(*obj)) {
            // Looked up afresh: a tick may have taken other entries off, so the place in the copy
            // need not be the place in the list.
            auto it = std::find(list.begin(), list.end(), pass[i]);
            if (it != list.end()) list.erase(it);
            obj->queue_free();
        }
    }
}

}  // namespace

GameMap::GameMap()
    : Node("GameMap"),
      resources(std::make_unique<ResourceRegistry>(grids, occ, rng)),
      relic_registry(std::make_unique<RelicRegistry>(grids, occ, rng)),
      victory_rules(std::make_unique<VictoryRules>(*this)) {
    // The fixed definitions follow the rules loaded now, for this match.
    Defs::sync_rules();
    terrain = emplace_child<TerrainLayer>("terrain");
    ground = emplace_child<CanvasItem>("ground");
    entities = emplace_child<YSortLayer>("entities");
    _targets.reset(size);
    // The registries were built before the layers, so they get their layer here, once it exists.
    resources->set_layer(entities);
    relic_registry->set_layer(entities);
    resources->set_owner(this);
    relic_registry->set_owner(this);
    set_art(&Assets::instance());
    set_building_art(&Assets::instance());
    // The class of every role: each seat's villagers, soldiers and fishing
    // ships, the wild animals and the other seats' buildings.
    unit_makers.villager = [](GameMap& m, const UnitAsk& ask) -> std::unique_ptr<Mob> {
        return Villager::make(m, ask.male);
    };
    unit_makers.foe_villager = [](GameMap& m, const UnitAsk& ask) -> std::unique_ptr<Mob> {
        return FoeVillager::make(m, ask.male, ask.seat);
    };
    make_foe_building = [](GameMap&, int, int age) -> std::unique_ptr<Building> {
        return std::make_unique<FoeBuilding>(age);
    };
    unit_makers.soldier = [](GameMap& m, const UnitAsk& ask) -> std::unique_ptr<Mob> {
        return Soldier::make(m, ask.kind, ask.seat);
    };
    unit_makers.ship = [](GameMap& m, const UnitAsk& ask) -> std::unique_ptr<Mob> {
        return Ship::make(m, ask.kind, ask.seat);
    };
    unit_makers.animal = [](GameMap& m, const UnitAsk& ask) -> std::unique_ptr<Mob> {
        return Animal::make(m, ask.kind);
    };
    launch = [](GameMap& m, const Shot& shot) -> std::unique_ptr<MapObject> { return Projectile::make(m, shot); };
    relic_registry->set_held_test([this](const Relic& r) { return relic_held(r); });
    // Asked for anew at each call, so the answer follows buildings raised or lost since. The first
    // finished town centre in the list is the one reported, and with none the field stays unset.
    resources->set_player_base([this] {
        ResourceRegistry::PlayerBase base;
        for (const Ref<MapBuilding>& b : buildings) {
            if (!b || !b->alive) continue;
            base.buildings.push_back(b->tp);
            if (!base.town_center && b->done && b->kind == "tc") base.town_center = b->tp;
        }
        return base;
    });
    own(resources->resource_found.connect([this](const std::string& name) {
        post("A new %s was found somewhere on the map", {Lang::instance().t(name)});
    }));
}

GameMap::~GameMap() {
    // Children outlive the members: the veil, which reads the fog, goes first.
    if (veil) remove_child(veil);
}

const std::vector<Ref<FishNode>>& GameMap::fish_nodes() const { return resources->fish_nodes(); }
const std::vector<Ref<Carcass>>& GameMap::carcasses() const { return resources->carcasses(); }
const std::vector<Ref<Relic>>& GameMap::relics() const { return relic_registry->relics(); }

void GameMap::set_art(const ResourceArt* art) {
    _art = art;
    resources->set_art(art);
    relic_registry->set_art(art);
}

Rect2 GameMap::world_rect() const { return Iso::world_rect(size); }

void GameMap::post(std::string_view text, Args args, std::string_view kind) {
    message.emit(std::string(text), args, std::string(kind));
}

void GameMap::win(std::string_view reason) {
    // The first outcome stands: after a win or a loss, a later call of either changes nothing and
    // emits nothing.
    if (finished) return;
    finished = true;
    attacks_paused = true;
    victory_reason = std::string(reason);
    victory.emit();
}

void GameMap::lose() {
    if (finished) return;
    finished = true;
    game_over.emit();
}

// Lays out a new map from a size and a seed. The civilisation must be set before the call, as the
// technology state and the building style are both read from it here.
void GameMap::generate(int n, int64_t seed) {
    MapGen gen;
    gen.generate(std::clamp(n, MIN_SIZE, MAX_SIZE), seed);
    size = gen.size;
    world_seed = seed;
    // The map's own stream starts from the same seed, so later draws such as a villager's looks
    // repeat if they are made in the same order.
    rng.seed(static_cast<uint64_t>(seed));
    tgrid = std::move(gen.tgrid);
    inland = std::move(gen.inland);
    lakes = std::move(gen.lakes);
    tech = TechState(civ);
    const auto& info = Rules::instance().civ_info();
    // Civilisations count from 1 and the table from 0: number 3 reads entry 2, and a number
    // outside the table gets style 0.
    style = civ >= 1 && civ <= static_cast<int>(info.size()) ? info[static_cast<size_t>(civ - 1)].style : 0;
    occ.build(size, tgrid, inland);
    // The index is laid out for the new size and then filled from the lists, which generate does
    // not clear.
    _targets.reset(size);
    _targets.rebuild(mobs, buildings, foes);
    // Without the store's sheets the ground draws in flat colours.
    TerrainBlend::apply(*terrain, Assets::instance().terr(), tgrid, size);
    grids.build(size, tgrid);
}

Fog& GameMap::start_fog() {
    // The veil follows the fog it was made for, so it goes first.
    if (veil) remove_child(veil);
    veil = nullptr;
    fog = std::make_unique<Fog>();
    // Data passes through the fog in two steps: _gather_sight supplies the viewers, and after each
    // refresh _apply_fog carries the result to units and buildings.
    fog->set_sight_source([this](FogSight& sight) { _gather_sight(sight); });
    // The fog ends with the map, so the connection never outlives its slot.
    fog->refreshed.connect([this] { _apply_fog(); }).release();
    veil = add_child(std::make_unique<FogVeil>(*fog));
    // Set up last, so its first refresh reaches the units and the veil.
    fog->setup(size, reveal);
    return *fog;
}

void GameMap::_gather_sight(FogSight& sight) const {
    sight.clear();
    for (const Ref<Mob>& m : mobs) {
        // Units of seats not hostile to the player lend their sight as well as the player's own;
        // wild animals never do.
        if (!m || !m->alive || m->team == WILD || alliances.hostile(m->team, 0)) continue;
        sight.units.push_back({m->tp, Fog::los_of(sight_uid(*m), UNIT_LOS)});
    }
    // Only the `buildings` list gives sight, not `foes`. An unfinished building is handed over
    // too, with its done flag for the fog to judge.
    for (const Ref<MapBuilding>& b : buildings) {
        if (!b || !b->alive) continue;
        double los = Fog::los_of(b->uid >= 0 ? b->uid : BUILDING_UID, BUILDING_LOS);
        sight.buildings.push_back({b->origin, b->bsize, los, b->done});
    }
}

// Hides or shows what the player may see. Units are touched only when their seat is against the
// player, so allied units keep their visibility; each living entry of `foes` follows the fog,
// whatever its alliance.
void GameMap::_apply_fog() {
    const Fog* f = fog.get();
    if (!f) return;
    for (const Ref<Mob>& m : mobs) {
        if (m && m->alive && alliances.against_player(m->team)) m->set_visible(f->unit_shown(m->tp));
    }
    for (const Ref<MapBuilding>& b : foes) {
        if (b && b->alive) b->set_visible(f->building_shown(b->origin, b->bsize));
    }
}

// Online play ignores both pause and speed, so neither side's settings change its clock. The frame
// is clamped before the speed is applied: at speed 2 a frame of 0.02 s gives 0.04, if MAX_FRAME
// allows it, and a negative frame gives 0.
double GameMap::step_length(double frame_dt) const {
    if (paused && !online()) return 0.0;
    double dt = std::clamp(frame_dt, 0.0, MAX_FRAME);
    return online() ? dt : dt * speed;
}

void GameMap::step(double frame_dt) {
    const Clock& clock = Clock::current();
    const int64_t start_us = clock.now_us();
    const double dt = step_length(frame_dt);
    // Advanced before the parts tick, so what they do in this step is stamped with its end time.
    // An offline pause still runs every part, with a dt of 0.
    game_time += dt;

    _tick_units(dt);
    _tick_fish(dt);
    _tick_carcasses(dt);
    _tick_prices(dt);
    _tick_buildings(dt);
    _relic_income(dt);
    victory_rules->tick(dt);
    if (Fog* f = fog.get()) f->tick(dt);
    _tick_rivals(dt);
    walk_from_end(projectiles, [dt](MapObject& p) { return !p.tick(dt); });
    _tick_corpses(dt);
    walk_from_end(tombs, [dt](Tombstone& t) { return !t.tick(dt); });
    if (MapActor* d = director.get()) d->tick(dt);

    // Real time, uncapped and also while paused: the rule is about looks.
    _see_t -= std::max(frame_dt, 0.0);
    if (_see_t <= 0.0) {
        // Set to the full interval, not added to, so a long frame brings one pass and no series of
        // catch-up passes.
        _see_t = SEE_THROUGH_EVERY;
        _see_through();
    }

    _step_us = clock.now_us() - start_us;
    if (last_step_ms() > SLOW_MS) _log_slow(last_step_ms());
}

void GameMap::_tick_units(double dt) {
    // Whatever moved the units since the last step, the queries start it
    // from the lists as they stand.
    refresh_targets();
    // Units trained, converted or killed during the pass do not disturb it.
    for (const Ref<Mob>& ref : std::vector<Ref<Mob>>(mobs)) {
        Mob* m = ref.get();
        if (!m || !m->alive) continue;
        if (m->ghost) {
            m->ghost_tick(dt);
        } else if (!m->tick(dt) && remove_mob(*m)) {
            m->queue_free();
        }
    }
}

void GameMap::_tick_fish(double dt) {
    // The walk goes over a copy, as remove_fish may shorten the list behind fish_nodes.
    for (const Ref<FishNode>& fish : std::vector<Ref<FishNode>>(fish_nodes())) {
        if (fish && fish->alive && !fish->tick(dt)) resources->remove_fish(fish.get());
    }
}

void GameMap::_tick_carcasses(double dt) {
    // A spent carcass leaves the map as a resource spot, through its registry.
    const std::vector<Ref<Carcass>> pass(carcasses());
    for (size_t i = pass.size(); i-- > 0;) {
        Carcass* c = pass[i].get();
        if (c && c->alive && !c->tick(dt)) resources->remove_res(c);
    }
}

void GameMap::_tick_prices(double dt) { market.drift(dt); }

void GameMap::_tick_buildings(double dt) {
    for (auto* list : {&buildings, &foes}) {
        for (const Ref<MapBuilding>& ref : std::vector<Ref<MapBuilding>>(*list)) {
            MapBuilding* b = ref.get();
            // Freed only if this call took it off. A building already removed during its tick is
            // left to whoever removed it.
            if (b && b->alive && !b->tick(dt) && remove_building(*b)) b->queue_free();
        }
    }
}

// Takes the building off its list and out of the index but does not free it; the caller does.
// False means it was in neither list.
bool GameMap::remove_building(const MapBuilding& building) {
    for (auto* list : {&buildings, &foes}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const Ref<MapBuilding>& b) { return b.get() == &building; });
        if (it == list->end()) continue;
        list->erase(it);
        // Raised only for `foes`, so a change in the player's own buildings does not count as one
        // there.
        if (list == &foes) ++foes_version;
        _targets.remove(building);
        return true;
    }
    return false;
}

// A relic counts as held only inside a standing, finished building of the player. One carried by a
// unit or kept by another seat gives false, and so does an empty holder.
bool GameMap::relic_held(const Relic& relic) const {
    const auto* b = dynamic_cast<const MapBuilding*>(relic.holder.get());
    return b && b->alive && b->done && b->team == 0;
}

int GameMap::relics_held() const { return relic_registry->held_count(); }

void GameMap::_relic_income(double dt) { stock["gold"] += relic_registry->income(dt); }

// Null when no rival has the seat. start_rivals hands out seats from 1, so asking for the player's
// seat 0 finds nobody.
MapActor* GameMap::rival_of(int seat) const {
    for (const Ref<MapActor>& r : rivals) {
        if (r && r->seat == seat) return r.get();
    }
    return nullptr;
}

// The player's state lives in the map, the other seats' with their rivals. A seat without a rival,
// the wild one included, gives null, and callers then use the base records.
TechState* GameMap::tech_of(int seat) {
    if (seat == 0) return &tech;
    MapActor* r = rival_of(seat);
    return r ? r->tech_state() : nullptr;
}

// The cast only shares the lookup above, which itself changes nothing.
const TechState* GameMap::tech_of(int seat) const { return const_cast<GameMap*>(this)->tech_of(seat); }

void GameMap::_tick_rivals(double dt) {
    if (rivals.empty()) return;
    const Clock& clock = Clock::current();
    int64_t start_us = clock.now_us();
    // The copy lets a rival's tick change the list without upsetting the walk.
    for (const Ref<MapActor>& ref : std::vector<Ref<MapActor>>(rivals)) {
        if (ref) ref->tick(dt);
    }
    // Whole milliseconds, rounded down: 2,900 microseconds are kept as 2. The figure is for the
    // slow-step log.
    _rival_ms = (clock.now_us() - start_us) / 1000;
}

void GameMap::_tick_corpses(double dt) {
    // A corpse stays while tick_corpse answers true. When its time is up it may leave a tombstone,
    // which gets its first tick in the same step, because step walks the tombs after the corpses.
    walk_from_end(corpses, [this, dt](Mob& c) {
        if (c.tick_corpse(dt)) return false;
        if (c.leaves_tombstone()) {
            if (Tombstone* t = Tombstone::spawn(*entities, c.position())) tombs.emplace_back(t);
        }
        return true;
    });
}

// Marks the player's buildings that cover one of the player's own units. The units' drawn
// rectangles are gathered once, then compared with each building.
void GameMap::_see_through() {
    struct Seen {
        Rect2 rect;
        float y;
    };
    std::vector<Seen> units;
    for (const Ref<Mob>& m : mobs) {
        if (!m || !m->alive || m->team != 0) continue;
        if (std::optional<Rect2> r = m->drawn_rect()) units.push_back({*r, m->global_position().y});
    }
    for (const Ref<MapBuilding>& b : buildings) {
        if (!b || !b->alive || b->kind == "farm") continue;
        std::optional<Rect2> rect = b->drawn_rect();
        float y = b->global_position().y;
        // A smaller y is further back. A unit at y 300 whose picture overlaps that of a building
        // at 340 makes it see-through; a unit at 350 stands in front and does not.
        bool see = rect && std::any_of(units.begin(), units.end(),
                                       [&](const Seen& u) { return u.y < y && u.rect.intersects(*rect); });
        b->set_see_through(see);
    }
}

void GameMap::_log_slow(int64_t ms) const {
    ConsoleOut::line(Format::of("[slow] frame %d ms at %d s (x%.0f): mobs %d, foes %d, buildings %d, rival %d ms", ms,
                                static_cast<int64_t>(game_time), online() ? 1.0 : speed, mobs.size(), foes.size(),
                                buildings.size(), _rival_ms));
}

MapObject* GameMap::naval_target(Vec2 p, double r, double max_d) const {
    std::vector<PathGrids::Mark> marks;
    std::vector<MapObject*> things;
    for (const Ref<MapBuilding>& b : buildings) {
        if (!b || !b->alive) continue;
        // Both vectors are filled in step, so the index that comes back for a mark names the
        // object at the same place. A building counts with half its size, a unit as a point.
        marks.push_back({b->tp, b->bsize / 2.0});
        things.push_back(b.get());
    }
    for (const Ref<Mob>& m : mobs) {
        if (!m || !m->alive || m->team != 0) continue;
        marks.push_back({m->tp, 0.0});
        things.push_back(m.get());
    }
    // A negative index means that nothing is in reach.
    const int i = grids.naval_target(p, r, max_d, marks);
    return i < 0 ? nullptr : things[size_t(i)];
}

// Seats and object numbers ------------------------------------------------

void GameMap::number(MapObject& object, int nid) {
    if (object.nid > 0) {
        auto it = _by_nid.find(object.nid);
        // The old entry is erased only if it still names this object; another object may have been
        // given the number since. A number of 0 or less just leaves the object unlisted.
        if (it != _by_nid.end() && it->second.get() == &object) _by_nid.erase(it);
    }
    object.nid = nid;
    if (nid > 0) _by_nid[nid] = Ref<MapObject>(object);
}

MapObject* GameMap::by_nid(int nid) const {
    auto it = _by_nid.find(nid);
    if (it == _by_nid.end()) return nullptr;
    MapObject* o = it->second.get();
    // The object must still carry the number asked for, so an entry left behind by a direct change
    // of nid finds nothing.
    return o && o->nid == nid ? o : nullptr;
}

// Units on the map ----------------------------------------------------------

std::unique_ptr<Mob> GameMap::_plain_unit(const UnitAsk& ask, bool animal) {
    auto unit = std::make_unique<Mob>("mob");
    Mob::Def row;
    if (animal) {
        const Defs::Animal* a = Defs::animal(ask.kind);
        row = {a->name_en, double(a->hp), a->speed, a->atk, a->cd, a->range, 0.0};
        unit->init_mob(*this, ask.kind, row, WILD);
        unit->uid = a->uid;
        unit->wild = true;
        unit->pre = ask.kind + "_";
        unit->bar_y = 40.0f;
    } else if (ask.kind == "villager") {
        const Defs::Unit* v = Defs::unit("villager");
        row = {v->name_en, double(v->hp), v->speed, 0.0, 0.0, std::nullopt, 0.0};
        unit->init_mob(*this, ask.kind, row, ask.seat);
        unit->uid = VILLAGER_UID;
        unit->pre = ask.male ? "vm_" : "vf_";
        unit->bar_y = 52.0f;
    } else {
        const int id = kind_id(ask.kind);
        const TechState* t = tech_of(ask.seat);
        // The seat's state may turn the asked id into another through current, so the figures, the
        // uid and the picture prefix below come from the record found, not from the request.
        const UnitRecord& r = t ? t->stats(t->current(id)) : Combat::base_stats(id);
        // Speed is multiplied and reload divided by GAME_SPEED, so both follow the game clock:
        // with a factor of 1.5, a reload of 3 becomes 2.
        row = {r.name_en, r.hp,   r.speed * Rules::GAME_SPEED, r.atk.get(Combat::MELEE), r.reload / Rules::GAME_SPEED,
               r.range,   r.blast};
        unit->init_mob(*this, ask.kind, row, ask.seat);
        // A record without an id of its own leaves the asked one in place.
        unit->uid = r.id >= 0 ? r.id : id;
        unit->naval = Defs::is_ship(ask.kind);
        unit->pre = "u" + std::to_string(unit->uid) + "_";
    }
    return unit;
}

// The last step for every new unit. A maker that returns nothing passes through as null; otherwise
// the unit gets its map before its position, and stands only once it is listed.
Mob* GameMap::_add_unit(std::unique_ptr<Mob> unit, Vec2 tp) {
    if (!unit) return nullptr;
    unit->map = this;
    unit->place(tp);
    Mob* u = place(std::move(unit), mobs);
    if (u) u->stand();
    return u;
}

// Makes a unit of any seat but the wild one and returns null for an unknown kind. That test comes
// before the random draw, so a refused request leaves the stream untouched.
Mob* GameMap::make_unit(std::string_view kind, int seat, Vec2 tp) {
    UnitAsk ask{std::string(kind), seat, tp, true};
    const UnitMakers::Maker* maker = nullptr;
    if (kind == "villager") {
        if (!Defs::unit("villager")) return nullptr;
        // One draw for every villager, in the order both peers make them.
        ask.male = rng.randf() < VILLAGER_MALE;
        maker = seat == 0 ? &unit_makers.villager : &unit_makers.foe_villager;
    } else {
        const int id = kind_id(kind);
        if (id < 0 || Combat::base_stats(id).id < 0) return nullptr;
        // Only the fishing ship has the ship maker; other ships, like land units, are made as
        // soldiers.
        maker = id == FISHING_SHIP_UID ? &unit_makers.ship : &unit_makers.soldier;
    }
    std::unique_ptr<Mob> made = *maker ? (*maker)(*this, ask) : _plain_unit(ask, false);
    Mob* u = _add_unit(std::move(made), tp);
    // Another seat's villager is handed to its owner here. The player's villagers and all soldiers
    // are not reported.
    if (u && kind == "villager" && seat != 0) {
        if (MapActor* r = rival_of(seat)) r->add_villager(*u);
    }
    return u;
}

Mob* GameMap::make_animal(std::string_view kind, Vec2 tp) {
    if (!Defs::animal(kind)) return nullptr;
    UnitAsk ask{std::string(kind), WILD, tp, true};
    std::unique_ptr<Mob> made = unit_makers.animal ? unit_makers.animal(*this, ask) : _plain_unit(ask, true);
    Mob* u = _add_unit(std::move(made), tp);
    if (auto* a = dynamic_cast<Animal*>(u)) a->home = tp;
    return u;
}

// Unlists the unit without freeing it. The answer tells the caller whether it was still listed,
// and so whether freeing falls to it.
bool GameMap::remove_mob(const Mob& unit) {
    auto it = std::find_if(mobs.begin(), mobs.end(), [&](const Ref<Mob>& m) { return m.get() == &unit; });
    if (it == mobs.end()) return false;
    mobs.erase(it);
    _targets.remove(unit);
    return true;
}

// Moves the unit from the living to the corpses; the object stays until its corpse time ends. A
// carcass is laid only when there is food in it.
void GameMap::on_mob_died(Mob& unit) {
    remove_mob(unit);
    corpses.emplace_back(&unit);
    if (std::optional<Carcass::Source> food = unit.leaves_carcass(); food && food->food > 0) spawn_carcass(*food);
    if (unit.team == 0) recalc_pop();
}

// Gives a unit to another seat and returns the one to use from now on, which for a villager is a
// new object. A ghost comes back unchanged.
Mob* GameMap::convert_mob(Mob& unit, int seat) {
    if (unit.ghost) return &unit;
    unit.remove_auras();
    if (unit.kind == "villager") {
        // A villager's class depends on its seat, so it is replaced by a new one with the same
        // share of hit points: 10 of 25 is 0.4, which makes 16 of 40.
        const double share = unit.max_hp > 0.0 ? unit.hp / unit.max_hp : 1.0;
        const int old_seat = unit.team;
        if (old_seat == 0) unit.clear_job();
        Mob* made = make_unit("villager", seat, unit.tp);
        // If none can be made, the old villager stays on the map with its seat.
        if (!made) return &unit;
        made->hp = made->max_hp * share;
        made->_show_bar();
        if (old_seat != 0) {
            if (MapActor* r = rival_of(old_seat)) r->on_worker_died(unit);
        }
        // Marked dead by hand, without going through on_mob_died, so a converted villager leaves
        // neither a corpse nor a carcass.
        unit.alive = false;
        unit.set_selected(false);
        remove_mob(unit);
        unit.queue_free();
        recalc_pop();
        return made;
    }
    // Other kinds keep their object and only change seat, so aims at them set under the old seat
    // have to be undone below.
    unit.change_seat(seat);
    for (const Ref<Mob>& ref : std::vector<Ref<Mob>>(mobs)) {
        Mob* m = ref.get();
        if (!m || m == &unit || !m->alive) continue;
        // Only units no longer hostile to it drop the target; those still at war with the new seat
        // fight on.
        if (!hostile(m->team, seat) && m->target.get() == &unit) m->lose_target();
        m->stop_converting(unit);
    }
    for (auto* list : {&buildings, &foes}) {
        // Buildings in both lists forget it whatever their alliance, and may then choose it again
        // by their own rules.
        for (const Ref<MapBuilding>& b : *list) {
            if (b) b->forget_target(unit);
        }
    }
    recalc_pop();
    return &unit;
}

// Emits the alarm at most once per interval of game time. The time moves only when it is emitted,
// so a steady attack repeats the alarm instead of holding it off.
void GameMap::report_attack(Vec2 tp) {
    if (game_time - _attack_t < ATTACK_ALARM_EVERY) return;
    _attack_t = game_time;
    attacked.emit(tp);
}

void GameMap::report_hit(int nid, double amount, bool building) {
    if (online() && hit_relay) hit_relay(nid, amount, building);
}

void GameMap::unit_moved(const Mob& unit) { _targets.moved(unit); }

// Target queries ------------------------------------------------------------

const TargetIndex& GameMap::target_index() const {
    // Queries check the index before they use it. A change in map size or in the length of a list
    // brings a rebuild; a swap that leaves the lengths alike is picked up by the resync at the
    // start of the next step.
    if (_targets.map_size() != size) _targets.reset(size);
    if (_targets.mob_count() != mobs.size() || _targets.building_count(0) != buildings.size() ||
        _targets.building_count(1) != foes.size()) {
        _targets.rebuild(mobs, buildings, foes);
    }
    return _targets;
}

void GameMap::refresh_targets() {
    if (_targets.map_size() != size) _targets.reset(size);
    _targets.resync(mobs, buildings, foes);
}

Vec2 GameMap::nearest_point(const MapObject& thing, Vec2 tp) const { return thing.nearest_point(tp); }

double GameMap::dist_to(const MapObject& thing, Vec2 tp) const { return thing.dist_to(tp); }

Mob* GameMap::nearest_hostile(Vec2 tp, double radius) const {
    if (!finite(tp)) return TargetScan::nearest_hostile(*this, tp, radius);
    // Two filters run: the first turns away whole teams, the second is asked of the unit itself.
    return target_index().nearest_mob(
        tp, radius, [this](int team) { return against_player(team); }, [](const Mob& m) { return m.is_threat(); });
}

Mob* GameMap::nearest_enemy_mob(int seat, Vec2 tp, double radius) const {
    if (!finite(tp)) return TargetScan::nearest_enemy_mob(*this, seat, tp, radius);
    return target_index().nearest_mob(
        tp, radius, [this, seat](int team) { return hostile(seat, team); }, [](const Mob& m) { return m.alive; });
}

Mob* GameMap::nearest_player_mob(Vec2 tp, double radius) const {
    if (!finite(tp)) return TargetScan::nearest_player_mob(*this, tp, radius);
    return target_index().nearest_mob(
        tp, radius, [](int team) { return team == 0; }, [](const Mob&) { return true; });
}

MapBuilding* GameMap::nearest_building(Vec2 tp) const {
    if (!finite(tp)) return TargetScan::nearest_building(*this, tp);
    // The mask names the lists to search: 1 is `buildings`, 2 is `foes`, 3 is both. Farms are
    // screened by the index's tag first, and the last test asks the building itself.
    return target_index().nearest_building(
        tp, TargetIndex::INF, 1u, [](int, int) { return true; },
        [](TargetIndex::Tag t, int) { return !(t.bits & TargetIndex::FARM); },
        [](const MapBuilding& b, int) { return b.alive && !b.is_farm(); });
}

MapBuilding* GameMap::nearest_enemy_building(int seat, Vec2 tp, const MapActor* seer) const {
    if (!finite(tp)) return TargetScan::nearest_enemy_building(*this, seat, tp, seer);
    if (seer) {
        // With a seer, both lists are tested building by building, and one that it does not see is
        // passed over even if it is the nearest.
        return target_index().nearest_building(
            tp, TargetIndex::INF, 3u, [&](int team, int) { return hostile(seat, team); },
            [&](TargetIndex::Tag t, int) { return !(t.bits & TargetIndex::FARM); },
            [&](const MapBuilding& b, int) {
                return b.alive && !b.is_farm() && hostile(seat, b.team) && seer->sees(b);
            });
    }
    // The player's buildings count whole when the seat is the player's
    // enemy; the others' one by one.
    const unsigned lists = hostile(seat, 0) ? 3u : 2u;
    return target_index().nearest_building(
        tp, TargetIndex::INF, lists, [&](int team, int list) { return list == 0 || hostile(seat, team); },
        [&](TargetIndex::Tag t, int) { return !(t.bits & TargetIndex::FARM); },
        [&](const MapBuilding& b, int list) {
            return b.alive && !b.is_farm() && (list == 0 || hostile(seat, b.team));
        });
}

MapObject* GameMap::nearest_enemy_thing(int seat, Vec2 tp, double radius) const {
    Mob* unit = nearest_enemy_mob(seat, tp, radius);
    MapBuilding* b = nearest_enemy_building(seat, tp);
    if (unit) {
        const double du = PathGrids::distance(tp, unit->tp);
        // A unit is preferred unless a building is nearer by more than 1. With a unit at 5, a
        // building at 3.9 is taken and one at 4.2 is not.
        if (b && b->dist_to(tp) < du - 1.0) return b;
        return unit;
    }
    // The building search has no limit of its own, so the radius is applied here when no unit was
    // found.
    if (b && b->dist_to(tp) < radius) return b;
    return nullptr;
}

MapBuilding* GameMap::nearest_foe_building(Vec2 tp, double radius) const {
    if (!finite(tp)) return TargetScan::nearest_foe_building(*this, tp, radius);
    // Walls and gates are left out, so the answer is never the barrier in front of a base.
    // nearest_blocker is the query that looks for those.
    return target_index().nearest_building(
        tp, radius, 2u, [this](int team, int) { return hostile(0, team); },
        [](TargetIndex::Tag t, int) { return !(t.bits & TargetIndex::WALL_OR_GATE); },
        [this](const MapBuilding& b, int) { return b.alive && !b.is_wall_or_gate() && hostile(0, b.team); });
}

MapBuilding* GameMap::find_dropoff(std::string_view res, Vec2 tp) const {
    if (!finite(tp)) return TargetScan::find_dropoff(*this, res, tp);
    // The resource becomes one tag bit, which sorts out most buildings cheaply; takes_drop then
    // confirms the choice. Only the player's list is searched.
    const unsigned bit = TargetIndex::drop_bit(res);
    return target_index().nearest_building(
        tp, TargetIndex::INF, 1u, [](int, int) { return true; },
        [bit](TargetIndex::Tag t, int) { return (t.bits & bit) != 0; },
        [res](const MapBuilding& b, int) { return b.alive && b.takes_drop(res); });
}

MapBuilding* GameMap::nearest_blocker(Vec2 tp, int seat) const {
    MapBuilding* best = nullptr;
    // Starting from the radius makes it a strict limit: a wall exactly that far away is not taken.
    double best_d = BLOCKER_RADIUS;
    for (const auto& [cell, ref] : walls.entries()) {
        MapBuilding* b = ref.get();
        if (!b || !b->alive || !hostile(seat, b->team)) continue;
        const double d = PathGrids::distance(tp, b->tp);
        if (d < best_d) {
            best = b;
            best_d = d;
        }
    }
    return best;
}

std::vector<Mob*> GameMap::threats_within(Vec2 tp, double radius) const {
    if (!finite(tp)) return TargetScan::threats_within(*this, tp, radius);
    std::vector<Mob*> out;
    target_index().each_mob_within(
        tp, radius, [this](int team) { return against_player(team); },
        [&](Mob& m) {
            if (m.alive && m.is_threat()) out.push_back(&m);
        });
    // Sorted after collecting, so callers can take the first entry as the nearest.
    TargetScan::nearest_first(tp, out);
    return out;
}

std::vector<Mob*> GameMap::enemies_within(int seat, Vec2 tp, double radius) const {
    if (!finite(tp)) return TargetScan::enemies_within(*this, seat, tp, radius);
    std::vector<Mob*> out;
    target_index().each_mob_within(
        tp, radius, [this, seat](int team) { return hostile(seat, team); },
        [&](Mob& m) {
            // Ships are left out here, though nearest_enemy_mob can return one.
            if (m.alive && !Defs::is_ship(m.kind)) out.push_back(&m);
        });
    TargetScan::nearest_first(tp, out);
    return out;
}

bool GameMap::ally_within(int seat, Vec2 tp, double radius) const {
    if (!finite(tp)) return TargetScan::ally_within(*this, seat, tp, radius);
    // A team whose group is 0 is passed over before the alliance is asked, so units outside a
    // group never count as allies here.
    return target_index().nearest_mob(
               tp, radius, [this, seat](int team) { return alliances.group_of(team) && alliances.allied(seat, team); },
               [](const Mob& m) { return m.alive; }) != nullptr;
}

// Finds the nearest hostile base, measured from the seat's own base, or from the map's centre if
// the seat has no rival. The centre is also the answer when there is no enemy. On a tie the one
// looked at first stays, and the player's comes first.
Vec2 GameMap::enemy_base_for(int seat) const {
    const Vec2 centre{float(size / 2), float(size / 2)};
    const MapActor* own_rival = rival_of(seat);
    const Vec2 own = own_rival ? Vec2{float(own_rival->base.x), float(own_rival->base.y)} : centre;
    std::optional<Vec2> best;
    double best_d = 0.0;
    const auto consider = [&](Vec2i c) {
        const Vec2 p{float(c.x), float(c.y)};
        const double d = PathGrids::distance(own, p);
        if (!best || d < best_d) {
            best = p;
            best_d = d;
        }
    };
    if (hostile(seat, 0)) consider(player_base);
    for (const Ref<MapActor>& r : rivals) {
        if (r && r->seat != seat && hostile(seat, r->seat)) consider(r->base);
    }
    return best.value_or(centre);
}

void GameMap::rally_defenders(MapObject* attacker, Vec2 tp) {
    // Hits by the player's own side call nobody.
    if (!MapObject::valid(attacker) || attacker->team == 0) return;
    const Ref<MapObject> foe(attacker);
    // Each soldier takes the attacker on its own account: order is no matter.
    target_index().each_mob_within<false>(
        tp, RALLY_RADIUS, [](int team) { return team == 0; },
        [&](Mob& m) {
            if (m.can_rally()) m.target = foe;
        });
}

// Creates and starts the computer players. True means at least one is in play; otherwise the match
// falls back to "raids". Each start is handed the bases already taken.
bool GameMap::start_rivals(Vec2i base, std::span<const GameSetup::AiEntry> specs, int player_team) {
    opponent = "rival";
    player_base = base;
    std::vector<Vec2i> taken{base};
    alliances.set_group(0, player_team > 0 ? Alliances::TEAM_BASE + player_team : 0);
    for (const GameSetup::AiEntry& ask : specs) {
        // Counted from the rivals that did start: if the first one fails, the next entry gets seat
        // 1 as well, so seats have no gaps.
        const int seat = int(rivals.size()) + 1;
        if (seat >= SEATS || !make_rival) break;
        std::unique_ptr<MapActor> made = make_rival(*this, seat, ask.civ);
        if (!made) continue;
        made->seat = seat;
        MapActor* r = add_child(std::move(made));
        rivals.emplace_back(r);
        // Set before start, so the rival already has its alliance while it sets itself up.
        alliances.set_team(seat, ask.team);
        if (r->start(taken)) {
            taken.push_back(r->base);
            continue;
        }
        // A failed start is undone: the rival leaves the list, the seat gets a group of its own in
        // place of the team, and the child goes last because the earlier lines still rely on it.
        rivals.pop_back();
        alliances.set_group(seat, seat);
        remove_child(r);
    }
    if (rivals.empty()) {
        opponent = "raids";
        return false;
    }
    rival = rivals.front();
    // Done once everyone has started, as enemy_base_for compares the bases of all rivals.
    for (const Ref<MapActor>& r : rivals) {
        if (r) r->target_base = enemy_base_for(r->seat);
    }
    return true;
}

// Missiles --------------------------------------------------------------------

void GameMap::_shot(Shot shot) {
    // Without a launcher no missile appears and the shot does nothing.
    if (!launch) return;
    std::unique_ptr<MapObject> p = launch(*this, shot);
    if (p) place(std::move(p), projectiles);
}

void GameMap::fire(Vec2 from, MapObject& target, double damage, MapObject* shooter, double blast, const ClassTable& atk,
                   std::string_view kind) {
    if (shooter) Sfx::instance().at("arrow", shooter->global_position());
    // The missile gets the target's point nearest to the shooter now, and the target itself as a
    // Ref.
    _shot({from, target.nearest_point(from), damage, Ref<MapObject>(target), Ref<MapObject>(shooter), blast, atk,
           std::string(kind)});
}

void GameMap::fire_ground(Vec2 from, Vec2 spot, double damage, MapObject* shooter, double blast, const ClassTable& atk,
                          std::string_view kind) {
    if (shooter) Sfx::instance().at("arrow", shooter->global_position());
    // The empty target Ref is what sets a shot at the ground apart from one at an object.
    _shot({from, spot, damage, Ref<MapObject>(), Ref<MapObject>(shooter), blast, atk, std::string(kind)});
}

// The resource calls from here on pass straight to the registries. Scattering makes a short-lived
// ResourceScatter over the same registry each time, so nothing is kept between calls except what
// was placed.
ResNode* GameMap::spawn_res_node(std::string_view rname, int variant, Vec2i cell) {
    return resources->spawn_res_node(rname, variant, cell);
}
FishNode* GameMap::spawn_fish(int uid, Vec2i cell, int amount) { return resources->spawn_fish(uid, cell, amount); }
Carcass* GameMap::spawn_carcass(const Carcass::Source& animal) { return resources->spawn_carcass(animal); }
Relic* GameMap::add_relic(Vec2 tile) { return relic_registry->add_relic(tile); }
void GameMap::scatter_fish() { ResourceScatter(*resources).scatter_fish(); }
void GameMap::scatter_shore_fish() { ResourceScatter(*resources).scatter_shore_fish(); }
void GameMap::scatter_relics(int n, Vec2i avoid) { relic_registry->scatter_relics(n, avoid); }
void GameMap::scatter_forests(Vec2i clear_center, double clear_radius, Vec2i clear_center2) {
    // Forests take the world's seed as an argument, along with the spots to keep clear.
    ResourceScatter(*resources).scatter_forests(world_seed, clear_center, clear_radius, clear_center2);
}
int GameMap::scatter_stand(Vec2i centre, int count, double spread) {
    return ResourceScatter(*resources).scatter_stand(centre, count, spread);
}
int GameMap::scatter_clump(std::string_view rname, Vec2i centre, int count, double spread) {
    return ResourceScatter(*resources).scatter_clump(rname, centre, count, spread);
}
void GameMap::start_resources(std::span<const Vec2i> starts) {
    ResourceScatter(*resources).start_resources(world_seed, starts, *relic_registry);
}
ResNode* GameMap::find_resource(std::string_view kind, Vec2i from, int radius, const ResNode* exclude) const {
    return resources->find_resource(kind, from, radius, exclude);
}
FishNode* GameMap::nearest_fish(Vec2 p, double r, bool reachable) const {
    return resources->nearest_fish(p, r, reachable);
}
FishNode* GameMap::find_shore_fish(Vec2i from, double radius, const ResNode* exclude) const {
    return resources->find_shore_fish(from, radius, exclude);
}
bool GameMap::fish_reachable(const FishNode& school) const { return resources->fish_reachable(school); }
bool GameMap::fish_reachable_cell(Vec2i cell) const { return resources->fish_reachable_cell(cell); }
Carcass* GameMap::carcass_near(Vec2 p, double r) const { return resources->carcass_near(p, r); }
void GameMap::remove_res(ResNode* node) { resources->remove_res(node); }
void GameMap::remove_fish(FishNode* school) { resources->remove_fish(school); }
void GameMap::clear_resources(Vec2i centre, double radius) { resources->clear_resources(centre, radius); }
int GameMap::trees_cut() const { return resources->trees_cut; }

MapBuilding* GameMap::nearest_dock(Vec2 tp) const {
    MapBuilding* best = nullptr;
    double best_d = 0.0;
    for (const Ref<MapBuilding>& b : buildings) {
        // Only a finished dock counts. Distance is taken to its tile position, not its edge, and
        // the earlier entry wins a tie.
        if (!b || !b->alive || !b->done || b->kind != "dock") continue;
        const double d = PathGrids::distance(tp, b->tp);
        if (!best || d < best_d) {
            best = b.get();
            best_d = d;
        }
    }
    return best;
}

double GameMap::fish_rate() const { return tech.stats(ClassicIds::FISHING_SHIP).work_rate * 1.75 * 1.5; }
double GameMap::fish_capacity() const { return tech.stats(ClassicIds::FISHING_SHIP).capacity; }

}  // namespace quill
