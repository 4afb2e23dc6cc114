#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/result.h"
#include "formats/drs.h"
#include "formats/slp_frame.h"
#include "importer/colour_tables.h"

namespace quill {

// The import's stage "base": the fixed set of pictures the match draws by
// name (ground and farm tiles, the Town Center and other fixed buildings,
// walls, foundations, fire, trees, mines, berries, missiles, order markers,
// villagers, a fixed set of soldiers, wolves and boars), cut from the
// player's archives into sheets of the data store. run() returns the
// catalogue that the driver writes as manifest.json.
//
// Every listed sprite is required: one the archive lacks, or one too
// damaged to decode whole, fails the stage with a message naming it, and
// the sheets already written stay (the stage is redone whole).
class BaseSprites {
public:
    using Progress = std::function<void(const std::string&)>;

    struct TileSet {
        const char* name;
        int sprite;
        int columns;
        int keep;  // frames kept, -1 all
    };
    struct Building {
        const char* name;
        std::array<int, 7> sprites;
        int count;
    };
    struct Strip {
        const char* key;
        int sprite;
    };
    struct VillagerAction {
        const char* action;
        int male;
        int female;
        double dur;
    };
    struct Action {
        const char* action;
        int sprite;
        double dur;
    };
    struct Fighter {
        const char* kind;
        std::array<Action, 4> actions;  // walk, attack, stand, die
    };
    struct Animal {
        const char* kind;
        std::array<Action, 5> actions;
    };
    struct TreeSet {
        const char* sprite_file;
        const char* palette_file;
        std::array<int, 9> frames;
        int count;
        const char* kind;
    };

    static constexpr const char* GRAPHICS = "Data/graphics.drs";
    static constexpr const char* TERRAIN = "Data/terrain.drs";
    static constexpr int ROWS = 5;
    static constexpr double FIRE_DUR = 0.05;
    static constexpr double MARKER_SPF = 0.125;
    static constexpr int MARKER_SPRITE = 3405;
    static constexpr int CURSOR_SPRITE = 51000;
    static constexpr int CURSOR_FRAME = 17;
    static constexpr int WALL_SPRITE = 2098;

    static constexpr std::array<TileSet, 7> TILE_SETS{{
        {"grass", 15008, 10, -1},
        {"dirt", 15000, 10, -1},
        {"farm_cnst1", 15021, 3, 9},
        {"farm_cnst2", 15022, 3, 9},
        {"farm_cnst3", 15023, 3, 9},
        {"farm_full", 15004, 3, 9},
        {"farm_fallow", 15005, 3, 9},
    }};
    static constexpr std::array<Building, 20> BUILDINGS{{
        {"tc", {3596, 3595, 4612, 4611, 3594, 4610, 891}, 7},
        {"tc2", {3605, 3601, 4621, 4617, 3597, 4613, 900}, 7},
        {"tc3", {3617, 3613, 4633, 4629, 3609, 4625, 912}, 7},
        {"tc4", {3473, 3469, 4645, 4641, 3465, 4637, 924}, 7},
        {"tc_plaza1", {889}, 1},
        {"tc_plaza2", {892}, 1},
        {"tc_plaza3", {904}, 1},
        {"tc_plaza4", {916, 920}, 2},
        {"house", {2232}, 1},
        {"barracks", {130}, 1},
        {"mill", {738}, 1},
        {"lumber_camp", {3504}, 1},
        {"mining_camp", {3492}, 1},
        {"tower", {2652}, 1},
        {"tower2", {2664}, 1},
        {"tower3", {2538}, 1},
        {"tower4", {2546}, 1},
        {"rubble1", {928}, 1},
        {"rubble2", {929}, 1},
        {"rubble3", {930}, 1},
    }};
    static constexpr std::array<Strip, 3> FIRES{{{"fire_s", 362}, {"fire_m", 363}, {"fire_l", 364}}};
    static constexpr std::array<Strip, 4> FOUNDATIONS{{{"1", 236}, {"2", 237}, {"3", 238}, {"4", 239}}};
    static constexpr std::array<Strip, 3> MINES{{{"stone", 1034}, {"berries", 2560}, {"gold", 4479}}};
    static constexpr std::array<Strip, 4> MISSILES{{{"boulder", 4500}, {"bolt", 3812}, {"ball", 3803}, {"burst", 416}}};
    static constexpr std::array<TreeSet, 2> TREE_SETS{{
        {"Data/Slp/foak_nn.slp", "Data/pal_2.pal", {0, 1, 2, 4, 9, 10, 11, 12, 13}, 9, "oak"},
        {"Data/Slp/fpin_nn.slp", "Data/pal_4.pal", {1, 2, 3, 4, 7}, 5, "pine"},
    }};
    static constexpr std::array<VillagerAction, 13> VILLAGER_ANIMS{{
        {"walk", 1484, 1392, 0.07},
        {"stand", 1479, 1388, 0.25},
        {"carry_wood", 1536, 1883, 0.07},
        {"carry_ore", 1552, 1879, 0.07},
        {"carry_food", 2592, 4602, 0.07},
        {"chop", 1545, 1884, 0.1},
        {"mine", 1560, 1880, 0.1},
        {"forage", 2589, 2573, 0.2},
        {"farm", 1512, 1876, 0.13},
        {"build", 1496, 1874, 0.07},
        {"die", 1476, 1385, 0.1},
        {"hunt", 1518, 1421, 0.08},
        {"fish", 3575, 3569, 0.1},
    }};
    // Blue sheets for the kinds of BLUE_FIGHTERS (all), red ones for RED_FIGHTERS.
    static constexpr std::array<Fighter, 6> FIGHTERS{{
        {"militia", {{{"walk", 1048, 0.09}, {"attack", 1038, 0.16}, {"stand", 1044, 0.25}, {"die", 1041, 0.1}}}},
        {"archer", {{{"walk", 12, 0.07}, {"attack", 2, 0.07}, {"stand", 8, 0.2}, {"die", 5, 0.1}}}},
        {"twohand", {{{"walk", 1185, 0.09}, {"attack", 1175, 0.12}, {"stand", 1181, 0.25}, {"die", 1178, 0.1}}}},
        {"crossbow", {{{"walk", 1654, 0.07}, {"attack", 1644, 0.1}, {"stand", 1650, 0.2}, {"die", 1647, 0.1}}}},
        {"spearman", {{{"walk", 997, 0.07}, {"attack", 987, 0.1}, {"stand", 993, 0.25}, {"die", 990, 0.1}}}},
        {"knight", {{{"walk", 673, 0.11}, {"attack", 663, 0.135}, {"stand", 669, 0.2}, {"die", 666, 0.185}}}},
    }};
    static constexpr std::array<const char*, 6> BLUE_FIGHTERS{"militia",  "archer",   "twohand",
                                                              "crossbow", "spearman", "knight"};
    static constexpr std::array<const char*, 4> RED_FIGHTERS{"militia", "archer", "twohand", "crossbow"};
    static constexpr std::array<Animal, 2> ANIMALS{{
        {"wolf",
         {{{"walk", 1640, 0.09},
           {"run", 1636, 0.07},
           {"attack", 1629, 0.09},
           {"stand", 1635, 0.1},
           {"die", 1632, 0.1}}}},
        {"boar",
         {{{"walk", 2559, 0.1},
           {"run", 3577, 0.09},
           {"attack", 2555, 0.1},
           {"stand", 2557, 0.12},
           {"die", 2556, 0.1}}}},
    }};

    BaseSprites(std::filesystem::path root, std::filesystem::path store, Progress progress);

    // The manifest record; fails when a required file or sprite is missing
    // or damaged or a sheet cannot be written.
    Result<JsonValue> run();

private:
    // A sprite read on the worker, to be decoded by the job that draws it.
    struct Sprite {
        int id = 0;
        const char* archive = "";
        const Slp::Lut* lut = nullptr;
        int limit = -1;
        std::vector<uint8_t> bytes;
        int64_t weight = 0;  // pixels its frames and its sheet hold at most
    };
    // Draws one sheet into its record.
    using Job = std::function<Status(JsonValue& record)>;
    struct Pending {
        std::vector<std::string> path;  // where the record goes in the catalogue
        int64_t weight = 0;
        Job job;
        JsonValue record;
    };

    void step(const char* text);
    static Sprite sprite(const Drs& drs, const char* archive, int id, const Slp::Lut& lut, int limit = -1);
    // The frames of a required sprite; fails when it has none.
    static Result<std::vector<SlpFrame>> decode(const Sprite& s);
    void queue(std::vector<std::string> path, int64_t weight, Job job);
    // Writes the queued sheets side by side and enters their records.
    Status flush();
    void animation(Sprite s, int rows, const std::string& key, double dur);
    void strip(Sprite s, std::vector<std::string> path, const std::string& file);
    void tile_sets(const Drs& terrain);
    void buildings(const Drs& graphics);
    void walls_and_markers(const Drs& graphics, const Drs& interfac);
    void fire_and_foundations(const Drs& graphics);
    void resources(const Drs& graphics);
    Status trees(JsonValue& record) const;

    std::filesystem::path _root;
    std::filesystem::path _store;
    Progress _progress;
    std::optional<ColourTables> _tables;
    Slp::Lut _move_lut{};
    JsonValue _man;
    std::vector<Pending> _pending;
};

}  // namespace quill
