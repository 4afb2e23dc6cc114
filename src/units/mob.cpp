/*
 * Runs a walking and fighting unit through its whole life: following paths, getting unstuck,
 * closing on a target and striking it, taking damage, dying and fading, being saved and restored.
 * combat() chooses between backing off, striking and chasing; a chase plans a path, and follow()
 * walks it a step per call. They share path and goal, and an empty path means there is nothing to
 * walk. Positions change only through place(), so the map hears of every move. Mirrored units are
 * eased towards gt by ghost_tick() instead, and damage here does not kill them.
 */
#include "units/mob.h"

#include <algorithm>
#include <cmath>

#include "core/combat.h"
#include "core/defs.h"
#include "core/iso.h"
#include "core/path_grids.h"
#include "core/sfx.h"
#include "units/deco.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/shot.h"

namespace quill {

namespace {

constexpr Color RING_OWN{0.4f, 1.0f, 0.4f, 1.0f};
constexpr Color RING_OTHER{1.0f, 0.4f, 0.3f, 1.0f};
constexpr Color BAR_FULL{0.35f, 1.0f, 0.35f, 1.0f};

Vec2 centre(Vec2i c) { return {float(c.x), float(c.y)}; }

double dist(Vec2 a, Vec2 b) { return PathGrids::distance(a, b); }

// Three decimals for the saved row: 12.34567 becomes 12.346.
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

void Mob::init_mob(GameMap& m, std::string_view k, const Def& row, int seat) {
    map = &m;
    kind = std::string(k);
    def = row;
    team = seat;
    max_hp = row.hp;
    hp = row.hp;
    speed = row.speed;
    // The map is told last, when the seat and kind it may read are already set.
    m.unit_moved(*this);
}

Vec2i Mob::cell() const { return PathGrids::cell_of(tp); }

void Mob::place(Vec2 tile) {
    Unit::place(tile);
    if (map) map->unit_moved(*this);
}

void Mob::stand() { play(anim("stand"), true); }

std::string Mob::anim(std::string_view action) const { return pre + std::string(action); }

const UnitRecord& Mob::stats() const {
    // Static, so the reference handed out stays valid after the call.
    static const UnitRecord none;
    return none;
}

ClassTable Mob::atk_dict() const { return ClassTable({{Combat::MELEE, def.atk}, {Combat::PIERCE, 0.0}}); }

ClassTable Mob::armor() const { return ClassTable({{Combat::MELEE, 0.0}, {Combat::PIERCE, 0.0}}); }

// Paths -------------------------------------------------------------------

bool Mob::go_to(Vec2i c) {
    // The empty path drops the old one and answers false.
    if (!map) return _take_path({});
    return _take_path(map->find_path(tp, c, naval, wild, team));
}

bool Mob::go_adjacent(const Recti& rect) {
    if (!map) return _take_path({});
    return _take_path(map->adjacent_path(tp, rect, team));
}

// Takes over a planned path and remembers its last cell as the goal for later replans; on an empty
// path the goal keeps its old value. The first cell is skipped when the unit is nearer to the
// second than the first cell's centre is: at (4.3, 5) with the path (4, 5), (5, 5), 0.7 is less
// than 1, so it heads straight for (5, 5).
bool Mob::_take_path(std::vector<Vec2i> p) {
    if (p.empty()) {
        path.clear();
        return false;
    }
    goal = p.back();
    // Map paths start on the unit's own cell; never walk back to its centre.
    if (p.size() >= 2 && dist(tp, centre(p[1])) < dist(centre(p[0]), centre(p[1]))) p.erase(p.begin());
    path = std::move(p);
    return true;
}

void Mob::follow(double dt, std::string_view walk_key) {
    if (path.empty()) {
        _wd_t = 0.0;
        return;
    }
    _wd_t += dt;
    // The watch point moves only once the unit is more than WATCH_MOVE away from it, so jittering
    // round one spot does not restart the timer.
    if (dist(tp, _wd_pos) > WATCH_MOVE) {
        _wd_pos = tp;
        _wd_t = 0.0;
    }
    if (_wd_t > WATCH_TIME) {
        _wd_t = 0.0;
        // This may move the unit and replace or empty the path, so the path is checked again
        // before its front is read.
        note_stuck(goal);
        if (path.empty()) return;
    }
    // The next cell can have been closed since the path was planned. A successful go_to has
    // replaced the path, and the front is read afresh below.
    if (map && map->blocked(path.front(), naval, wild, team)) {
        if (!go_to(goal)) {
            path.clear();
            note_stuck(goal);
            return;
        }
    }
    const Vec2 next = centre(path.front());
    play(walk_key, true);
    face_towards(next.x - tp.x, next.y - tp.y);
    const double step = speed * speed_mult() * dt;
    const double d = dist(tp, next);
    // The last bit of a step snaps to the cell's centre and the rest of the step is dropped, so
    // the unit never overshoots and finishes at most one cell per call.
    if (d <= step) {
        place(next);
        path.erase(path.begin());
    } else if (d > 0.0) {
        const float k = float(step / d);
        place({tp.x + (next.x - tp.x) * k, tp.y + (next.y - tp.y) * k});
    }
}

// Stuck recovery ----------------------------------------------------------

void Mob::note_stuck(Vec2i dest) {
    // Reports within STUCK_DEBOUNCE of the last counted one are ignored, and a gap longer than
    // STUCK_FORGET starts the count over. Only STUCK_EVENTS counted reports lead to the jump in
    // _unstick. A negative dest.x stands for no destination.
    if (naval || wild || ghost || dest.x < 0 || !map) return;
    const double now = map->game_time;
    if (now - _stuck_at > STUCK_FORGET) _stuck_n = 0;
    if (now - _stuck_at < STUCK_DEBOUNCE) return;
    ++_stuck_n;
    _stuck_at = now;
    if (_stuck_n >= STUCK_EVENTS) {
        _stuck_n = 0;
        _unstick(dest);
    }
}

// Sets the unit straight onto an open cell nearby that is nearer to dest by more than UNSTICK_GAIN
// and has a way there, then plans again from it. When no candidate passes, the unit and its path
// stay as they were.
void Mob::_unstick(Vec2i dest) {
    struct Candidate {
        Vec2i cell;
        double d;
    };
    const Vec2i own = cell();
    const Vec2 goal_at = centre(dest);
    const double now_d = dist(tp, goal_at);
    const PathGrid& grid = map->grid_of(team);
    std::vector<Candidate> cands;
    for (int dy = -UNSTICK_RADIUS; dy <= UNSTICK_RADIUS; ++dy) {
        for (int dx = -UNSTICK_RADIUS; dx <= UNSTICK_RADIUS; ++dx) {
            const Vec2i c{own.x + dx, own.y + dy};
            if ((dx == 0 && dy == 0) || !map->in_bounds(c) || grid.is_solid(c)) continue;
            const double d = dist(centre(c), goal_at);
            if (d >= now_d - UNSTICK_GAIN || _crosses_enemy(own, c)) continue;
            cands.push_back({c, d});
        }
    }
    // Cells nearest to dest come first. The stable sort keeps equal distances in scan order, so
    // the pick does not hang on the library's sort.
    std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.d < b.d; });
    // Each try can cost a full path search, hence the limit.
    const size_t tries = std::min<size_t>(cands.size(), UNSTICK_TRIES);
    for (size_t i = 0; i < tries; ++i) {
        const Vec2i c = cands[i].cell;
        if (!(c == dest) && map->find_path(centre(c), dest, false, false, team).empty()) continue;
        // Placed before go_to, which plans from the current position.
        place(centre(c));
        path.clear();
        go_to(dest);
        return;
    }
}

// Samples the straight line in steps of under half a cell and looks for a living hostile building
// under each point, so that a jump is refused when it would pass through an enemy wall. From (0,
// 0) to (3, 0), n is 7 and the points lie about 0.43 apart. The added 1 also keeps n from being
// zero.
bool Mob::_crosses_enemy(Vec2i a, Vec2i b) const {
    const int n = int(dist(centre(a), centre(b)) * 2.0) + 1;
    for (int i = 0; i <= n; ++i) {
        const float k = float(i) / float(n);
        const Vec2i c = PathGrids::cell_of({float(a.x) + float(b.x - a.x) * k, float(a.y) + float(b.y - a.y) * k});
        for (const auto* list : {&map->buildings, &map->foes}) {
            for (const Ref<MapBuilding>& ref : *list) {
                const MapBuilding* bld = ref.get();
                if (!bld || !bld->alive || !map->hostile(team, bld->team)) continue;
                if (c.x >= bld->origin.x && c.y >= bld->origin.y && c.x < bld->origin.x + bld->bsize &&
                    c.y < bld->origin.y + bld->bsize) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Combat ------------------------------------------------------------------

bool Mob::combat(double dt, std::string_view chase_key) {
    if (!valid(target)) {
        target.reset();
        return false;
    }
    cd -= dt;
    // While the target lives, a swing once begun runs to its end before the range is looked at
    // again.
    if (_hitting) {
        _run_attack(dt);
        return true;
    }
    MapObject& t = *target.get();
    const Vec2 np = t.nearest_point(tp);
    const double d = dist(tp, np);
    if (d < min_range()) {
        _back_off(dt, chase_key);
        return true;
    }
    if (d <= atk_range()) {
        // With the path emptied, a target that leaves the range is planned for at once instead of
        // after the rest of _repath.
        path.clear();
        face_towards(np.x - tp.x, np.y - tp.y);
        if (cd <= 0.0) {
            _start_attack();
        } else {
            stand();
        }
        return true;
    }
    _repath -= dt;
    if (path.empty() || _repath <= 0.0) {
        _repath = CHASE_REPLAN;
        bool planned = false;
        if (!map) {
            planned = false;
        } else if (naval) {
            // A negative x means no cell was found. Standing on the firing cell already counts as
            // planned, though the path may be empty; follow() then does nothing.
            const Vec2i c = map->firing_cell(tp, np, FIRING_SHARE * atk_range());
            if (c.x >= 0) planned = c == cell() || go_to(c);
        } else if (const std::optional<Recti> f = t.footprint()) {
            planned = go_adjacent(*f);
        } else {
            planned = go_to(PathGrids::cell_of(t.tp));
        }
        if (!planned) {
            // With no way to the target it is given up. A unit that breaks walls may take the
            // blocking building as its new target; this call still answers false, and the next one
            // starts on the wall.
            target.reset();
            if (map && breaks_walls()) {
                if (MapBuilding* wall = map->nearest_blocker(tp, team)) target = Ref<MapObject>(wall);
            }
            return false;
        }
    }
    follow(dt, chase_key);
    return true;
}

void Mob::_back_off(double dt, std::string_view chase_key) {
    const Vec2 np = target.get()->nearest_point(tp);
    Vec2 away{tp.x - np.x, tp.y - np.y};
    // Almost on top of the target there is no usable direction, so a fixed diagonal is taken.
    if (dist(tp, np) < 0.05) away = {1.0f, 1.0f};
    away = away.normalized();
    const float reach = float(min_range() + BACK_OFF_GAP);
    const Vec2 aim{tp.x + away.x * reach, tp.y + away.y * reach};
    // _repath is the same timer the chase uses, so switching between the two does not force a new
    // plan while a path remains.
    if ((path.empty() || _repath <= 0.0) && map) {
        _repath = BACK_OFF_REPLAN;
        Vec2i c = PathGrids::cell_of(aim);
        // The aim can lie beyond the map's edge, so it is brought back inside before the search
        // for a free cell.
        c = {std::clamp(c.x, 0, map->size - 1), std::clamp(c.y, 0, map->size - 1)};
        go_to(map->free_cell_near(c, BACK_OFF_SEARCH, naval, wild));
    }
    _repath -= dt;
    follow(dt, chase_key);
}

void Mob::_start_attack() {
    _hitting = true;
    _hit_done = false;
    _atk_t = 0.0;
    play(anim("attack"), false, true);
}

void Mob::_run_attack(double dt) {
    _atk_t += dt;
    const double total = anim_total();
    // The flag lets the blow fall once per swing. Testing it before the end of the swing means
    // that a single long step still delivers it.
    if (!_hit_done && _atk_t >= HIT_AT * total) {
        _hit_done = true;
        _deliver();
    }
    if (_atk_t >= total) {
        _hitting = false;
        // The cooldown starts when the swing ends, so the swing's length is taken off: a reload of
        // 2.0 with a swing of 0.8 leaves 1.2. A swing longer than the reload still leaves
        // MIN_COOLDOWN.
        cd = std::max(reload() - total, MIN_COOLDOWN);
        stand();
    }
}

void Mob::_deliver() {
    if (!valid(target)) return;
    MapObject& t = *target.get();
    const double dmg = Combat::damage(atk_dict(), t.armor()) * dmg_mult;
    if (atk_range() > MISSILE_FROM) {
        // The missile gets both the finished damage and the attack classes with the blast; nothing
        // is taken from the target here.
        if (map) map->fire(tp, t, dmg, this, def.blast, atk_dict(), Shot::kind_of(stats().projectile));
        return;
    }
    // A target that stepped away before the blow fell takes nothing.
    if (t.dist_to(tp) > atk_range() + MELEE_SLACK) return;
    t.take_damage(dmg, this);
    _sound(t.is_building() ? "wall_hit" : hit_effect());
}

// Damage and death ---------------------------------------------------------

void Mob::take_damage(double amount, MapObject* attacker) {
    // A non-number or a negative blow (a bad hit report) would heal or
    // poison the hit points for good.
    if (!alive || !std::isfinite(amount) || amount < 0.0) return;
    if (ghost) {
        // Only the owner's device decides a mirrored unit's death.
        if (map) map->report_hit(nid, amount, false);
        // The floor is GHOST_MIN_HP, or the present hit points when they are already lower, so a
        // blow never raises them. With a floor of 1, a blow of 20 takes 5 down to 1 and leaves 0.4
        // at 0.4.
        hp = std::max(hp - amount, std::min(hp, GHOST_MIN_HP));
        _show_bar();
        return;
    }
    hp -= amount;
    if (team == 0 && attacker && attacker->team != 0 && map) map->report_attack(tp);
    if (hp <= 0.0) {
        die();
        return;
    }
    _show_bar();
    on_hurt(attacker);
}

void Mob::die() {
    // A second call does nothing, so the map is told of a death once.
    if (!alive) return;
    // Cleared before set_selected, whose _show_bar then hides the bar.
    alive = false;
    path.clear();
    target.reset();
    _hitting = false;
    set_selected(false);
    _sound(death_effect());
    if (map) map->on_mob_died(*this);
    play(anim("die"), false, true);
}

bool Mob::tick_corpse(double dt) {
    _corpse_t += dt;
    advance(dt);
    // Opaque for CORPSE_SOLID, then fading evenly over CORPSE_FADE: halfway through the fade,
    // alpha is 0.5.
    const double a = _corpse_t < CORPSE_SOLID ? 1.0 : 1.0 - (_corpse_t - CORPSE_SOLID) / CORPSE_FADE;
    set_modulate(modulate().with_alpha(float(std::clamp(a, 0.0, 1.0))));
    return _corpse_t < CORPSE_SOLID + CORPSE_FADE;
}

void Mob::_sound(std::string_view effect) const {
    if (map) Sfx::instance().at(effect, position());
}

// Markers -----------------------------------------------------------------

void Mob::set_selected(bool v) {
    selected = v;
    // The ring is made at the first selection and only shown or hidden after that.
    if (v && !_ring) {
        auto ring = Deco::make(Deco::Mode::Ellipse, RING_HALF_W, RING_HALF_H, team == 0 ? RING_OWN : RING_OTHER);
        ring->set_name("ring");
        ring->set_show_behind_parent(true);
        _ring = add_child(std::move(ring));
    }
    if (_ring) _ring->set_visible(v);
    _show_bar();
}

void Mob::_show_bar() {
    // An unselected unit shows its bar once it has lost more than BAR_SLACK; a dead one never
    // does.
    const bool show = alive && (selected || hp < max_hp - BAR_SLACK);
    if (show && !_bar) {
        auto bar = Deco::make(Deco::Mode::Bar, BAR_HALF_W, BAR_HEIGHT, BAR_FULL);
        bar->set_name("bar");
        bar->set_position({0.0f, -bar_y});
        _bar = add_child(std::move(bar));
    }
    if (!_bar) return;
    _bar->set_visible(show);
    if (show) _bar->set_frac(max_hp > 0.0 ? hp / max_hp : 0.0);
}

// Mirrored units ------------------------------------------------------------

void Mob::ghost_tick(double dt) {
    const Vec2 d{gt.x - tp.x, gt.y - tp.y};
    const double len = dist(tp, gt);
    if (len > GHOST_JUMP) {
        place(gt);
    } else if (len > GHOST_NEAR) {
        // Speeds up with the gap: at speed 1 and 1 cell behind, it moves at max(1.5, 4) = 4 cells
        // per second. The outer min stops it at gt.
        const double step = std::min(len, std::max(1.5 * speed, 4.0 * len) * dt);
        if (len > GHOST_TURN) face_towards(d.x, d.y);
        const float k = float(step / len);
        place({tp.x + d.x * k, tp.y + d.y * k});
    } else {
        face(g_dir);
    }
    if (!g_key.empty() && g_key != key) {
        // A key the unit's art does not have is passed over, and the current animation runs on.
        const ResourceArt* a = art();
        if (a && a->anim(g_key)) play(g_key, true);
    }
    advance(dt);
}

// The map's questions --------------------------------------------------------

void Mob::lose_target() {
    target.reset();
    path.clear();
    stand();
}

void Mob::change_seat(int seat) {
    team = seat;
    // The position is the same, but the seat the map knew the unit by is not.
    if (map) map->unit_moved(*this);
}

// Saved games ---------------------------------------------------------------

void Mob::save_row(JsonValue& row) const {
    row = JsonValue::object();
    row["k"] = kind;
    row["t"] = team;
    row["p"] = JsonValue::array({round3(tp.x), round3(tp.y)});
    row["hp"] = round3(hp);
}

void Mob::restore_row(const JsonValue& row) { (void)row; }

// Makes a unit from a saved row, or answers null. The row's fields are checked before anything is
// made, so a refused row leaves no unit on the map.
Mob* Mob::restore(GameMap& m, const JsonValue& row) {
    const std::string k = Json::get_string(row, "k", "");
    const int64_t seat = Json::get_int(row, "t", -1);
    const JsonValue* p = Json::get_array(row, "p");
    const JsonValue* hp_v = Json::get(row, "hp");
    if (k.empty() || !p || p->size() != 2 || !hp_v || !hp_v->is_number()) return nullptr;
    if (!((seat >= 0 && seat < GameMap::SEATS) || seat == GameMap::WILD)) return nullptr;
    const double x = Json::as_double((*p)[0], NAN), y = Json::as_double((*p)[1], NAN);
    const double h = Json::as_double(*hp_v, NAN);
    if (!m.on_map(x, y) || !std::isfinite(h)) return nullptr;
    const Vec2 at{float(x), float(y)};
    const bool animal = Defs::animal(k) != nullptr;
    // Animals are wild and the wild seat holds nothing else.
    if (animal != (seat == GameMap::WILD)) return nullptr;
    Mob* u = animal ? m.make_animal(k, at) : m.make_unit(k, int(seat), at);
    if (!u) return nullptr;
    // A saved 0 comes back as 1, and 500 on a unit with 60 at most comes back as 60. The inner min
    // and max keep the lower bound from passing the upper one when max_hp is below 1, which
    // std::clamp requires.
    u->hp = std::clamp(h, std::min(1.0, u->max_hp), std::max(u->max_hp, 0.0));
    u->restore_row(row);
    // The hit points were set directly, so the bar has to be brought up to date here.
    u->_show_bar();
    return u;
}

}  // namespace quill
