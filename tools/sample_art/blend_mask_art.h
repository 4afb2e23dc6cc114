#pragma once
#include <cstdint>
#include <vector>

#include "sample_art/art_frame.h"

namespace quill {

// The terrain blending masks: per mode, 31 tiles of alpha over the tile's
// diamond (0 lets the neighbouring terrain show fully, 128 not at all),
// reaching in from the sides and corners the game's blending expects, in
// a softness and edge shape of the mode's own.
class BlendMaskArt {
public:
    static constexpr int MODES = 9;
    static constexpr int TILES = 31;

    // The tile's 2353 values, row by row over the diamond.
    static std::vector<uint8_t> values(int mode, int tile);
    // The whole mask file: counts, then each mode's block.
    static std::vector<uint8_t> file(int modes = MODES, int tiles = TILES);
    // A white picture whose alpha shows the mask, for looking at.
    static ArtFrame picture(int mode, int tile);
};

}  // namespace quill
