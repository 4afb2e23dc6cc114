/*
 * Steps a wild animal through chasing, scanning for prey and wandering round its home. Each tick
 * gives combat the first turn; only when that reports nothing to do does the animal scan and
 * wander. A hurt animal either takes its attacker as target or gets a path away from it, which the
 * wandering code then follows like any other path.
 */
#include "units/animal.h"

#include <algorithm>
#include <cmath>

#include "core/defs.h"
#include "core/path_grids.h"
#include "engine/rng.h"
#include "units/game_map.h"

namespace quill {

namespace {

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

std::unique_ptr<Animal> Animal::make(GameMap& map, std::string_view kind) {
    auto made = std::make_unique<Animal>("animal");
    if (!made->setup(map, kind)) return nullptr;
    return made;
}

bool Animal::setup(GameMap& m, std::string_view k) {
    const Defs::Animal* a = Defs::animal(k);
    if (!a) return false;
    init_mob(m, k, {a->name_en, double(a->hp), a->speed, a->atk, a->cd, a->range, 0.0}, GameMap::WILD);
    uid = a->uid;
    wild = true;
    pre = std::string(k) + "_";
    bar_y = 40.0f;
    _aggro = a->aggro;
    _food = a->food;
    Rng& rng = Rng::global();
    // Random first delays keep animals set up together from scanning and setting off in the same
    // step.
    wait = rng.randf_range(0.0, 3.0);
    _scan = rng.randf_range(0.0, SCAN_EVERY);
    stand();
    return true;
}

void Animal::place_home(Vec2 tile) {
    home = tile;
    place(tile);
}

int Animal::food() const { return _food.value_or(0); }

std::string Animal::anim(std::string_view action) const {
    if (kind != "deer") return Mob::anim(action);
    // A deer has fewer actions than other kinds, so "run" becomes "u65_walk_blue".
    std::string_view a = action;
    if (a == "stand" || a == "attack") a = "idle";
    if (a == "run") a = "walk";
    return "u" + std::to_string(DEER_PICTURE) + "_" + std::string(a) + "_blue";
}

std::string Animal::hit_effect() const { return kind == "wolf" ? "wolf" : "hit"; }
std::string Animal::death_effect() const { return kind == "wolf" ? "wolf" : "hit"; }

std::optional<Carcass::Source> Animal::leaves_carcass() const {
    if (food() <= 0) return std::nullopt;
    return Carcass::Source{tp, food(), dir(), anim("die")};
}

void Animal::on_hurt(MapObject* attacker) {
    if (!valid(attacker) || !map) return;
    if (!is_threat()) {
        Vec2 away{tp.x - attacker->tp.x, tp.y - attacker->tp.y};
        // An attacker on the same spot gives no direction to run in.
        if (away.length() < 1e-4f) return;
        away = away.normalized();
        // The cell FLEE tiles straight away, kept on the map: from x = 3 towards lower x, -4
        // becomes 0.
        const Vec2i c{std::clamp(int(std::lround(tp.x + away.x * FLEE)), 0, map->size - 1),
                      std::clamp(int(std::lround(tp.y + away.y * FLEE)), 0, map->size - 1)};
        if (!map->blocked(c, false, true, team)) go_to(c);
        return;
    }
    // A prey already chosen is kept, and only seat 0 is fought back. The old path is dropped so
    // the chase plans its own.
    if (!valid(target) && attacker->team == 0) {
        target = Ref<MapObject>(*attacker);
        path.clear();
    }
}

int64_t& Animal::path_requests() {
    static int64_t n = 0;
    return n;
}

bool Animal::go_to(Vec2i c) {
    ++path_requests();
    return Mob::go_to(c);
}

bool Animal::tick(double dt) {
    if (!map) return true;
    const bool paused = map->attacks_paused;
    // The scan timer stands still here too, so no new prey is chosen during a pause.
    if (paused && !valid(target)) {
        _wander(dt);
        advance(dt);
        return true;
    }
    // Both distances must be exceeded: 25 tiles from home with the prey 4 tiles away, the chase
    // goes on.
    if (valid(target) && PathGrids::distance(tp, home) > LEASH &&
        PathGrids::distance(tp, target.get()->nearest_point(tp)) > LET_GO) {
        target.reset();
        path.clear();
    }
    const bool had = valid(target);
    // Kept because combat may clear the target; a prey still valid afterwards means the chase was
    // given up.
    const Ref<MapObject> prey = target;
    if (combat(dt, anim("run"))) {
        advance(dt);
        return true;
    }
    // A chase that could not be planned: leave that prey alone a while
    // rather than plan for it again at every scan.
    if (had && valid(prey) && !valid(target)) {
        _shun = prey;
        _shun_until = map->game_time + FORGET_AFTER;
        path.clear();
    }
    _scan -= dt;
    if (_scan <= 0.0 && !paused) {
        _scan = SCAN_EVERY;
        target.reset();
        if (_aggro > 0.0) {
            Mob* near = map->nearest_player_mob(tp, _aggro);
            // When the nearest unit is the shunned one, this scan ends without a target.
            const bool shunned = near && _shun.get() == near && map->game_time < _shun_until;
            if (near && !shunned) target = Ref<MapObject>(*near);
        }
    }
    _wander(dt);
    advance(dt);
    return true;
}

void Animal::_wander(double dt) {
    if (!path.empty()) {
        follow(dt, anim("walk"));
        if (path.empty()) {
            stand();
            wait = Rng::global().randf_range(2.0, 7.0);
        }
        return;
    }
    wait -= dt;
    if (wait > 0.0 || !map) return;
    Rng& rng = Rng::global();
    const Vec2i at = PathGrids::cell_of(home);
    for (int i = 0; i < WANDER_TRIES; ++i) {
        const Vec2i c{at.x + int(rng.randi_range(-WANDER, WANDER)), at.y + int(rng.randi_range(-WANDER, WANDER))};
        // Cells that are blocked, off the map or without a path each use up a try; after the last
        // one the animal rests 2 seconds.
        if (!map->in_bounds(c) || map->blocked(c, false, true, team)) continue;
        if (go_to(c)) return;
    }
    wait = 2.0;
}

// Saved games ---------------------------------------------------------------------

void Animal::save_row(JsonValue& row) const {
    Mob::save_row(row);
    row["home"] = JsonValue::array({round3(home.x), round3(home.y)});
}

void Animal::restore_row(const JsonValue& row) {
    const JsonValue* h = Json::get_array(row, "home");
    // A malformed or off-map home leaves the present one in place.
    if (!map || !h || h->size() != 2) return;
    const double x = Json::as_double((*h)[0], NAN), y = Json::as_double((*h)[1], NAN);
    if (map->on_map(x, y)) home = {float(x), float(y)};
}

}  // namespace quill
