/*
 * Computes, for a mode and a tile, how strongly the neighbouring terrain covers the pixels of an
 * isometric diamond. reach says which sides and corners are open, shape gives the mode's depth and
 * edge, and wobble bends the edge line. values combines them into one byte per pixel, which file
 * packs into a binary mask file and picture turns into a visible alpha image. The variation comes
 * from a seed made of mode and tile, so results repeat.
 */
#include "sample_art/blend_mask_art.h"

#include <algorithm>
#include <cmath>

#include "sample_art/painter.h"
#include "sample_art/terrain_art.h"
#include "sample_art/trig.h"

namespace quill {

namespace {

// Which sides and corners a tile's neighbour reaches in from: bits 0..3 the
// lower-right, upper-right, lower-left and upper-left sides, 4..7 the
// right, bottom, top and left corners.
int reach(int tile) {
    constexpr int LR = 1, UR = 2, LL = 4, UL = 8, R = 16, B = 32, T = 64, L = 128;
    // Tiles 0 to 15 are four variants per side; they differ through the seed, which includes the
    // tile number.
    if (tile < 4) return LR;
    if (tile < 8) return UR;
    if (tile < 12) return LL;
    if (tile < 16) return UL;
    switch (tile) {
        case 16: return R;
        case 17: return B;
        case 18: return T;
        case 19: return L;
        case 20: return UR | LL;
        case 21: return LR | UL;
        case 22: return LL | UL;
        case 23: return UR | UL;
        case 24: return LR | LL;
        case 25: return UR | LR;
        case 26: return UR | LR | LL;
        case 27: return LR | LL | UL;
        case 28: return UR | LL | UL;
        case 29: return UR | LR | UL;
        default: return LR | UR | LL | UL;
    }
}

struct ModeShape {
    double width;   // how far in the blend reaches, in cells
    double wobble;  // how much the edge line wanders
    double waves;   // ripples along the edge
    bool hard;      // a crisp edge instead of a fade
};

ModeShape shape(int mode) {
    static constexpr ModeShape SHAPES[9] = {
        {0.16, 0.04, 0.0, true},  {0.42, 0.06, 0.0, false}, {0.30, 0.10, 0.0, false},
        {0.26, 0.05, 3.0, false}, {0.55, 0.08, 0.0, false}, {0.34, 0.16, 0.0, true},
        {0.24, 0.14, 0.0, false}, {0.46, 0.16, 1.5, false}, {0.38, 0.06, 0.0, false},
    };
    return SHAPES[std::clamp(mode, 0, 8)];
}

// A smooth wobble along an edge coordinate, seeded.
double wobble(double s, uint32_t seed) {
    // Three sines with amplitudes 1, 0.5 and 0.25 add up to at most 1.75, so the division at the
    // end keeps the result within -1..1.
    double out = 0.0;
    double amp = 1.0, freq = 3.0;
    for (int o = 0; o < 3; ++o) {
        const double phase = (Painter::hash(o, 0, seed) % 1000) / 1000.0 * 2.0 * Trig::PI;
        out += amp * Trig::sin(s * freq * 2.0 * Trig::PI + phase);
        amp *= 0.5, freq *= 2.1;
    }
    return out / 1.75;
}

}  // namespace

std::vector<uint8_t> BlendMaskArt::values(int mode, int tile) {
    const ModeShape m = shape(mode);
    const int sides = reach(tile);
    const uint32_t seed = static_cast<uint32_t>(mode * 101 + tile * 7 + 3);
    std::vector<uint8_t> out;
    out.reserve(TerrainArt::PIXELS);
    for (int y = 0; y < TerrainArt::TH; ++y) {
        // Rows grow by four pixels to 97 in the middle and shrink again: row 0 has 1, rows 23 and
        // 25 have 93. Together that is 2353.
        const int n = y < 24 ? 1 + 4 * y : y == 24 ? 97 : 97 - 4 * (y - 24);
        for (int i = 0; i < n; ++i) {
            const int x = 48 - n / 2 + i;
            const double px = x - 48.0, py = y - 24.0;
            // Turns the pixel into cell coordinates of -0.5..0.5. The right corner, px = 48 and py
            // = 0, becomes u = 0.5, v = -0.5.
            const double u = (px / 48.0 + py / 24.0) * 0.5, v = (py / 24.0 - px / 48.0) * 0.5;
            double cover = 0.0;
            auto side = [&](double dist, double along) {
                const double edge = m.width + m.wobble * wobble(along, seed) +
                                    (m.waves > 0 ? 0.04 * Trig::sin(along * m.waves * 2.0 * Trig::PI) : 0.0);
                const double c = m.hard ? (dist < edge ? 1.0 : 0.0) : Trig::smooth(1.0 - dist / std::max(0.02, edge));
                // Where sides overlap the larger cover counts, not their sum.
                cover = std::max(cover, c);
            };
            auto corner = [&](double cu, double cv) {
                const double d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
                side(d, (u + v) * 0.5 + 0.5);
            };
            if (sides & 1) side(0.5 - u, v + 0.5);
            if (sides & 2) side(v + 0.5, u + 0.5);
            if (sides & 4) side(0.5 - v, u + 0.5);
            if (sides & 8) side(u + 0.5, v + 0.5);
            if (sides & 16) corner(0.5, -0.5);
            if (sides & 32) corner(0.5, 0.5);
            if (sides & 64) corner(-0.5, -0.5);
            if (sides & 128) corner(-0.5, 0.5);
            // Turns cover round into the stored scale: a cover of 0.25 is stored as 96.
            out.push_back(static_cast<uint8_t>(std::lround(128.0 * (1.0 - std::clamp(cover, 0.0, 1.0)))));
        }
    }
    return out;
}

std::vector<uint8_t> BlendMaskArt::file(int modes, int tiles) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(static_cast<uint32_t>(modes));
    u32(static_cast<uint32_t>(tiles));
    for (int m = 0; m < modes; ++m) {
        // A mode's block is the pixel count, one byte per tile, four zero bytes per pixel, then
        // the masks. With 31 tiles of 2353 pixels that is 4 + 31 + 9412 + 72943 = 82390 bytes.
        u32(TerrainArt::PIXELS);
        out.insert(out.end(), static_cast<std::size_t>(tiles), 1);
        out.insert(out.end(), static_cast<std::size_t>(4 * TerrainArt::PIXELS), 0);
        for (int t = 0; t < tiles; ++t) {
            const std::vector<uint8_t> v = values(m, t % TILES);
            out.insert(out.end(), v.begin(), v.end());
        }
    }
    return out;
}

ArtFrame BlendMaskArt::picture(int mode, int tile) {
    const std::vector<uint8_t> v = values(mode, tile);
    Image img(TerrainArt::TW, TerrainArt::TH);
    // k moves on inside the diamond alone, so TerrainArt::inside must accept the same pixels, row
    // by row, that values writes.
    std::size_t k = 0;
    for (int y = 0; y < TerrainArt::TH; ++y)
        for (int x = 0; x < TerrainArt::TW; ++x)
            if (TerrainArt::inside(x, y)) {
                // Alpha is the inverse of the mask: 0 becomes 255, 64 becomes 127 and 128 becomes
                // 0.
                const int a = 255 - std::min(255, static_cast<int>(std::lround(v[k++] * 255.0 / 128.0)));
                img.set_pixel(x, y, {255, 255, 255, static_cast<uint8_t>(a)});
            }
    return {std::move(img), 48, 24};
}

}  // namespace quill
