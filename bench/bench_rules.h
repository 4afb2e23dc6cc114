#pragma once
// The smallest rules document a benchmark's map plays with: the units and
// technologies it names (units enabled, by id) and one civilization beside
// the wild.
#include <string>
#include <utility>

#include "core/defs.h"
#include "core/rules.h"
#include "engine/json.h"
#include "engine/log_sink.h"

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
    // A villager, a militia and a Town Center: what a rival starts with.
    BenchRules& rival_start() {
        add(83, "Villager", {{"class", 4}, {"hp", 25}, {"speed", 0.8}, {"cost", {{0, 50}}}});
        add(74, "Militia", {{"class", 6}, {"hp", 40}, {"speed", 0.9}, {"los", 4}, {"cost", {{0, 60}, {3, 20}}}});
        return add(109, "Town Center", {{"type", 80}, {"class", 3}, {"los", 8}});
    }
    BenchRules& tech(int id, JsonValue fields) {
        fields["id"] = id;
        _techs[std::to_string(id)] = std::move(fields);
        return *this;
    }
    JsonValue doc() const {
        JsonValue doc = JsonValue::object();
        doc["units"] = _units;
        doc["techs"] = _techs;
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

    // Makes a document the rules of the run, with the log kept quiet.
    static bool load(const JsonValue& doc) {
        LogSink::instance().set_echo(false);
        Defs::restore_defaults();
        return Rules::instance().load_from(doc);
    }

private:
    JsonValue _units = JsonValue::object();
    JsonValue _techs = JsonValue::object();
};

}  // namespace quill::bench
