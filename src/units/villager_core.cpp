/*
 * Steps the shared villager loop on top of Mob: a state either follows the path or works, and a
 * walk that ends hands over to the derived class to arrive or deliver. Work adds up in _acc as
 * fractions, and whole units pass from the spot or farm into carry_n. A full load, or a spot that
 * is gone, starts the walk home. The static helpers turn a job or resource into the words that
 * pick yields, animations and sounds.
 */
#include "units/villager_core.h"

#include <algorithm>
#include <cstdint>

#include "core/defs.h"
#include "units/building.h"
#include "units/carcass.h"
#include "units/game_map.h"
#include "units/res_node.h"

namespace quill {

namespace {

bool live(const ResNode* r) { return r && r->alive; }

}  // namespace

// The literal name and 25 hit points stand when there is no villager record; a zero or negative hp
// or speed in the record also keeps the default.
void VillagerCore::_init_villager(GameMap& m, bool is_male, int seat) {
    Def row;
    row.name = "Villager";
    row.hp = 25.0;
    if (const Defs::Unit* v = Defs::unit("villager")) {
        row.name = v->name_en;
        if (v->hp > 0) row.hp = double(v->hp);
        if (v->speed > 0.0) row.speed = v->speed;
    }
    init_mob(m, "villager", row, seat);
    male = is_male;
    pre = male ? "vm_" : "vf_";
    bar_y = BAR_Y;
}

// Shared helpers --------------------------------------------------------------

std::string VillagerCore::yield_of(const ResNode& r) { return r.kind == "fish" ? "food" : r.kind; }

// The type decides here, not the kind, while yield_of still names a carcass's load by its kind.
std::string VillagerCore::work_of(const ResNode& r) {
    return dynamic_cast<const Carcass*>(&r) ? std::string("hunt") : r.kind;
}

std::string_view VillagerCore::carry_action(std::string_view kind, int amount) {
    if (amount <= 0) return "walk";
    if (kind == "wood") return "carry_wood";
    if (kind == "food") return "carry_food";
    if (kind == "gold" || kind == "stone") return "carry_ore";
    return "walk";
}

// The job is tested before the kind, so a kind passed along with a building job changes nothing.
std::string_view VillagerCore::work_action(std::string_view j, std::string_view kind) {
    if (j == "build" || j == "repair") return "build";
    if (j == "farm") return "farm";
    if (kind == "wood") return "chop";
    if (kind == "fish") return "fish";
    if (kind == "gold" || kind == "stone") return "mine";
    return "forage";
}

VillagerCore::Sound VillagerCore::work_sound(std::string_view j, std::string_view kind) {
    if (j == "build" || j == "repair") return {"hammer", 0.5};
    if (j == "farm") return {"farm", 1.6};
    if (kind == "wood") return {"chop", 0.8};
    if (kind == "gold" || kind == "stone") return {"ore", 0.9};
    return {"gather", 1.3};
}

std::string VillagerCore::_walk_key() const { return anim(carry_action(carry_kind, carry_n)); }

// The step ---------------------------------------------------------------------

bool VillagerCore::_job_step(double dt) {
    switch (state) {
        case S::Idle:
            if (path.empty()) return false;
            follow(dt, _walk_key());
            if (path.empty()) stand();
            break;
        case S::Goto:
            follow(dt, _walk_key());
            // An empty path says only that the walk ended, not that it reached its goal, so
            // _arrive and _deposit must check the distance themselves.
            if (path.empty()) _arrive();
            break;
        case S::Work: _work(dt); break;
        case S::Return:
            follow(dt, _walk_key());
            if (path.empty()) _deposit();
            break;
    }
    return true;
}

void VillagerCore::_work_sound(double dt, std::string_view kind) {
    _snd -= dt;
    if (_snd > 0.0) return;
    const Sound s = work_sound(job, kind);
    // The overshoot is dropped, so a long step plays one sound, not several.
    _snd = s.every;
    _sound(s.effect);
}

void VillagerCore::_gather_load(double rate, int cap, double dt) {
    ResNode* spot = res.get();
    _acc += rate * dt;
    while (_acc >= 1.0 && carry_n < cap && live(spot)) {
        _acc -= 1.0;
        --spot->amount;
        ++carry_n;
        carry_kind = yield_of(*spot);
        if (spot->amount <= 0) {
            // The pointer may not outlive the removal, so both references go at once and the
            // loop's live test ends the gathering.
            map->remove_res(spot);
            res.reset();
            spot = nullptr;
        }
    }
    // Surplus work is cut to one unit: 2.6 left over becomes 1.0, so the next trip cannot start
    // with a burst.
    if (carry_n >= cap) _acc = std::min(_acc, 1.0);
    if (!live(spot) || carry_n >= cap) _begin_return();
}

void VillagerCore::_farm_load(Building& farm, double rate, int cap, double dt, bool keep_crumb) {
    _acc += rate * dt;
    while (_acc >= 1.0 && carry_n < cap && (!keep_crumb || farm.food >= 1.0)) {
        // The work is spent before the farm answers, so a farm short of a whole unit uses it up
        // without adding to the load.
        _acc -= 1.0;
        // Only whole units the farm holds.
        if (farm.take_food(1.0) < 1.0) break;
        ++carry_n;
        carry_kind = "food";
    }
    if (carry_n >= cap) {
        _acc = std::min(_acc, 1.0);
        farm.redraw_farm();
        _begin_return();
    }
}

// Saved games -------------------------------------------------------------------

void VillagerCore::save_row(JsonValue& row) const {
    Mob::save_row(row);
    row["male"] = male;
    row["cn"] = carry_n;
    row["ck"] = carry_kind;
    row["gk"] = gather_kind;
}

void VillagerCore::restore_row(const JsonValue& row) {
    if (!map || !row.is_object()) return;
    male = Json::get_bool(row, "male", male);
    pre = male ? "vm_" : "vf_";
    carry_kind = Json::get_string(row, "ck", "");
    // Fish is carried as food.
    if (carry_kind == "fish") carry_kind = "food";
    gather_kind = Json::get_string(row, "gk", "");
    // The kind must be read first because the limit depends on it; without a kind the load is 0,
    // and a negative count also becomes 0.
    const int most = carry_kind.empty() ? 0 : std::max(0, _most_carried(carry_kind));
    carry_n = int(std::clamp<int64_t>(Json::get_int(row, "cn", 0), 0, most));
    stand();
}

}  // namespace quill
