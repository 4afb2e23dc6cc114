#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/refusal.h"

namespace quill {

class Lang;
class Rules;
class TechState;

// The game's own definitions: buildings, the villager and the wild animals
// (numbers the loaded rules overwrite through sync_rules), difficulty
// levels, the civilizations' start changes, the computer players' built-in
// plan, and the texts that say why something is locked.
//
// BUILDINGS, UNITS and ANIMALS are changeable and shared by the whole run:
// sync_rules rewrites their numbers from the rules each time a map is made,
// localize renames them; restore_defaults puts the table numbers back.
class Defs {
public:
    // Resource name ("wood", "food", "gold", "stone") to amount.
    using ResCost = std::map<std::string, int, std::less<>>;

    struct TcLevel {
        std::string name;
        std::string name_en;
        std::string sprite;
        std::string decal;
        int hp = 0;
    };
    struct Building {
        std::string key;
        std::string name;
        std::string name_en;
        int uid = -1;
        int size = 1;
        int hp = 0;
        ResCost cost;
        double time = 0.0;  // game seconds
        int pop = 0;
        std::vector<std::string> drop;
        bool trains = false;
        std::vector<std::string> train;
        bool shoots = false;
        bool ages = false;
        std::vector<TcLevel> levels;
        int food = 0;
    };
    struct Unit {
        std::string key;
        std::string name;
        std::string name_en;
        int uid = -1;
        ResCost cost;
        double time = 0.0;  // game seconds
        int hp = 0;
        double speed = 0.0;  // cells per game second
    };
    struct Animal {
        std::string key;
        std::string name;
        std::string name_en;
        int uid = -1;
        int hp = 0;
        double speed = 0.0;
        double atk = 0.0;
        double range = 0.0;
        double cd = 0.0;
        double aggro = 0.0;
        std::optional<int> food;
    };
    struct CivStart {
        int villagers = 0;
        int wood = 0;
        int food = 0;
        int gold = 0;
        int stone = 0;
        bool no_houses = false;
    };
    struct Rival {
        bool walls = false;
        std::string techs;
        double tower_mult = 1.0;
        double gather = 1.0;
        int workers = 0;
        double first_attack = 0.0;
        int army = 0;
        int step = 0;
        int prod = 0;
        std::array<double, 3> ages{};
    };
    struct Difficulty {
        std::string key;
        std::string name;
        double first = 0.0;
        double interval = 0.0;
        int base = 0;
        double per_wave = 0.0;
        int max = 0;
        std::vector<std::pair<std::string, int>> tiers;
        std::vector<std::pair<std::string, int>> naval;
        double hp = 1.0;
        double atk = 1.0;
        double wild = 1.0;
        Rival rival;
    };
    struct PlanStep {
        std::string building;
        int age = 0;
        int count = 0;
    };
    using Roster = std::array<std::vector<std::string>, 4>;

    static std::vector<Building> BUILDINGS;
    static std::vector<Unit> UNITS;
    static std::vector<Animal> ANIMALS;

    static const std::map<int, int> TOWER_SHOTS;
    static const std::vector<int> NO_TRAIN;
    static constexpr std::array<std::string_view, 4> RES_NAMES = {"wood", "food", "gold", "stone"};
    static const std::map<int, CivStart> CIV_START;
    static constexpr std::array<std::string_view, 3> DIFFICULTY_ORDER = {"easy", "medium", "hard"};
    static const std::vector<Difficulty> DIFFICULTY;

    static const std::vector<std::pair<std::string, Roster>> RIVAL_ROSTER;
    static const std::vector<PlanStep> RIVAL_PLAN;
    static const std::vector<std::pair<std::string, std::vector<int>>> RIVAL_TECHS;
    static constexpr std::array<std::string_view, 4> RIVAL_ECO_TECHS = {"tc", "mill", "lumber_camp", "mining_camp"};
    static constexpr std::array<int, 4> RIVAL_TOWERS = {0, 3, 6, 9};
    static const std::array<ResCost, 3> RIVAL_AGE_COST;
    static constexpr std::array<double, 3> RIVAL_AGE_TIME = {130.0, 160.0, 190.0};
    static constexpr int RIVAL_POP_LIMIT = 100;
    static constexpr bool RIVAL_USE_SCRIPTS = true;

    // Bounds a footprint read from the rules.
    static constexpr int MAX_BUILDING_SIZE = 16;

    // Empty when the key is not in the table.
    static Building* building(std::string_view key);
    static Unit* unit(std::string_view key);
    static Animal* animal(std::string_view key);
    static const Difficulty* difficulty(std::string_view key);

    static bool is_ship(std::string_view kind);
    // Arrows a shooting building fires at once; 0 for one that does not shoot.
    static int tower_shots(int uid);

    static void sync_rules();
    static void sync_rules(const Rules& rules);
    static void localize();
    static void localize(const Lang& lang);
    static void restore_defaults();

    static ResCost name_cost(const std::map<int, int>& cost);
    static std::string cost_text(const ResCost& cost);
    // Why a building may not be placed yet; not refused when it may.
    static Refusal lock_reason(const TechState& tech, std::string_view building_key);
    // Why a technology may not be researched; always a reason, for the
    // technologies a seat cannot research.
    static Refusal tech_lock_reason(const TechState& tech, int tech_id);
    static std::string civ_name(int civ);
    static std::string app_version();

    // Settings of game.cfg; each reader opens the file afresh and gives its
    // default (true for the three switches) when the file cannot be read.
    static std::string load_difficulty();
    static int load_civ();
    static double load_ui_scale();
    static bool load_fps_hud();
    static bool load_chatter();
    static bool load_tombs();
    static bool load_rival_scripts();
    static bool load_ai_debug();
    // A failed save is not reported to the player; false is for callers
    // that want to know.
    static bool save_difficulty(std::string_view value);
    static bool save_civ(int civ);
    static bool save_opponent(std::string_view value);
    static bool save_ui_scale(double value);
    static bool save_fps_hud(bool on);
    static bool save_chatter(bool on);
    static bool save_tombs(bool on);

    static constexpr double UI_SCALE_MIN = 0.7;
    static constexpr double UI_SCALE_MAX = 1.5;
    static constexpr std::array<std::string_view, 2> OPPONENTS = {"rival", "raids"};

    // No changes for a civilization without an entry.
    static CivStart civ_start(int civ);
    // Adds the civilization's changes to the stock (never below 0) and
    // returns its extra villagers.
    static int apply_civ_start(int civ, ResCost& stock);
};

}  // namespace quill
