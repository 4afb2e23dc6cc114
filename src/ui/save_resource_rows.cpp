#include "ui/save_resource_rows.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/rules.h"
#include "ui/save_check.h"
#include "units/game_map.h"
#include "units/resource_registry.h"
#include "units/resource_scatter.h"

namespace quill {

bool SaveResourceRows::fish_kind(int64_t uid) {
    if (uid < 0 || uid > MAX_VARIANT) return false;
    const int id = static_cast<int>(uid);
    const auto& deep = ResourceScatter::DEEP_FISH;
    if (std::find(std::begin(deep), std::end(deep), id) != std::end(deep)) return true;
    if (id == ResourceScatter::RARE_FISH || id == ResourceRegistry::SHORE_FISH) return true;
    return Rules::instance().unit(id) != nullptr;
}

void SaveResourceRows::write(const GameMap& map, JsonValue& doc) const {
    // Built in place: a Giant map has thousands of rows, and a list made
    // from braces copies each value once more.
    JsonValue rows = JsonValue::array();
    auto& out = rows.get_ref<JsonValue::array_t&>();
    out.reserve(map.resources->res_by_cell().size());
    // Each spot writes its own row; carcasses name no list and are not kept.
    map.resources->res_by_cell().for_each([&](int, const ResNode* node) {
        if (node->alive && node->save_list() == "res") node->save_row(out.emplace_back());
    });
    doc["res"] = std::move(rows);
}

Status SaveResourceRows::check(JsonValue& doc, SaveCheck& check) const {
    const size_t cells = static_cast<size_t>(check.size()) * static_cast<size_t>(check.size());
    if (Status s = check.list(doc, "res", cells); !s) return s;
    auto it = doc.find("res");
    if (it == doc.end()) return {};
    JsonValue kept = JsonValue::array();
    std::unordered_set<int> taken;
    for (JsonValue& row : *it) {
        if (!row.is_array() || row.size() != 5 || !row[0].is_string()) {
            check.drop("res", "not a row of five values");
            continue;
        }
        const std::string& set = row[0].get_ref<const std::string&>();
        const std::optional<int64_t> variant = SaveCheck::whole(row[1]);
        const std::optional<Vec2i> cell = check.cell(JsonValue::array({row[2], row[3]}));
        const std::optional<double> amount = SaveCheck::finite(row[4]);
        if (std::find(SETS.begin(), SETS.end(), set) == SETS.end()) {
            check.drop("res", "unknown picture set '" + set.substr(0, 32) + "'");
        } else if (!variant || *variant < 0 || *variant > MAX_VARIANT || (set == "fish" && !fish_kind(*variant))) {
            check.drop("res", "unknown variant");
        } else if (!cell) {
            check.drop("res", "cell off the map");
        } else if (!amount) {
            check.drop("res", "amount is not a number");
        } else if (!taken.insert(cell->y * check.size() + cell->x).second) {
            check.drop("res", "two resources on one cell");
        } else {
            const auto left = static_cast<int64_t>(std::clamp(std::trunc(*amount), 1.0, double(MAX_AMOUNT)));
            if (double(left) != *amount) check.clamped("res");
            kept.push_back(JsonValue::array({set, *variant, cell->x, cell->y, left}));
        }
    }
    *it = std::move(kept);
    return {};
}

void SaveResourceRows::read(GameMap& map, const JsonValue& doc) const {
    const JsonValue* rows = Json::get_array(doc, "res");
    if (!rows) return;
    for (const JsonValue& row : *rows) {
        const Vec2i cell{static_cast<int>(Json::as_int(row[2], 0)), static_cast<int>(Json::as_int(row[3], 0))};
        ResNode* node = map.spawn_res_node(row[0].get_ref<const std::string&>(),
                                           static_cast<int>(Json::as_int(row[1], 0)), cell);
        if (node) node->amount = static_cast<int>(Json::as_int(row[4], node->amount));
    }
}

}  // namespace quill
