#include "units/game_map.h"

#include <algorithm>

#include "core/assets.h"
#include "core/defs.h"
#include "core/fog.h"
#include "core/fog_veil.h"
#include "core/iso.h"
#include "core/map_gen.h"
#include "core/rules.h"
#include "core/terrain_blend.h"
#include "core/terrain_layer.h"
#include "engine/clock.h"
#include "engine/console_out.h"
#include "formats/classic_ids.h"
#include "lang/lang.h"
#include "units/carcass.h"
#include "units/fish_node.h"
#include "units/map_actor.h"
#include "units/map_building.h"
#include "units/map_mob.h"
#include "units/map_object.h"
#include "units/relic.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"
#include "units/resource_scatter.h"
#include "units/tombstone.h"
#include "units/victory_rules.h"

namespace quill {

namespace {

constexpr int VILLAGER_UID = 83;
constexpr int BUILDING_UID = 70;
constexpr double UNIT_LOS = 4.0;
constexpr double BUILDING_LOS = 6.0;

// The rules unit a unit sees as: its own id, else its kind when that is a
// number, else the villager's.
int sight_uid(const MapMob& m) {
    if (m.uid >= 0) return m.uid;
    const std::string& k = m.kind;
    bool digits = !k.empty() && k.size() <= 9 &&
                  std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? std::stoi(k) : VILLAGER_UID;
}

// Walks a list that shrinks in place, last entry first; `gone` is asked of
// each live entry and takes it off and frees it when it answers true. The
// walk goes over a copy, so a tick that takes other entries off (a burst
// that ends its neighbours) never makes it skip or repeat one; entries
// taken off and freed meanwhile are passed over.
template <class T, class F>
void walk_from_end(std::vector<Ref<T>>& list, F gone) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    const std::vector<Ref<T>> pass(list);
    for (size_t i = pass.size(); i-- > 0;) {
        T* obj = pass[i].get();
        if (!obj || obj->is_queued_for_deletion()) continue;
        if (gone(*obj)) {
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
    resources->set_layer(entities);
    relic_registry->set_layer(entities);
    set_art(&Assets::instance());
    relic_registry->set_held_test([this](const Relic& r) { return relic_held(r); });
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
    resources->set_art(art);
    relic_registry->set_art(art);
}

Rect2 GameMap::world_rect() const { return Iso::world_rect(size); }

void GameMap::post(std::string_view text, Args args, std::string_view kind) {
    message.emit(std::string(text), args, std::string(kind));
}

void GameMap::win(std::string_view reason) {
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

void GameMap::generate(int n, int64_t seed) {
    MapGen gen;
    gen.generate(std::clamp(n, MIN_SIZE, MAX_SIZE), seed);
    size = gen.size;
    world_seed = seed;
    rng.seed(static_cast<uint64_t>(seed));
    tgrid = std::move(gen.tgrid);
    inland = std::move(gen.inland);
    lakes = std::move(gen.lakes);
    tech = TechState(civ);
    const auto& info = Rules::instance().civ_info();
    style = civ >= 1 && civ <= static_cast<int>(info.size()) ? info[static_cast<size_t>(civ - 1)].style : 0;
    occ.build(size, tgrid, inland);
    // Without the store's sheets the ground draws in flat colours.
    TerrainBlend::apply(*terrain, Assets::instance().terr(), tgrid, size);
    grids.build(size, tgrid);
}

Fog& GameMap::start_fog() {
    // The veil follows the fog it was made for, so it goes first.
    if (veil) remove_child(veil);
    veil = nullptr;
    fog = std::make_unique<Fog>();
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
    for (const Ref<MapMob>& m : mobs) {
        if (!m || !m->alive || m->team == WILD || alliances.hostile(m->team, 0)) continue;
        sight.units.push_back({m->tp, Fog::los_of(sight_uid(*m), UNIT_LOS)});
    }
    for (const Ref<MapBuilding>& b : buildings) {
        if (!b || !b->alive) continue;
        double los = Fog::los_of(b->uid >= 0 ? b->uid : BUILDING_UID, BUILDING_LOS);
        sight.buildings.push_back({b->origin, b->bsize, los, b->done});
    }
}

void GameMap::_apply_fog() {
    const Fog* f = fog.get();
    if (!f) return;
    for (const Ref<MapMob>& m : mobs) {
        if (m && m->alive && alliances.against_player(m->team)) m->set_visible(f->unit_shown(m->tp));
    }
    for (const Ref<MapBuilding>& b : foes) {
        if (b && b->alive) b->set_visible(f->building_shown(b->origin, b->bsize));
    }
}

double GameMap::step_length(double frame_dt) const {
    if (paused && !online()) return 0.0;
    double dt = std::clamp(frame_dt, 0.0, MAX_FRAME);
    return online() ? dt : dt * speed;
}

void GameMap::step(double frame_dt) {
    const Clock& clock = Clock::current();
    const int64_t start_us = clock.now_us();
    const double dt = step_length(frame_dt);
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
        _see_t = SEE_THROUGH_EVERY;
        _see_through();
    }

    _step_us = clock.now_us() - start_us;
    if (last_step_ms() > SLOW_MS) _log_slow(last_step_ms());
}

void GameMap::_tick_units(double dt) {
    // Units trained, converted or killed during the pass do not disturb it.
    for (const Ref<MapMob>& ref : std::vector<Ref<MapMob>>(mobs)) {
        MapMob* m = ref.get();
        if (!m || !m->alive) continue;
        if (m->ghost) {
            m->ghost_tick(dt);
        } else {
            m->tick(dt);
        }
    }
}

void GameMap::_tick_fish(double dt) {
    for (const Ref<FishNode>& fish : std::vector<Ref<FishNode>>(fish_nodes())) {
        if (fish && fish->alive) fish->tick(dt);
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
            if (ref && ref->alive) ref->tick(dt);
        }
    }
}

bool GameMap::remove_building(const MapBuilding& building) {
    for (auto* list : {&buildings, &foes}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const Ref<MapBuilding>& b) { return b.get() == &building; });
        if (it == list->end()) continue;
        list->erase(it);
        if (list == &foes) ++foes_version;
        return true;
    }
    return false;
}

bool GameMap::relic_held(const Relic& relic) const {
    const auto* b = dynamic_cast<const MapBuilding*>(relic.holder.get());
    return b && b->alive && b->done && b->team == 0;
}

int GameMap::relics_held() const { return relic_registry->held_count(); }

void GameMap::_relic_income(double dt) { stock["gold"] += relic_registry->income(dt); }

MapActor* GameMap::rival_of(int seat) const {
    for (const Ref<MapActor>& r : rivals) {
        if (r && r->seat == seat) return r.get();
    }
    return nullptr;
}

TechState* GameMap::tech_of(int seat) {
    if (seat == 0) return &tech;
    MapActor* r = rival_of(seat);
    return r ? r->tech_state() : nullptr;
}

const TechState* GameMap::tech_of(int seat) const { return const_cast<GameMap*>(this)->tech_of(seat); }

void GameMap::_tick_rivals(double dt) {
    if (rivals.empty()) return;
    const Clock& clock = Clock::current();
    int64_t start_us = clock.now_us();
    for (const Ref<MapActor>& ref : std::vector<Ref<MapActor>>(rivals)) {
        if (ref) ref->tick(dt);
    }
    _rival_ms = (clock.now_us() - start_us) / 1000;
}

void GameMap::_tick_corpses(double dt) {
    walk_from_end(corpses, [this, dt](MapMob& c) {
        if (c.tick_corpse(dt)) return false;
        if (c.leaves_tombstone()) {
            if (Tombstone* t = Tombstone::spawn(*entities, c.position())) tombs.emplace_back(t);
        }
        return true;
    });
}

void GameMap::_see_through() {
    struct Seen {
        Rect2 rect;
        float y;
    };
    std::vector<Seen> units;
    for (const Ref<MapMob>& m : mobs) {
        if (!m || !m->alive || m->team != 0) continue;
        if (std::optional<Rect2> r = m->drawn_rect()) units.push_back({*r, m->global_position().y});
    }
    for (const Ref<MapBuilding>& b : buildings) {
        if (!b || !b->alive || b->kind == "farm") continue;
        std::optional<Rect2> rect = b->drawn_rect();
        float y = b->global_position().y;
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
        marks.push_back({b->tp, b->bsize / 2.0});
        things.push_back(b.get());
    }
    for (const Ref<MapMob>& m : mobs) {
        if (!m || !m->alive || m->team != 0) continue;
        marks.push_back({m->tp, 0.0});
        things.push_back(m.get());
    }
    const int i = grids.naval_target(p, r, max_d, marks);
    return i < 0 ? nullptr : things[size_t(i)];
}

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
