#pragma once
#include <cstdint>
#include <vector>

namespace quill {

// The sample copy's terrain blending masks: per mode, per tile, the 2353
// values of a 97 by 49 diamond, 0 where the neighbouring terrain shows
// fully and 128 where the cell keeps its own. Tile k covers the sides and
// corners its place in the classic order names (0 to 3 the lower-right
// side, 4 the upper-right, 8 the lower-left, 12 the upper-left, 16 to 19
// the corners, 20 to 30 the combinations); each mode has its own width and
// raggedness of edge.
class BlendMasks {
public:
    static constexpr int MODES = 9;
    static constexpr int TILES = 32;
    static constexpr int PIXELS = 2353;

    static std::vector<uint8_t> values(int mode, int tile);
    // The whole mask file.
    static std::vector<uint8_t> file();
};

}  // namespace quill
