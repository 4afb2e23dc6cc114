/*
 * Drives one military unit: foot soldier, siege engine, warship or monk. Each tick hands the unit
 * to _player_ai or _raider_ai, which finish a job in hand before looking for a new target; the
 * fighting itself runs through combat, and _deliver lands the blow. Monks leave that route for
 * _monk_ai and its steps for relics, conversion and healing. The branches share target, path and
 * order, plus countdown timers that space out searches and path planning. Numbers are looked up by
 * uid, the present form of the unit, while base_uid stays the unit it was made as.
 */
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
#include "engine/format.h"
#include "engine/rng.h"
#include "units/building.h"
#include "units/convert_aura.h"
#include "units/foe_building.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/map_building.h"
#include "units/relic.h"
#include "units/shot.h"
#include "units/target_index.h"
#include "units/target_index_search.h"
#include "units/villager.h"

namespace quill {

namespace {

// The whole text must be a number: "75" gives 75, while "75x" and an empty text give -1. Nine
// digits at most keeps the value within an int.
int id_of(std::string_view kind) {
    if (kind.empty() || kind.size() > 9) return -1;
    int id = -1;
    const auto [end, ec] = std::from_chars(kind.data(), kind.data() + kind.size(), id);
    return ec == std::errc() && end == kind.data() + kind.size() ? id : -1;
}

double dist(Vec2 a, Vec2 b) { return PathGrids::distance(a, b); }

// Keeps three decimals in a save: 1.23456 becomes 1.235.
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// A position on or past the border still gives a cell of the map: with size 100 both coordinates
// end within 0 to 99.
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

// The order matters. The map, team, base_uid and uid come before stats(), which reads them;
// hp_mult comes before _take_stats, which scales by it; hp is filled last from max_hp. False
// leaves the object unfit for use, and make discards it.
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
    // This flag means siege of short reach, which goes for buildings; long-range engines share the
    // class but fight like other soldiers.
    siege = r.cls == SIEGE_CLASS && r.range <= RAM_REACH;
    healer = r.cls == MONK_CLASS;
    // Uses naval and the record, so it must follow both. _deliver turns the blow of such a ship
    // into _blast.
    kamikaze = naval && r.blast > 0.0 && r.range <= RAM_REACH;
    pre = "u" + std::to_string(uid) + "_";
    // A random first wait keeps soldiers made together from all searching in the same step.
    _scan = Rng::global().randf() * SCAN_EVERY;
    stand();
    return true;
}

// The factor scales hit points alone: a record of 100 with a factor of 0.8 gives 80. The current
// hp is left to the caller, which knows whether to fill, shift or share it.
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
    // An unknown form keeps the present uid, or base_uid when setup has not chosen one yet.
    return now != base_uid && Combat::base_stats(now).id < 0 ? (uid >= 0 ? uid : base_uid) : now;
}

bool Soldier::go_to(Vec2i c) {
    ++tally().paths;
    return Mob::go_to(c);
}

MapActor* Soldier::rv() const { return map ? map->rival_of(team) : nullptr; }

const UnitRecord& Soldier::stats() const {
    const TechState* t = map ? map->tech_of(team) : nullptr;
    // The record of the soldier's own seat comes first, so upgrades count for that seat; the plain
    // rules are the fallback.
    if (t) {
        if (const UnitRecord* r = t->find_stats(uid)) return *r;
    }
    return Combat::base_stats(uid);
}

ClassTable Soldier::atk_dict() const { return stats().atk; }
ClassTable Soldier::armor() const { return stats().arm; }
double Soldier::reload() const { return stats().reload / Rules::GAME_SPEED; }

// Units with little or no range of their own still need some reach, and ships get a wider minimum
// than land units.
double Soldier::atk_range() const { return std::max(def.range.value_or(0.0), naval ? SHIP_REACH : MELEE_RANGE); }

double Soldier::min_range() const { return siege ? 0.0 : std::max(stats().min_range, 0.0); }

bool Soldier::can_attack_ground() const {
    const UnitRecord& r = stats();
    // Needs a ranged siege engine with a blast, since a shot at bare ground has no target to hit.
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
    // Falls back from the seat's colour to blue, then to the blue idle picture, so an action
    // without art still shows the unit.
    if (!a || !a->anim(key)) {
        key = head + std::string(act) + "_blue";
        if (!a || !a->anim(key)) key = head + "idle_blue";
    }
    // The other seats always carry their tint; the raiders' red only on a
    // blue picture, the player's none.
    const bool blue = key.ends_with("_blue");
    // Seats 2 to 4 take their own tint on any picture. Seat 1 is tinted on a blue one alone, as
    // its red art needs none, and -1 means no tint.
    const int want = team >= 2 && team <= 4 ? team : team == 1 && blue ? 1 : -1;
    // The last tint is remembered, so set_tint runs on a change and not with each request for a
    // picture.
    if (want != _tint) {
        _tint = want;
        // An online mirror keeps the tint its link gave it.
        if (!ghost) const_cast<Soldier&>(*this).set_tint(want >= 0 ? &FoeBuilding::team_material(want) : nullptr);
    }
    return key;
}

// Orders --------------------------------------------------------------------------

void Soldier::guard(Vec2 post) {
    foe_mode = "guard";
    guard_pos = post;
}

void Soldier::order_move(Vec2i c) {
    ground_on = false;
    target.reset();
    // Without this a blow already begun could still land after the order to leave.
    cancel_swing();
    order = "move";
    if (naval && map && !map->is_water(c)) c = map->free_water_near(c, WATER_SEARCH);
    // A move without a path would leave the order standing with nowhere to go.
    if (!go_to(c)) {
        order = "idle";
        stand();
    }
}

void Soldier::order_attack(MapObject& thing) {
    ground_on = false;
    // A monk has no ordinary attack, so the same order starts a conversion.
    if (healer) {
        _order_convert(thing);
        return;
    }
    target = Ref<MapObject>(thing);
    order = "idle";
    // The old path led elsewhere; clearing it keeps the soldier from following it after the target
    // is gone.
    path.clear();
}

void Soldier::order_attack_ground(Vec2 spot) {
    // _deliver fires at the ground when there is no valid target, so an old one must go.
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
    // A pause stops the seats other than the player's and makes them forget their targets; once it
    // ends, they search again.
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
        _raider_ai(dt);
    }
    advance(dt);
    return true;
}

// Returns whether walking took up the step. A move order answers true even on the step in which it
// ends, so a player's soldier under way does not stop to look for foes.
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

// Carries on what is already in hand, with a ground attack before a target and a target before a
// walk. False means that the soldier is free to search.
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
        // A failed combat step still counts as busy, so a new search waits for a later step.
        if (!combat(dt, anim("walk"))) stand();
        return true;
    }
    return _walk(dt);
}

// True at most once in SCAN_EVERY seconds. Callers test it after _busy, so the timer rests while a
// job goes on.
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
    // Hostile units come before buildings, and ships do not choose buildings by themselves.
    if (Mob* foe = map->nearest_hostile(tp, _scan_radius())) {
        target = Ref<MapObject>(foe);
    } else if (!naval) {
        if (MapBuilding* b = map->nearest_foe_building(tp, BUILDING_RADIUS)) target = Ref<MapObject>(b);
    }
    stand();
}

void Soldier::_raider_ai(double dt) {
    if (healer) {
        _monk_ai(dt);
        return;
    }
    if (ground_on) {
        _ground(dt);
        return;
    }
    // A ship is sent to _warship_ai whatever its foe_mode says.
    if (naval) {
        _warship_ai(dt);
    } else if (foe_mode == "guard") {
        _guard_ai(dt);
    } else {
        _attack_ai(dt);
    }
}

MapBuilding* Soldier::_enemy_building() const {
    if (!map) return nullptr;
    if (const MapActor* r = rv()) {
        // A search made with the rival actor comes first; the plain search follows if it finds
        // nothing or the seat has no such actor.
        if (MapBuilding* seen = map->nearest_enemy_building(team, tp, r)) return seen;
    }
    return map->nearest_enemy_building(team, tp);
}

// A villager of the player's that is repairing holds the attention of _attack_ai, which puts off
// its scan while this is true.
bool Soldier::_hunting_repairer() const {
    const auto* v = dynamic_cast<const Villager*>(target.get());
    return v && v->alive && v->team == 0 && v->job == "repair";
}

// Looks for a target, fights it, and otherwise marches on the nearest enemy building. Searches and
// marches have separate timers, so a soldier with nothing near still sets out.
void Soldier::_attack_ai(double dt) {
    _scan -= dt;
    // The timer runs on below zero during the chase, so a scan follows on the first step after it.
    if (_scan <= 0.0 && !_hunting_repairer()) {
        _scan = SCAN_EVERY;
        ++tally().scans;
        // Short-reach siege looks for buildings at any distance; the others take the nearest enemy
        // thing within FOE_RADIUS.
        MapObject* found = siege ? static_cast<MapObject*>(_enemy_building())
                                 : map->nearest_enemy_thing(team, tp, FOE_RADIUS);
        // A unit it fights is kept; a building gives way to what is found.
        if (found && (!valid(target) || target->is_building())) target = Ref<MapObject>(*found);
    }
    if (valid(target) && combat(dt, anim("walk"))) return;
    _march -= dt;
    if (path.empty() && _march <= 0.0) {
        _march = MARCH_EVERY;
        MapObject* goal_thing = _enemy_building();
        // With no building left, the march turns to any enemy thing on the map; short-reach siege
        // has no use for units.
        if (!goal_thing && !siege) goal_thing = map->nearest_enemy_thing(team, tp, TargetIndex::INF);
        if (goal_thing) {
            target = Ref<MapObject>(*goal_thing);
            _idle_wave = 0;
        } else {
            stand();
            // Counts marches in a row that found no goal; finding one sets the count back to zero.
            // At IDLE_ROUNDS a soldier with a rival actor is sent home, and the step ends there so
            // that nothing below overrides it.
            if (++_idle_wave >= IDLE_ROUNDS) {
                if (MapActor* r = rv()) {
                    _idle_wave = 0;
                    r->send_home(*this);
                    return;
                }
            }
        }
    }
    if (!_walk(dt)) stand();
}

void Soldier::_guard_ai(double dt) {
    Rng& rng = Rng::global();
    _scan -= dt;
    if (_scan <= 0.0) {
        _scan = GUARD_SCAN;
        ++tally().scans;
        if (!valid(target)) {
            // Measured from the post and not from the soldier, so a chase does not draw the guard
            // on to foes farther off.
            if (Mob* foe = map->nearest_enemy_mob(team, guard_pos, GUARD_RADIUS)) target = Ref<MapObject>(*foe);
        }
    }
    // Uses the point of the target nearest the post, so a large building counts by its closest
    // side. Clearing the path as well lets the walk home be planned below.
    if (valid(target) && PathGrids::distance(target.get()->nearest_point(guard_pos), guard_pos) > GUARD_LEASH) {
        target.reset();
        path.clear();
    }
    if (valid(target) && combat(dt, anim("walk"))) return;
    const Vec2i post = PathGrids::cell_of(guard_pos);
    // Picks a random cell round the post, so that guards do not crowd onto one spot.
    const auto near_post = [&](int spread, int rings) {
        const Vec2i c{post.x + int(rng.randi_range(-spread, spread)), post.y + int(rng.randi_range(-spread, spread))};
        return map->free_cell_near(c, rings);
    };
    // Walking home waits for an empty path. A failed plan sets a random delay, so blocked guards
    // do not all try again together or at every step.
    if (path.empty() && PathGrids::distance(tp, guard_pos) > GUARD_SLACK) {
        _guard_retry -= dt;
        if (_guard_retry <= 0.0) {
            const Vec2i c = near_post(GUARD_SPREAD, GUARD_RINGS);
            if (!go_to(c)) {
                _guard_retry = rng.randf_range(RETRY_MIN, RETRY_MAX);
                note_stuck(c);
            }
        }
    }
    if (_walk(dt)) return;
    _patrol -= dt;
    if (_patrol <= 0.0) {
        _patrol = rng.randf_range(PATROL_MIN, PATROL_MAX);
        // The result is not needed: if there is no way, the guard tries again when the next patrol
        // is due.
        go_to(near_post(GUARD_SPREAD, PATROL_RINGS));
    } else {
        stand();
    }
}

void Soldier::_warship_ai(double dt) {
    _scan -= dt;
    if (_scan <= 0.0) {
        _scan = SHIP_SCAN;
        ++tally().scans;
        if (!valid(target)) {
            if (MapObject* prey = map->naval_target(tp, atk_range(), SHIP_HUNT)) target = Ref<MapObject>(*prey);
        }
    }
    if (valid(target) && combat(dt, anim("walk"))) return;
    // Without a target a warship holds its place; this routine has neither march nor patrol.
    stand();
}

// Monks --------------------------------------------------------------------------

namespace {

// These kinds are refused by may_convert whatever the monk's seat has researched.
bool is_never_converted(std::string_view kind) {
    for (const char* k : {"tc", "castle", "monastery", "wonder", "farm", "wall", "gate", "tower"}) {
        if (kind == k) return true;
    }
    return false;
}

bool is_siege_class(int cls) { return cls == 13 || cls == 51 || cls == 54 || cls == 55; }

std::string name_of(const MapObject& thing) {
    if (const auto* b = dynamic_cast<const MapBuilding*>(&thing)) return b->kind;
    if (const auto* m = dynamic_cast<const Mob*>(&thing); m && !m->def.name.empty()) return m->def.name;
    return "unit";
}

}  // namespace

bool Soldier::researched(int seat, int tech) const {
    const TechState* t = map ? map->tech_of(seat) : nullptr;
    return t && t->is_researched(tech);
}

const ConvertAura* Soldier::aura() const { return _aura.get(); }

double Soldier::recharge_time() const {
    const TechState* t = map ? map->tech_of(team) : nullptr;
    // The seat's faith rate and civilisation decide the time. Without a tech state the rate is 0
    // and the civilisation is the map's, or 1 without a map.
    return ConversionClock::recharge_time(ConversionClock::faith_rate(t ? t->res(FAITH_RATE_SLOT) : 0.0, t ? t->civ()
                                                                                                         : map
                                                                                                             ? map->civ
                                                                                                             : 1));
}

// The one test for a lawful target, made when ordering and again at each monk step, so a target
// that dies or changes sides is let go.
bool Soldier::may_convert(const MapObject& thing) const {
    if (!map || !alive || !valid(&thing) || thing.ghost || &thing == this) return false;
    const TechState* own = map->tech_of(team);
    // A slot counts as gained from a value of 1 up; a seat without a tech state has none.
    const auto slot = [&](int i) { return own && own->res(i) >= 1.0; };
    if (const auto* b = dynamic_cast<const MapBuilding*>(&thing)) {
        // Buildings are open to the player's monks alone, and must be finished, hostile and not of
        // a refused kind.
        return b->team != 0 && b->done && team == 0 && map->hostile(team, b->team) && !is_never_converted(b->kind) &&
               slot(REDEMPTION_SLOT);
    }
    const auto* m = dynamic_cast<const Mob*>(&thing);
    if (!m || m->wild || m->naval || !map->hostile(team, m->team)) return false;
    if (const auto* s = dynamic_cast<const Soldier*>(m)) {
        // Enemy monks need Atonement, and siege classes need Redemption as buildings do. Other
        // soldiers need neither, and among the remaining units villagers alone qualify.
        if (s->healer) return slot(ATONEMENT_SLOT);
        if (is_siege_class(s->stats().cls)) return slot(REDEMPTION_SLOT);
        return true;
    }
    return m->kind == "villager";
}

// Ends the chant and loses its progress but keeps convert_target, so _convert_step can use it
// while the monk walks after the target. Callers that give up clear the target themselves.
void Soldier::_end_convert() {
    if (ConvertAura* a = _aura.get()) a->queue_free();
    _aura.reset();
    _conv.reset();
}

void Soldier::stop_converting(const MapObject& unit) {
    // A monk busy with something else is not disturbed.
    if (convert_target.get() != &unit) return;
    convert_target.reset();
    _end_convert();
}

void Soldier::_order_convert(MapObject& thing) {
    // Earlier errands are dropped first, so even a refused order stops what the monk was doing.
    relic_target.reset();
    deliver_to.reset();
    path.clear();
    order = "idle";
    _end_convert();
    convert_target.reset();
    if (may_convert(thing)) {
        convert_target = Ref<MapObject>(thing);
        return;
    }
    const TechState* own = map ? map->tech_of(team) : nullptr;
    // Explains the refusal that research can cure; other refusals stay silent.
    if (map && thing.is_building() && !(own && own->res(REDEMPTION_SLOT) >= 1.0))
        map->post("Monks need Redemption to convert buildings");
}

void Soldier::order_pickup(Relic& r) {
    _end_convert();
    convert_target.reset();
    deliver_to.reset();
    target.reset();
    order = "idle";
    path.clear();
    // The old orders are gone by now, even if the monk already carries a relic or this one is no
    // longer on the ground.
    if (valid(relic) || !r.on_ground()) return;
    relic_target = Ref<Relic>(r);
    // A failure here needs no answer, as _pickup_step plans again when the path is empty.
    go_to(r.cell());
}

void Soldier::order_deliver(MapBuilding& building) {
    if (!valid(relic)) return;
    convert_target.reset();
    _end_convert();
    order = "idle";
    deliver_to = Ref<MapBuilding>(building);
    go_adjacent(building.rect());
}

// A building is approached at the edge of its footprint, a unit at its own cell.
bool Soldier::_go_beside(const MapObject& thing) {
    if (const auto* b = dynamic_cast<const MapBuilding*>(&thing)) return go_adjacent(b->rect());
    return map && go_to(clamped_cell(*map, thing.tp));
}

// Takes the first finished monastery in the list, not the nearest. It serves monks of the other
// seats; the player chooses a building by order.
MapBuilding* Soldier::_own_monastery() const {
    if (!map) return nullptr;
    for (const Ref<MapBuilding>& b : map->foes) {
        if (valid(b) && b->team == team && b->done && b->kind == "monastery") return b.get();
    }
    return nullptr;
}

// Works down a fixed list: a move order, a relic in hand, a relic to fetch, a new relic errand,
// conversion, and healing last. A step that takes the turn returns, so the ones below it wait.
void Soldier::_monk_ai(double dt) {
    // Runs down before any branch, so faith also returns while the monk walks or carries.
    _recharge = std::max(0.0, _recharge - dt);
    if (order == "move") {
        _walk(dt);
        return;
    }
    if (valid(relic)) {
        _carry_step(dt);
        return;
    }
    if (relic_target) {
        _pickup_step(dt);
        return;
    }
    if (_relic_errand(dt)) return;
    if (convert_target && !may_convert(*convert_target)) {
        convert_target.reset();
        _end_convert();
    }
    if (!convert_target && map) {
        _cscan -= dt;
        // A monk that is still recharging does not look for a new target by itself.
        if (_cscan <= 0.0 && _recharge <= 0.0) {
            _cscan = CONVERT_SCAN;
            Mob* best = nullptr;
            // Starting from the monk's range leaves out farther units, so he does not wander off
            // to convert.
            double best_d = atk_range();
            for (const Ref<Mob>& ref : map->mobs) {
                Mob* m = ref.get();
                if (!m || m->team == team || !may_convert(*m)) continue;
                const double d = dist(tp, m->tp);
                if (d < best_d) {
                    best_d = d;
                    best = m;
                }
            }
            if (best) convert_target = Ref<MapObject>(best);
        }
    }
    if (convert_target && _convert_step(dt)) return;
    _heal(dt);
}

bool Soldier::_relic_errand(double dt) {
    // Just monks of a rival actor on guard are sent for relics; the player's wait for an order.
    const MapActor* r = team != 0 && foe_mode == "guard" ? rv() : nullptr;
    if (!r) return false;
    _relic_scan -= dt;
    if (_relic_scan > 0.0) return false;
    _relic_scan = RELIC_ASK;
    Relic* found = r->relic_for(*this);
    if (!found) return false;
    relic_target = Ref<Relic>(found);
    // Drops the guard's walk, so that _pickup_step plans the way to the relic.
    path.clear();
    return true;
}

bool Soldier::_convert_step(double dt) {
    MapObject& thing = *convert_target;
    if (_recharge > 0.0) {
        stand();
        return true;
    }
    const double d = thing.is_building() ? map->dist_to(thing, tp) : dist(tp, thing.tp);
    // Goes half a tile inside the range before chanting. A target that slips out of it costs the
    // monk his progress but is still followed.
    if (d > atk_range() - 0.5) {
        _end_convert();
        if (path.empty()) _go_beside(thing);
        if (path.empty()) {
            stand();
        } else {
            follow(dt, anim("walk"));
        }
        return true;
    }
    path.clear();
    const Vec2 at = thing.is_building() ? map->nearest_point(thing, tp) : thing.tp;
    face_towards(at.x - tp.x, at.y - tp.y);
    play(anim("attack"));
    _chant_t -= dt;
    if (_chant_t <= 0.0) {
        _chant_t = CHANT_EVERY;
        _sound("chant");
    }
    // No aura means that this chant is just starting, so the alert and the aura come once and not
    // at every step. The alert time lies on the map, so several monks together do not flood the
    // player with messages.
    if (!_aura) {
        if (team != 0 && thing.team == 0 && map->game_time - map->monk_alert_t > ALERT_EVERY) {
            map->monk_alert_t = map->game_time;
            map->post("A monk is converting one of your units!", {}, "danger");
            _sound("conv_horn");
        }
        const auto* b = dynamic_cast<const MapBuilding*>(&thing);
        _aura = Ref<ConvertAura>(thing.add_child(ConvertAura::make(b ? std::max(1, b->bsize) : 1.0)));
    }
    const bool faith = researched(thing.team, FAITH);
    const bool took = _conv.advance(dt, faith, Rng::global());
    if (ConvertAura* a = _aura.get()) a->progress = _conv.progress(faith);
    // Must come last: it may destroy the target or change its side, and nothing after it reads the
    // target.
    if (took) _convert_take(thing);
    return true;
}

void Soldier::_convert_take(MapObject& thing) {
    // The name and the loss are noted now, because conversion changes the team they depend on.
    std::string name = name_of(thing);
    const bool loss = team != 0 && thing.team == 0;
    const bool theocracy = researched(team, THEOCRACY);
    // Walks a copy, so a change to the map's list cannot upset the loop.
    for (const Ref<Mob>& ref : std::vector<Ref<Mob>>(map->mobs)) {
        auto* other = dynamic_cast<Soldier*>(ref.get());
        if (!other || other == this || !other->healer || other->team != team) continue;
        if (other->convert_target.get() != &thing) continue;
        other->convert_target.reset();
        other->_end_convert();
        // Monks of one seat who chant at the same target share the cost: when one of three
        // succeeds, all three recharge. With Theocracy the helpers are spared and the successful
        // monk alone recharges.
        if (!theocracy) other->_recharge = other->recharge_time();
    }
    convert_target.reset();
    _end_convert();
    if (auto* b = dynamic_cast<MapBuilding*>(&thing)) {
        map->convert_building(*b, team);
    } else if (researched(thing.team, HERESY)) {
        // With Heresy the unit is lost to both sides: it takes ten times its full hit points in
        // damage and is not handed over.
        thing.take_damage(10.0 * thing.max_hp, this);
        name += " (Heresy)";
    } else if (auto* m = dynamic_cast<Mob*>(&thing)) {
        map->convert_mob(*m, team);
    }
    _recharge = recharge_time();
    if (loss) {
        map->post("Lost to an enemy monk: %s", {FormatArg(name)}, "danger");
    } else {
        map->post("Converted: %s", {FormatArg(name)});
    }
    if (speak) speak(*this, "convert", 1.0);
    stand();
}

// Keeps a patient until it is within half a hit point of full, then takes the nearest hurt unit.
// The scan timer spaces out the search but not the healing.
void Soldier::_heal(double dt) {
    _scan -= dt;
    Mob* t = dynamic_cast<Mob*>(heal_target.get());
    if (_scan <= 0.0 && map) {
        _scan = HEAL_SCAN;
        if (!valid(t) || t->hp >= t->max_hp - 0.5) {
            t = nullptr;
            double best = HEAL_RADIUS;
            for (const Ref<Mob>& ref : map->mobs) {
                Mob* m = ref.get();
                // The test is for not being hostile, so units of a friendly seat are healed as
                // well as the monk's own.
                if (!valid(m) || m == this || m->wild || m->ghost || map->hostile(team, m->team)) continue;
                if (m->max_hp - m->hp <= 0.5) continue;
                const double d = dist(tp, m->tp);
                if (d < best) {
                    best = d;
                    t = m;
                }
            }
            heal_target = Ref<MapObject>(t);
        }
    }
    if (!valid(t)) {
        // An idle monk of another seat follows his side's soldiers or returns to his post; the
        // player's stays where he was sent.
        if (team != 0 && !ghost && map) {
            _escort_ai(dt);
        } else if (!_walk(dt)) {
            stand();
        }
        return;
    }
    // Stops a full tile inside the range, so small movements of the patient do not break off the
    // healing.
    if (dist(tp, t->tp) > atk_range() - 1.0) {
        if (path.empty() && map) go_to(clamped_cell(*map, t->tp));
        if (path.empty()) {
            stand();
        } else {
            follow(dt, anim("walk"));
        }
        return;
    }
    path.clear();
    stand();
    _heal_t += dt;
    if (_heal_t >= HEAL_PULSE) {
        // Heals for the time really passed, so the step length does not change the rate. With a
        // pulse of 0.5 and steps of 0.2, it comes at 0.6 and pays for all 0.6 seconds.
        t->hp = std::min(t->max_hp, t->hp + HEAL_RATE * Rules::GAME_SPEED * _heal_t);
        _heal_t = 0.0;
        t->_show_bar();
    }
}

// Keeps a monk near the nearest attacking soldier of his seat, or near guard_pos when he is on
// guard or there is no such soldier.
void Soldier::_escort_ai(double dt) {
    Vec2 place = guard_pos;
    double slack = GUARD_SLACK;
    if (foe_mode == "attack") {
        _escort_scan -= dt;
        if (_escort_scan <= 0.0) {
            _escort_scan = ESCORT_SCAN;
            Soldier* best = nullptr;
            double best_d = 0.0;
            for (const Ref<Mob>& ref : map->mobs) {
                auto* s = dynamic_cast<Soldier*>(ref.get());
                if (!valid(s) || s == this || s->team != team || s->healer || s->foe_mode != "attack") continue;
                const double d = dist(tp, s->tp);
                // The first soldier found is taken at any distance, so an escort has no limit of
                // range.
                if (!best || d < best_d) {
                    best = s;
                    best_d = d;
                }
            }
            _escort = Ref<Soldier>(best);
        }
        // The soldier may have died or changed sides since the last search, so he is checked at
        // each step.
        if (const Soldier* e = _escort.get(); valid(e) && e->team == team) {
            place = e->tp;
            slack = ESCORT_SLACK;
        }
    }
    if (path.empty() && dist(tp, place) > slack) {
        _guard_retry -= dt;
        if (_guard_retry <= 0.0) {
            Rng& rng = Rng::global();
            const Vec2i at = clamped_cell(*map, place);
            const Vec2i c = map->free_cell_near({at.x + int(rng.randi_range(-ESCORT_SPREAD, ESCORT_SPREAD)),
                                                 at.y + int(rng.randi_range(-ESCORT_SPREAD, ESCORT_SPREAD))},
                                                ESCORT_RINGS);
            if (go_to(c)) {
                // A good plan also starts a wait, which limits new paths behind a soldier who
                // keeps moving.
                _guard_retry = ESCORT_REPLAN;
            } else {
                _guard_retry = rng.randf_range(RETRY_MIN, RETRY_MAX);
                note_stuck(c);
            }
        }
    }
    if (!_walk(dt)) stand();
}

void Soldier::_pickup_step(double dt) {
    Relic* r = relic_target.get();
    // Someone else may have taken the relic while this monk was walking.
    if (!r || !r->on_ground()) {
        relic_target.reset();
        stand();
        return;
    }
    if (dist(tp, r->tp) <= PICKUP_REACH) {
        r->pick_up(*this);
        relic = Ref<Relic>(r);
        relic_target.reset();
        path.clear();
        _sound("relic_up");
        if (team == 0) {
            map->post("A monk takes the relic: tap your Monastery to have it pay gold");
        } else {
            map->post("A monk of the rival takes a relic", {}, "warn");
            // The other seats have nobody to tap a building, so their monk sets off for his
            // monastery at once.
            if (MapBuilding* b = _own_monastery()) {
                deliver_to = Ref<MapBuilding>(b);
                go_adjacent(b->rect());
            }
        }
        if (speak) speak(*this, "relic", 1.0);
        stand();
        return;
    }
    if (path.empty() && !go_to(r->cell())) {
        relic_target.reset();
        // Makes a guard monk wait before asking again, as he could be given the same unreachable
        // relic.
        _relic_scan = RELIC_RETRY;
        stand();
        return;
    }
    follow(dt, anim("walk"));
}

void Soldier::_carry_step(double dt) {
    MapBuilding* b = deliver_to.get();
    // The building may have fallen on the way. The player's monk then stands with the relic until
    // told where to go; one of another seat looks for a monastery, and with none drops the relic
    // where he is.
    if (!valid(b) || !b->done) {
        deliver_to.reset();
        if (team != 0) {
            if (MapBuilding* m = _own_monastery()) {
                deliver_to = Ref<MapBuilding>(m);
                go_adjacent(m->rect());
            } else {
                relic->drop(tp);
                relic.reset();
            }
        }
        stand();
        return;
    }
    if (b->dist_to(tp) <= STORE_REACH) {
        // The relic itself is held here because the reference to it is cleared below.
        Relic& r = *relic;
        if (auto* kept = dynamic_cast<Building*>(b)) {
            kept->store_relic(r);
        } else {
            r.store(*b);
        }
        relic.reset();
        deliver_to.reset();
        path.clear();
        if (team == 0) {
            _sound("done");
            map->post("Relic in the Monastery: +%.1f gold per second",
                      {FormatArg(Relic::GOLD_RATE * Rules::GAME_SPEED)});
        }
        if (speak) speak(*this, "relic", 1.0);
        stand();
        return;
    }
    if (path.empty() && !go_adjacent(b->rect())) {
        // With no way there the destination is forgotten: another seat's monk picks a monastery
        // again at the next step, while the player's waits for an order.
        deliver_to.reset();
        stand();
        return;
    }
    follow(dt, anim("walk"));
}

std::string Soldier::status_text() const {
    if (valid(relic)) return "carrying a relic: tap your Monastery";
    if (convert_target && may_convert(*convert_target)) {
        const MapObject& t = *convert_target;
        // Rounds down, so 100% is not shown before the chant is full: 0.999 reads as 99%.
        const int pct = int(std::floor(_conv.progress(researched(t.team, FAITH)) * 100.0));
        const auto* m = dynamic_cast<const Mob*>(&t);
        const std::string who = m && !m->def.name.empty() ? m->def.name : t.is_building() ? name_of(t) : "a unit";
        return Format::of("converting %s %d%%", who, pct);
    }
    // Rounds up, so the last fraction of a second still shows as 1 and not 0.
    if (_recharge > 0.0) return Format::of("recharging his faith (%d s)", int(std::ceil(_recharge)));
    return "ready";
}

void Soldier::die() {
    if (!alive) return;
    // The relic is put down while the monk still has his place on the map; otherwise it would be
    // lost with him.
    if (Relic* r = relic.get()) r->drop(tp);
    relic.reset();
    _end_convert();
    Mob::die();
}

void Soldier::change_seat(int seat) {
    // A monk changing sides mid-chant stops chanting for the old side.
    _end_convert();
    // Taken before anything changes, so the unit keeps its share of health: 30 of 60 becomes 40 of
    // 80 under the new seat's numbers.
    const double share = max_hp > 0.0 ? std::max(hp, 1.0) / max_hp : 1.0;
    Mob::change_seat(seat);
    _colour = seat == 1 ? "red" : "blue";
    dmg_mult = 1.0;
    // The difficulty's factors belonged to the old seat and must be reset before _take_stats,
    // which scales by hp_mult.
    hp_mult = 1.0;
    target.reset();
    order = "idle";
    foe_mode = "attack";
    deliver_to.reset();
    relic_target.reset();
    convert_target.reset();
    heal_target.reset();
    path.clear();
    set_selected(false);
    const TechState* t = map ? map->tech_of(team) : nullptr;
    // The new seat's research decides the form, starting again from the unit first trained, so a
    // unit can gain or lose upgrades as it changes sides.
    uid = t ? t->current(base_uid) : base_uid;
    pre = "u" + std::to_string(uid) + "_";
    _take_stats(stats());
    hp = std::clamp(max_hp * share, std::min(1.0, max_hp), max_hp);
    stand();
    _show_bar();
}

// Holds a siege engine between its least and greatest range of the spot: it backs off when too
// near, closes in when too far, and otherwise fires as soon as cd has run out.
void Soldier::_ground(double dt) {
    cd -= dt;
    // A swing already begun is finished before the unit moves again.
    if (_hitting) {
        _run_attack(dt);
        return;
    }
    const double d = dist(tp, ground_pos);
    const auto plan = [&](double replan, Vec2 aim) {
        _repath -= dt;
        // Replans when the path has ended or the wait is over, and follows the present path in
        // between.
        if ((path.empty() || _repath <= 0.0) && map) {
            _repath = replan;
            go_to(map->free_cell_near(clamped_cell(*map, aim), GROUND_SEARCH, naval, wild));
        }
        follow(dt, anim("walk"));
    };
    if (d < min_range()) {
        Vec2 away{tp.x - ground_pos.x, tp.y - ground_pos.y};
        // Right on the spot there is no direction to retreat in, so a diagonal is chosen.
        if (d < ON_SPOT) away = {1.0f, 1.0f};
        away = away.normalized();
        // Ends GROUND_GAP beyond the least range, so that small errors do not call for another
        // retreat.
        const float step = float(min_range() + GROUND_GAP - d);
        plan(GROUND_BACK_REPLAN, {tp.x + away.x * step, tp.y + away.y * step});
        return;
    }
    if (d > atk_range()) {
        const Vec2 toward = Vec2{ground_pos.x - tp.x, ground_pos.y - tp.y}.normalized();
        // Stops GROUND_SHORT inside the range: at 10 tiles with a range of 7, the step is 3 plus
        // that margin.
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
        // Bare ground has no armour, so the damage is worked out against an empty table and passed
        // on with the attack values.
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
    // The blast is centred on the part of the target nearest the ship, so a large building is
    // struck at its edge and not at its middle.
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
        // Checked again because an earlier blow in this loop may already have ended this one.
        if (valid(o)) o->take_damage(Combat::damage(atk, o->armor()) * dmg_mult, this);
    }
    _sound("collapse");
    // The ship goes last, so it is still there as the attacker of the other blows. Its own damage
    // names no attacker.
    take_damage(SELF_BLAST * max_hp, nullptr);
}

// Damage and refresh --------------------------------------------------------------

void Soldier::on_hurt(MapObject* attacker) {
    (void)attacker;
    // Just the player's soldiers speak up, and at intervals, so a long fight does not repeat the
    // line at each hit.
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
    // Hit points shift with the maximum: 50 of 60 becomes 65 of 75. When the maximum falls, a unit
    // with 1 or more keeps at least 1, so research alone does not kill it.
    hp = std::clamp(hp + (max_hp - old_max), std::min(hp, 1.0), max_hp);
    // The running picture belongs to the old form and is restarted just when the form has changed.
    if (changed) play(anim("stand"), true, true);
    _show_bar();
}

// Saved games ---------------------------------------------------------------------

void Soldier::save_row(JsonValue& row) const {
    Mob::save_row(row);
    // The relic is saved as a mark on its carrier; restore_row makes a new one from it.
    if (valid(relic)) row["rel"] = 1;
    if (_recharge > 0.0) row["rc"] = round3(_recharge);
    if (team >= 1 && team < GameMap::SEATS) {
        row["fm"] = foe_mode;
        row["gp"] = JsonValue::array({round3(guard_pos.x), round3(guard_pos.y)});
        // A raider's or a rival's difficulty stays with the unit.
        if (hp_mult != 1.0) row["hm"] = round3(hp_mult);
        if (dmg_mult != 1.0) row["dm"] = round3(dmg_mult);
    }
}

// Expects a unit that setup has already prepared, because it corrects max_hp, hp_mult and the
// recharge time found there. Missing or unusable values leave what setup chose.
void Soldier::restore_row(const JsonValue& row) {
    if (!row.is_object() || !map) return;
    const double hm = Json::get_double(row, "hm", 1.0), dm = Json::get_double(row, "dm", 1.0);
    if (hm > 0.0 && hm <= 1.0 && hm != hp_mult) {
        // Takes the present factor out before putting the saved one in: 80 at 0.8 is 100 in full,
        // and 50 at a saved 0.5.
        max_hp = max_hp / hp_mult * hm;
        hp_mult = hm;
        hp = std::min(hp, max_hp);
    }
    if (dm > 0.0 && dm <= 1.0) dmg_mult = dm;
    if (healer) {
        const JsonValue* rc_v = Json::get(row, "rc");
        const double rc = rc_v ? Json::as_double(*rc_v, 0.0) : 0.0;
        // An infinite or undefined time is refused, and the rest is held between 0 and the seat's
        // full recharge.
        if (std::isfinite(rc)) _recharge = std::clamp(rc, 0.0, recharge_time());
        if (Json::get_int(row, "rel", 0) == 1 && !valid(relic)) {
            // Makes a relic at the monk's place and hands it over at once, so that he goes on
            // carrying it.
            if (Relic* r = map->add_relic(tp)) {
                r->pick_up(*this);
                relic = Ref<Relic>(r);
            }
        }
    }
    const std::string fm = Json::get_string(row, "fm", "");
    const JsonValue* gp = Json::get_array(row, "gp");
    // Mode and post are taken together or not at all, so a guard is not left with a mode but no
    // valid place to guard.
    if ((fm != "attack" && fm != "guard") || !gp || gp->size() != 2) return;
    const double x = Json::as_double((*gp)[0], NAN), y = Json::as_double((*gp)[1], NAN);
    if (!map->on_map(x, y)) return;
    foe_mode = fm;
    guard_pos = {float(x), float(y)};
}

}  // namespace quill
