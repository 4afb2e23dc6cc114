/*
 * Reshapes the record tree and the language strings into one object with two parts, "rules" and
 * "graphics". The build fills one table after another, with small helpers above it making single
 * rows. Two passes depend on earlier ones: the style graphics need the style owners found while
 * the civilizations are compared, and the units of civilization 0 go in after those of
 * civilization 1. Most tables are keyed or ordered by the record's own position or identifier, so
 * skipping an entry leaves a gap and does not renumber the rest.
 */
#include "importer/rules_builder.h"

#include <cmath>
#include <set>
#include <vector>

#include "importer/record_value.h"
#include "importer/unit_row_builder.h"

namespace quill {

namespace {

using RV = RecordValue;

std::string lookup(const std::map<int, std::string>& strings, int64_t id) {
    // The range test comes before the narrowing cast; without it 4294967301 would become 5 and
    // find an unrelated string. An identifier out of range and one without a string both give
    // empty text.
    if (id < INT32_MIN || id > INT32_MAX) return {};
    auto it = strings.find(int(id));
    return it == strings.end() ? std::string() : it->second;
}

// Opening bold marks go, line-break marks become line breaks; other markup stays.
std::string plain_text(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Only the two exact tags are matched, so "<b>Cost<br>Food</b>" becomes "Cost", a line break
    // and "Food</b>". Near the end of the text compare looks at fewer characters, so a lone "<"
    // there is copied as it is.
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "<b>") == 0) {
            i += 3;
        } else if (text.compare(i, 4, "<br>") == 0) {
            out += '\n';
            i += 4;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A civilization's unit records by identifier; the file's list skips absent units.
std::map<int64_t, const JsonValue*> units_by_id(const JsonValue& civ) {
    std::map<int64_t, const JsonValue*> out;
    // emplace keeps the first record of a repeated identifier. The pointers refer to elements of
    // civ, so the map must not outlive it.
    for (const JsonValue& u : RV::list(civ, "units")) out.emplace(RV::integer(u, "id0", -1), &u);
    return out;
}

JsonValue cost_pairs(const JsonValue& tech) {
    JsonValue out = JsonValue::array();
    for (const JsonValue& c : RV::list(tech, "research_resource_costs")) {
        const JsonValue* amount = RV::member(c, "amount");
        // A missing amount reads as 0 and is skipped here, which is what allows the pointer to be
        // dereferenced below.
        if (!RV::flag(RV::member(c, "enabled"), false) || RV::real(amount, 0.0) == 0.0) continue;
        // The amount is copied as the tree holds it, not converted, so its JSON type carries over.
        out.push_back(JsonValue::array({RV::integer(c, "type_id", -1), *amount}));
    }
    return out;
}

bool tech_is_empty(const JsonValue& tech) {
    // A technology counts as empty only with no location, no effect and no nonzero cost. Unlike
    // cost_pairs this ignores the enabled flag, so a technology kept for a disabled cost alone
    // gets an empty cost list.
    if (RV::integer(tech, "research_location_id", -1) >= 0) return false;
    if (RV::integer(tech, "tech_effect_id", -1) >= 0) return false;
    for (const JsonValue& c : RV::list(tech, "research_resource_costs"))
        if (RV::real(c, "amount", 0.0) != 0.0) return false;
    return true;
}

JsonValue tech_row(const JsonValue& tech, int64_t id, const std::map<int, std::string>& strings) {
    JsonValue req = JsonValue::array();
    for (const JsonValue& r : RV::list(tech, "required_techs")) {
        const int64_t t = RV::integer(&r, -1);
        // Negative slots are dropped from the list, while req_count is copied from its own field,
        // so the two need not agree.
        if (t >= 0) req.push_back(t);
    }
    return JsonValue{{"id", id},
                     {"name", lookup(strings, RV::integer(tech, "language_dll_name", -1))},
                     {"desc", lookup(strings, RV::integer(tech, "language_dll_description", -1))},
                     {"cost", cost_pairs(tech)},
                     {"time", RV::integer(tech, "research_time", 0)},
                     {"loc", RV::integer(tech, "research_location_id", -1)},
                     {"effect", RV::integer(tech, "tech_effect_id", -1)},
                     {"req", std::move(req)},
                     {"req_count", RV::integer(tech, "required_tech_count", 0)},
                     {"civ", RV::integer(tech, "civilization_id", -1)},
                     {"button", RV::integer(tech, "button_id", 0)},
                     {"type", RV::integer(tech, "tech_type", 0)}};
}

JsonValue effect_entries(const JsonValue& bundle) {
    JsonValue out = JsonValue::array();
    for (const JsonValue& e : RV::list(bundle, "effects")) {
        // A missing type takes the default 255 and is therefore skipped like an entry that states
        // 255.
        const int64_t type = RV::integer(e, "type_id", 255);
        if (type == 255) continue;
        out.push_back(JsonValue::array({type, RV::integer(e, "attr_a", -1), RV::integer(e, "attr_b", -1),
                                        RV::integer(e, "attr_c", -1), RV::real(e, "attr_d", 0.0)}));
    }
    return out;
}

JsonValue terrain_row(const JsonValue& terrain, int64_t id) {
    static const char* const TEXTS[] = {"internal_name", "filename"};
    static const char* const NUMBERS[] = {"slp_id",       "blend_priority", "blend_mode",
                                          "map_color_hi", "map_color_med",  "map_color_low",
                                          "sound_id",     "is_animated",    "animation_frame_count"};
    JsonValue row = JsonValue::object();
    for (const char* k : TEXTS) row[k] = RV::text(RV::member(terrain, k));
    // The default hangs on the key's first letter: slp_id and sound_id fall back to -1, the others
    // to 0. A new key starting with "s" would get -1 as well.
    for (const char* k : NUMBERS) row[k] = RV::integer(terrain, k, k[0] == 's' ? -1 : 0);
    row["id"] = id;
    return row;
}

JsonValue graphic_row(const JsonValue& g) {
    // Rates are rounded to three decimals, so a single-precision 0.1, held as 0.100000001490116,
    // is stored as 0.1. The deltas are copied whole.
    return JsonValue{{"name", RV::text(RV::member(g, "filename"))},
                     {"slp", RV::integer(g, "slp_id", -1)},
                     {"layer", RV::integer(g, "layer", 0)},
                     {"frames", RV::integer(g, "frame_count", 0)},
                     {"angles", RV::integer(g, "angle_count", 0)},
                     {"speed", RulesBuilder::_r(RV::real(g, "frame_rate", 0.0), 3)},
                     {"replay", RulesBuilder::_r(RV::real(g, "replay_delay", 0.0), 3)},
                     {"seq", RV::integer(g, "sequence_type", 0)},
                     {"mirror", RV::integer(g, "mirroring_mode", 0)},
                     {"deltas", RV::list(g, "graphic_deltas")}};
}

// ordered_json looks keys up linearly; callers that know a key is new append it directly.
void append(JsonValue& obj, std::string key, JsonValue value) {
    // Nothing here looks for an existing key, so a repeated one would become a second entry. obj
    // must already be an object, or get_ref throws.
    obj.get_ref<JsonValue::object_t&>().emplace_back(std::move(key), std::move(value));
}

// Both ranges leave out their upper end: 9999 and 189999 are in, 10000 and 190000 are not.
bool in_name_ranges(int id) { return (id >= 3000 && id < 10000) || (id >= 120000 && id < 190000); }

}  // namespace

double RulesBuilder::_r(double value, int places) {
    if (!std::isfinite(value)) return value;
    // For the file's single-precision reals the product is exact; for a decimal
    // written as a double it lands on the half the writer meant (0.0715 -> 0.072).
    const double scale = std::pow(10.0, places);
    // With two places -0.125 scales to -12.5, rounds to -13 and returns as -0.13.
    return std::round(value * scale) / scale;
}

std::string RulesBuilder::civ_name(int position) {
    // Position 18 gives the last table entry; 19 gives "19".
    if (position >= 0 && position < int(CIV_NAMES.size())) return CIV_NAMES[std::size_t(position)];
    return std::to_string(position);
}

JsonValue RulesBuilder::build(const JsonValue& record, const std::map<int, std::string>& strings) {
    // These refer into record, or to the shared empty list when the member is absent, in which
    // case the loops over them simply do nothing.
    const JsonValue& civs = RV::list(record, "civs");
    const JsonValue& headers = RV::list(record, "unit_headers");

    JsonValue rules = JsonValue::object();
    rules["source"] = "Stonecrown dat " + RV::text(RV::member(record, "versionstr"));
    JsonValue ages = JsonValue::object();
    for (const auto& [key, tech] : AGE_TECHS) ages[key] = tech;
    rules["age_techs"] = std::move(ages);

    JsonValue civ_rows = JsonValue::array();
    for (std::size_t p = 0; p < civs.size(); ++p) {
        const JsonValue& civ = civs[p];
        JsonValue start = JsonValue::array();
        for (const JsonValue& v : RV::list(civ, "resources")) {
            // Only the first six resources are kept, in file order and with their values
            // unconverted; a shorter list stays short.
            if (start.size() == 6) break;
            start.push_back(v);
        }
        civ_rows.push_back(JsonValue{{"id", p},
                                     {"name", civ_name(int(p))},
                                     {"tech_tree", RV::integer(civ, "tech_tree_id", -1)},
                                     {"team_bonus", RV::integer(civ, "team_bonus_id", -1)},
                                     {"start", std::move(start)}});
    }
    rules["civs"] = std::move(civ_rows);

    // Styles: civilizations share one exactly when all signature idle graphics match.
    std::vector<std::vector<int64_t>> signatures;
    std::vector<std::size_t> style_owner;  // style -> first civilization with it
    JsonValue civ_info = JsonValue::array();
    // Starts at 1, so civilization 0 gets a row in "civs" but neither a style nor an entry in
    // "civ_info".
    for (std::size_t n = 1; n < civs.size(); ++n) {
        const auto by_id = units_by_id(civs[n]);
        std::vector<int64_t> sig;
        for (int uid : STYLE_UNITS) {
            auto it = by_id.find(uid);
            // A missing unit and a missing graphic both add -1, so each signature has one slot per
            // style unit and equal positions can be compared.
            sig.push_back(it == by_id.end() ? -1 : RV::integer(*it->second, "idle_graphic0", -1));
        }
        // Styles are numbered in order of first appearance. If civilizations 1, 2 and 3 have
        // signatures A, B and A, they get styles 0, 1 and 0, and style_owner becomes {1, 2}.
        std::size_t style = 0;
        while (style < signatures.size() && signatures[style] != sig) ++style;
        if (style == signatures.size()) {
            signatures.push_back(std::move(sig));
            style_owner.push_back(n);
        }
        // The language string wins over the built-in table: civilization 1 looks up 10231 for its
        // name and 20150 for its text.
        std::string name = lookup(strings, CIV_NAME_BASE + int64_t(n));
        if (name.empty()) name = civ_name(int(n));
        civ_info.push_back(JsonValue{{"id", n},
                                     {"name", std::move(name)},
                                     {"style", style},
                                     {"tech_tree", RV::integer(civs[n], "tech_tree_id", -1)},
                                     {"text", plain_text(lookup(strings, CIV_TEXT_BASE + int64_t(n)))}});
    }
    rules["civ_info"] = std::move(civ_info);

    JsonValue style_gfx = JsonValue::object();
    for (std::size_t s = 0; s < style_owner.size(); ++s) {
        JsonValue table = JsonValue::object();
        // The table lists the owner's buildings of every kind, not just those in the signature,
        // and it stands for each civilization that shares the style.
        for (const JsonValue& u : RV::list(civs[style_owner[s]], "units")) {
            if (RV::integer(u, "unit_type", 0) != UnitRowBuilder::BUILDING_TYPE) continue;
            JsonValue g = UnitRowBuilder::graphics(u);
            g["construction"] = RV::integer(u, "construction_graphic_id", -1);
            // Assignment by key, so here the last record of a repeated identifier stays, where
            // units_by_id keeps the first.
            table[std::to_string(RV::integer(u, "id0", -1))] = std::move(g);
        }
        style_gfx[std::to_string(s)] = std::move(table);
    }
    rules["style_gfx"] = std::move(style_gfx);

    JsonValue units = JsonValue::object();
    // Shared by both add_units calls below, so an identifier stored by the first call is not
    // stored again by the second.
    std::set<int64_t> stored;
    auto add_units = [&](const JsonValue& civ, bool gaia) {
        for (const JsonValue& u : RV::list(civ, "units")) {
            const int64_t id = RV::integer(u, "id0", -1);
            if (!stored.insert(id).second) continue;
            // Headers are found by using the unit's identifier as an index. A negative identifier,
            // or one past the end of the list, gives the row builder a null header.
            const JsonValue* header = id >= 0 ? RV::at(headers, std::size_t(id)) : nullptr;
            JsonValue row = UnitRowBuilder::row(u, header, strings);
            if (gaia) row["gaia"] = true;
            // The test against stored has already ruled out a repeated key, as append requires.
            append(units, std::to_string(id), std::move(row));
        }
    };
    // The order decides which record is kept: a unit found in both lists is taken from
    // civilization 1 without the flag, and only units that civilization 1 lacks are marked "gaia".
    if (civs.size() > 1) add_units(civs[1], false);
    if (!civs.empty()) add_units(civs[0], true);
    rules["units"] = std::move(units);

    JsonValue techs = JsonValue::object();
    const JsonValue& researches = RV::list(record, "researches");
    for (std::size_t i = 0; i < researches.size(); ++i) {
        if (tech_is_empty(researches[i])) continue;
        // The key is the position in the file's list, so with technology 1 empty the keys run 0,
        // 2, 3 and the numbers in "req" still match them.
        append(techs, std::to_string(i), tech_row(researches[i], int64_t(i), strings));
    }
    rules["techs"] = std::move(techs);

    JsonValue effects = JsonValue::object();
    const JsonValue& bundles = RV::list(record, "effect_bundles");
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        JsonValue entries = effect_entries(bundles[i]);
        // A bundle left without entries is omitted, while the others keep their position as key.
        if (!entries.empty()) append(effects, std::to_string(i), std::move(entries));
    }
    rules["effects"] = std::move(effects);

    JsonValue terrains = JsonValue::array();
    const JsonValue& terrain_list = RV::list(record, "terrains");
    // Nothing is skipped here, so a terrain's place in the array equals its "id".
    for (std::size_t t = 0; t < terrain_list.size(); ++t) terrains.push_back(terrain_row(terrain_list[t], int64_t(t)));
    rules["terrains"] = std::move(terrains);

    JsonValue restrictions = JsonValue::array();
    for (const JsonValue& r : RV::list(record, "terrain_restrictions")) {
        JsonValue factors = JsonValue::array();
        // Each factor keeps its position, and one that cannot be read as a number becomes 0, so
        // the columns stay aligned across restrictions.
        for (const JsonValue& f : RV::list(r, "passable_buildable_dmg_multiplier"))
            factors.push_back(_r(RV::real(&f, 0.0), 2));
        restrictions.push_back(std::move(factors));
    }
    rules["terrain_restrictions"] = std::move(restrictions);

    rules["tree"] = JsonValue{{"buildings", RV::list(record, "building_connections")},
                              {"units", RV::list(record, "unit_connections")},
                              {"techs", RV::list(record, "tech_connections")},
                              {"ages", RV::list(record, "age_connections")}};

    JsonValue names = JsonValue::object();
    // The map is walked in ascending order and holds each identifier once, so the keys come out
    // sorted and append can be used.
    for (const auto& [id, text] : strings)
        if (in_name_ranges(id)) append(names, std::to_string(id), text);
    rules["names"] = std::move(names);

    JsonValue graphics = JsonValue::object();
    std::map<int64_t, std::size_t> graphic_at;  // a repeated identifier keeps its first place, last record
    for (const JsonValue& g : RV::list(record, "graphics")) {
        // Dropped only when it has neither a picture number nor a file name; either one is enough
        // to keep it.
        if (RV::integer(g, "slp_id", -1) < 0 && RV::text(RV::member(g, "filename")).empty()) continue;
        const int64_t id = RV::integer(g, "graphic_id", -1);
        // The size is taken before appending and is thus the index the new entry will get. For
        // identifiers 5, 7, 5 the places are 0 and 1, and the third record overwrites place 0,
        // leaving the order 5, 7.
        auto [it, fresh] = graphic_at.emplace(id, graphics.size());
        if (fresh) append(graphics, std::to_string(id), graphic_row(g));
        else (graphics.get_ref<JsonValue::object_t&>().begin() + std::ptrdiff_t(it->second))->second = graphic_row(g);
    }

    JsonValue out = JsonValue::object();
    out["rules"] = std::move(rules);
    out["graphics"] = std::move(graphics);
    return out;
}

}  // namespace quill
