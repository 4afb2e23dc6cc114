#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/rules_tables.h"
#include "core/unit_record.h"
#include "engine/json.h"

namespace quill {

class Rules;

// One seat's technologies: its civilization, what it has researched, its
// age and its own copy of every unit kind's record with the effects of its
// civilization's tree and of each researched technology applied. Made once
// per seat and match (it copies every unit row), never per frame.
//
// The state keeps the rules tables it was made from alive, so a reload of
// the rules never leaves it reading rows its records no longer match.
// Identifiers the rules do not hold give neutral answers: an empty record,
// an empty cost, a time of 0, false.
class TechState {
public:
    static constexpr int SET = 0;
    static constexpr int ADD = 1;
    static constexpr int MUL = 2;
    static constexpr int ATTR_ARMOUR = 8;
    static constexpr int ATTR_ATTACK = 9;
    // Attribute number to the record field it changes.
    static constexpr std::array<std::pair<int, double UnitRecord::*>, 11> ATTR = {{
        {0, &UnitRecord::hp},
        {1, &UnitRecord::los},
        {2, &UnitRecord::garrison},
        {5, &UnitRecord::speed},
        {10, &UnitRecord::reload},
        {11, &UnitRecord::accuracy},
        {12, &UnitRecord::range},
        {13, &UnitRecord::work_rate},
        {14, &UnitRecord::capacity},
        {20, &UnitRecord::min_range},
        {101, &UnitRecord::time},
    }};
    // Attribute number to the resource of the cost it changes.
    static constexpr std::array<std::pair<int, int>, 4> COST_ATTR = {{{103, 0}, {104, 1}, {105, 2}, {106, 3}}};
    static constexpr std::array<int, 1> FREE_BUTTON_TECHS = {94};
    static constexpr int MAX_UPGRADE_LINKS = 16;
    // Player values: the current age, a new farm's extra food, the market fee.
    static constexpr int RES_AGE = 6;
    static constexpr int RES_FARM_FOOD = 36;
    static constexpr int RES_MARKET_FEE = 78;

    using Cost = std::map<int, int>;

    // A civilization outside the rules' list is clamped into it.
    explicit TechState(int civ = 1);
    TechState(const Rules& rules, int civ);
    TechState(std::shared_ptr<const RulesTables> tables, int civ);

    int civ() const { return _civ; }
    int age() const;
    int64_t generation() const { return _generation; }

    bool is_researched(int tech) const { return _researched_set.contains(tech); }
    // In the order they were added.
    const std::vector<int>& researched() const { return _researched; }

    // The record itself, not a copy; an empty record for an unknown kind.
    const UnitRecord& stats(int unit) const;
    const UnitRecord* find_stats(int unit) const;
    int current(int unit) const;

    bool prereqs_met(const TechRow& tech) const;
    bool tech_ok(int tech) const;
    bool can_research(int tech) const;
    Cost cost_of(int tech) const;
    double time_of(int tech) const;

    std::vector<int> techs_at(int building, bool only_ready = false) const;
    std::vector<int> train_list(int building) const;

    void research(int tech);
    void restore(const std::vector<int>& techs);
    // A saved list: entries that are not whole numbers are skipped.
    void restore(const JsonValue& techs);
    void building_done(int building);

    bool enabled(int unit) const;
    // Every table handed out walks in ascending identifier order, so rivals,
    // saves and the relay that walk them see one order on every device.
    const std::map<int, bool>& enabled_table() const { return _enabled; }
    const std::map<int, int>& upgrades() const { return _upgrades; }
    double res(int value) const;
    const std::map<int, double>& res_table() const { return _res; }
    const std::set<int>& disabled_techs() const { return _disabled; }
    const std::map<int, Cost>& tech_cost() const { return _tech_cost; }
    const std::map<int, double>& tech_time() const { return _tech_time; }
    const RulesTables& rules() const { return *_rules; }

private:
    void add(int tech);
    // Adds a technology the rules hold and applies its bundle; false when
    // it is unknown or already researched.
    bool take(int tech);
    void apply_bundle(int bundle);
    void apply(const RulesTables::Effect& e);
    void change_units(const RulesTables::Effect& e, int mode);
    static void change_attribute(UnitRecord& r, int attr, double d, int mode);
    void free_pass();
    UnitRecord* record(int unit);

    std::shared_ptr<const RulesTables> _rules;
    int _civ = 1;
    std::vector<int> _researched;
    std::unordered_set<int> _researched_set;
    std::map<int, bool> _enabled;
    std::map<int, int> _upgrades;
    // Parallel to the rules' unit rows.
    std::vector<UnitRecord> _units;
    std::map<int, double> _res;
    std::set<int> _disabled;
    std::map<int, Cost> _tech_cost;
    std::map<int, double> _tech_time;
    int64_t _generation = 0;
};

}  // namespace quill
