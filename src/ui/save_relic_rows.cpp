#include "ui/save_relic_rows.h"

#include "ui/save_check.h"
#include "units/game_map.h"
#include "units/relic.h"

namespace quill {

void SaveRelicRows::write(const GameMap& map, JsonValue& doc) const {
    JsonValue rows = JsonValue::array();
    for (const Ref<Relic>& ref : map.relics()) {
        if (const Relic* r = ref.get(); r && r->alive && r->save_list() == "relics") r->save_row(rows.emplace_back());
    }
    doc["relics"] = std::move(rows);
}

Status SaveRelicRows::check(JsonValue& doc, SaveCheck& check) const {
    if (Status s = check.list(doc, "relics", MAX_ROWS); !s) return s;
    auto it = doc.find("relics");
    if (it == doc.end()) return {};
    JsonValue kept = JsonValue::array();
    for (const JsonValue& p : *it) {
        if (check.tile(p)) {
            kept.push_back(p);
        } else {
            check.drop("relics", "position off the map");
        }
    }
    *it = std::move(kept);
    return {};
}

void SaveRelicRows::read(GameMap& map, const JsonValue& doc) const {
    const JsonValue* rows = Json::get_array(doc, "relics");
    if (!rows) return;
    for (const JsonValue& p : *rows) {
        map.add_relic({static_cast<float>(Json::as_double(p[0], 0.0)), static_cast<float>(Json::as_double(p[1], 0.0))});
    }
}

}  // namespace quill
