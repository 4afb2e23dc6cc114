#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tech_row.h"
#include "core/unit_row.h"
#include "engine/json.h"

namespace quill {

// The rules file read into tables keyed by the classic game's identifiers.
// One load makes one set of tables; a reload makes a new set, so a seat's
// technology state made from the old tables keeps reading them safely (it
// holds them through a shared pointer) instead of indexes that no longer fit.
//
// The file comes from the player's copy: rows that are not objects, keys
// that are not decimal numbers and numbers that are not finite are skipped
// or read as the field's default; identifiers beyond int are skipped.
class RulesTables {
public:
    struct Effect {
        int type = -1;
        int a = -1;
        int b = -1;
        int c = -1;
        double d = 0.0;
    };
    struct Civ {
        int id = 0;
        std::string name;
        int tech_tree = -1;
        int team_bonus = -1;
        std::vector<double> start;
    };
    struct CivInfo {
        int id = 0;
        std::string name;
        std::string name_en;
        int style = 0;
        int tech_tree = -1;
        std::string text;
    };

    // Empty when doc is not an object.
    static std::shared_ptr<RulesTables> from_json(JsonValue doc);

    const UnitRow* unit(int id) const;
    const TechRow* tech(int id) const;
    const std::vector<Effect>* effects(int id) const;
    // Into the civilization list (1 and up, Gaia left out); 1 when the list
    // has no playable civilization.
    int clamp_civ(int civ) const;

    // Rows in the file's order.
    std::vector<UnitRow> units;
    std::vector<TechRow> techs;
    std::unordered_map<int, std::vector<Effect>> effect_bundles;
    std::vector<Civ> civs;
    std::vector<CivInfo> civ_info;
    std::vector<std::vector<int>> age_buildings;
    JsonValue raw;
    // Different for every set of tables made in this run.
    uint64_t serial = 0;

    // A key of the file's id-keyed sections: 1 to 9 decimal digits.
    static std::optional<int> parse_id(std::string_view key);

private:
    void read_units(const JsonValue& section);
    void read_techs(const JsonValue& section);
    void read_effects(const JsonValue& section);
    void read_civs();
    void read_ages();

    std::unordered_map<int, std::size_t> _unit_index;
    std::unordered_map<int, std::size_t> _tech_index;
};

}  // namespace quill
