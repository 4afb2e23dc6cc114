#include "units/soldier.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/combat.h"
#include "core/defs.h"
#include "core/path_grids.h"
#include "core/resource_art.h"
#include "core/rules.h"
#include "core/sfx.h"
#include "core/tech_state.h"
#include "engine/clock.h"
#include "engine/rng.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/relic.h"
#include "units/shot.h"
#include "units/target_index_search.h"

namespace quill {

namespace {

int id_of(std::string_view kind) {
    if (kind.empty() || kind.size() > 9) return -1;
    int id = -1;
    const auto [end, ec] = std::from_chars(kind.data(), kind.data() + kind.size(), id);
    return ec == std::errc() && end == kind.data() + kind.size() ? id : -1;
}

double dist(Vec2 a, Vec2 b) { return PathGrids::distance(a, b); }

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

Vec2i clamped_cell(const GameMap& m, Vec2 p) {
    const Vec2i c = PathGrids::cell_of(p);
    return {std::clamp(c.x, 0, m.size - 1), std::clamp(c.y, 0, m.size - 1)};
}

}  // namespace

Soldier::Tally& Soldier::tally() {
    static Tally t;
    return t;
}

std::unique_ptr<Soldier> Soldier::make(GameMap& map, std::string_view kind, int seat) {
    auto s = std::make_unique<Soldier>("soldier");
    if (!s->setup(map, kind, seat)) return nullptr;
    return s;
}

bool Soldier::setup(GameMap& m, std::string_view k, int seat) {
    const int id = id_of(k);
    // A building's row makes no soldier, whatever a save or a peer names.
    if (id < 0 || Combat::base_stats(id).id < 0 || Combat::base_stats(id).type == UnitRow::BUILDING_TYPE) return false;
    map = &m;
    team = seat;
    base_uid = id;
    uid = _form_of(m.tech_of(seat));
    _colour = seat == 1 ? "red" : "blue";
    const UnitRecord& r = stats();
    Def row;
    init_mob(m, k, row, seat);
    naval = Defs::is_ship(k);
    // A computer player's soldiers, trained or loaded, carry the difficulty's factor.
    if (rv()) {
        if (const Defs::Difficulty* d = Defs::difficulty(m.difficulty)) hp_mult = d->hp;
    }
    _take_stats(r);
    hp = max_hp;
    siege = r.cls == SIEGE_CLASS && r.range <= RAM_REACH;
    healer = r.cls == MONK_CLASS;
    kamikaze = naval && r.blast > 0.0 && r.range <= RAM_REACH;
    pre = "u" + std::to_string(uid) + "_";
    _scan = Rng::global().randf() * SCAN_EVERY;
    stand();
    return true;
}

void Soldier::_take_stats(const UnitRecord& r) {
    // A record without hit points would leave a unit that cannot be hurt
    // to death or shown a health bar.
    max_hp = std::max(r.hp, 1.0) * hp_mult;
    speed = r.speed * Rules::GAME_SPEED;
    def.hp = max_hp;
    def.speed = speed;
    def.range = r.range;
    def.name = r.name.empty() ? r.name_en : r.name;
    def.blast = r.blast;
}

int Soldier::_form_of(const TechState* t) const {
    // An upgrade to a unit the rules do not hold leaves the unit as it is.
    const int now = t ? t->current(base_uid) : base_uid;
    return now != base_uid && Combat::base_stats(now).id < 0 ? (uid >= 0 ? uid : base_uid) : now;
}

bool Soldier::go_to(Vec2i c) {
    ++tally().paths;
    return Mob::go_to(c);
}

MapActor* Soldier::rv() const { return map ? map->rival_of(team) : nullptr; }

const UnitRecord& Soldier::stats() const {
    const TechState* t = map ? map->tech_of(team) : nullptr;
    if (t) {
        if (const UnitRecord* r = t->find_stats(uid)) return *r;
    }
    return Combat::base_stats(uid);
}

ClassTable Soldier::atk_dict() const { return stats().atk; }
ClassTable Soldier::armor() const { return stats().arm; }
double Soldier::reload() const { return stats().reload / Rules::GAME_SPEED; }

double Soldier::atk_range() const { return std::max(def.range.value_or(0.0), naval ? SHIP_REACH : MELEE_RANGE); }

double Soldier::min_range() const { return siege ? 0.0 : std::max(stats().min_range, 0.0); }

bool Soldier::can_attack_ground() const {
    const UnitRecord& r = stats();
    return !healer && !naval && r.cls == SIEGE_CLASS && r.range > GROUND_REACH && r.blast > 0.0;
}

bool Soldier::can_rally() const { return team == 0 && !healer && !ground_on && order == "idle" && !valid(target); }

// Looks ---------------------------------------------------------------------------

std::string Soldier::anim(std::string_view action) const {
    const std::string_view act = action == "stand" ? std::string_view("idle") : action;
    const int sprite = valid(relic) ? RELIC_SPRITE : uid;
    const ResourceArt* a = art();
    const std::string head = "u" + std::to_string(sprite) + "_";
    std::string key = head + std::string(act) + "_" + _colour;
    if (!a || !a->anim(key)) {
        key = head + std::string(act) + "_blue";
        if (!a || !a->anim(key)) key = head + "idle_blue";
    }
    // The other seats always carry their tint; the raiders' red only on a
    // blue picture, the player's none.
    const bool blue = key.ends_with("_blue");
    const int want = team >= 2 && team <= 4 ? team : team == 1 && blue ? 1 : -1;
    if (want != _tint) {
        _tint = want;
        if (seat_tint) seat_tint(const_cast<Soldier&>(*this), want);
    }
    return key;
}

// Orders --------------------------------------------------------------------------

void Soldier::order_move(Vec2i c) {
    ground_on = false;
    target.reset();
    cancel_swing();
    order = "move";
    if (naval && map && !map->is_water(c)) c = map->free_water_near(c, WATER_SEARCH);
    if (!go_to(c)) {
        order = "idle";
        stand();
    }
}

void Soldier::order_attack(MapObject& thing) {
    ground_on = false;
    if (healer) {
        _order_convert(thing);
        return;
    }
    target = Ref<MapObject>(thing);
    order = "idle";
    path.clear();
}

void Soldier::order_attack_ground(Vec2 spot) {
    target.reset();
    order = "idle";
    cancel_swing();
    path.clear();
    ground_pos = spot;
    ground_on = true;
}

void Soldier::stop_ground() {
    ground_on = false;
    path.clear();
    stand();
}

// The tick ------------------------------------------------------------------------

bool Soldier::tick(double dt) {
    if (team != 0 && map && map->attacks_paused) {
        path.clear();
        target.reset();
        stand();
        advance(dt);
        return true;
    }
    if (team == 0) {
        _player_ai(dt);
    } else {
        _foe_ai(dt);
    }
    advance(dt);
    return true;
}

bool Soldier::_walk(double dt) {
    if (order == "move") {
        follow(dt, anim("walk"));
        if (path.empty()) {
            order = "idle";
            stand();
        }
        return true;
    }
    if (path.empty()) return false;
    follow(dt, anim("walk"));
    if (path.empty()) stand();
    return true;
}

bool Soldier::_busy(double dt) {
    if (healer) {
        _monk_ai(dt);
        return true;
    }
    if (ground_on) {
        _ground(dt);
        return true;
    }
    if (valid(target)) {
        if (!combat(dt, anim("walk"))) stand();
        return true;
    }
    return _walk(dt);
}

bool Soldier::_scan_due(double dt) {
    _scan -= dt;
    if (_scan > 0.0 || !map) return false;
    _scan = SCAN_EVERY;
    ++tally().scans;
    return true;
}

double Soldier::_scan_radius() const { return naval ? atk_range() + SHIP_SCAN_EXTRA : THREAT_RADIUS; }

void Soldier::_player_ai(double dt) {
    if (_busy(dt) || !_scan_due(dt)) return;
    if (Mob* foe = map->nearest_hostile(tp, _scan_radius())) {
        target = Ref<MapObject>(foe);
    } else if (!naval) {
        if (MapBuilding* b = map->nearest_foe_building(tp, BUILDING_RADIUS)) target = Ref<MapObject>(b);
    }
    stand();
}

void Soldier::_foe_ai(double dt) {
    if (_busy(dt) || !_scan_due(dt)) return;
    if (Mob* foe = map->nearest_enemy_mob(team, tp, _scan_radius())) target = Ref<MapObject>(foe);
    stand();
}

void Soldier::_monk_ai(double dt) {
    if (!_walk(dt)) stand();
}

void Soldier::_order_convert(MapObject& thing) { (void)thing; }

void Soldier::_ground(double dt) {
    cd -= dt;
    if (_hitting) {
        _run_attack(dt);
        return;
    }
    const double d = dist(tp, ground_pos);
    const auto plan = [&](double replan, Vec2 aim) {
        _repath -= dt;
        if ((path.empty() || _repath <= 0.0) && map) {
            _repath = replan;
            go_to(map->free_cell_near(clamped_cell(*map, aim), GROUND_SEARCH, naval, wild));
        }
        follow(dt, anim("walk"));
    };
    if (d < min_range()) {
        Vec2 away{tp.x - ground_pos.x, tp.y - ground_pos.y};
        if (d < ON_SPOT) away = {1.0f, 1.0f};
        away = away.normalized();
        const float step = float(min_range() + GROUND_GAP - d);
        plan(GROUND_BACK_REPLAN, {tp.x + away.x * step, tp.y + away.y * step});
        return;
    }
    if (d > atk_range()) {
        const Vec2 toward = Vec2{ground_pos.x - tp.x, ground_pos.y - tp.y}.normalized();
        const float step = float(d - atk_range() + GROUND_SHORT);
        plan(GROUND_APPROACH_REPLAN, {tp.x + toward.x * step, tp.y + toward.y * step});
        return;
    }
    path.clear();
    face_towards(ground_pos.x - tp.x, ground_pos.y - tp.y);
    if (cd <= 0.0) {
        _start_attack();
    } else {
        stand();
    }
}

// The blow ------------------------------------------------------------------------

void Soldier::_deliver() {
    if (ground_on && !valid(target)) {
        if (!map) return;
        const ClassTable atk = atk_dict();
        map->fire_ground(tp, ground_pos, Combat::damage(atk, {}) * dmg_mult, this, def.blast, atk,
                         Shot::kind_of(stats().projectile));
        return;
    }
    if (kamikaze) {
        _blast();
        return;
    }
    Mob::_deliver();
}

void Soldier::_blast() {
    if (!valid(target) || !map) return;
    GameMap& m = *map;
    const Vec2 centre = target->nearest_point(tp);
    const double r = def.blast;
    const ClassTable atk = atk_dict();
    const int seat = team;
    // Gathered first: the blows change the lists they are found in.
    std::vector<Ref<MapObject>> hit;
    m.target_index().each_mob_within(
        centre, r, [&](int s) { return m.hostile(seat, s); },
        [&](Mob& u) {
            if (u.alive) hit.emplace_back(&u);
        });
    // Every seat hostile to the ship loses buildings too, the player's ship's
    // targets included.
    for (const auto* list : {&m.buildings, &m.foes}) {
        for (const Ref<MapBuilding>& b : *list) {
            if (valid(b) && m.hostile(seat, b->team) && b->dist_to(centre) < r) hit.emplace_back(b.get());
        }
    }
    for (const Ref<MapObject>& ref : hit) {
        MapObject* o = ref.get();
        if (valid(o)) o->take_damage(Combat::damage(atk, o->armor()) * dmg_mult, this);
    }
    _sound("collapse");
    take_damage(SELF_BLAST * max_hp, nullptr);
}

// Damage and refresh --------------------------------------------------------------

void Soldier::on_hurt(MapObject* attacker) {
    (void)attacker;
    if (team != 0) return;
    const double now = Clock::current().now_seconds();
    if (now - _hurt_say < HURT_SAY_EVERY) return;
    _hurt_say = now;
    if (speak) speak(*this, "soldier_hurt", HURT_SAY_CHANCE);
}

void Soldier::on_tech_changed() {
    const TechState* t = map ? map->tech_of(team) : nullptr;
    if (!t) return;
    const int now = _form_of(t);
    const bool changed = now != uid;
    uid = now;
    pre = "u" + std::to_string(uid) + "_";
    const double old_max = max_hp;
    _take_stats(stats());
    hp = std::clamp(hp + (max_hp - old_max), std::min(hp, 1.0), max_hp);
    if (changed) play(anim("stand"), true, true);
    _show_bar();
}

// Saved games ---------------------------------------------------------------------

void Soldier::save_row(JsonValue& row) const {
    Mob::save_row(row);
    if (team >= 1 && team < GameMap::SEATS) {
        row["fm"] = foe_mode;
        row["gp"] = JsonValue::array({round3(guard_pos.x), round3(guard_pos.y)});
    }
}

void Soldier::restore_row(const JsonValue& row) {
    if (!row.is_object() || !map) return;
    const std::string fm = Json::get_string(row, "fm", "");
    const JsonValue* gp = Json::get_array(row, "gp");
    if ((fm != "attack" && fm != "guard") || !gp || gp->size() != 2) return;
    const double x = Json::as_double((*gp)[0], NAN), y = Json::as_double((*gp)[1], NAN);
    if (!map->on_map(x, y)) return;
    foe_mode = fm;
    guard_pos = {float(x), float(y)};
}

}  // namespace quill
