#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/json.h"
#include "engine/result.h"
#include "formats/blendomatic.h"
#include "formats/drs.h"
#include "formats/slp.h"

namespace quill {

// The "terrain" stage: the tile sheets of the terrains the match uses, the
// blending masks as one sheet, and the shoreline overlays (each terrain
// that reaches into a lower one, per blending mode, in four tile variants,
// cut by every mask), with the catalogue that says where each lies.
//
// Every input is the player's: a terrain the rules lack, a sprite missing
// from the archive, a blend mode outside the table or a mask file that is
// damaged or too small for the table fails the stage with a message rather
// than writing a catalogue the match would misread. Output depends only on
// the inputs.
class TerrainExtract {
public:
    static constexpr int TW = 97;
    static constexpr int TH = 49;
    static constexpr int PAD = 1;
    static constexpr int CW = TW + 2 * PAD;
    static constexpr int CH = TH + 2 * PAD;
    static constexpr int COLS = 10;
    static constexpr int ROWS = 10;
    static constexpr int MASKS = 31;
    static constexpr int MODES = 8;  // the blending modes LOOK can name

    struct Want {
        int id;
        const char* name;
    };
    static constexpr std::array<Want, 13> WANT{{{0, "grass"},
                                                {1, "water"},
                                                {2, "beach"},
                                                {3, "dirt3"},
                                                {4, "shallows"},
                                                {6, "dirt"},
                                                {9, "grass3"},
                                                {10, "forest"},
                                                {11, "dirt2"},
                                                {12, "grass2"},
                                                {13, "palm"},
                                                {22, "water2"},
                                                {23, "water3"}}};
    // The terrains that meet on the map and so get overlays.
    static constexpr std::array<int, 6> USED{0, 12, 9, 2, 4, 1};
    // The tile frames cut into overlays, one per variant.
    static constexpr std::array<int, 4> VARIANTS{0, 27, 41, 66};
    // The blending mode of a pair: [mode of the lower-priority terrain][mode of the higher].
    static constexpr std::array<std::array<int, MODES>, MODES> LOOK{{{2, 3, 2, 1, 1, 6, 5, 4},
                                                                     {3, 3, 3, 1, 1, 6, 5, 4},
                                                                     {2, 3, 2, 1, 1, 6, 1, 4},
                                                                     {1, 1, 1, 0, 7, 6, 5, 4},
                                                                     {1, 1, 1, 7, 7, 6, 5, 4},
                                                                     {6, 6, 6, 6, 6, 6, 5, 4},
                                                                     {5, 5, 1, 5, 5, 5, 5, 4},
                                                                     {4, 3, 4, 4, 4, 4, 4, 4}}};

    static constexpr const char* TERRAIN_DRS = "Data/terrain.drs";
    static constexpr const char* INTERFACE_DRS = "Data/interfac.drs";
    static constexpr const char* BLEND_FILE = "Data/blendomatic_x1.dat";

    using Progress = std::function<void(const std::string&)>;

    TerrainExtract(std::filesystem::path root, std::filesystem::path store, const JsonValue& rules, Progress progress);

    // Writes terrain/t%d.png, terrain/blend.png and terrain/overlay.png and
    // gives the catalogue for terrain.json, or the reason it could not.
    Result<JsonValue> run();

    // [terrain, mode] for each terrain of USED that reaches into a lower one
    // of USED, in first-found order; `prio` and `mode` give each terrain's
    // blend priority and mode (modes within 0..MODES-1).
    static std::vector<std::pair<int, int>> combinations(const std::map<int, int>& prio,
                                                         const std::map<int, int>& mode);

    // The mask picture of a tile: white, its alpha from the values, clear
    // outside the diamond.
    static Image mask_picture(const Blendomatic::Tile& tile);

private:
    struct Terrain {
        int prio = 0;
        int mode = 0;
        int64_t slp = -1;
        int64_t colour = 0;
        // The VARIANTS frames as the sheet shows them, for the overlays.
        std::array<Image, VARIANTS.size()> cuts;
    };

    // Everything is checked before the first sheet is written, so a
    // damaged input fails at once and leaves the store's sheets alone.
    Status check_inputs();
    Status tiles(JsonValue& out);
    Status blend(JsonValue& out) const;
    Status overlay(JsonValue& out) const;
    void report(const std::string& text) const;

    std::filesystem::path _root;
    std::filesystem::path _store;
    JsonValue _terrain_rows;  // the rules' "terrains" list
    Progress _progress;
    std::optional<Drs> _archive;
    Slp::Lut _lut{};
    Blendomatic::Modes _masks;
    std::map<int, Terrain> _terrains;
};

}  // namespace quill
