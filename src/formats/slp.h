#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "formats/slp_frame.h"

namespace quill {

// Palettes, colour lookup tables and the run-length coded SLP sprites of
// the classic game. Sprites come from the player's files, so decoding never
// reads past the bytes it is given, never writes outside a frame, and caps
// how much it will allocate: a hostile 64-byte file cannot ask for
// gigabytes.
class Slp {
public:
    // Lookup table layout: palette entries, then the player colours, then
    // the shadow colour.
    static constexpr int PLAYER = 256;
    static constexpr int SHADOW = 512;
    static constexpr std::size_t LUT_SIZE = 513;
    static constexpr Pixel SHADOW_RGBA{0, 0, 0, 90};
    // Player-colour offset of the hostile ("red") table.
    static constexpr int RED = 32;
    // Palette colours that buildings draw as shadow.
    static constexpr std::array<int, 2> BUILDING_SHADOW{0, 206};

    // Bounds on what one sprite may make us allocate.
    static constexpr int MAX_SIDE = 4096;
    static constexpr int64_t MAX_FRAME_PIXELS = int64_t{1} << 24;
    static constexpr int64_t MAX_SPRITE_PIXELS = int64_t{1} << 26;

    using Lut = std::array<Pixel, LUT_SIZE>;

    // JASC palette text to colour bytes (red, green, blue per colour, at
    // most 256 colours). Empty when the text holds no colour count or fewer
    // values than it announces, or a value is not a whole number; values
    // outside 0..255 are clamped.
    static std::vector<uint8_t> read_pal(std::string_view text);

    // Colours missing from a short palette are opaque black.
    static Lut lut(std::span<const uint8_t> palette, int player_offset = 0, std::span<const int> shadow_indices = {});

    // Frames in file order; limit >= 0 decodes at most that many. A sprite
    // too short for its header gives no frames. An unknown command, a frame
    // too large, or a frame whose header or row tables lie outside the data
    // stops decoding with an error line: the frames before it are returned.
    // Rows whose commands run past the data or past the frame's right edge
    // are cut there.
    static std::vector<SlpFrame> decode(std::span<const uint8_t> bytes, const Lut& lut, int limit = -1);
};

}  // namespace quill
