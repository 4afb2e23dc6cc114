#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"

namespace quill {

// What the units stage reads of data/rules.json: which units and buildings
// any civilization can have, the upgrade maps of the four ages, the age of
// each annexed building, each building's graphics per architecture style,
// and from all that the stage's task list. The plan depends only on the
// rules table, so a resumed import plans the same tasks in the same order.
//
// The table comes from the player's rules file through our own builder;
// rows of the wrong shape read as absent and every walk over upgrade
// chains is bounded.
class UnitPlan {
public:
    static constexpr int AGES = 4;
    static constexpr int CHAIN_STEPS = 8;
    // Civilizations planned for (the classic game has 18); each costs a walk over the tables.
    static constexpr std::size_t MAX_CIVS = 256;
    // Annex parts read per building (the classic game has four slots).
    static constexpr std::size_t MAX_ANNEX = 16;
    static constexpr int BUILDER = 118;
    static constexpr int UNIT_TYPE = 70;
    static constexpr int BUILDING_TYPE = 80;
    static constexpr std::array<int, 3> AGE_TECHS{101, 102, 103};
    static constexpr std::array<std::string_view, 11> SKIP_NAMES{"Relic",    "Yurt",  "Pavilion", "Bridge",
                                                                 "Genitour", "Ornlu", "Horse",    "Sea ",
                                                                 "Wolf",     "Boar",  "Deer"};
    static constexpr std::array<int, 11> EXTRA_UNITS{53, 65, 69, 450, 451, 455, 456, 457, 458, 285, 286};

    struct Gfx {
        int64_t idle = -1;
        int64_t move = -1;
        int64_t attack = -1;
        int64_t die = -1;
    };
    struct Unit {
        int64_t id = -1;
        std::string name;
        int64_t type = 0;
        int64_t cls = -1;
        bool enabled = false;
        int64_t loc = -1;
        bool attacks = false;  // "atk" not empty
        Gfx gfx;
        int64_t dead = -1;
        int64_t construction_gfx = -1;
        int64_t head = -1;
        std::vector<int64_t> annex;
    };
    using Effect = std::array<int64_t, 5>;

    struct Catalog {
        std::vector<int64_t> units;
        std::vector<int64_t> buildings;
    };
    enum class Kind { Unit, Cons, Bld };
    struct Task {
        Kind kind = Kind::Unit;
        int style = 0;
        int64_t id = -1;
        bool operator==(const Task&) const = default;
    };

    explicit UnitPlan(const JsonValue& rules);

    const std::vector<Task>& tasks() const { return _tasks; }
    Catalog catalog(int64_t civ) const;
    // The unit that `unit` becomes by the given age (0 to 3).
    int64_t chain(int64_t unit, int age) const;
    // The first age at which an annexed building or one of its later forms exists.
    std::optional<int> age_of(int64_t unit) const;
    const Unit* unit(int64_t id) const;
    // The idle graphic the unit shows in an architecture style: the style's
    // own entry when it has a non-empty one, else the unit row's.
    int64_t idle_graphic(int64_t unit, int style) const;

private:
    void read(const JsonValue& rules);
    void make_age_maps();
    void make_annex_ages();
    void plan();
    const std::vector<Effect>& bundle(int64_t id) const;

    std::map<int64_t, Unit> _units;
    struct Tech {
        int64_t civ = -1;
        int64_t effect = -1;
    };
    std::map<int64_t, Tech> _techs;
    std::map<int64_t, std::vector<Effect>> _effects;
    std::vector<int64_t> _civ_tech_trees;  // by position in "civs"
    struct CivInfo {
        int64_t id = 0;
        int style = 0;
    };
    std::vector<CivInfo> _civ_info;
    // style -> unit -> idle graphic, for the non-empty entries of "style_gfx"
    std::map<int, std::map<int64_t, int64_t>> _style_idle;
    std::array<std::map<int64_t, int64_t>, AGES> _upgrades;
    std::map<int64_t, int> _annex_age;
    std::vector<Task> _tasks;
};

}  // namespace quill
