#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/json.h"

namespace quill::test {

// Small terrain stores made by code: tile records, sheets whose frames are
// diamonds of one colour, and an overlay atlas whose every tile has its own
// colour, so a composed picture shows which overlay went on last.
class TerrainFixture {
public:
    struct Terrain {
        int id;
        int prio;
        int mode;
        Pixel colour;
    };

    static bool in_diamond(int px, int py) {
        const int n = py < 24 ? 1 + 4 * py : py == 24 ? 97 : 97 - 4 * (py - 24);
        return py >= 0 && py < 49 && px >= 48 - n / 2 && px <= 48 + n / 2;
    }

    // The colour overlay (combo, variant, mask) is painted with.
    static Pixel overlay_colour(int combo, int variant, int mask) {
        return {uint8_t(mask * 8), uint8_t(variant * 50), uint8_t(combo * 100 + 50), 255};
    }

    // Records only (no files): enough for influences.
    static JsonValue records(const std::vector<Terrain>& terrains) {
        JsonValue doc = JsonValue::object();
        doc["tiles"] = JsonValue::object();
        for (const Terrain& t : terrains) {
            JsonValue r = {{"file", "terrain/t" + std::to_string(t.id) + ".png"},
                           {"cols", 10},
                           {"tw", 97},
                           {"th", 49},
                           {"cw", 99},
                           {"ch", 51},
                           {"pad", 1},
                           {"prio", t.prio},
                           {"mode", t.mode}};
            doc["tiles"][std::to_string(t.id)] = r;
        }
        return doc;
    }

    // Writes sheets for every terrain and an overlay atlas for `combos` under
    // root and gives back the catalogue document. `half_frame` of a terrain's
    // sheet is opaque only in its upper half.
    static JsonValue write(const std::filesystem::path& root, const std::vector<Terrain>& terrains,
                           const std::vector<std::pair<int, int>>& combos, int half_frame = -1) {
        std::filesystem::create_directories(root / "terrain");
        JsonValue doc = records(terrains);
        for (const Terrain& t : terrains) {
            Image sheet(990, 510);
            for (int f = 0; f < 100; ++f)
                for (int py = 0; py < 49; ++py)
                    for (int px = 0; px < 97; ++px)
                        if (in_diamond(px, py) && (f != half_frame || py < 24))
                            sheet.set_pixel((f % 10) * 99 + 1 + px, (f / 10) * 51 + 1 + py, t.colour);
            sheet.save_png((root / ("terrain/t" + std::to_string(t.id) + ".png")).string());
        }
        const int rows = int(combos.size()) * 4;
        Image atlas(31 * 99, std::max(rows, 1) * 51);
        for (int j = 0; j < int(combos.size()); ++j)
            for (int v = 0; v < 4; ++v)
                for (int k = 0; k < 31; ++k)
                    for (int py = 0; py < 49; ++py)
                        for (int px = 0; px < 97; ++px)
                            if (in_diamond(px, py))
                                atlas.set_pixel(k * 99 + 1 + px, (j * 4 + v) * 51 + 1 + py, overlay_colour(j, v, k));
        atlas.save_png((root / "terrain/overlay.png").string());
        JsonValue list = JsonValue::array();
        for (auto [t, m] : combos) list.push_back({t, m});
        doc["overlay"] = {{"file", "terrain/overlay.png"},
                          {"combos", list},
                          {"variants", {0, 27, 41, 66}},
                          {"cw", 99},
                          {"ch", 51},
                          {"pad", 1},
                          {"tw", 97},
                          {"th", 49}};
        return doc;
    }
};

}  // namespace quill::test
