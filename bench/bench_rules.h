#pragma once
// The smallest rules document a benchmark's map plays with: the units it
// names (each enabled, by id), no technologies, and one civilization
// beside the wild.
#include <string>
#include <utility>

#include "engine/json.h"

namespace quill::bench {

class BenchRules {
public:
    BenchRules& add(int id, const char* name, JsonValue fields) {
        fields["id"] = id;
        fields["name"] = name;
        fields["enabled"] = true;
        _units[std::to_string(id)] = std::move(fields);
        return *this;
    }
    JsonValue doc() const {
        JsonValue doc = JsonValue::object();
        doc["units"] = _units;
        doc["techs"] = JsonValue::object();
        doc["effects"] = JsonValue::object();
        doc["civs"] = JsonValue::array();
        doc["civ_info"] = JsonValue::array();
        for (int c = 0; c <= 1; ++c) {
            doc["civs"].push_back({{"id", c},
                                   {"name", c ? "Britons" : "Gaia"},
                                   {"tech_tree", -1},
                                   {"team_bonus", -1},
                                   {"start", {200, 200, 100, 200, 0, 0}}});
        }
        doc["civ_info"].push_back({{"id", 1}, {"name", "Britons"}, {"style", 0}, {"tech_tree", -1}, {"text", ""}});
        doc["tree"] = JsonValue{{"ages", JsonValue::array()}};
        return doc;
    }

private:
    JsonValue _units = JsonValue::object();
};

}  // namespace quill::bench
