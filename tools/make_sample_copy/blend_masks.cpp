/*
 * Computes terrain masks from distances and packs them into one file image. values() asks
 * parts_of() which sides and corners a tile covers, measures how far each pixel lies from the
 * nearest of them and turns that into a strength from 0 to 128. file() calls it mode by mode and
 * tile by tile, and put32() writes the counts low byte first.
 */
#include "make_sample_copy/blend_masks.h"

#include <algorithm>
#include <cmath>

#include "make_sample_copy/wave.h"

namespace quill {

namespace {

// One bit each, so that a tile's parts can be joined with | and tested separately with &.
enum Side : int { UR = 1, LR = 2, LL = 4, UL = 8, RIGHT = 16, BOTTOM = 32, TOP = 64, LEFT = 128 };

int parts_of(int tile) {
    if (tile < 4) return LR;
    if (tile < 8) return UR;
    if (tile < 12) return LL;
    if (tile < 16) return UL;
    constexpr int COMBOS[] = {RIGHT,        BOTTOM,       TOP,          LEFT,         UR | LL,      LR | UL,
                              LL | UL,      UR | UL,      LR | LL,      UR | LR,      UR | LR | LL, LR | LL | UL,
                              UR | LL | UL, UR | LR | UL, UR | LR | LL | UL};
    // Tiles 16 to 30 index the 15 combinations; tile 31 falls past the end and gets all four
    // sides, like tile 30.
    return tile - 16 < int(std::size(COMBOS)) ? COMBOS[tile - 16] : UR | LR | LL | UL;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

}  // namespace

std::vector<uint8_t> BlendMasks::values(int mode, int tile) {
    const int parts = parts_of(tile);
    // Modes 5 to 8 repeat the widths of modes 0 to 3 (5 % 5 is 0), but with edges three times as
    // ragged.
    const double width = 0.45 + 0.08 * (mode % 5);
    const double ragged = mode >= 5 ? 0.12 : 0.04;
    const double phase = (tile % 4) * 0.23 + mode * 0.11;  // the variations of one side
    std::vector<uint8_t> out;
    out.reserve(PIXELS);
    for (int y = 0; y < 49; ++y) {
        // Row lengths run 1, 5, ... 93, 97, 93, ... 1 and add up to PIXELS, the count that file()
        // writes ahead of the masks.
        const int n = y < 24 ? 1 + 4 * y : (y == 24 ? 97 : 97 - 4 * (y - 24));
        for (int x = 48 - n / 2; x < 48 - n / 2 + n; ++x) {
            const double u = (x - 48) / 48.5, v = (y - 24) / 24.5;
            const double edge = ragged * (Wave::sine(u * 3 + v * 2 + phase) + 0.5 * Wave::sine(u * 7 - v * 5 + phase * 2));
            double d = 10.0;  // distance from the nearest covered side or corner
            if (parts & UR) d = std::min(d, 1 - (u - v));
            if (parts & LR) d = std::min(d, 1 - (u + v));
            if (parts & LL) d = std::min(d, 1 - (v - u));
            if (parts & UL) d = std::min(d, 1 - (-u - v));
            if (parts & RIGHT) d = std::min(d, (1 - u) + std::abs(v));
            if (parts & BOTTOM) d = std::min(d, (1 - v) + std::abs(u));
            if (parts & TOP) d = std::min(d, (1 + v) + std::abs(u));
            if (parts & LEFT) d = std::min(d, (1 + u) + std::abs(v));
            // Ragged inside, exact at the border, so every mask reaches full strength.
            const double keep = std::clamp((d - 0.05 + edge * std::clamp(d * 5, 0.0, 1.0)) / width, 0.0, 1.0);
            out.push_back(uint8_t(std::lround(128 * keep)));
        }
    }
    return out;
}

std::vector<uint8_t> BlendMasks::file() {
    std::vector<uint8_t> out;
    put32(out, MODES);
    put32(out, TILES);
    for (int m = 0; m < MODES; ++m) {
        put32(out, PIXELS);
        for (int t = 0; t < TILES; ++t) out.push_back(1);  // per-tile flags, unused
        // With these, a mode takes 4 + 32 + 9412 + 75296 = 84744 bytes, and the file 8 + 9 * 84744
        // = 762704.
        out.insert(out.end(), std::size_t(4) * PIXELS, 0);  // per-pixel flags, unused
        for (int t = 0; t < TILES; ++t) {
            const std::vector<uint8_t> v = values(m, t);
            out.insert(out.end(), v.begin(), v.end());
        }
    }
    return out;
}

}  // namespace quill
