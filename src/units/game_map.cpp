#include "units/game_map.h"

#include <algorithm>
#include <cmath>

#include "core/defs.h"
#include "units/map_actor.h"
#include "units/map_building.h"
#include "units/map_mob.h"
#include "units/map_object.h"
#include "core/rules.h"
#include "units/victory_rules.h"
#include "engine/clock.h"
#include "engine/console_out.h"
#include "engine/shape.h"

namespace quill {

namespace {

// Screen point of a tile position in the 2:1 view (cell diamonds 96 x 48).
Vec2 iso_point(float x, float y) { return {(x - y) * 48.0f, (x + y) * 24.0f}; }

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

GameMap::GameMap() : Node("GameMap"), victory_rules(std::make_unique<VictoryRules>(*this)) {
    // The fixed definitions follow the rules loaded now, for this match.
    Defs::sync_rules();
    terrain = emplace_child<CanvasItem>("terrain");
    ground = emplace_child<CanvasItem>("ground");
    entities = emplace_child<YSortLayer>("entities");
}

GameMap::~GameMap() = default;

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
    size = std::clamp(n, MIN_SIZE, MAX_SIZE);
    world_seed = seed;
    rng.seed(static_cast<uint64_t>(seed));
    tech = TechState(civ);
    const auto& info = Rules::instance().civ_info();
    style = civ >= 1 && civ <= static_cast<int>(info.size()) ? info[static_cast<size_t>(civ - 1)].style : 0;
    occ.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    _lay_terrain();
    _draw_ground();
}

void GameMap::_lay_terrain() {
    // Open grass everywhere: every cell is dry open ground, so inland.
    size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size);
    tgrid.assign(cells, 0);
    inland.assign(cells, 1);
    lakes.clear();
}

void GameMap::_draw_ground() {
    // Flat colours per terrain: what the ground looks like without the
    // data store's sheets.
    if (_flat_ground) _flat_ground->queue_free();
    _flat_ground = terrain->emplace_child<Shape>("flat_ground");
    float lo = -0.5f;
    float hi = static_cast<float>(size) - 0.5f;
    const Vec2 diamond[4] = {iso_point(lo, lo), iso_point(hi, lo), iso_point(hi, hi), iso_point(lo, hi)};
    _flat_ground->add_convex(diamond, Color{0.33f, 0.5f, 0.22f, 1.0f});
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
    for (const Ref<MapObject>& fish : std::vector<Ref<MapObject>>(fish_nodes)) {
        if (fish && fish->alive) fish->tick(dt);
    }
    // A spent carcass leaves the map as a resource spot.
    walk_from_end(carcasses, [dt](MapObject& c) { return !c.tick(dt); });
    _tick_prices(dt);
    _tick_buildings(dt);
    _relic_income(dt);
    victory_rules->tick(dt);
    _tick_rivals(dt);
    walk_from_end(projectiles, [dt](MapObject& p) { return !p.tick(dt); });
    _tick_corpses(dt);
    walk_from_end(tombs, [dt](MapObject& t) { return !t.tick(dt); });
    if (director) director->tick(dt);

    // Real time, uncapped and also while paused: the rule is about looks.
    _see_t -= std::max(frame_dt, 0.0);
    if (_see_t <= 0.0) {
        _see_t = SEE_THROUGH_EVERY;
        _see_through();
    }

    _step_ms = (clock.now_us() - start_us) / 1000;
    if (_step_ms > SLOW_MS) _log_slow(_step_ms);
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

void GameMap::_tick_prices(double dt) {
    _price_t += dt;
    if (_price_t < PRICE_EVERY) return;
    _price_t = 0.0;
    for (auto& [name, price] : prices) {
        if (price < PRICE_HOME) {
            price = std::min(PRICE_HOME, price + 1.0);
        } else if (price > PRICE_HOME) {
            price = std::max(PRICE_HOME, price - 1.0);
        }
    }
}

void GameMap::_tick_buildings(double dt) {
    for (auto* list : {&buildings, &foes}) {
        for (const Ref<MapBuilding>& ref : std::vector<Ref<MapBuilding>>(*list)) {
            if (ref && ref->alive) ref->tick(dt);
        }
    }
}

int GameMap::relics_held() const {
    int n = 0;
    for (const Ref<MapBuilding>& b : buildings) {
        if (b && b->alive && b->done) n += b->stored_relics();
    }
    return n;
}

void GameMap::_relic_income(double dt) {
    int held = relics_held();
    if (held == 0) return;
    _relic_gold += held * RELIC_GOLD * dt;
    auto whole = static_cast<int64_t>(std::floor(_relic_gold));
    if (whole <= 0) return;
    _relic_gold -= static_cast<double>(whole);
    stock["gold"] += static_cast<int>(whole);
}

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
        if (c.leaves_tombstone()) _leave_tombstone(c.position());
        return true;
    });
}

void GameMap::_leave_tombstone(Vec2 position) {
    // The grave picture belongs to the resource objects; until they come no
    // grave is left.
    (void)position;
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
        bool see = rect && std::any_of(units.begin(), units.end(), [&](const Seen& u) {
                       return u.y < y && u.rect.intersects(*rect);
                   });
        b->set_see_through(see);
    }
}

void GameMap::_log_slow(int64_t ms) const {
    ConsoleOut::line(Format::of("[slow] frame %d ms at %d s (x%.0f): mobs %d, foes %d, buildings %d, rival %d ms", ms,
                                static_cast<int64_t>(game_time), online() ? 1.0 : speed, mobs.size(), foes.size(),
                                buildings.size(), _rival_ms));
}

}  // namespace quill
