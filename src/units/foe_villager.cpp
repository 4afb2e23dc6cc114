/*
 * Runs a computer seat's villager as a small state machine: while idle it asks its owner, the
 * MapActor from rv, for a job, then walks, works, carries and delivers until the work ends. A job
 * enters through _start, from the idle timer in tick or from command, and ends in _to_idle, which
 * lets go of the held Refs. Rates, capacities, drop sites and stock come from the owner, hit
 * points and armour from the seat's technology state. A fight empties the job first, and tick then
 * runs combat until it is given up or the defend time is spent.
 */
#include "units/foe_villager.h"

#include <algorithm>
#include <cmath>

#include "core/combat.h"
#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/rng.h"
#include "units/foe_building.h"
#include "units/game_map.h"
#include "units/res_node.h"
#include "units/soldier.h"

namespace quill {

namespace {

bool live(const ResNode* r) { return r && r->alive; }

Recti cell_rect(Vec2i c) { return {c.x, c.y, 1, 1}; }

}  // namespace

std::unique_ptr<FoeVillager> FoeVillager::make(GameMap& map, bool is_male, int seat) {
    auto v = std::make_unique<FoeVillager>("foe_villager");
    v->setup(map, is_male, seat);
    return v;
}

void FoeVillager::setup(GameMap& m, bool is_male, int seat) {
    _init_villager(m, is_male, seat);
    uid = STATS_UID;
    const UnitRecord& st = stats();
    // A record with zero or non-finite hit points leaves max_hp as _init_villager set it.
    if (st.hp > 0.0 && std::isfinite(st.hp)) max_hp = st.hp;
    hp = max_hp;
    set_tint(&FoeBuilding::team_material(seat));
    // Off the match's stream: new villagers must not all ask at once, and
    // the shared stream stays the peers' own.
    _idle = Rng::global().randf();
    stand();
}

// Null for a ghost, without a map or when the seat has no owner; callers test for it before use.
MapActor* FoeVillager::rv() const { return map && !ghost ? map->rival_of(team) : nullptr; }

const UnitRecord& FoeVillager::stats() const {
    const TechState* t = map ? map->tech_of(team) : nullptr;
    return t ? t->stats(STATS_UID) : Combat::base_stats(STATS_UID);
}

void FoeVillager::refresh_stats() {
    const double want = stats().hp;
    if (!(want > 0.0) || !std::isfinite(want) || want == max_hp) return;
    // A gain heals by as much; a loss never kills.
    const double diff = want - max_hp;
    // 10 of 25 rising to 40 gives 25 of 40; 10 of 40 falling to 25 would give -5 and is held at 1.
    // The lower bound is min(1, max_hp), so the clamp's bounds stay in order for a maximum below
    // 1.
    max_hp = want;
    hp = std::clamp(hp + diff, std::min(1.0, max_hp), max_hp);
    _show_bar();
}

ClassTable FoeVillager::atk_dict() const { return stats().atk; }
ClassTable FoeVillager::armor() const { return stats().arm; }
double FoeVillager::reload() const { return std::max(0.0, stats().reload) / Rules::GAME_SPEED; }

std::string FoeVillager::anim(std::string_view action) const {
    return pre + std::string(action == "attack" ? std::string_view("build") : action);
}

// Jobs ---------------------------------------------------------------------------

bool FoeVillager::_good() const {
    // A site is good while unfinished, a farm only once finished, so a job's test flips between
    // the two.
    if (job == "build") {
        const FoeBuilding* s = site.get();
        return valid(s) && !s->done;
    }
    if (job == "farm") {
        const FoeBuilding* f = farm.get();
        return valid(f) && f->done;
    }
    if (job == "gather") return live(res.get());
    return false;
}

void FoeVillager::_release() {
    // The claim is cleared only if it still names this villager; otherwise another one's hold on
    // the farm would be lost.
    if (FoeBuilding* f = farm.get(); f && f->farmer.get() == this) f->farmer.reset();
    site.reset();
    res.reset();
    farm.reset();
}

void FoeVillager::_to_idle() {
    _release();
    state = S::Idle;
    job.clear();
    _idle = ASK_AFTER_IDLE;
    stand();
}

void FoeVillager::command(const MapActor::Job& j) {
    // The old claim goes before the new job is read. A carried load is kept here; _start drops it
    // only when the new work yields another kind.
    _release();
    path.clear();
    state = S::Idle;
    _start(j);
}

void FoeVillager::_start(const MapActor::Job& j) {
    MapActor* r = rv();
    job = j.job;
    if (job == "build") {
        auto* s = dynamic_cast<FoeBuilding*>(j.site.get());
        if (!valid(s)) return _to_idle();
        site = Ref<FoeBuilding>(s);
        if (!go_adjacent(s->rect())) {
            if (r) r->mark_site_bad(*s);
            return _to_idle();
        }
    } else if (job == "farm") {
        auto* f = dynamic_cast<FoeBuilding*>(j.farm.get());
        if (!valid(f)) return _to_idle();
        farm = Ref<FoeBuilding>(f);
        // Claimed before the walk is tried: if no path is found, _to_idle gives the farm back
        // through _release.
        f->farmer = Ref<Mob>(*this);
        gather_kind = "food";
        // A load of another kind is not carried off as food.
        if (carry_n > 0 && carry_kind != "food") carry_n = 0;
        if (!_walk_back()) return _to_idle();
    } else if (job == "gather") {
        ResNode* spot = j.res.get();
        if (!live(spot)) return _to_idle();
        if (carry_n > 0 && carry_kind != j.kind) carry_n = 0;
        res = Ref<ResNode>(spot);
        gather_kind = j.kind;
        if (!go_adjacent(cell_rect(spot->cell))) {
            if (r) r->mark_unreachable(*spot);
            return _to_idle();
        }
    } else {
        return _to_idle();
    }
    state = S::Goto;
}

// The walk to the work it already holds: a farm's nearest cell, beside a spot.
bool FoeVillager::_walk_back() {
    if (job == "farm") {
        const FoeBuilding* f = farm.get();
        if (!valid(f)) return false;
        const Recti r = f->rect();
        // The rounded position is clamped into the farm: with x 10 and width 3, a villager at 14.6
        // rounds to 15 and heads for column 12.
        const Vec2i c{std::clamp(int(std::lround(tp.x)), r.x, r.x + r.w - 1),
                      std::clamp(int(std::lround(tp.y)), r.y, r.y + r.h - 1)};
        return go_to(c);
    }
    if (job == "gather") {
        const ResNode* spot = res.get();
        return live(spot) && go_adjacent(cell_rect(spot->cell));
    }
    return false;
}

void FoeVillager::fight_back(MapObject& attacker) {
    if (!valid(&attacker)) return;
    // A fighter holds no job: it is counted neither as a builder nor as a
    // gatherer while it fights.
    _release();
    job.clear();
    target = Ref<MapObject>(attacker);
    _defend = DEFEND_TIME;
    _fighting = true;
    state = S::Idle;
    path.clear();
}

void FoeVillager::on_hurt(MapObject* attacker) {
    const MapActor* r = rv();
    if (!r || !r->allows_civilian_defense()) return;
    // Only a living soldier is fought back; a hit from another kind of attacker leaves the job as
    // it is.
    auto* soldier = dynamic_cast<Soldier*>(attacker);
    if (valid(soldier)) fight_back(*soldier);
}

void FoeVillager::die() {
    if (!alive) return;
    // The farm is freed before the owner hears of the death, so it can already be given to another
    // villager.
    _release();
    if (MapActor* r = rv()) r->on_worker_died(*this);
    Mob::die();
}

// The step -----------------------------------------------------------------------

bool FoeVillager::tick(double dt) {
    if (ghost) {
        ghost_tick(dt);
        return true;
    }
    if (_defend > 0.0) {
        _defend -= dt;
        if (combat(dt, anim("walk"))) {
            advance(dt);
            return true;
        }
        // Combat was given up: with the time cleared, the block below ends the fight in this same
        // step.
        _defend = 0.0;
    }
    if (_fighting) {
        // The fight is over: given up, or its time ran out the step before.
        _fighting = false;
        _defend = 0.0;
        target.reset();
        cancel_swing();
        _to_idle();
    }
    if (!_job_step(dt)) {
        _idle -= dt;
        if (_idle <= 0.0) {
            // Set before asking, so an owner with no work to give is asked again only after a full
            // interval.
            _idle = ASK_EVERY;
            if (MapActor* r = rv()) {
                const MapActor::Job j = r->assign(*this);
                if (!j.empty()) _start(j);
            }
        }
    }
    advance(dt);
    return true;
}

void FoeVillager::_arrive() {
    // The work may have ended during the walk, so it is tested again before its Ref is used.
    if (!_good()) return _to_idle();
    state = S::Work;
    _acc = 0.0;
    if (job == "gather") {
        const ResNode* r = res.get();
        face_towards(float(r->cell.x) - tp.x, float(r->cell.y) - tp.y);
    } else if (job == "farm") {
        const FoeBuilding* f = farm.get();
        face_towards(f->tp.x - tp.x, f->tp.y - tp.y);
    } else if (const FoeBuilding* s = site.get()) {
        const Vec2 np = s->nearest_point(tp);
        face_towards(np.x - tp.x, np.y - tp.y);
    }
    const ResNode* spot = res.get();
    play(anim(work_action(job, live(spot) ? spot->kind : gather_kind)), true);
}

void FoeVillager::_work(double dt) {
    if (!_good()) {
        // Work that ended under a part load still delivers it; only empty hands go idle.
        if (carry_n > 0) return _begin_return();
        return _to_idle();
    }
    _work_sound(dt, gather_kind);
    if (job == "build") {
        site->help_build(dt);
    } else if (job == "farm") {
        _farm_step(dt);
    } else {
        _gather(dt);
    }
}

void FoeVillager::_farm_step(double dt) {
    FoeBuilding* f = farm.get();
    MapActor* r = rv();
    if (!r) return _to_idle();
    // Reseeding is tried only below one unit of food; if the owner refuses, the farm is let go.
    if (f->food < 1.0 && !r->reseed(*f)) return _to_idle();
    const int cap = r->cap("farm");
    if (cap <= 0) return _to_idle();
    // A last crumb stays for the owner's reseed.
    _farm_load(*f, r->rate("farm"), cap, dt, true);
}

void FoeVillager::_gather(double dt) {
    MapActor* r = rv();
    if (!r) return _to_idle();
    const int cap = r->cap(gather_kind);
    if (cap <= 0) return _to_idle();
    _gather_load(r->rate(gather_kind), cap, dt);
}

void FoeVillager::_begin_return() {
    const MapActor* r = rv();
    MapBuilding* d = r ? r->dropoff(carry_kind, tp) : nullptr;
    if (!d || !go_adjacent(d->rect())) {
        // Nowhere to take it: the load is lost, and the villager asks anew.
        carry_n = 0;
        return _to_idle();
    }
    drop = Ref<MapBuilding>(d);
    state = S::Return;
}

void FoeVillager::_deposit() {
    MapActor* r = rv();
    const MapBuilding* d = drop.get();
    // Only a drop site still standing and still the owner's takes the load.
    if (r && carry_n > 0 && valid(d) && d->team == team && d->takes_drop(carry_kind)) {
        r->gain(carry_kind, double(carry_n));
        carry_n = 0;
    }
    drop.reset();
    // Going back needs three things: the work still good, the owner's consent and a path. A load
    // that was not taken stays in carry_n, and a next job of the same kind keeps it.
    if (_good() && r && r->keeps(*this) && _walk_back()) {
        state = S::Goto;
        return;
    }
    _to_idle();
}

// Saved games --------------------------------------------------------------------

int FoeVillager::_most_carried(const std::string& kind) const {
    const MapActor* r = rv();
    // Food may come from a farm or another source with its own capacity, so the larger of the two
    // is the bound.
    return r ? std::max(r->cap(kind), kind == "food" ? r->cap("farm") : 0) : 0;
}

}  // namespace quill
