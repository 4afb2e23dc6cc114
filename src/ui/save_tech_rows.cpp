/*
 * Carries technology ids between the map's tech state and the document's "tech" array. check()
 * replaces the array with its cleaned copy, and read() relies on that when it narrows each id to
 * int and hands the list to restore() in stored order.
 */
#include "ui/save_tech_rows.h"

#include <set>
#include <vector>

#include "core/rules.h"
#include "ui/save_check.h"
#include "units/game_map.h"

namespace quill {

void SaveTechRows::write(const GameMap& map, JsonValue& doc) const {
    JsonValue ids = JsonValue::array();
    for (int id : map.tech.researched()) ids.push_back(id);
    doc["tech"] = std::move(ids);
}

Status SaveTechRows::check(JsonValue& doc, SaveCheck& check) const {
    if (Status s = check.list(doc, "tech", MAX_TECHS); !s) return s;
    auto it = doc.find("tech");
    // A document without the list is accepted, and read() then leaves the map's technologies
    // alone.
    if (it == doc.end()) return {};
    // Buildings' markers are kept too: a lost building's still counts.
    std::set<int64_t> markers;
    for (const UnitRow& row : Rules::instance().units()) {
        if (row.research_id >= 0) markers.insert(row.research_id);
    }
    JsonValue kept = JsonValue::array();
    std::set<int64_t> seen;
    for (const JsonValue& v : *it) {
        const std::optional<int64_t> id = SaveCheck::whole(v);
        // The range is tested before the rules lookup below, which takes an int.
        if (!id || *id < 0 || *id > INT32_MAX) {
            check.drop("tech", "not a technology id");
        } else if (!Rules::instance().tech(static_cast<int>(*id)) && !markers.contains(*id)) {
            check.drop("tech", "technology " + std::to_string(*id) + " is not in the rules");
        } else if (seen.insert(*id).second) {
            // A repeated id is skipped without a drop message and the first one keeps its place:
            // 7, 3, 7 becomes 7, 3.
            kept.push_back(*id);
        }
    }
    *it = std::move(kept);
    return {};
}

void SaveTechRows::read(GameMap& map, const JsonValue& doc) const {
    const JsonValue* ids = Json::get_array(doc, "tech");
    if (!ids) return;
    std::vector<int> techs;
    techs.reserve(ids->size());
    for (const JsonValue& v : *ids) techs.push_back(static_cast<int>(Json::as_int(v, -1)));
    map.tech.restore(techs);
}

}  // namespace quill
