/*
 * Turns the bytes of a blend-mask file into full 97 by 49 grids and maps grid values to alpha.
 * read checks the two counts, then the total length, and only then copies each diamond row by row
 * into the columns that row_start and row_width give. Cells outside the diamond keep OUTSIDE,
 * which alpha turns into 0.
 */
#include "formats/blendomatic.h"

#include <algorithm>

#include "engine/byte_reader.h"

namespace quill {

int Blendomatic::row_width(int y) {
    if (y < 0 || y >= TH) return 0;
    const int half = TH / 2;
    return y <= half ? 1 + 4 * y : TW - 4 * (y - half);
}

// Both halves round down, which centres the odd widths: row 1 has 5 values, so it starts at 48 - 2
// = 46 and ends at column 50.
int Blendomatic::row_start(int y) { return TW / 2 - row_width(y) / 2; }

Result<Blendomatic::Modes> Blendomatic::read(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    const uint32_t modes = r.u32();
    const uint32_t tiles = r.u32();
    if (!r.ok()) return fail("it is too short for its header");
    if (modes == 0 || modes > MAX_MODES || tiles > MAX_TILES) {
        return fail("it claims " + std::to_string(modes) + " modes of " + std::to_string(tiles) + " tiles (at most " +
                    std::to_string(MAX_MODES) + " of " + std::to_string(MAX_TILES) + ")");
    }
    // Takes the reader by value, so it looks at the size word without moving r. Running out of
    // bytes passes here, because the length check below reports it with the numbers.
    auto tile_size = [&](uint32_t mode, ByteReader at) -> Status {
        const uint32_t pixels = at.u32();
        if (!at.ok() || pixels == PIXELS) return {};
        return fail("mode " + std::to_string(mode) + " has tiles of " + std::to_string(pixels) + " pixels, not " +
                    std::to_string(PIXELS));
    };
    // With P fixed every block has the same size, so the whole file is
    // checked against its length before any tile is made.
    if (Status s = tile_size(0, r); !s) return s.failure();
    const uint64_t block = 4 + uint64_t{tiles} + uint64_t{PIXELS} * (4 + uint64_t{tiles});
    if (!r.fits(modes, block)) {
        return fail("it is cut short: " + std::to_string(bytes.size()) + " bytes where its " + std::to_string(modes) +
                    " modes of " + std::to_string(tiles) + " tiles need " + std::to_string(8 + modes * block));
    }
    Modes out(modes);
    for (uint32_t m = 0; m < modes; ++m) {
        if (Status s = tile_size(m, r); !s) return s.failure();
        // Steps over the size word as well, since tile_size only peeked at it.
        r.skip(4 + tiles + 4 * std::size_t{PIXELS});
        out[m].resize(tiles);
        for (Tile& tile : out[m]) {
            tile.fill(OUTSIDE);
            const std::span<const uint8_t> values = r.bytes(PIXELS);
            if (values.size() != PIXELS) return fail("it is cut short");
            std::size_t i = 0;
            for (int y = 0; y < TH; ++y) {
                const int x0 = row_start(y), n = row_width(y);
                // The row widths add up to PIXELS, so i uses up values exactly.
                for (int x = x0; x < x0 + n; ++x) tile[std::size_t(y * TW + x)] = values[i++];
            }
        }
    }
    return out;
}

uint8_t Blendomatic::alpha(int value) {
    if (value < 0) return 0;
    // 255 - round(v * 255 / 128), halves up, so 64 gives 127.
    const int clear = std::min(255, (value * 255 + CLEAR / 2) / CLEAR);
    return static_cast<uint8_t>(255 - clear);
}

}  // namespace quill
