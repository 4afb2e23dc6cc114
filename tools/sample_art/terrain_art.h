#pragma once
#include <vector>

#include "sample_art/art_frame.h"

namespace quill {

// Ground tiles: 97 by 49 diamonds cut from one texture that repeats every
// 10 cells each way, so the frame a cell shows (column (-y) mod 10, row
// x mod 10 of the sheet) joins its neighbours without a seam. Also the
// farm's stages, nine tiles each covering its three by three cells.
class TerrainArt {
public:
    static constexpr int TW = 97;
    static constexpr int TH = 49;
    static constexpr int PIXELS = 2353;  // inside the diamond

    // The terrains the sample copy draws, by rules identifier.
    static const std::vector<int>& terrains();
    static bool known(int terrain);
    // Frame i is the cell at sheet column i mod 10, row i div 10.
    static std::vector<ArtFrame> tiles(int terrain, int count = 100);
    // Farm stage 0..4: dug, furrowed, sprouting, ripe, fallow; frame
    // i + 3j is the cell (i, j) of the farm.
    static std::vector<ArtFrame> farm(int stage);
    // Whether (x, y) of a tile lies inside its diamond.
    static bool inside(int x, int y);
};

}  // namespace quill
