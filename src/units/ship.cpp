/*
 * Runs the fishing ship as a small state machine made of job, returning and the fish reference.
 * While the job is "fish", tick calls _fishing until the hold fills or the school is spent, then
 * _return until the catch is unloaded, and the cycle starts again. Without a job the ship follows
 * its path or stands. Both halves plan a route when path is empty, so clearing path is how one
 * state makes the next plan afresh.
 */
#include "units/ship.h"

#include <algorithm>
#include <cmath>

#include "core/combat.h"
#include "core/path_grids.h"
#include "core/resource_art.h"
#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/format.h"
#include "lang/lang.h"
#include "units/fish_node.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

// Checks the amount as well as the flag, so an emptied school counts as gone; null is accepted.
bool live(const FishNode* f) { return f && f->alive && f->amount > 0; }

}  // namespace

std::unique_ptr<Ship> Ship::make(GameMap& map, std::string_view kind, int seat) {
    auto s = std::make_unique<Ship>("ship");
    if (!s->setup(map, kind, seat)) return nullptr;
    return s;
}

// The map and uid must be set before _take_stats, because stats() looks the record up by them, and
// hp is filled from the max_hp found there. The kind goes to init_mob alone; the uid is fixed.
bool Ship::setup(GameMap& m, std::string_view k, int seat) {
    if (Combat::base_stats(GameMap::FISHING_SHIP_UID).id < 0) return false;
    map = &m;
    team = seat;
    uid = GameMap::FISHING_SHIP_UID;
    init_mob(m, k, Def{}, seat);
    naval = true;
    _take_stats();
    hp = max_hp;
    pre = "u" + std::to_string(uid) + "_";
    stand();
    return true;
}

const UnitRecord& Ship::stats() const {
    if (map) {
        if (const UnitRecord* r = map->tech.find_stats(uid)) return *r;
    }
    return Combat::base_stats(uid);
}

ClassTable Ship::armor() const { return stats().arm; }

// Leaves hp alone: setup fills it, while on_tech_changed shifts it.
void Ship::_take_stats() {
    const UnitRecord& r = stats();
    // A record without hit points would leave a ship that cannot sink.
    max_hp = std::max(r.hp, 1.0);
    speed = r.speed * Rules::GAME_SPEED;
    def.name = r.name.empty() ? r.name_en : r.name;
    def.hp = max_hp;
    def.speed = speed;
    def.atk = 0.0;
    def.range = 0.0;
}

void Ship::on_tech_changed() {
    const double old_max = max_hp;
    _take_stats();
    // Hit points move by as much as the maximum: 40 of 60 becomes 55 of 75 when the maximum rises
    // by 15. A falling maximum leaves at least 1, unless the ship already had less.
    hp = std::clamp(hp + (max_hp - old_max), std::min(hp, 1.0), max_hp);
    _show_bar();
}

std::string Ship::anim(std::string_view action) const {
    const std::string_view act = action == "stand" ? std::string_view("idle") : action;
    const std::string head = "u" + std::to_string(uid) + "_";
    const std::string key = head + std::string(act) + "_blue";
    const ResourceArt* a = art();
    // A missing picture falls back to the idle one, and the key is blue for any seat.
    return a && a->anim(key) ? key : head + "idle_blue";
}

std::string Ship::status_text() const {
    const Lang& lang = Lang::instance();
    if (job == "fish") {
        if (returning) return Format::of(lang.t("carrying %d food to the dock"), carry_n);
        return lang.t("fishing");
    }
    return lang.t(path.empty() ? "idle" : "sailing");
}

int64_t& Ship::path_requests() {
    static int64_t n = 0;
    return n;
}

bool Ship::go_to(Vec2i c) {
    // Counted before planning, so failed requests are included.
    ++path_requests();
    return Mob::go_to(c);
}

// Orders -------------------------------------------------------------------

void Ship::_drop_job() {
    // The hold and the path are left alone here; callers that must stop the ship clear the path
    // themselves.
    job.clear();
    fish.reset();
    returning = false;
    _acc = 0.0;
}

void Ship::order_move(Vec2i c) {
    _drop_job();
    // A cell on land is swapped for free water near it, since the ship's paths run on water.
    if (map && !map->is_water(c)) c = map->free_water_near(c, WATER_SEARCH);
    if (!go_to(c)) stand();
}

void Ship::order_fish(FishNode& school) {
    job = "fish";
    fish = Ref<FishNode>(&school);
    returning = false;
    // The empty path makes _fishing plan the way to this school at the next step.
    path.clear();
}

MapBuilding* Ship::home_dock() const {
    if (!map || team != 0) return nullptr;
    return map->nearest_dock(tp);
}

// The step -------------------------------------------------------------------

bool Ship::tick(double dt) {
    if (!map) return true;
    if (job == "fish") {
        if (returning) {
            _return(dt);
        } else {
            _fishing(dt);
        }
    } else if (!path.empty()) {
        follow(dt, anim("walk"));
        // The path may end within this step, and standing now avoids a walking picture at rest.
        if (path.empty()) stand();
    } else {
        stand();
    }
    advance(dt);
    return true;
}

void Ship::_fishing(double dt) {
    FishNode* school = fish.get();
    if (!live(school)) {
        fish.reset();
        // Runs down while no school is held, so searches are spaced out but the first one comes at
        // once.
        _search -= dt;
        if (_search > 0.0) {
            stand();
            return;
        }
        _search = SEARCH_EVERY;
        school = map->nearest_fish(tp, FISH_SEARCH, true);
        if (!school) {
            // With no school found, a part-filled hold is still taken home; an empty one ends the
            // job.
            if (carry_n > 0) {
                returning = true;
                path.clear();
            } else {
                _drop_job();
            }
            stand();
            return;
        }
        fish = Ref<FishNode>(school);
        path.clear();
    }
    if (PathGrids::distance(tp, school->tp) > FISH_REACH) {
        if (path.empty() && !go_to(school->cell)) {
            // Out of reach after all: forget it. The next search still waits
            // for its second, so an unreachable school is not asked for at
            // every step.
            fish.reset();
            stand();
            return;
        }
        follow(dt, anim("walk"));
        return;
    }
    path.clear();
    stand();
    // A capacity below one would make an empty hold count as full and send the ship home.
    const int cap = std::max(1, int(map->fish_capacity()));
    // Fractions carry over between steps: a rate of 0.5 with a dt of 0.5 adds 0.25, landing one
    // food every fourth step.
    _acc += map->fish_rate() * dt;
    while (_acc >= 1.0 && school->amount > 0 && carry_n < cap) {
        _acc -= 1.0;
        --school->amount;
        ++carry_n;
    }
    // Noted before remove_fish, so that the school is not read once it is gone.
    const bool spent = school->amount <= 0;
    if (spent) {
        map->remove_fish(school);
        fish.reset();
    }
    if (carry_n >= cap || (spent && carry_n > 0)) {
        returning = true;
        _acc = 0.0;
        path.clear();
    }
}

void Ship::_return(double dt) {
    MapBuilding* dock = home_dock();
    if (!dock) {
        // Nowhere to unload: the hold waits for a later order.
        _drop_job();
        path.clear();
        stand();
        return;
    }
    if (map->dist_to(*dock, tp) <= DOCK_REACH) {
        map->add_resource("food", carry_n);
        carry_n = 0;
        // The job and any unspent school are kept, so the next step sails back to it.
        returning = false;
        path.clear();
        stand();
        return;
    }
    if (path.empty()) {
        // Counted here because this route is not planned through go_to.
        ++path_requests();
        if (!_take_path(map->adjacent_water_path(tp, dock->rect()))) {
            _drop_job();
            stand();
            return;
        }
    }
    follow(dt, anim("walk"));
}

// Saved games ---------------------------------------------------------------------

void Ship::save_row(JsonValue& row) const {
    Mob::save_row(row);
    row["cn"] = carry_n;
    row["job"] = job;
    if (returning) row["ret"] = true;
    // The school is saved by its cell, since a reference means nothing in a file.
    if (const FishNode* f = fish.get(); job == "fish" && live(f)) row["jt"] = JsonValue::array({f->cell.x, f->cell.y});
}

void Ship::restore_row(const JsonValue& row) {
    if (!map || !row.is_object()) return;
    // A hold larger than the ship's is cut to it.
    const int64_t cap = std::max<int64_t>(1, int64_t(map->fish_capacity()));
    carry_n = int(std::clamp<int64_t>(Json::get_int(row, "cn", 0), 0, cap));
    if (Json::get_string(row, "job", "") != "fish") return;
    job = "fish";
    // An empty hold has nothing to deliver, so the ship resumes fishing instead.
    returning = Json::get_bool(row, "ret", false) && carry_n > 0;
    const JsonValue* jt = Json::get_array(row, "jt");
    // The job stays set without a usable school, and _fishing then looks for one.
    if (!jt || jt->size() != 2) return;
    const Vec2i at{int(Json::as_int((*jt)[0], -1)), int(Json::as_int((*jt)[1], -1))};
    if (!map->in_bounds(at)) return;
    // The cell may hold another resource or nothing; the cast then gives null, which live refuses.
    // The map's resources must therefore be restored before its ships.
    if (auto* f = dynamic_cast<FishNode*>(map->resources->at(at)); live(f)) fish = Ref<FishNode>(f);
}

}  // namespace quill
