/*
 * Turns the parsed rules document into typed rows and lookup indexes, tolerating bad values field
 * by field. from_json takes the document over, then the section readers walk it through small
 * helpers that put a default in place of an absent or ill-typed value. Units, technologies and
 * effects are found by the identifier in their key, civilizations and ages by their position in a
 * list. Unit rows point into the kept document, so its unit section must stay unchanged while the
 * tables are in use.
 */
#include "core/rules_tables.h"

#include <atomic>
#include <cmath>

#include "core/number_cast.h"

namespace quill {

namespace {

// The first set made by from_json gets 1; a set made without it, such as the empty one of
// Rules::clear, keeps 0.
std::atomic<uint64_t> g_serial{0};

double real_of(const JsonValue& v, double def) {
    if (!v.is_number()) return def;
    const double d = v.get<double>();
    return std::isfinite(d) ? d : def;
}

// A whole number must fit an int: 2147483648 gives nothing, where a plain cast would wrap to a
// negative number. A number stored as floating point is left to NumberCast.
std::optional<int> int_of(const JsonValue& v) {
    if (v.is_number_integer()) {
        const int64_t i = Json::as_int(v, INT64_MIN);
        if (i < -2147483648LL || i > 2147483647LL) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) return NumberCast::to_int(v.get<double>());
    return std::nullopt;
}

double real_at(const JsonValue& obj, std::string_view key, double def) {
    const JsonValue* v = Json::get(obj, key);
    return v ? real_of(*v, def) : def;
}

int int_at(const JsonValue& obj, std::string_view key, int def) {
    const JsonValue* v = Json::get(obj, key);
    return v ? int_of(*v).value_or(def) : def;
}

bool bool_at(const JsonValue& obj, std::string_view key, bool def) {
    const JsonValue* v = Json::get(obj, key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return real_of(*v, 0.0) != 0.0;
    return def;
}

std::string text_at(const JsonValue& obj, std::string_view key) { return Json::get_string(obj, key, ""); }

// [[id, amount], ...]; entries of another shape are skipped.
std::vector<std::pair<int, double>> pairs_at(const JsonValue& obj, std::string_view key) {
    std::vector<std::pair<int, double>> out;
    const JsonValue* list = Json::get_array(obj, key);
    if (!list) return out;
    for (const JsonValue& e : *list) {
        if (!e.is_array() || e.size() < 2 || !e[1].is_number()) continue;
        const std::optional<int> id = int_of(e[0]);
        // NAN marks an unusable amount; 0.0 could not, being a valid amount itself.
        const double amount = real_of(e[1], NAN);
        if (id && std::isfinite(amount)) out.emplace_back(*id, amount);
    }
    return out;
}

// Skipped entries close up: [3, "x", 5] gives {3, 5}, so a place in the result need not be the
// place in the file.
std::vector<int> ints_at(const JsonValue& obj, std::string_view key) {
    std::vector<int> out;
    const JsonValue* list = Json::get_array(obj, key);
    if (!list) return out;
    for (const JsonValue& e : *list) {
        if (std::optional<int> id = int_of(e)) out.push_back(*id);
    }
    return out;
}

// A short list keeps zeros for the rest: [0.5] gives {0.5, 0}. Entries past the second are
// ignored.
std::array<double, 2> two_at(const JsonValue& obj, std::string_view key) {
    std::array<double, 2> out{0.0, 0.0};
    const JsonValue* list = Json::get_array(obj, key);
    if (!list) return out;
    for (std::size_t i = 0; i < 2 && i < list->size(); ++i) out[i] = real_of((*list)[i], 0.0);
    return out;
}

// A row keeps its English name apart from the shown one; a file written by
// an earlier localisation may already carry it.
void read_names(const JsonValue& row, std::string& name, std::string& name_en) {
    // Without a name_en text, name is taken as the English one. A name_en in the file wins, as
    // name may then be a translation, and Rules::localize must start from the English.
    name = text_at(row, "name");
    const JsonValue* en = Json::get(row, "name_en");
    name_en = en && en->is_string() ? en->get<std::string>() : name;
}

// Calls fn(id, row) for each member of an id-keyed section whose key is an
// identifier and whose value has the given type.
template <class Fn>
void each_row(const JsonValue& section, JsonValue::value_t type, Fn fn) {
    // The row handed on is the element inside the document, not a copy, which lets read_units keep
    // its address.
    for (const auto& [key, row] : section.items()) {
        const std::optional<int> id = RulesTables::parse_id(key);
        if (id && row.type() == type) fn(*id, row);
    }
}

// The index holds positions rather than pointers, so it stays right when rows grows. With keys
// "7", "9", "07" it maps 7 to 0 and 9 to 1, and the third row overwrites rows[0].
template <class Row>
void put(std::vector<Row>& rows, std::unordered_map<int, std::size_t>& index, Row row) {
    // A repeated id ("7" and "07") replaces the earlier row in its place.
    auto [it, fresh] = index.try_emplace(row.id, rows.size());
    if (fresh) {
        rows.push_back(std::move(row));
    } else {
        rows[it->second] = std::move(row);
    }
}

}  // namespace

// Nine digits at most keep v within 999999999, so it cannot overflow an int. "42" goes 4, then 4 *
// 10 + 2 = 42. A sign or a space gives nothing, so an id from a key is never negative.
std::optional<int> RulesTables::parse_id(std::string_view key) {
    if (key.empty() || key.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::shared_ptr<RulesTables> RulesTables::from_json(JsonValue doc) {
    if (!doc.is_object()) return nullptr;
    auto t = std::make_shared<RulesTables>();
    t->raw = std::move(doc);
    t->serial = ++g_serial;
    // Rows point into raw, so raw is in its final place before they are read.
    if (const JsonValue* s = Json::get_object(t->raw, "units")) t->read_units(*s);
    if (const JsonValue* s = Json::get_object(t->raw, "techs")) t->read_techs(*s);
    if (const JsonValue* s = Json::get_object(t->raw, "effects")) t->read_effects(*s);
    t->read_civs();
    t->read_ages();
    return t;
}

// Fields such as projectile and dead default to -1, which no key can give, because 0 is a valid
// identifier.
void RulesTables::read_units(const JsonValue& section) {
    units.reserve(section.size());
    each_row(section, JsonValue::value_t::object, [this](int id, const JsonValue& row) {
        UnitRow u;
        u.id = id;
        read_names(row, u.name, u.name_en);
        u.type = int_at(row, "type", 0);
        u.cls = int_at(row, "class", -1);
        u.hp = real_at(row, "hp", 0.0);
        u.los = real_at(row, "los", 0.0);
        u.speed = real_at(row, "speed", 0.0);
        u.radius = two_at(row, "radius");
        u.atk = pairs_at(row, "atk");
        u.arm = pairs_at(row, "arm");
        u.range = real_at(row, "range", 0.0);
        u.min_range = real_at(row, "min_range", 0.0);
        u.reload = real_at(row, "reload", 0.0);
        u.accuracy = real_at(row, "accuracy", 0.0);
        u.projectile = int_at(row, "projectile", -1);
        u.cost = pairs_at(row, "cost");
        u.time = real_at(row, "time", 0.0);
        u.loc = int_at(row, "loc", -1);
        u.creatable = int_at(row, "creatable", 0);
        u.enabled = bool_at(row, "enabled", false);
        u.work_rate = real_at(row, "work_rate", 0.0);
        u.capacity = real_at(row, "capacity", 0.0);
        u.dead = int_at(row, "dead", -1);
        u.garrison = real_at(row, "garrison", 0.0);
        u.resource_storage = pairs_at(row, "resource_storage");
        u.drop_sites = ints_at(row, "drop_sites");
        u.blast = real_at(row, "blast", 0.0);
        u.gaia = bool_at(row, "gaia", false);
        u.research_id = int_at(row, "research_id", -1);
        u.pop = int_at(row, "pop", 0);
        u.size = two_at(row, "size");
        // Stays valid while this set of tables lives: Rules::localize writes only to the civ_info
        // rows of the document, so unit rows do not move.
        u.json = &row;
        put(units, _unit_index, std::move(u));
    });
}

void RulesTables::read_techs(const JsonValue& section) {
    techs.reserve(section.size());
    each_row(section, JsonValue::value_t::object, [this](int id, const JsonValue& row) {
        TechRow t;
        t.id = id;
        read_names(row, t.name, t.name_en);
        t.desc = text_at(row, "desc");
        t.cost = pairs_at(row, "cost");
        t.time = real_at(row, "time", 0.0);
        t.loc = int_at(row, "loc", -1);
        t.effect = int_at(row, "effect", -1);
        t.req = ints_at(row, "req");
        t.req_count = int_at(row, "req_count", 0);
        t.civ = int_at(row, "civ", -1);
        t.button = int_at(row, "button", 0);
        t.type = int_at(row, "type", 0);
        put(techs, _tech_index, std::move(t));
    });
}

void RulesTables::read_effects(const JsonValue& section) {
    each_row(section, JsonValue::value_t::array, [this](int id, const JsonValue& list) {
        std::vector<Effect> bundle;
        bundle.reserve(list.size());
        for (const JsonValue& e : list) {
            // [type, a, b, c, d]; an entry that is short, or whose operands
            // have no integer, or whose amount is not finite, does nothing.
            if (!e.is_array() || e.size() < 5 || !e[4].is_number()) continue;
            // A negative operand is fine; only one with no int drops the entry. [1, 2, -1, 3, 5]
            // is kept, with d = 5.0.
            const std::optional<int> type = int_of(e[0]);
            const std::optional<int> a = int_of(e[1]);
            const std::optional<int> b = int_of(e[2]);
            const std::optional<int> c = int_of(e[3]);
            const double d = real_of(e[4], NAN);
            if (!type || !a || !b || !c || !std::isfinite(d)) continue;
            bundle.push_back({*type, *a, *b, *c, d});
        }
        // Stored even when every entry was skipped, so effects() gives an empty list for a known
        // id and null only for an unknown one.
        effect_bundles.insert_or_assign(id, std::move(bundle));
    });
}

void RulesTables::read_civs() {
    if (const JsonValue* list = Json::get_array(raw, "civs")) {
        civs.reserve(list->size());
        for (const JsonValue& row : *list) {
            Civ c;
            // The position is the default id. The file may give another, but the list is still
            // indexed by position.
            c.id = static_cast<int>(civs.size());
            if (row.is_object()) {
                c.id = int_at(row, "id", c.id);
                c.name = text_at(row, "name");
                c.tech_tree = int_at(row, "tech_tree", -1);
                c.team_bonus = int_at(row, "team_bonus", -1);
                if (const JsonValue* start = Json::get_array(row, "start")) {
                    // A bad value becomes 0 instead of being skipped, so the later ones keep their
                    // place: [200, "x", 100] gives {200, 0, 100}.
                    for (const JsonValue& v : *start) c.start.push_back(real_of(v, 0.0));
                }
            }
            // Kept even when malformed: the list is indexed by civilization number.
            civs.push_back(std::move(c));
        }
    }
    if (const JsonValue* list = Json::get_array(raw, "civ_info")) {
        civ_info.reserve(list->size());
        for (const JsonValue& row : *list) {
            CivInfo c;
            // The default id is one more than the position here, unlike in civs, where the two are
            // equal.
            c.id = static_cast<int>(civ_info.size()) + 1;
            if (row.is_object()) {
                c.id = int_at(row, "id", c.id);
                read_names(row, c.name, c.name_en);
                c.style = int_at(row, "style", 0);
                c.tech_tree = int_at(row, "tech_tree", -1);
                c.text = text_at(row, "text");
            }
            civ_info.push_back(std::move(c));
        }
    }
}

void RulesTables::read_ages() {
    const JsonValue* tree = Json::get_object(raw, "tree");
    const JsonValue* ages = tree ? Json::get_array(*tree, "ages") : nullptr;
    if (!ages) return;
    // An age without a buildings list still adds an empty one, so the ages after it keep their
    // positions.
    for (const JsonValue& age : *ages) age_buildings.push_back(ints_at(age, "buildings"));
}

const UnitRow* RulesTables::unit(int id) const {
    auto it = _unit_index.find(id);
    return it == _unit_index.end() ? nullptr : &units[it->second];
}

const TechRow* RulesTables::tech(int id) const {
    auto it = _tech_index.find(id);
    return it == _tech_index.end() ? nullptr : &techs[it->second];
}

const std::vector<RulesTables::Effect>* RulesTables::effects(int id) const {
    auto it = effect_bundles.find(id);
    return it == effect_bundles.end() ? nullptr : &it->second;
}

// With 14 entries last is 13: 0 gives 1, 20 gives 13 and 5 stays 5. With fewer than two entries
// the 1 returned is not a valid position, so check the size before indexing civs with it.
int RulesTables::clamp_civ(int civ) const {
    const int last = static_cast<int>(civs.size()) - 1;
    if (last < 1) return 1;
    return civ < 1 ? 1 : (civ > last ? last : civ);
}

}  // namespace quill
