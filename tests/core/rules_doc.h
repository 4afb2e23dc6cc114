/*
 * Builds a rules document in memory for tests that need only a few rows. The constructor lays out
 * the empty sections and Gaia, and the helpers then add rows under their ids, filling in defaults
 * for fields the test left out. The finished doc is public, so a test can edit it by hand and pass
 * it to Rules::load_from, again after each change if it likes.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/json.h"

namespace quill::test {

// A rules document in the imported file's layout, written row by row so a
// test shows only the fields it is about.
class RulesDoc {
public:
    RulesDoc() {
        doc["units"] = JsonValue::object();
        doc["techs"] = JsonValue::object();
        doc["effects"] = JsonValue::object();
        doc["civs"] = JsonValue::array();
        doc["civ_info"] = JsonValue::array();
        doc["tree"] = JsonValue{{"ages", JsonValue::array()}};
        civ(0, "Gaia", -1);
    }

    // The id and name arguments overwrite the same keys in fields, while an explicit enabled is
    // kept. A second call with the same id replaces the whole row.
    JsonValue& unit(int id, const std::string& name, JsonValue fields = JsonValue::object()) {
        fields["id"] = id;
        fields["name"] = name;
        if (!fields.contains("enabled")) fields["enabled"] = true;
        return doc["units"][std::to_string(id)] = std::move(fields);
    }
    JsonValue& tech(int id, const std::string& name, JsonValue fields = JsonValue::object()) {
        fields["id"] = id;
        fields["name"] = name;
        // In these three fields -1 means none: no building, no effect, no single civilization.
        for (const char* k : {"loc", "effect", "civ"}) {
            if (!fields.contains(k)) fields[k] = -1;
        }
        if (!fields.contains("cost")) fields["cost"] = JsonValue::array();
        if (!fields.contains("req")) fields["req"] = JsonValue::array();
        if (!fields.contains("req_count")) fields["req_count"] = 0;
        return doc["techs"][std::to_string(id)] = std::move(fields);
    }
    // Entries are [type, a, b, c, d].
    void effect(int id, JsonValue entries) { doc["effects"][std::to_string(id)] = std::move(entries); }
    // Civilization rows must come in order, Gaia (made here) first.
    void civ(int id, const std::string& name, int tech_tree) {
        doc["civs"].push_back({{"id", id},
                               {"name", name},
                               {"tech_tree", tech_tree},
                               {"team_bonus", -1},
                               {"start", {200, 200, 100, 200, 0, 0}}});
        if (id > 0) {
            doc["civ_info"].push_back(
                {{"id", id}, {"name", name}, {"style", 0}, {"tech_tree", tech_tree}, {"text", name + " text"}});
        }
    }
    void age(std::vector<int> buildings) { doc["tree"]["ages"].push_back({{"buildings", buildings}}); }

    JsonValue doc = JsonValue::object();
};

}  // namespace quill::test
