/*
 * Runs a building owned by another seat than the player's. Each tick either moves construction on
 * or, once done, runs training, gate, research and shooting; finished units and technologies are
 * handed to the owning rival, found through rv. A ghost stands for a building decided on another
 * device, so here it only steps its markers, reports hits and waits for ghost_remove.
 */
#include "units/foe_building.h"

#include <algorithm>
#include <cmath>

#include "core/rules.h"
#include "core/tech_state.h"
#include "units/game_map.h"
#include "units/map_actor.h"

namespace quill {

namespace {

// Upper bound for a waiting time read from a saved game.
constexpr double MAX_SAVED_SECONDS = 1e7;

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

FoeBuilding::FoeBuilding(int age_) : Building("foe_building"), age(std::clamp(age_, 0, 3)) {}

// Seats count from 1 and colours from 0, so seat 1 takes colour 0; seats out of range take the
// nearest end.
int FoeBuilding::tint_index(int seat) { return std::clamp(seat - 1, 0, int(OWNER_COLOURS.size()) - 1); }

const TintMode& FoeBuilding::team_material(int seat) {
    // One recolouring per seat, shared by every building and villager of it.
    static const std::array<TintMode, 4> modes = [] {
        std::array<TintMode, 4> out;
        for (size_t i = 0; i < out.size(); ++i) out[i] = TintMode::replace(SHEET_COLOUR, OWNER_COLOURS[i]);
        return out;
    }();
    return modes[size_t(tint_index(seat))];
}

const TintMode* FoeBuilding::tint_mode() const { return is_farm() ? nullptr : &team_material(team); }

// Null for a ghost, without a map, or when the seat has no rival, so each caller tests it.
// Training and research then stand still.
MapActor* FoeBuilding::rv() const { return map && !ghost ? map->rival_of(team) : nullptr; }

int FoeBuilding::uid_now() const {
    // Only these two kinds change their unit id with the age; others keep the one they were set up
    // with.
    const size_t a = size_t(std::clamp(age, 0, 3));
    if (kind == "tc") return TC_BY_AGE[a];
    if (kind == "tower") return TOWER_BY_AGE[a];
    return uid;
}

bool FoeBuilding::setup(GameMap& m, std::string_view k, Vec2i at, bool finished, int seat) {
    if (!Building::setup(m, k, at, finished, seat)) return false;
    // A farm's hit points are its table's, whatever its owner researched.
    if (is_farm()) {
        const Defs::Building* d = def();
        // The share of hit points is carried over to the new maximum: 50 of 200 becomes 120 of
        // 480.
        const double share = max_hp > 0.0 ? hp / max_hp : 1.0;
        max_hp = d && d->hp > 0 ? double(d->hp) : max_hp;
        hp = max_hp * share;
    }
    return true;
}

void FoeBuilding::finish(bool announce) {
    (void)announce;  // the owner learns of it through its own lists
    done = true;
    work = work_needed;
    hp = max_hp;
    // A farm keeps the crop it was set up with; its owner sows it again.
    if (is_farm()) reseeding = false;
    _free_site();
    // A preview was never built, so it must not count towards its owner's technologies.
    if (!preview && map && uid >= 0) {
        if (TechState* t = map->tech_of(team)) t->building_done(uid);
    }
    update_visual();
    update_fire();
    show_bar();
}

std::string FoeBuilding::look_key() const {
    if (kind == "gate") return Building::look_key();
    if (kind == "wall" || is_farm()) return {};
    const MapActor* r = rv();
    return art()->look_key(uid_now(), r ? r->building_style() : 0);
}

std::string FoeBuilding::title() const {
    const std::string name = Rules::instance().name_of(uid_now());
    if (name.empty() || name == "?") {
        const Defs::Building* d = def();
        return "Enemy " + (d ? d->name : kind);
    }
    return "Enemy " + name;
}

// The step ---------------------------------------------------------------------

bool FoeBuilding::tick(double dt) {
    if (!alive) return true;
    _step_markers(dt);
    if (ghost) return true;
    if (!done) {
        unattended += dt;
        const MapActor* r = rv();
        // A site goes on by itself when help_build has not been called for long enough and its
        // owner has no workers left, or no rival owns it. The wait is not reset, so this continues
        // each tick until help comes.
        if (unattended > UNATTENDED && (!r || r->workers() == 0)) {
            // Counted as a builder of its own, so the damping sees two.
            _workers_now = 1;
            add_work(dt * SELF_BUILD);
        }
        return true;
    }
    tick_training(dt);
    tick_gate(dt);
    tick_research(dt);
    const Defs::Building* d = def();
    if (d && d->shoots) tick_tower(dt);
    return true;
}

void FoeBuilding::help_build(double seconds) {
    // Each bit of help starts the wait again, so a tended site does not build itself.
    unattended = 0.0;
    add_work(seconds);
}

void FoeBuilding::tick_training(double quick) {
    MapActor* r = rv();
    if (queue.empty() || !r) return;
    qt += quick;
    // The floor keeps a very short or zero training time from releasing a unit each tick.
    if (qt < std::max(r->train_time(queue.front()), TRAIN_FLOOR)) return;
    qt = 0.0;
    // Copied before the erase, which destroys the front entry, and taken off the queue before
    // spawn, so the rival sees the queue without this unit.
    const std::string unit_kind = queue.front();
    queue.erase(queue.begin());
    r->spawn(*this, unit_kind);
}

void FoeBuilding::start_research(int tech) {
    // No bar over another seat's building.
    res_tech = tech;
    res_t = 0.0;
}

void FoeBuilding::tick_research(double quick) {
    MapActor* r = rv();
    if (res_tech < 0 || !r) return;
    res_t += quick;
    if (res_t < research_time()) return;
    const int tech = res_tech;
    // Cleared before the rival is told, so a technology it starts at once in this building is not
    // wiped out afterwards.
    res_tech = -1;
    res_t = 0.0;
    r->finish_research(*this, tech);
}

// Age and statistics -------------------------------------------------------------

void FoeBuilding::set_age(int a) {
    a = std::clamp(a, 0, 3);
    if (a == age) return;
    // Taken before the maximum changes, so damage stays in proportion: 300 of 600 becomes 450 of
    // 900.
    const double share = max_hp > 0.0 ? hp / max_hp : 1.0;
    // Set before the picture and statistics are fetched, because uid_now depends on the age.
    age = a;
    const UnitRecord& st = stats();
    // Statistics without hit points leave the old maximum, which avoids a building with none.
    if (st.hp > 0.0 && !is_farm()) max_hp = st.hp;
    hp = max_hp * share;
    if (kind == "tc" || kind == "tower") {
        range_t = st.range;
        _load_picture();
    }
    update_visual();
    update_fire();
    show_bar();
}

void FoeBuilding::refresh_stats() {
    // A farm's maximum comes from its table, as setup arranged, so research must not replace it.
    if (is_farm()) return;
    const double share = max_hp > 0.0 ? hp / max_hp : 1.0;
    const UnitRecord& st = stats();
    if (st.hp > 0.0) max_hp = st.hp;
    hp = max_hp * share;
    const Defs::Building* d = def();
    if (d && d->shoots) range_t = st.range;
    show_bar();
}

// Damage -------------------------------------------------------------------------

void FoeBuilding::take_damage(double amount, MapObject* attacker) {
    // Rejects a NaN or infinite amount, which would spoil the hit points for good, and a negative
    // one, which would heal.
    if (!alive || !std::isfinite(amount) || amount < 0.0) return;
    if (ghost) {
        // The opponent's device decides the fate of its own building.
        if (map) map->report_hit(nid, amount, true);
        // Lowers the shown hit points at once but not below GHOST_MIN_HP, so a ghost cannot fall
        // here. The inner min keeps one already under that floor from being raised to it.
        hp = std::max(hp - amount, std::min(hp, GHOST_MIN_HP));
        update_fire();
        show_bar();
        return;
    }
    // Told before the damage is applied, while the building still stands.
    if (MapActor* r = rv(); r && valid(attacker)) r->on_attacked(*this, *attacker);
    Building::take_damage(amount, attacker);
}

void FoeBuilding::ghost_remove() {
    if (!alive) return;
    _fall();
}

void FoeBuilding::_fall() {
    // The destruction path of a blow that takes every hit point left; a
    // ghost that goes is no longer one, or the blow would only be reported.
    hp = 0.0;
    ghost = false;
    // Calls the base version directly, so no attack is reported to the rival.
    Building::take_damage(0.0, nullptr);
}

// Saved games ---------------------------------------------------------------------

void FoeBuilding::save_row(JsonValue& row) const {
    Building::save_row(row);
    // A finished building has no use for the waiting time, so it is left out of the row.
    if (!done) row["ua"] = round3(unattended);
}

void FoeBuilding::restore_row(const JsonValue& row) {
    Building::restore_row(row);
    if (const JsonValue* ua = Json::get(row, "ua"); ua && ua->is_number()) {
        const double v = Json::as_double(*ua, 0.0);
        // A saved value may be anything: one that is not finite becomes 0 and others are held
        // between 0 and the bound. A row without the entry leaves the field as it is.
        unattended = std::isfinite(v) ? std::clamp(v, 0.0, MAX_SAVED_SECONDS) : 0.0;
    }
}

}  // namespace quill
