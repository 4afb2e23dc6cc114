#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/rules_tables.h"
#include "engine/connection.h"

namespace quill {

class Lang;

// The app's rules service: the imported data/rules.json as tables, with the
// names of units, technologies and civilizations kept in the player's
// language. It follows the language service: every change of language
// renames the rows (always from their English names) and the fixed
// definitions.
class Rules {
public:
    static constexpr double GAME_SPEED = 1.5;
    static constexpr int RES_FOOD = 0;
    static constexpr int RES_WOOD = 1;
    static constexpr int RES_STONE = 2;
    static constexpr int RES_GOLD = 3;
    static constexpr std::array<std::string_view, 4> RES_NAMES = {"food", "wood", "stone", "gold"};
    static constexpr int TECH_DARK_AGE = 104;
    static constexpr std::array<int, 3> AGE_TECHS = {101, 102, 103};
    static constexpr std::array<std::string_view, 4> AGE_NAMES = {"Dark Age", "Feudal Age", "Castle Age",
                                                                  "Imperial Age"};
    static constexpr std::string_view RULES_FILE = "data/rules.json";

    // The app's one rules service, following Lang::instance().
    static Rules& instance();

    explicit Rules(Lang& lang);
    ~Rules();
    Rules(const Rules&) = delete;
    Rules& operator=(const Rules&) = delete;

    bool loaded() const { return _loaded; }
    // From the data store; nothing when already loaded.
    void load_rules();
    // Empties the tables and loads from the data store again.
    void reload();
    // Replace the tables with a document or a file (tests, tools). False,
    // with the tables emptied, when it is not a rules object.
    bool load_from(JsonValue doc);
    bool load_file(const std::filesystem::path& path);
    void clear();

    void localize();

    // "?" for an identifier that is not a unit.
    std::string name_of(int unit_id) const;
    // Whole amounts by resource identifier; a later pair of a resource wins.
    static std::map<int, int> cost_dict(const std::vector<std::pair<int, double>>& pairs);

    int clamp_civ(int civ) const { return _tables->clamp_civ(civ); }

    const UnitRow* unit(int id) const { return _tables->unit(id); }
    const TechRow* tech(int id) const { return _tables->tech(id); }
    const std::vector<RulesTables::Effect>* effects(int id) const { return _tables->effects(id); }
    const std::vector<UnitRow>& units() const { return _tables->units; }
    const std::vector<TechRow>& techs() const { return _tables->techs; }
    const std::vector<RulesTables::Civ>& civs() const { return _tables->civs; }
    const std::vector<RulesTables::CivInfo>& civ_info() const { return _tables->civ_info; }
    const std::vector<std::vector<int>>& age_buildings() const { return _tables->age_buildings; }
    const JsonValue& raw() const { return _tables->raw; }

    // The current tables, for whatever must outlive a reload.
    std::shared_ptr<const RulesTables> tables() const { return _tables; }

private:
    Lang& _lang;
    Connection _language;
    bool _loaded = false;
    std::shared_ptr<RulesTables> _tables;
};

}  // namespace quill
