/*
 * Turns the food left by killed animals into JSON rows and back. Writing takes the map's carcasses
 * that are still alive; the check drops rows that are off the map, mistyped or used up and
 * normalises the rest in place. Reading spawns a carcass from each row and indexes the position
 * without testing it, so it has to follow the check.
 */
#include "ui/save_carcass_rows.h"

#include <algorithm>

#include "core/iso.h"
#include "ui/save_check.h"
#include "units/carcass.h"
#include "units/game_map.h"
#include "units/resource_registry.h"

namespace quill {

namespace {

// Animation keys are the catalogue's own words: letters, digits and '_'.
bool anim_key(const std::string& s) {
    // Plain character ranges keep the test to ASCII whatever the locale. An empty key passes,
    // since all_of holds on an empty range.
    return s.size() <= SaveCarcassRows::MAX_KEY && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

}  // namespace

void SaveCarcassRows::write(const GameMap& map, JsonValue& doc) const {
    JsonValue rows = JsonValue::array();
    for (const Ref<Carcass>& ref : map.carcasses()) {
        const Carcass* c = ref.get();
        if (!c || !c->alive) continue;
        JsonValue row = JsonValue::object();
        row["p"] = tile_json(Iso::to_tile(c->position()));
        row["food"] = c->amount;
        row["f"] = c->facing();
        row["d"] = c->death_key();
        row["life"] = c->life;
        rows.push_back(std::move(row));
    }
    doc["carcasses"] = std::move(rows);
}

Status SaveCarcassRows::check(JsonValue& doc, SaveCheck& check) const {
    if (Status s = check.list(doc, "carcasses", MAX_ROWS); !s) return s;
    auto it = doc.find("carcasses");
    if (it == doc.end()) return {};
    JsonValue kept = JsonValue::array();
    for (JsonValue& row : *it) {
        const JsonValue* p = Json::get(row, "p");
        if (!row.is_object() || !p || !check.tile(*p)) {
            check.drop("carcasses", "position off the map");
            continue;
        }
        // The number checks clamp as they go, so food of -5 becomes 0 here and the row falls at
        // the later test for nothing left; wrong types fail at this point.
        if (!check.whole_number(row, "food", 0, MAX_FOOD) || !check.whole_number(row, "f", INT32_MIN, INT32_MAX) ||
            !check.number(row, "life", 0.0, Carcass::LIFE) || !check.text(row, "d")) {
            check.drop("carcasses", "a value of the wrong kind");
            continue;
        }
        if (!anim_key(Json::get_string(row, "d", ""))) row["d"] = std::string();
        // Facings go round: any whole number is one of the eight.
        row["f"] = ((Json::get_int(row, "f", 0) % 8) + 8) % 8;
        // Has to come after the clamping; a missing food or life reads as 0 and so drops the row
        // too.
        if (Json::get_double(row, "life", 0.0) <= 0.0 || Json::get_int(row, "food", 0) <= 0) {
            check.drop("carcasses", "nothing left of it");
            continue;
        }
        kept.push_back(std::move(row));
    }
    *it = std::move(kept);
    return {};
}

void SaveCarcassRows::read(GameMap& map, const JsonValue& doc) const {
    const JsonValue* rows = Json::get_array(doc, "carcasses");
    if (!rows) return;
    for (const JsonValue& row : *rows) {
        const JsonValue& p = row["p"];
        Carcass::Source src;
        src.tp = {static_cast<float>(Json::as_double(p[0], 0.0)), static_cast<float>(Json::as_double(p[1], 0.0))};
        src.food = static_cast<int>(Json::get_int(row, "food", 0));
        src.facing = static_cast<int>(Json::get_int(row, "f", 0));
        src.death_key = Json::get_string(row, "d", "");
        // The lifetime is put back after spawning, as the source filled above does not carry it;
        // the null test skips a carcass the map did not make.
        if (Carcass* c = map.spawn_carcass(src)) c->life = Json::get_double(row, "life", Carcass::LIFE);
    }
}

}  // namespace quill
