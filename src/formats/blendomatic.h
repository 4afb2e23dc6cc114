#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/result.h"

namespace quill {

// Reads the classic game's blending masks (Data/blendomatic_x1.dat): per
// blending mode a set of tiles, each an alpha value per pixel of the 97 by
// 49 tile diamond.
//
// Layout, little-endian: mode count M (u32), tiles per mode T (u32), then M
// blocks of: pixels per tile P (u32, the diamond's 2353), T bytes (one per
// tile, not read), 4·P bytes (not read), then T·P values, tile after tile.
// A tile's values fill the diamond row by row: row y holds row_width(y)
// values from column row_start(y) on.
//
// The file is the player's: the whole size its counts promise is checked
// against its length before anything is allocated, and the counts are
// capped well above the classic file's 9 modes of 32 tiles, so a damaged
// file gives an error, never a crash or a huge allocation.
class Blendomatic {
public:
    static constexpr int TW = 97;
    static constexpr int TH = 49;
    static constexpr uint32_t PIXELS = 2353;
    static constexpr int OUTSIDE = -1;
    // A value at or above this is fully transparent.
    static constexpr int CLEAR = 128;
    static constexpr uint32_t MAX_MODES = 64;
    static constexpr uint32_t MAX_TILES = 64;
    // Beyond what MAX_MODES blocks of MAX_TILES tiles can take.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t(16) << 20;

    // Row by row, TW values a row; OUTSIDE outside the diamond.
    using Tile = std::array<int16_t, TW * TH>;
    // Per mode, per tile.
    using Modes = std::vector<std::vector<Tile>>;

    // The diamond's rows: 1, 5, ..., 93, 97, 93, ..., 5, 1 values, centred
    // on column 48.
    static int row_width(int y);
    static int row_start(int y);

    // Fails when the file is cut short, promises more than the caps, or has
    // a tile size other than PIXELS.
    static Result<Modes> read(std::span<const uint8_t> bytes);

    // The mask alpha of a value: 255 for 0 down to 0 for CLEAR and above,
    // 0 outside the diamond.
    static uint8_t alpha(int value);
};

}  // namespace quill
