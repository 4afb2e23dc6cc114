/*
 * Works out what one seat's technologies do to its own copy of the unit rows. Construction copies
 * the rows, applies the civilization's bundle and takes TECH_DARK_AGE. Later, research and restore
 * pass a technology's bundle to apply, where the effect's type decides which table or record
 * changes, while building_done adds an identifier without any effects. After such an addition
 * free_pass takes whatever has become available at no cost. Costs and times are read from the
 * changed tables first and from the rules rows otherwise.
 */
#include "core/tech_state.h"

#include <algorithm>
#include <cmath>

#include "core/number_cast.h"
#include "core/rules.h"

namespace quill {

TechState::TechState(int civ) : TechState(Rules::instance(), civ) {}

TechState::TechState(const Rules& rules, int civ) : TechState(rules.tables(), civ) {}

// Null tables are replaced by empty ones, so _rules can be dereferenced everywhere else without a
// test.
TechState::TechState(std::shared_ptr<const RulesTables> tables, int civ)
    : _rules(tables ? std::move(tables) : std::make_shared<const RulesTables>()) {
    _civ = _rules->clamp_civ(civ);
    _units.reserve(_rules->units.size());
    // The row flags go in before the civilization's bundle, whose type 2 effects may overwrite
    // them. Filling them afterwards would undo those effects.
    for (const UnitRow& row : _rules->units) {
        _units.push_back(UnitRecord::from_row(row));
        _enabled[row.id] = row.enabled;
    }
    // The bundle has to come before the first research: it can disable technologies, and the free
    // pass that research starts must already see them in _disabled.
    if (static_cast<std::size_t>(_civ) < _rules->civs.size()) apply_bundle(_rules->civs[_civ].tech_tree);
    research(Rules::TECH_DARK_AGE);
}

int TechState::age() const {
    const double v = res(RES_AGE);
    return std::clamp(NumberCast::to_int(v, 0), 0, 3);
}

double TechState::res(int value) const {
    auto it = _res.find(value);
    return it == _res.end() ? 0.0 : it->second;
}

bool TechState::enabled(int unit) const {
    auto it = _enabled.find(unit);
    return it != _enabled.end() && it->second;
}

UnitRecord* TechState::record(int unit) { return const_cast<UnitRecord*>(find_stats(unit)); }

// The row's offset in the rules' vector is also the index into _units. This holds only while
// _units keeps one record per row in the same order.
const UnitRecord* TechState::find_stats(int unit) const {
    const UnitRow* row = _rules->unit(unit);
    return row ? &_units[static_cast<std::size_t>(row - _rules->units.data())] : nullptr;
}

const UnitRecord& TechState::stats(int unit) const {
    static const UnitRecord EMPTY;
    const UnitRecord* r = find_stats(unit);
    return r ? *r : EMPTY;
}

// Follows the upgrade links to the last kind: with 4 to 5 and 5 to 7 stored, 4 gives 7. A kind
// without a link is returned as it is.
int TechState::current(int unit) const {
    // Bounded: the rules may chain upgrades in a loop.
    for (int i = 0; i < MAX_UPGRADE_LINKS; ++i) {
        auto it = _upgrades.find(unit);
        if (it == _upgrades.end()) break;
        unit = it->second;
    }
    return unit;
}

// Only req_count of the listed technologies are needed: four listed with a count of 2 are met by
// any two of them. A count of 0 is met at once.
bool TechState::prereqs_met(const TechRow& tech) const {
    int have = 0;
    for (int r : tech.req) have += is_researched(r) ? 1 : 0;
    return have >= tech.req_count;
}

bool TechState::tech_ok(int tech) const {
    const TechRow* row = _rules->tech(tech);
    return row && !_disabled.contains(tech) && (row->civ < 0 || row->civ == _civ);
}

bool TechState::can_research(int tech) const {
    if (!tech_ok(tech) || is_researched(tech)) return false;
    // The dereference relies on tech_ok, which has already refused identifiers without a row.
    return prereqs_met(*_rules->tech(tech));
}

TechState::Cost TechState::cost_of(int tech) const {
    // An entry here is the whole cost after earlier effects, not a difference to add to the row's.
    if (auto it = _tech_cost.find(tech); it != _tech_cost.end()) return it->second;
    const TechRow* row = _rules->tech(tech);
    return row ? Rules::cost_dict(row->cost) : Cost{};
}

double TechState::time_of(int tech) const {
    if (auto it = _tech_time.find(tech); it != _tech_time.end()) return it->second;
    const TechRow* row = _rules->tech(tech);
    return row ? row->time : 0.0;
}

std::vector<int> TechState::techs_at(int building, bool only_ready) const {
    std::vector<const TechRow*> rows;
    for (const TechRow& t : _rules->techs) {
        if (t.loc != building || is_researched(t.id) || !tech_ok(t.id) || t.name.empty()) continue;
        if (only_ready && !prereqs_met(t)) continue;
        rows.push_back(&t);
    }
    // Ties on the button fall back to the identifier, so the order does not depend on how
    // std::sort treats equal elements.
    std::sort(rows.begin(), rows.end(), [](const TechRow* a, const TechRow* b) {
        return a->button != b->button ? a->button < b->button : a->id < b->id;
    });
    std::vector<int> out;
    out.reserve(rows.size());
    for (const TechRow* t : rows) out.push_back(t->id);
    return out;
}

// Location and the enabled flag are tested on the base row, but the kind it has been upgraded to
// is listed. Two rows that lead to one kind, or to kinds with the same English name, give a single
// entry, and the earlier row wins.
std::vector<int> TechState::train_list(int building) const {
    std::vector<int> out;
    std::vector<const std::string*> names;
    for (const UnitRow& row : _rules->units) {
        if (row.loc != building || !enabled(row.id)) continue;
        const int kind = current(row.id);
        const UnitRow* shown = _rules->unit(kind);
        static const std::string NONE;
        const std::string& name = shown ? shown->name_en : NONE;
        if (std::find(out.begin(), out.end(), kind) != out.end()) continue;
        if (std::any_of(names.begin(), names.end(), [&](const std::string* n) { return *n == name; })) continue;
        out.push_back(kind);
        // The pointer stays valid because it refers to a rules row or to the static NONE, not to a
        // local copy.
        names.push_back(&name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The set answers lookups and the vector keeps the order; both change only here, so they cannot
// drift apart or hold duplicates.
void TechState::add(int tech) {
    if (_researched_set.insert(tech).second) _researched.push_back(tech);
}

bool TechState::take(int tech) {
    const TechRow* row = _rules->tech(tech);
    if (!row || is_researched(tech)) return false;
    add(tech);
    apply_bundle(row->effect);
    return true;
}

// Prerequisites and cost are not checked here; can_research answers for the former. An unknown or
// repeated technology changes nothing, not even the generation.
void TechState::research(int tech) {
    if (!take(tech)) return;
    ++_generation;
    free_pass();
}

void TechState::restore(const std::vector<int>& techs) {
    // A building's marker comes back in its place: it still counts once that
    // building is lost, as it did before the save, and a second save writes
    // the same list.
    std::unordered_set<int> markers;
    for (const UnitRow& row : _rules->units) {
        if (row.research_id >= 0) markers.insert(row.research_id);
    }
    for (int tech : techs) {
        // take refuses an identifier without a rules row, and add then keeps it if it is a marker.
        // For one already researched, add does nothing.
        if (!take(tech) && markers.contains(tech)) add(tech);
    }
    ++_generation;
    free_pass();
}

void TechState::restore(const JsonValue& techs) {
    std::vector<int> ids;
    if (techs.is_array()) {
        ids.reserve(techs.size());
        for (const JsonValue& v : techs) {
            if (!v.is_number()) continue;
            if (std::optional<int> id = NumberCast::to_int(v.get<double>())) ids.push_back(*id);
        }
    }
    restore(ids);
}

void TechState::building_done(int building) {
    const UnitRow* row = _rules->unit(building);
    if (!row || row->research_id < 0 || is_researched(row->research_id)) return;
    // A marker only: what it unlocks is read through prerequisites.
    add(row->research_id);
    free_pass();
}

// Sweeps the rows until a whole sweep takes nothing, since a technology taken late in the list may
// meet the prerequisites of an earlier one. It ends because a taken technology is skipped from
// then on.
void TechState::free_pass() {
    bool took = true;
    while (took) {
        took = false;
        for (const TechRow& t : _rules->techs) {
            if (is_researched(t.id)) continue;
            const bool free_button = std::find(FREE_BUTTON_TECHS.begin(), FREE_BUTTON_TECHS.end(), t.id) !=
                                     FREE_BUTTON_TECHS.end();
            // A technology with a location waits for its button, except those in
            // FREE_BUTTON_TECHS.
            if (t.loc >= 0 && !free_button) continue;
            if (!t.cost.empty() || !tech_ok(t.id) || t.effect < 0) continue;
            // Without listed prerequisites a positive count can never be met. Otherwise only
            // TECH_DARK_AGE and this civilization's own technologies start by themselves; one open
            // to all civilizations is left alone.
            if (t.req.empty()) {
                if (t.req_count > 0) continue;
                if (t.id != Rules::TECH_DARK_AGE && t.civ != _civ) continue;
            } else if (!prereqs_met(t)) {
                continue;
            }
            take(t.id);
            ++_generation;
            took = true;
        }
    }
}

void TechState::apply_bundle(int bundle) {
    const std::vector<RulesTables::Effect>* effects = _rules->effects(bundle);
    if (!effects) return;
    for (const RulesTables::Effect& e : *effects) apply(e);
}

void TechState::apply(const RulesTables::Effect& e) {
    switch (e.type) {
        case 0: change_units(e, SET); break;
        case 4: change_units(e, ADD); break;
        case 5: change_units(e, MUL); break;
        // A b of 0 sets the value and any other b adds to it: from 10, a d of 5 gives 5 or 15.
        // Types 101 and 103 follow the same rule.
        case 1: _res[e.a] = e.b == 0 ? e.d : res(e.a) + e.d; break;
        case 6: _res[e.a] = res(e.a) * e.d; break;
        case 2: _enabled[e.a] = e.b == 1; break;
        case 3: _upgrades[e.a] = e.b; break;
        case 101: {
            const std::optional<int> amount = NumberCast::to_int(e.d);
            if (!amount) break;
            // Starting from cost_of keeps the other resources and earlier changes, because the
            // stored entry hides the row's cost from now on.
            Cost cost = cost_of(e.a);
            // int64 on the way: two large amounts must not overflow int.
            const int64_t sum = e.b == 0 ? *amount : static_cast<int64_t>(cost[e.c]) + *amount;
            cost[e.c] = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
            _tech_cost[e.a] = std::move(cost);
            break;
        }
        case 102:
            if (std::optional<int> tech = NumberCast::to_int(e.d)) _disabled.insert(*tech);
            break;
        case 103: _tech_time[e.a] = e.b == 0 ? e.d : time_of(e.a) + e.d; break;
        default: break;
    }
}

// A unit identifier in a takes precedence; the class in b is used only when a is negative. With
// both negative nothing changes.
void TechState::change_units(const RulesTables::Effect& e, int mode) {
    if (e.a >= 0) {
        if (UnitRecord* r = record(e.a)) change_attribute(*r, e.c, e.d, mode);
    } else if (e.b >= 0) {
        for (UnitRecord& r : _units) {
            if (r.cls == e.b) change_attribute(r, e.c, e.d, mode);
        }
    }
}

void TechState::change_attribute(UnitRecord& r, int attr, double d, int mode) {
    auto changed = [&](double old) { return mode == SET ? d : mode == ADD ? old + d : old * d; };
    if (attr == ATTR_ARMOUR || attr == ATTR_ATTACK) {
        ClassTable& table = attr == ATTR_ARMOUR ? r.arm : r.atk;
        // A multiplier is a plain factor, not a packed class and amount, so it must be handled
        // before the unpacking below.
        if (mode == MUL) {
            table.multiply_all(d);
            return;
        }
        // Class in the high bits, amount in the low 8: 1025 is class 4, 1.
        // A negative or oversized value packs no class.
        const std::optional<int> packed = NumberCast::to_int(d);
        if (!packed || *packed < 0) return;
        const int cls = *packed >> 8;
        const double amount = *packed & 0xFF;
        if (mode == SET) {
            table.set(cls, amount);
        } else {
            table.add(cls, amount);
        }
        return;
    }
    for (const auto& [a, res] : COST_ATTR) {
        if (a == attr) {
            // A resource missing from the cost counts as 0, so adding creates it and multiplying
            // leaves it at 0.
            auto it = r.cost.find(res);
            r.cost[res] = changed(it == r.cost.end() ? 0.0 : it->second);
            return;
        }
    }
    for (const auto& [a, field] : ATTR) {
        if (a == attr) {
            r.*field = changed(r.*field);
            return;
        }
    }
    // Attributes without a field of their own are kept by number, again starting from 0.
    auto it = r.extra.find(attr);
    r.extra[attr] = changed(it == r.extra.end() ? 0.0 : it->second);
}

}  // namespace quill
