/*
 * Lays short colour ramps out into one fixed 256-colour palette and turns painted frames into
 * palette codes for the SLP writer. Ink lookups and both reverse lookups read the same layout, so
 * a colour picked through an ink is found again exactly. Each table is built on first use and
 * stays unchanged afterwards. A longer or moved ramp shifts the indices of the ramps behind it,
 * while the header fixes the places of team colour and red.
 */
#include "sample_palette.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "formats/slp.h"

namespace quill {

namespace {

struct RampDef {
    int shades;
    uint8_t dark[3], mid[3], light[3];
};

// Dark, middle and light anchors; the shades between are interpolated.
constexpr RampDef RAMPS[static_cast<int>(Ramp::Count)] = {
    {8, {18, 26, 78}, {44, 92, 212}, {172, 202, 255}},     // Player
    {8, {14, 14, 16}, {120, 120, 122}, {244, 244, 240}},   // Grey
    {8, {74, 42, 26}, {172, 116, 78}, {248, 206, 168}},    // Skin
    {8, {28, 18, 10}, {110, 72, 36}, {226, 196, 118}},     // Hair
    {8, {72, 12, 12}, {200, 34, 30}, {255, 176, 156}},     // Red
    {12, {20, 44, 10}, {88, 138, 40}, {202, 224, 122}},    // Grass
    {12, {8, 28, 12}, {38, 98, 36}, {142, 192, 102}},      // Foliage
    {12, {40, 44, 16}, {132, 130, 56}, {222, 216, 152}},   // Olive
    {12, {40, 26, 12}, {128, 94, 56}, {222, 192, 142}},    // Dirt
    {12, {34, 18, 8}, {124, 70, 34}, {226, 172, 112}},     // Wood
    {12, {92, 76, 44}, {202, 176, 120}, {255, 246, 212}},  // Sand
    {12, {70, 44, 0}, {212, 166, 22}, {255, 250, 172}},    // Gold
    {12, {34, 32, 30}, {126, 120, 110}, {228, 224, 214}},  // Stone
    {12, {24, 30, 42}, {94, 106, 126}, {204, 214, 228}},   // Slate
    {12, {6, 16, 42}, {30, 72, 132}, {124, 174, 224}},     // Water
    {12, {14, 50, 60}, {58, 140, 150}, {182, 232, 226}},   // Shallow
    {12, {52, 16, 8}, {172, 66, 36}, {250, 172, 132}},     // Terracotta
    {12, {36, 6, 26}, {132, 30, 92}, {232, 152, 202}},     // Berry
    {12, {92, 82, 66}, {202, 192, 166}, {255, 252, 242}},  // Plaster
    {12, {10, 40, 36}, {40, 130, 112}, {162, 232, 202}},   // Copper
    {12, {82, 20, 0}, {232, 112, 12}, {255, 242, 152}},    // Fire
    {12, {62, 46, 16}, {166, 132, 62}, {242, 222, 152}},   // Thatch
};

struct Layout {
    // Palette index of each ramp's first shade, counted over the indices
    // that skip RESERVED.
    std::array<int, static_cast<int>(Ramp::Count)> first{};
    // The ramps take 5 * 8 + 17 * 12 = 244 shades and, with the reserved entry skipped, end at
    // index 244. Entries 245 to 255 stay black and still count as ordinary colours.
    std::vector<uint8_t> colours = std::vector<uint8_t>(768, 0);
};

// Lets a ramp run across RESERVED: Plaster starts at slot 196, so its shade 9 lands on index 205
// and shade 10, slot 206, on 207.
int slot_index(int slot) { return slot < SamplePalette::RESERVED ? slot : slot + 1; }

// Weighted mean, rounded to nearest; den must not be zero. mix(18, 44, 1, 4) is (54 + 44 + 2) / 4
// = 25.
uint8_t mix(uint8_t a, uint8_t b, int num, int den) {
    return static_cast<uint8_t>((a * (den - num) + b * num + den / 2) / den);
}

Layout make_layout() {
    Layout out;
    int slot = 0;
    for (int r = 0; r < static_cast<int>(Ramp::Count); ++r) {
        const RampDef& d = RAMPS[r];
        out.first[r] = slot;
        // With 8 shades, 0 to 4 run from dark to mid in quarters and 5 to 7 on to light in thirds,
        // so all three anchors appear exactly.
        const int half = d.shades / 2;
        for (int s = 0; s < d.shades; ++s, ++slot) {
            const int at = slot_index(slot);
            for (int c = 0; c < 3; ++c)
                out.colours[3 * at + c] = s <= half ? mix(d.dark[c], d.mid[c], s, half)
                                                    : mix(d.mid[c], d.light[c], s - half, d.shades - 1 - half);
        }
    }
    // Nothing is drawn in the reserved colour, so nothing ever turns into
    // building shadow by accident.
    out.colours[3 * SamplePalette::RESERVED] = 255;
    out.colours[3 * SamplePalette::RESERVED + 1] = 0;
    out.colours[3 * SamplePalette::RESERVED + 2] = 255;
    return out;
}

const Layout& layout() {
    static const Layout value = make_layout();
    return value;
}

uint32_t key(Pixel p) { return p.r | p.g << 8 | p.b << 16; }

// Keeps team colour out of the nearest search, so a painted blue that merely resembles it is not
// recoloured per player.
bool ordinary(int i) { return i > SamplePalette::PLAYER_LAST && i != SamplePalette::RESERVED; }

// Nearest ordinary colour for every colour cut to 6 bits a channel.
const std::vector<uint8_t>& nearest_table() {
    static const std::vector<uint8_t> table = [] {
        const auto& pal = layout().colours;
        std::vector<uint8_t> t(64 * 64 * 64);
        for (int q = 0; q < 64 * 64 * 64; ++q) {
            // Each cell is measured at its centre: 6-bit value 10 covers 40 to 43 and is tried as
            // 42. The packing, red lowest and blue highest, must match the lookup in to_slp.
            const int r = (q & 63) * 4 + 2, g = (q >> 6 & 63) * 4 + 2, b = (q >> 12) * 4 + 2;
            int best = 8;
            int64_t best_d = std::numeric_limits<int64_t>::max();
            for (int i = 0; i < 256; ++i) {
                if (!ordinary(i)) continue;
                const int dr = r - pal[3 * i], dg = g - pal[3 * i + 1], db = b - pal[3 * i + 2];
                const int64_t d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < best_d) best_d = d, best = i;
            }
            t[q] = static_cast<uint8_t>(best);
        }
        return t;
    }();
    return table;
}

const std::unordered_map<uint32_t, uint16_t>& exact_codes() {
    static const std::unordered_map<uint32_t, uint16_t> codes = [] {
        std::unordered_map<uint32_t, uint16_t> m;
        const auto& pal = layout().colours;
        // Counting down lets the lowest index win when entries share a colour, so a team shade
        // beats an ordinary twin.
        for (int i = 255; i >= 0; --i) {
            if (i == SamplePalette::RESERVED) continue;
            const Pixel p{pal[3 * i], pal[3 * i + 1], pal[3 * i + 2], 255};
            m[key(p)] = static_cast<uint16_t>(i <= SamplePalette::PLAYER_LAST ? Slp::PLAYER + i : i);
        }
        return m;
    }();
    return codes;
}

constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

const std::vector<uint8_t>& SamplePalette::colours() { return layout().colours; }

int SamplePalette::shades(Ramp ramp) { return RAMPS[static_cast<int>(ramp)].shades; }

int SamplePalette::index(Ink ink) {
    const int r = static_cast<int>(ink.ramp);
    // Without the clamp a shade past the end would land in the next ramp; Plaster shade 20 becomes
    // 11, index 208.
    const int s = std::clamp(ink.shade, 0, RAMPS[r].shades - 1);
    return slot_index(layout().first[r] + s);
}

Pixel SamplePalette::pixel(Ink ink) {
    const auto& pal = colours();
    const int i = index(ink);
    return {pal[3 * i], pal[3 * i + 1], pal[3 * i + 2], 255};
}

SlpWriter::Frame SamplePalette::to_slp(const ArtFrame& frame, bool dither) {
    const Image& pic = frame.picture;
    SlpWriter::Frame out{pic.width(), pic.height(), frame.hotspot_x, frame.hotspot_y, {}};
    out.codes.reserve(static_cast<std::size_t>(pic.width()) * pic.height());
    const auto& exact = exact_codes();
    const auto& nearest = nearest_table();
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const Pixel p = pic.pixel(x, y);
            if (p.a == 0) {
                out.codes.push_back(SlpWriter::TRANSPARENT);
                continue;
            }
            // Has to come before the lookups below, which would turn the shadow into a plain
            // colour.
            if (p == Slp::SHADOW_RGBA) {
                out.codes.push_back(Slp::SHADOW);
                continue;
            }
            if (auto it = exact.find(key(p)); it != exact.end()) {
                out.codes.push_back(it->second);
                continue;
            }
            // The bias runs from -8 to 7 and is the same for all three channels, so a channel of
            // 100 falls in cells 23 to 26 across a 4 by 4 block. Exact palette colours have
            // already been handled and are never dithered.
            const int bias = dither ? BAYER[y & 3][x & 3] - 8 : 0;
            auto q = [&](int v) { return std::clamp(v + bias, 0, 255) >> 2; };
            out.codes.push_back(nearest[q(p.r) | q(p.g) << 6 | q(p.b) << 12]);
        }
    return out;
}

}  // namespace quill
