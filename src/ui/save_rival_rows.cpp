#include "ui/save_rival_rows.h"

#include "engine/log_sink.h"
#include "ui/save_check.h"
#include "units/game_map.h"
#include "units/map_actor.h"

namespace quill {

SaveRivalRows::Hooks& SaveRivalRows::hooks() {
    static Hooks h;
    return h;
}

void SaveRivalRows::write(const GameMap& map, JsonValue& doc) const {
    if (!map.rival.valid()) return;
    JsonValue records = JsonValue::array();
    for (const Ref<MapActor>& r : map.rivals) {
        if (r) records.push_back(r->snapshot());
    }
    doc["rivals"] = std::move(records);
    JsonValue groups = JsonValue::array();
    for (int g : map.alliances.groups) groups.push_back(g);
    doc["groups"] = std::move(groups);
    doc["player_base"] = cell_json(map.player_base);
}

Status SaveRivalRows::check(JsonValue& doc, SaveCheck& check) const {
    // The older single record, only where no list stands.
    if (doc.contains("rival")) {
        if (!doc.contains("rivals") && doc["rival"].is_object()) doc["rivals"] = JsonValue::array({doc["rival"]});
        doc.erase("rival");
    }
    if (Status s = check.list(doc, "rivals", GameMap::SEATS - 1); !s) return s;
    if (auto it = doc.find("rivals"); it != doc.end()) {
        JsonValue kept = JsonValue::array();
        for (JsonValue& r : *it) {
            if (r.is_object()) {
                kept.push_back(std::move(r));
            } else {
                check.drop("rivals", "not a record");
            }
        }
        *it = std::move(kept);
    }
    if (auto it = doc.find("groups"); it != doc.end()) {
        bool ok = it->is_array() && it->size() == GameMap::SEATS;
        for (size_t i = 0; ok && i < it->size(); ++i) {
            const std::optional<int64_t> g = SaveCheck::whole((*it)[i]);
            ok = g && *g >= 0 && *g <= MAX_GROUP;
        }
        if (!ok) {
            doc.erase(it);
            check.drop("groups", "not a group for each seat");
        }
    }
    if (auto it = doc.find("player_base"); it != doc.end() && !check.cell(*it)) {
        doc.erase(it);
        check.drop("player_base", "cell off the map");
    }
    return {};
}

void SaveRivalRows::read(GameMap& map, const JsonValue& doc) const {
    if (const JsonValue* groups = Json::get_array(doc, "groups")) {
        for (int seat = 0; seat < GameMap::SEATS; ++seat) {
            map.alliances.set_group(seat, static_cast<int>(Json::as_int((*groups)[size_t(seat)], seat)));
        }
    }
    if (const JsonValue* base = Json::get_array(doc, "player_base")) {
        map.player_base = {static_cast<int>(Json::as_int((*base)[0], 0)),
                           static_cast<int>(Json::as_int((*base)[1], 0))};
    }
    const JsonValue* records = Json::get_array(doc, "rivals");
    if (!records || records->empty()) return;
    const Hooks& h = hooks();
    int seat = 0;
    for (const JsonValue& record : *records) {
        ++seat;
        MapActor* rival = h.make ? h.make(map, record, seat) : nullptr;
        if (!rival) continue;
        map.rivals.emplace_back(rival);
        if (!map.rival) map.rival = Ref<MapActor>(rival);
    }
    if (map.rivals.empty() && map.opponent == "rival") {
        log_warning("saved game: its computer players cannot be made again; the match goes on against raids");
        map.opponent = "raids";
    }
}

}  // namespace quill
