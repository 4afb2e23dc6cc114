/*
 * Turns the map's tombstones into rows of tile position and age, and spawns them again from those
 * rows. Positions are converted from world to tile space on writing and back on reading, and
 * check() filters the rows in between.
 */
#include "ui/save_tomb_rows.h"

#include "core/iso.h"
#include "ui/save_check.h"
#include "units/game_map.h"
#include "units/tombstone.h"

namespace quill {

void SaveTombRows::write(const GameMap& map, JsonValue& doc) const {
    JsonValue rows = JsonValue::array();
    for (const Ref<Tombstone>& ref : map.tombs) {
        const Tombstone* t = ref.get();
        // An empty reference or a tombstone already on its way out would come back to life on load
        // if it were written.
        if (!t || t->is_queued_for_deletion()) continue;
        JsonValue row = JsonValue::object();
        row["p"] = tile_json(Iso::to_tile(t->position()));
        row["t"] = t->t;
        rows.push_back(std::move(row));
    }
    doc["tombs"] = std::move(rows);
}

Status SaveTombRows::check(JsonValue& doc, SaveCheck& check) const {
    if (Status s = check.list(doc, "tombs", MAX_ROWS); !s) return s;
    auto it = doc.find("tombs");
    if (it == doc.end()) return {};
    JsonValue kept = JsonValue::array();
    for (JsonValue& row : *it) {
        const JsonValue* p = Json::get(row, "p");
        if (!p || !check.tile(*p)) {
            check.drop("tombs", "position off the map");
        } else if (!check.number(row, "t", 0.0, Tombstone::STAY + Tombstone::FADE)) {
            check.drop("tombs", "its time is not a number");
        } else {
            kept.push_back(std::move(row));
        }
    }
    *it = std::move(kept);
    return {};
}

void SaveTombRows::read(GameMap& map, const JsonValue& doc) const {
    const JsonValue* rows = Json::get_array(doc, "tombs");
    if (!rows) return;
    for (const JsonValue& row : *rows) {
        // Read without a test, because check() keeps only rows that have a position.
        const JsonValue& p = row["p"];
        const Vec2 tile{static_cast<float>(Json::as_double(p[0], 0.0)), static_cast<float>(Json::as_double(p[1], 0.0))};
        if (Tombstone* t = Tombstone::spawn(*map.entities, Iso::to_world(tile))) {
            // Set after spawning, so the grave goes on from its saved age. Adding it to map.tombs
            // lets write() find it next time.
            t->t = Json::get_double(row, "t", 0.0);
            map.tombs.emplace_back(t);
        }
    }
}

}  // namespace quill
