#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"

namespace quill {

// One unit or building row of the rules, as the file gives it: attack,
// armour, cost and storage stay lists of [class or resource, amount]
// pairs. Fields absent from the file hold the rules file's defaults.
// `json` is the whole row, for fields nothing here names; it lives as long
// as the tables that hold the row.
struct UnitRow {
    using Pairs = std::vector<std::pair<int, double>>;
    static constexpr int BUILDING_TYPE = 80;  // `type` of a building's row

    int id = -1;
    std::string name;     // in the player's language
    std::string name_en;  // English, the key of every translation
    int type = 0;
    int cls = -1;
    double hp = 0.0;
    double los = 0.0;
    double speed = 0.0;
    std::array<double, 2> radius{0.0, 0.0};
    Pairs atk;
    Pairs arm;
    double range = 0.0;
    double min_range = 0.0;
    double reload = 0.0;
    double accuracy = 0.0;
    int projectile = -1;
    Pairs cost;
    double time = 0.0;
    int loc = -1;
    int creatable = 0;
    bool enabled = false;
    double work_rate = 0.0;
    double capacity = 0.0;
    int dead = -1;
    double garrison = 0.0;
    Pairs resource_storage;
    std::vector<int> drop_sites;
    double blast = 0.0;
    bool gaia = false;
    // Buildings only.
    int research_id = -1;
    int pop = 0;
    std::array<double, 2> size{0.0, 0.0};

    const JsonValue* json = nullptr;
};

}  // namespace quill
