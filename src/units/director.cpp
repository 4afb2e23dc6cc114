/*
 * Sends raids and wild animals onto the map. tick() runs two countdowns: one calls raid(), which
 * raises the wave, looks for an edge cell with a way to the village, places the land units there
 * and lets _lake_wave() add ships; the other tops up the animals through spawn_wild_pack(). Wave
 * sizes and kinds come from small static functions that depend only on the difficulty and the
 * wave. Random choices here are drawn from the map's own generator, so the order of the draws is
 * part of the result.
 */
#include "units/director.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "core/map_gen.h"
#include "core/path_grids.h"
#include "core/sfx.h"
#include "lang/lang.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/soldier.h"

namespace quill {

namespace {

constexpr std::string_view FIRST_KIND = "74";  // the militia: thrice in every pool
constexpr std::string_view RARE_KIND = "35";   // once

Vec2 centre_of(Vec2i c) { return {float(c.x), float(c.y)}; }

}  // namespace

// The first countdown comes from the map's difficulty, so that has to be set before the director
// is made.
Director::Director(GameMap& map) : MapActor("director"), _map(map) { next_raid = _diff().first; }

const Defs::Difficulty& Director::_diff() const {
    if (const Defs::Difficulty* d = Defs::difficulty(_map.difficulty)) return *d;
    return *Defs::difficulty("medium");
}

// Tables ---------------------------------------------------------------------------

int Director::wild_cap(int size, double factor) {
    // Whole-number division: size 120 gives 14400 / 1100 = 13, and a factor of 0.5 makes that 6.5,
    // rounded to 7. The floor of 3 is applied after the factor, so a low one still leaves some
    // animals.
    const int base = std::clamp(size * size / 1100, 8, 70);
    return std::max(3, static_cast<int>(std::round(base * factor)));
}

int Director::wild_cap() const { return wild_cap(_map.size, _diff().wild); }

int Director::land_size(const Defs::Difficulty& d, int wave) {
    // The growth is cut to a whole number: base 4 with 1.5 per wave gives 4 + 4 = 8 at wave 3,
    // unless max is lower.
    return std::min(d.base + static_cast<int>(d.per_wave * wave), d.max);
}

int Director::lake_ships(const Defs::Difficulty& d, int wave) {
    if (d.naval.empty()) return 0;
    int start = d.naval.front().second;
    for (const auto& [kind, from] : d.naval) start = std::min(start, from);
    // Ships come on every second wave from the earliest naval entry. With a start of 5, waves 5,
    // 7, 9 and 11 bring 2, 2, 3 and 4, as far as MAX_SHIPS allows, and wave 6 brings none.
    if (wave < start || (wave - start) % 2 != 0) return 0;
    return std::min(2 + (wave - start) / 3, MAX_SHIPS);
}

std::vector<std::string> Director::land_pool(const Defs::Difficulty& d, int wave) {
    std::vector<std::string> pool;
    for (const auto& [kind, from] : d.tiers) {
        if (from > wave) continue;
        // Repeats act as weights for an even draw: with "74", "35" and one other kind open, the
        // pool has 3 + 1 + 2 = 6 entries and "74" comes up half the time.
        const int weight = kind == FIRST_KIND ? 3 : kind == RARE_KIND ? 1 : 2;
        pool.insert(pool.end(), size_t(weight), kind);
    }
    return pool;
}

std::string_view Director::compass(Vec2 d) {
    // Cell offsets are turned into screen directions first, so the name fits what the player sees.
    // An offset of (1, 0) becomes (48, 24), about 117 degrees, which rounds to index 3; the modulo
    // brings 350 degrees back from 8 to 0.
    const double sx = (double(d.x) - d.y) * 48.0, sy = (double(d.x) + d.y) * 24.0;
    // From straight up (screen y grows downwards), clockwise.
    double deg = std::atan2(sx, -sy) * 180.0 / std::numbers::pi;
    if (deg < 0.0) deg += 360.0;
    const int i = static_cast<int>(std::lround(deg / 45.0)) % 8;
    return COMPASS[size_t(i)];
}

// The step -------------------------------------------------------------------------

void Director::tick(double dt) {
    if (!_map.attacks_paused && _map.opponent == "raids") {
        next_raid -= dt;
        if (next_raid <= 0.0) {
            raid();
            // Set afresh, not added to, so a long tick starts one raid at most.
            next_raid = _diff().interval;
        }
    }
    _wild_t -= dt;
    if (_wild_t <= 0.0) {
        _wild_t = WILD_EVERY;
        const auto wild = std::count_if(_map.mobs.begin(), _map.mobs.end(),
                                        [](const Ref<Mob>& m) { return m && m->alive && m->team == GameMap::WILD; });
        // The cap counts animals and is tested before the pack is made, so a pack can carry the
        // number past it.
        if (wild < wild_cap()) spawn_wild_pack();
    }
}

// Wild packs -----------------------------------------------------------------------

void Director::start_packs() { populate_wild(static_cast<int>(0.7 * wild_cap())); }

void Director::populate_wild(int packs) {
    for (int i = 0; i < packs; ++i) spawn_wild_pack();
}

void Director::spawn_wild_pack(std::optional<Vec2i> cell) {
    Rng& rng = _map.rng;
    const PathGrid& animals = _map.grids.agrid();
    if (!cell) {
        for (int i = 0; i < FAR_TRIES && !cell; ++i) {
            const int x = int(rng.randi_range(2, _map.size - 3));  // x is drawn first
            const Vec2i at{x, int(rng.randi_range(2, _map.size - 3))};
            if (animals.is_solid(at)) continue;
            const bool far = std::all_of(_map.buildings.begin(), _map.buildings.end(), [&](const Ref<MapBuilding>& b) {
                return !b || PathGrids::distance(centre_of(at), b->tp) >= FAR_FROM_BUILDINGS;
            });
            if (far) cell = at;
        }
        if (!cell) return;
    }
    // One draw settles both kind and pack size, so the two chains must keep the same limits: 0.5
    // is a boar in both, alone or as a pair.
    const double r = rng.randf();
    const char* kind = r < 0.4 ? "wolf" : r < 0.62 ? "boar" : "deer";
    const int count = r < 0.4    ? int(rng.randi_range(1, 3))
                      : r < 0.62 ? int(rng.randi_range(1, 2))
                                 : int(rng.randi_range(2, 4));
    for (int i = 0; i < count; ++i) {
        const int dx = int(rng.randi_range(-2, 2)), dy = int(rng.randi_range(-2, 2));
        const Vec2i at = _map.free_cell_near({cell->x + dx, cell->y + dy}, PACK_RINGS, false, true);
        if (animals.is_solid(at)) continue;  // nothing open this near
        _map.make_animal(kind, centre_of(at));
    }
}

// Raids ----------------------------------------------------------------------------

MapBuilding* Director::_anchor() const {
    const Vec2 mid{float(_map.size) / 2.0f, float(_map.size) / 2.0f};
    MapBuilding* best = nullptr;
    double best_d = 0.0;
    for (const Ref<MapBuilding>& b : _map.buildings) {
        if (!b || !b->alive || b->is_farm()) continue;
        const double d = PathGrids::distance(b->tp, mid);
        if (!best || d < best_d) best = b.get(), best_d = d;
    }
    return best;
}

std::vector<uint8_t> Director::reach_of(const MapBuilding& anchor) const {
    // Steps between free cells on the path grid join the same cells as its
    // diagonal moves do, so one four-way fill answers every try.
    const PathGrid& grid = _map.grid_of(0);
    const int n = _map.size;
    std::vector<uint8_t> seen(size_t(n) * size_t(n), 0);
    std::deque<Vec2i> open;
    const auto push = [&](Vec2i c) {
        // The bounds test has to come first, as the other two look the cell up. Marking a cell
        // when it is queued, not when it is taken out, keeps it from being queued twice.
        if (!_map.in_bounds(c) || grid.is_solid(c) || seen[size_t(_map.index(c))]) return;
        seen[size_t(_map.index(c))] = 1;
        open.push_back(c);
    };
    const Recti r = anchor.rect();
    // The fill starts from the ring of cells round the building. These rows include the corners,
    // so the columns below leave them out: a 2 by 2 building has 4 + 4 + 2 + 2 = 12 starting
    // cells.
    for (int x = r.x - 1; x <= r.x + r.w; ++x) {
        push({x, r.y - 1});
        push({x, r.y + r.h});
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        push({r.x - 1, y});
        push({r.x + r.w, y});
    }
    while (!open.empty()) {
        const Vec2i c = open.front();
        open.pop_front();
        push({c.x + 1, c.y});
        push({c.x - 1, c.y});
        push({c.x, c.y + 1});
        push({c.x, c.y - 1});
    }
    return seen;
}

Vec2i Director::_raid_spot(MapBuilding* anchor, Vec2 centre) {
    Rng& rng = _map.rng;
    const int n = _map.size;
    const PathGrid& grid = _map.grid_of(0);
    const double least = std::min(LEAST_DIST, LEAST_SHARE * n);
    const auto edge_cell = [n](int side, int t) -> Vec2i {
        switch (side) {
            case 0: return {t, EDGE};
            case 1: return {t, n - 1 - EDGE};
            case 2: return {EDGE, t};
            default: return {n - 1 - EDGE, t};
        }
    };
    std::vector<uint8_t> reach;  // filled at the first try that needs it
    const auto reaches = [&](Vec2i c) {
        if (!anchor) return false;
        if (reach.empty()) reach = reach_of(*anchor);
        return reach[size_t(_map.index(c))] != 0;
    };
    for (int i = 0; i < EDGE_TRIES; ++i) {
        const int side = int(rng.randi_range(0, 3));
        const Vec2i c = edge_cell(side, int(rng.randi_range(EDGE, n - 1 - EDGE)));
        // Distance and ground are tested first because reaches() runs the whole flood fill on its
        // first use; later tries only look up the result.
        if (PathGrids::distance(centre_of(c), centre) < least || grid.is_solid(c)) continue;
        if (reaches(c)) return c;
    }
    // No try got through: an edge cell the village can be reached from, or
    // else any open land on the edge lines (a walled village), never water.
    std::optional<Vec2i> open;
    // This sweep draws no random numbers and drops the distance rule. Without an anchor reaches()
    // is false for every cell, so the first open edge cell is taken.
    for (int side = 0; side < 4; ++side) {
        for (int t = EDGE; t <= n - 1 - EDGE; ++t) {
            const Vec2i c = edge_cell(side, t);
            if (!_map.in_bounds(c) || grid.is_solid(c)) continue;
            if (reaches(c)) return c;
            if (!open) open = c;
        }
    }
    if (open) return *open;
    return _map.free_cell_near({EDGE, EDGE}, CORNER_RINGS);
}

void Director::_arm(Mob& raider, const Defs::Difficulty& d) const {
    if (auto* s = dynamic_cast<Soldier*>(&raider)) s->hp_mult *= d.hp;
    // Both values are scaled, so a raider made with 40 of 40 and a factor of 1.5 enters with 60 of
    // 60.
    raider.max_hp *= d.hp;
    raider.hp *= d.hp;
    raider.dmg_mult = d.atk;
}

void Director::raid() {
    const Defs::Difficulty& d = _diff();
    Rng& rng = _map.rng;
    ++wave;
    Sfx::instance().play("raid");
    MapBuilding* anchor = _anchor();
    const Vec2 mid{float(_map.size) / 2.0f, float(_map.size) / 2.0f};
    const Vec2 centre = anchor ? anchor->tp : mid;
    const Vec2i spot = _raid_spot(anchor, centre);
    const int count = land_size(d, wave);
    const std::vector<std::string> pool = land_pool(d, wave);
    for (int i = 0; i < count && !pool.empty(); ++i) {
        const std::string& kind = pool[size_t(rng.randi_range(0, int64_t(pool.size()) - 1))];
        const int dx = int(rng.randi_range(-RAID_SPREAD, RAID_SPREAD));
        const int dy = int(rng.randi_range(-RAID_SPREAD, RAID_SPREAD));
        const Vec2i at = _map.free_cell_near({spot.x + dx, spot.y + dy}, RAID_RINGS);
        if (Mob* m = _map.make_unit(kind, RAIDER_SEAT, centre_of(at))) _arm(*m, d);
    }
    _lake_wave(d);
    const Vec2 off{float(spot.x) - centre.x, float(spot.y) - centre.y};
    const Lang& lang = Lang::instance();
    _map.post("Raid! %d enemy soldiers are coming from the %s.", {int64_t(count), lang.t(compass(off))});
}

void Director::_lake_wave(const Defs::Difficulty& d) {
    const int ships = lake_ships(d, wave);
    if (ships <= 0) return;
    std::vector<std::string> pool;
    for (const auto& [kind, from] : d.naval) {
        if (from <= wave) pool.push_back(kind);
    }
    std::vector<Vec2> homes;
    for (const Ref<MapBuilding>& b : _map.buildings) {
        if (b && b->alive) homes.push_back(b->tp);
    }
    const Vec2i lake = MapGen::naval_spawn(_map.lakes, _map.size, homes);
    // A negative x means that no lake spot was found; the wave then passes without ships or
    // message.
    if (lake.x < 0 || pool.empty()) return;
    Rng& rng = _map.rng;
    for (int i = 0; i < ships; ++i) {
        const int dx = int(rng.randi_range(-RAID_SPREAD, RAID_SPREAD));
        const int dy = int(rng.randi_range(-RAID_SPREAD, RAID_SPREAD));
        const std::string& kind = pool[size_t(rng.randi_range(0, int64_t(pool.size()) - 1))];
        const Vec2i at = _map.free_cell_near({lake.x + dx, lake.y + dy}, RAID_RINGS, true);
        if (Mob* m = _map.make_unit(kind, RAIDER_SEAT, centre_of(at))) _arm(*m, d);
    }
    _map.post("Enemy warships are sailing in from the lake!");
}

// Saved games ----------------------------------------------------------------------

JsonValue Director::snapshot() const {
    JsonValue record = JsonValue::object();
    record["wave"] = wave;
    record["next_raid"] = next_raid;
    return record;
}

void Director::restore(const JsonValue& record) {
    // The current values are passed as fallbacks for a record that lacks a key.
    wave = static_cast<int>(Json::get_int(record, "wave", wave));
    next_raid = Json::get_double(record, "next_raid", next_raid);
}

}  // namespace quill
