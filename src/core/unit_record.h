#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/class_table.h"
#include "engine/json.h"

namespace quill {

struct UnitRow;

// A unit kind's numbers as one seat has them (TechState::stats), or as the
// rules give them (Combat::base_stats): the rules row with attack and armour
// as class tables, the cost as a table by resource, and `extra` for effect
// changes of attributes that have no field here. Times, speeds and rates are
// in data seconds.
struct UnitRecord {
    int id = -1;
    std::string name;
    std::string name_en;
    int type = 0;
    int cls = -1;
    double hp = 0.0;
    double los = 0.0;
    double garrison = 0.0;
    double speed = 0.0;
    ClassTable arm;
    ClassTable atk;
    double reload = 0.0;
    double accuracy = 0.0;
    double range = 0.0;
    double work_rate = 0.0;
    double capacity = 0.0;
    double min_range = 0.0;
    double time = 0.0;
    // Resource index (0 food, 1 wood, 2 stone, 3 gold) to amount.
    std::map<int, double> cost;
    // The row's [resource, amount] pairs, as the base record keeps them.
    std::vector<std::pair<int, double>> cost_list;
    int projectile = -1;
    double blast = 0.0;
    std::map<int, double> extra;

    std::array<double, 2> radius{0.0, 0.0};
    int loc = -1;
    bool enabled = false;
    int dead = -1;
    int pop = 0;
    int research_id = -1;
    std::vector<std::pair<int, double>> resource_storage;
    std::vector<int> drop_sites;
    // The whole rules row, for fields nothing here names; valid as long as
    // the owner of this record (a technology state, the base cache) lives.
    const JsonValue* json = nullptr;

    static UnitRecord from_row(const UnitRow& row);
};

}  // namespace quill
