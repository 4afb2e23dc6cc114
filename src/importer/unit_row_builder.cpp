/*
 * Converts one decoded unit record into the compact JSON row stored in the rules. Small readers
 * fetch a field, fall back on the shared table of defaults and normalise the value as an id, a
 * rounded real or a number copied as it is; row() assembles their results and adds further keys
 * for buildings. UnitPlan::read looks up several of these keys by name, among them "type", "loc",
 * "atk", "gfx" and "annex", so a renamed key or a changed shape must be changed there too.
 */
#include "importer/unit_row_builder.h"

#include "importer/record_value.h"
#include "importer/rules_builder.h"

namespace quill {

namespace {

using RV = RecordValue;

const JsonValue& defaults() { return UnitRowBuilder::UNIT_DEFAULTS(); }

// The record's value, or the default when the record lacks the field.
const JsonValue* field(const JsonValue& unit, const char* key) {
    // The result is null when the key is in neither the record nor the defaults, so a new field
    // needs a row in UNIT_DEFAULTS.
    if (const JsonValue* v = RV::member(unit, key)) return v;
    return RV::member(defaults(), key);
}

// A number copied as read; a non-number takes the default.
JsonValue number(const JsonValue& unit, const char* key) {
    const JsonValue* v = RV::member(unit, key);
    // A list stands for its first element, so [3, 5] is read as 3. An empty list is not a number
    // and takes the default.
    if (v && v->is_array() && !v->empty()) v = &(*v)[0];
    if (v && v->is_number()) return *v;
    const JsonValue* d = RV::member(defaults(), key);
    // Keys outside the defaults, such as the "amount" of a list entry, end at 0.
    return d ? *d : JsonValue(0);
}

// For ids, -1 means none, and UnitPlan::read uses the same value for a missing key.
int64_t id_of(const JsonValue& unit, const char* key) { return RV::integer(field(unit, key), -1); }

double rounded(const JsonValue& unit, const char* key, int places) {
    return RulesBuilder::_r(RV::real(field(unit, key), 0.0), places);
}

std::string name_of(const JsonValue& unit, const char* key, const std::map<int, std::string>& strings) {
    const int64_t id = RV::integer(field(unit, key), -1);
    // The table is keyed by int, so an id outside that range is rejected before the cast.
    // Otherwise 4294967301 could wrap to 5 and pick up another unit's name.
    if (id < INT32_MIN || id > INT32_MAX) return {};
    auto it = strings.find(int(id));
    // A missing string gives an empty name, and UnitPlan::catalog() leaves nameless units out.
    return it == strings.end() ? std::string() : it->second;
}

// [type_id, amount] of every entry, or only of enabled non-zero ones for costs.
JsonValue pairs(const JsonValue& unit, const char* key, bool cost_rule) {
    JsonValue out = JsonValue::array();
    for (const JsonValue& e : RV::list(unit, key)) {
        // The real value serves only the zero test; the row gets the amount through number(),
        // unrounded. With the cost rule, an enabled 60 of type 0, an enabled 0 of type 1 and a
        // disabled 25 of type 3 give [[0, 60]]. Without it all three stay, so an attack of amount
        // 0 still makes "atk" non-empty, which UnitPlan reads as a unit that attacks.
        const double amount = RV::real(e, "amount", 0.0);
        if (cost_rule && (!RV::flag(RV::member(e, "enabled"), false) || amount == 0.0)) continue;
        out.push_back(JsonValue::array({RV::integer(e, "type_id", -1), number(e, "amount")}));
    }
    return out;
}

JsonValue commands(const JsonValue* header) {
    static const char* const KEYS[] = {
        "type",         "class_id",    "unit_id",    "resource_in", "resource_multiplier",
        "resource_out", "work_value1", "work_value2"};
    JsonValue out = JsonValue::array();
    if (!header) return out;
    // A command without a "unit_id" reads as 0 here and is kept; type 7 is dropped only when the
    // id is really -1.
    for (const JsonValue& c : RV::list(*header, "unit_commands")) {
        // A gather command aimed at no unit is a leftover of the file's editor.
        if (RV::integer(c, "type", 0) == 7 && RV::integer(c, "unit_id", 0) == -1) continue;
        JsonValue cmd = JsonValue::object();
        // Every command gets all eight keys, with 0 for a missing or non-numeric value, so a
        // reader need not test for them.
        for (const char* k : KEYS) {
            const JsonValue* v = RV::member(c, k);
            cmd[k] = v && v->is_number() ? *v : JsonValue(0);
        }
        out.push_back(std::move(cmd));
    }
    return out;
}

}  // namespace

// Built on the first call and shared afterwards, which makes it usable from other static
// initialisers. The keys are the record's field names, not the row's short ones. number() copies a
// default into the row as it stands, so an id field needs -1 here, since 0 is a valid id.
const JsonValue& UnitRowBuilder::UNIT_DEFAULTS() {
    static const JsonValue TABLE = {{"language_dll_name", -1},
                                    {"unit_class", -1},
                                    {"hit_points", 0},
                                    {"line_of_sight", 0.0},
                                    {"speed", 0.0},
                                    {"radius_x", 0.0},
                                    {"radius_y", 0.0},
                                    {"attacks", JsonValue::array()},
                                    {"armors", JsonValue::array()},
                                    {"weapon_range_max", 0.0},
                                    {"weapon_range_min", 0.0},
                                    {"attack_speed", 0.0},
                                    {"accuracy", 0},
                                    {"projectile_id0", -1},
                                    {"resource_cost", JsonValue::array()},
                                    {"creation_time", 0},
                                    {"train_location_id", -1},
                                    {"creatable_type", 0},
                                    {"enabled", false},
                                    {"work_rate", 0.0},
                                    {"resource_capacity", 0},
                                    {"idle_graphic0", -1},
                                    {"dying_graphic", -1},
                                    {"move_graphics", -1},
                                    {"attack_sprite_id", -1},
                                    {"garrison_graphic", -1},
                                    {"dead_unit_id", -1},
                                    {"garrison_capacity", 0},
                                    {"train_sound_id", -1},
                                    {"selection_sound_id", -1},
                                    {"dying_sound_id", -1},
                                    {"command_sound_id", -1},
                                    {"damage_sound_id", -1},
                                    {"resource_storage", JsonValue::array()},
                                    {"drop_sites", JsonValue::array()},
                                    {"projectile_min_count", 0},
                                    {"projectile_max_count", 0},
                                    {"blast_range", 0.0},
                                    {"blast_level_offence", 0},
                                    {"damage_graphics", JsonValue::array()},
                                    {"terrain_restriction", -1},
                                    {"search_radius", 0.0},
                                    {"research_id", -1},
                                    {"construction_graphic_id", -1},
                                    {"stack_unit_id", -1},
                                    {"head_unit_id", -1},
                                    {"foundation_terrain_id", -1},
                                    {"clearance_size_x", 0.0},
                                    {"clearance_size_y", 0.0},
                                    {"building_annex", JsonValue::array()}};
    return TABLE;
}

// UnitPlan reads "idle", "move", "attack" and "die" from this object; a graphic the record lacks
// is written as -1, not left out.
JsonValue UnitRowBuilder::graphics(const JsonValue& unit) {
    return JsonValue{{"idle", id_of(unit, "idle_graphic0")},
                     {"die", id_of(unit, "dying_graphic")},
                     {"move", id_of(unit, "move_graphics")},
                     {"attack", id_of(unit, "attack_sprite_id")},
                     {"garrison", id_of(unit, "garrison_graphic")}};
}

// The header may be null, in which case the row has no commands. Missing fields do not fail the
// row: each reader supplies a fallback.
JsonValue UnitRowBuilder::row(const JsonValue& unit, const JsonValue* header,
                              const std::map<int, std::string>& strings) {
    JsonValue r = JsonValue::object();
    r["id"] = RV::integer(unit, "id0", -1);
    r["name"] = name_of(unit, "language_dll_name", strings);
    const int64_t type = RV::integer(unit, "unit_type", 0);
    r["type"] = type;
    r["class"] = id_of(unit, "unit_class");
    r["hp"] = number(unit, "hit_points");
    r["los"] = number(unit, "line_of_sight");
    // Speeds and work rates keep four places, ranges and radii three, and the clearance size of
    // buildings two.
    r["speed"] = rounded(unit, "speed", 4);
    r["radius"] = JsonValue::array({rounded(unit, "radius_x", 3), rounded(unit, "radius_y", 3)});
    r["atk"] = pairs(unit, "attacks", false);
    r["arm"] = pairs(unit, "armors", false);
    r["range"] = rounded(unit, "weapon_range_max", 3);
    r["min_range"] = rounded(unit, "weapon_range_min", 3);
    r["reload"] = rounded(unit, "attack_speed", 3);
    r["accuracy"] = number(unit, "accuracy");
    r["projectile"] = id_of(unit, "projectile_id0");
    r["cost"] = pairs(unit, "resource_cost", true);
    r["time"] = number(unit, "creation_time");
    r["loc"] = id_of(unit, "train_location_id");
    r["creatable"] = number(unit, "creatable_type");
    r["enabled"] = RV::flag(field(unit, "enabled"), false);
    r["work_rate"] = rounded(unit, "work_rate", 4);
    r["capacity"] = number(unit, "resource_capacity");
    r["gfx"] = graphics(unit);
    r["dead"] = id_of(unit, "dead_unit_id");
    r["garrison"] = number(unit, "garrison_capacity");
    r["sound"] = JsonValue{{"train", id_of(unit, "train_sound_id")},
                           {"select", id_of(unit, "selection_sound_id")},
                           {"die", id_of(unit, "dying_sound_id")},
                           {"command", id_of(unit, "command_sound_id")},
                           {"damage", id_of(unit, "damage_sound_id")}};

    JsonValue storage = JsonValue::array();
    // Summed for every type of unit, but written only in the building part below.
    int64_t pop = 0;
    for (const JsonValue& s : RV::list(unit, "resource_storage")) {
        const int64_t t = RV::integer(s, "type", -1);
        // A negative type marks an unused slot. Entries (4, 5), (-1, 0) and (11, 2) give the
        // storage [[4, 5], [11, 2]] and a pop of 5.
        if (t < 0) continue;
        storage.push_back(JsonValue::array({t, number(s, "amount")}));
        // Adds up, so several entries of type 4 all count; they also remain in the storage list.
        if (t == 4) pop += RV::integer(s, "amount", 0);
    }
    r["resource_storage"] = std::move(storage);
    JsonValue drops = JsonValue::array();
    for (const JsonValue& d : RV::list(unit, "drop_sites")) {
        const int64_t site = RV::integer(&d, -1);
        // Id 0 is kept here, unlike in the annex list below, where 0 counts as empty.
        if (site >= 0) drops.push_back(site);
    }
    r["drop_sites"] = std::move(drops);
    r["projectiles"] = JsonValue::array({number(unit, "projectile_min_count"), number(unit, "projectile_max_count")});
    r["blast"] = rounded(unit, "blast_range", 3);
    r["blast_level"] = number(unit, "blast_level_offence");
    r["damage_gfx"] = RV::list(unit, "damage_graphics");
    JsonValue cmds = commands(header);
    // The key is left out when there are no commands, so readers must accept a row without "cmds".
    if (!cmds.empty()) r["cmds"] = std::move(cmds);
    r["terrain_restriction"] = id_of(unit, "terrain_restriction");
    r["search_radius"] = number(unit, "search_radius");

    // Rows of other types lack these keys. UnitPlan::read then takes -1 for "construction_gfx" and
    // "head" and leaves the annex list empty.
    if (type == BUILDING_TYPE) {
        r["research_id"] = id_of(unit, "research_id");
        r["construction_gfx"] = id_of(unit, "construction_graphic_id");
        r["stack"] = id_of(unit, "stack_unit_id");
        r["head"] = id_of(unit, "head_unit_id");
        r["foundation_terrain"] = id_of(unit, "foundation_terrain_id");
        r["pop"] = pop;
        r["size"] = JsonValue::array({rounded(unit, "clearance_size_x", 2), rounded(unit, "clearance_size_y", 2)});
        JsonValue annex = JsonValue::array();
        for (const JsonValue& a : RV::list(unit, "building_annex")) {
            const int64_t uid = RV::integer(a, "unit_id", -1);
            // Both 0 and -1 mark an unused annex slot, so the list holds real parts only and may
            // be shorter than the record's.
            if (uid <= 0) continue;
            // The unit id must stay first: UnitPlan::read takes element 0 of each entry as the
            // annexed unit. The two offsets follow, rounded to three places.
            annex.push_back(JsonValue::array({uid, RulesBuilder::_r(RV::real(a, "misplaced0", 0.0), 3),
                                              RulesBuilder::_r(RV::real(a, "misplaced1", 0.0), 3)}));
        }
        r["annex"] = std::move(annex);
    }
    return r;
}

}  // namespace quill
