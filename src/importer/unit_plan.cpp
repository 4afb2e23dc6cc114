/*
 * Turns the rules table into an ordered list of drawing tasks. The constructor runs four steps
 * that must keep their order: reading fills the unit, tech, effect and style tables, the age maps
 * are built from techs and effects, the annex ages follow those maps through chain(), and planning
 * asks catalog() for each civilization's units and buildings. Effects are rows of five numbers
 * whose first number selects the case, and both the age maps and catalog() interpret them. After
 * construction the tables stay unchanged, so the const queries can hand out references and
 * pointers into them.
 */
#include "importer/unit_plan.h"

#include <algorithm>
#include <charconv>

namespace quill {

namespace {

constexpr int64_t MAX_STYLE = 65535;

// The whole text must be a number: "12" and "-3" pass, while "", "12a" and " 12" fail. On failure
// id may already have been written ("12a" leaves 12), so callers must test the result first.
bool parse_id(const std::string& text, int64_t& id) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, id);
    return ec == std::errc() && p == end;
}

int64_t at(const JsonValue& list, std::size_t i) {
    return list.is_array() && i < list.size() ? Json::as_int(list[i], -1) : -1;
}

// Matches a substring, with case: "Dire Wolf" is skipped because it contains "Wolf".
bool skipped(const std::string& name) {
    return std::any_of(UnitPlan::SKIP_NAMES.begin(), UnitPlan::SKIP_NAMES.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

}  // namespace

UnitPlan::UnitPlan(const JsonValue& rules) {
    read(rules);
    make_age_maps();
    make_annex_ages();
    plan();
}

void UnitPlan::read(const JsonValue& rules) {
    if (const JsonValue* units = Json::get_object(rules, "units")) {
        for (const auto& [key, row] : units->items()) {
            Unit u;
            if (!row.is_object() || !parse_id(key, u.id)) continue;
            u.name = Json::get_string(row, "name", "");
            u.type = Json::get_int(row, "type", 0);
            u.cls = Json::get_int(row, "class", -1);
            u.enabled = Json::get_bool(row, "enabled", false);
            u.loc = Json::get_int(row, "loc", -1);
            const JsonValue* atk = Json::get_array(row, "atk");
            u.attacks = atk && !atk->empty();
            if (const JsonValue* gfx = Json::get_object(row, "gfx")) {
                u.gfx = {Json::get_int(*gfx, "idle", -1), Json::get_int(*gfx, "move", -1),
                         Json::get_int(*gfx, "attack", -1), Json::get_int(*gfx, "die", -1)};
            }
            u.dead = Json::get_int(row, "dead", -1);
            u.construction_gfx = Json::get_int(row, "construction_gfx", -1);
            u.head = Json::get_int(row, "head", -1);
            if (const JsonValue* annex = Json::get_array(row, "annex")) {
                // An entry that is not an array still takes a place, as -1, and counts towards
                // MAX_ANNEX.
                for (const JsonValue& a : *annex)
                    if (u.annex.size() < MAX_ANNEX) u.annex.push_back(at(a, 0));
            }
            _units[u.id] = std::move(u);
        }
    }
    if (const JsonValue* techs = Json::get_object(rules, "techs")) {
        for (const auto& [key, row] : techs->items()) {
            int64_t id = 0;
            if (!row.is_object() || !parse_id(key, id)) continue;
            _techs[id] = {Json::get_int(row, "civ", -1), Json::get_int(row, "effect", -1)};
        }
    }
    if (const JsonValue* effects = Json::get_object(rules, "effects")) {
        for (const auto& [key, list] : effects->items()) {
            int64_t id = 0;
            if (!list.is_array() || !parse_id(key, id)) continue;
            std::vector<Effect>& out = _effects[id];
            for (const JsonValue& e : list) {
                if (!e.is_array()) continue;
                // Short rows are padded with -1 rather than 0, because 0 has a meaning in
                // catalog(): [2, 83] becomes {2, 83, -1, -1, -1} and neither disables nor enables
                // unit 83.
                out.push_back({at(e, 0), at(e, 1), at(e, 2), at(e, 3), at(e, 4)});
            }
        }
    }
    if (const JsonValue* civs = Json::get_array(rules, "civs")) {
        // One value is pushed per element, whatever it holds, because catalog() uses the
        // civilization's id as the position in this list.
        for (const JsonValue& c : *civs) _civ_tech_trees.push_back(Json::get_int(c, "tech_tree", -1));
    }
    if (const JsonValue* info = Json::get_array(rules, "civ_info")) {
        for (const JsonValue& c : *info) {
            if (!c.is_object() || _civ_info.size() == MAX_CIVS) continue;
            // The style is clamped while still 64 bits wide, so the cast to int cannot change it:
            // 70000 becomes 65535.
            _civ_info.push_back({Json::get_int(c, "id", 0),
                                 static_cast<int>(std::clamp<int64_t>(Json::get_int(c, "style", 0), 0, MAX_STYLE))});
        }
    }
    if (const JsonValue* styles = Json::get_object(rules, "style_gfx")) {
        for (const auto& [skey, table] : styles->items()) {
            int64_t style = 0;
            if (!table.is_object() || !parse_id(skey, style) || style < 0 || style > MAX_STYLE) continue;
            for (const auto& [ukey, gfx] : table.items()) {
                int64_t id = 0;
                // An empty entry is left out so that idle_graphic() falls back to the unit's own
                // row. A non-empty entry without "idle" is stored as -1 and does override that
                // row.
                if (!gfx.is_object() || gfx.empty() || !parse_id(ukey, id)) continue;
                _style_idle[static_cast<int>(style)][id] = Json::get_int(gfx, "idle", -1);
            }
        }
    }
}

const std::vector<UnitPlan::Effect>& UnitPlan::bundle(int64_t id) const {
    static const std::vector<Effect> NONE;
    auto it = _effects.find(id);
    return it == _effects.end() ? NONE : it->second;
}

// Each age starts from the previous age's map, so upgrades accumulate: a row {3, 10, 20, ..} in
// the effect of tech 101 maps 10 to 20 in ages 1, 2 and 3. Age 0 has no upgrades, and a missing
// age tech leaves its age equal to the one before.
void UnitPlan::make_age_maps() {
    for (int age = 1; age < AGES; ++age) {
        _upgrades[age] = _upgrades[age - 1];
        auto tech = _techs.find(AGE_TECHS[age - 1]);
        if (tech == _techs.end()) continue;
        for (const Effect& e : bundle(tech->second.effect))
            if (e[0] == 3) _upgrades[age][e[1]] = e[2];
    }
}

int64_t UnitPlan::chain(int64_t unit, int age) const {
    const auto& map = _upgrades[static_cast<std::size_t>(std::clamp(age, 0, AGES - 1))];
    // The step limit ends cycles: with 10 to 20 and 20 to 10, eight steps from 10 stop at 10.
    for (int i = 0; i < CHAIN_STEPS; ++i) {
        auto it = map.find(unit);
        if (it == map.end()) break;
        unit = it->second;
    }
    return unit;
}

void UnitPlan::make_annex_ages() {
    // Buildings that others upgrade into are excluded as starting points, since chain() leaves a
    // building without its own upgrade unchanged at age 0. If A becomes B at age 2, starting from
    // A records A at 0 and B at 2; starting from B as well would lower B to 0.
    std::set<int64_t> targets;
    for (const auto& map : _upgrades)
        for (const auto& [from, to] : map) targets.insert(to);
    for (const auto& [id, u] : _units) {
        if (u.type != BUILDING_TYPE || u.annex.empty() || targets.count(id)) continue;
        for (int age = 0; age < AGES; ++age) {
            auto [it, fresh] = _annex_age.try_emplace(chain(id, age), age);
            // Several buildings can lead to the same later form; the earliest age wins.
            if (!fresh) it->second = std::min(it->second, age);
        }
    }
}

std::optional<int> UnitPlan::age_of(int64_t unit) const {
    auto it = _annex_age.find(unit);
    if (it == _annex_age.end()) return std::nullopt;
    return it->second;
}

const UnitPlan::Unit* UnitPlan::unit(int64_t id) const {
    auto it = _units.find(id);
    return it == _units.end() ? nullptr : &it->second;
}

int64_t UnitPlan::idle_graphic(int64_t unit, int style) const {
    auto s = _style_idle.find(style);
    if (s != _style_idle.end()) {
        auto it = s->second.find(unit);
        if (it != s->second.end()) return it->second;
    }
    const Unit* u = this->unit(unit);
    return u ? u->gfx.idle : -1;
}

UnitPlan::Catalog UnitPlan::catalog(int64_t civ) const {
    const int64_t tree = civ >= 0 && static_cast<std::size_t>(civ) < _civ_tech_trees.size()
                             ? _civ_tech_trees[static_cast<std::size_t>(civ)]
                             : -1;
    std::set<int64_t> disabled_techs, disabled_units;
    for (const Effect& e : bundle(tree)) {
        if (e[0] == 102) disabled_techs.insert(e[4]);
        if (e[0] == 2 && e[2] == 0) disabled_units.insert(e[1]);
    }
    std::vector<const std::vector<Effect>*> reachable;
    for (const auto& [id, t] : _techs) {
        // A tech with civ -1 is open to every civilization.
        if (disabled_techs.count(id) || (t.civ != -1 && t.civ != civ) || t.effect < 0) continue;
        reachable.push_back(&bundle(t.effect));
    }

    std::set<int64_t> have;
    for (const auto& [id, u] : _units)
        if (u.enabled || (u.type == BUILDING_TYPE && u.loc == BUILDER)) have.insert(id);
    std::multimap<int64_t, int64_t> upgrades;
    for (const auto* b : reachable) {
        for (const Effect& e : *b) {
            if (e[0] == 2 && e[2] == 1) have.insert(e[1]);
            if (e[0] != 3) continue;
            upgrades.emplace(e[1], e[2]);
            // A building that has an upgrade joins the set even if its row is not enabled.
            const Unit* from = unit(e[1]);
            if (from && from->type == BUILDING_TYPE) have.insert(e[1]);
        }
    }
    // Runs after the inserts above, which could otherwise put a disabled unit back, and before the
    // walk, so that the walk does not start from one. A disabled unit can still enter as the
    // target of another unit's upgrade.
    for (int64_t id : disabled_units) have.erase(id);
    // Everything the set upgrades into, transitively: a walk over the upgrade
    // graph, so a long chain listed backwards costs no more than a short one.
    std::vector<int64_t> todo(have.begin(), have.end());
    while (!todo.empty()) {
        const int64_t from = todo.back();
        todo.pop_back();
        const auto [first, last] = upgrades.equal_range(from);
        // An id is queued only when newly inserted, so a cycle of upgrades ends.
        for (auto it = first; it != last; ++it)
            if (have.insert(it->second).second) todo.push_back(it->second);
    }

    Catalog out;
    // Filtering waits until the walk is done, so a nameless or skipped form still leads on to its
    // upgrades. The set yields ids in ascending order.
    for (int64_t id : have) {
        const Unit* u = unit(id);
        if (!u || u->name.empty() || skipped(u->name)) continue;
        if (u->type == UNIT_TYPE) out.units.push_back(id);
        if (u->type == BUILDING_TYPE) out.buildings.push_back(id);
    }
    return out;
}

// Sets merge what civilizations share: three civilizations in two styles with one common building
// give one Cons task and two Bld tasks for it. Sorted containers also fix the task order, which
// matters because tasks are addressed by index.
void UnitPlan::plan() {
    std::set<int64_t> units, buildings;
    std::map<int, std::set<int64_t>> by_style;
    for (const CivInfo& c : _civ_info) {
        Catalog cat = catalog(c.id);
        units.insert(cat.units.begin(), cat.units.end());
        buildings.insert(cat.buildings.begin(), cat.buildings.end());
        by_style[c.style].insert(cat.buildings.begin(), cat.buildings.end());
    }
    for (int64_t id : units) _tasks.push_back({Kind::Unit, 0, id});
    // These ids are added without catalog()'s name and type filters; a row in the rules is enough.
    for (int id : EXTRA_UNITS)
        if (unit(id)) _tasks.push_back({Kind::Unit, 0, id});
    for (int64_t id : buildings) _tasks.push_back({Kind::Cons, 0, id});
    for (const auto& [style, ids] : by_style)
        for (int64_t id : ids) _tasks.push_back({Kind::Bld, style, id});
}

}  // namespace quill
