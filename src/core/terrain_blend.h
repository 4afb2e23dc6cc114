#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/influence.h"
#include "engine/image.h"
#include "engine/vec2.h"

namespace quill {

class TerrainCatalog;
class TerrainLayer;

// Terrain kinds by their rules identifiers, and the making of the drawn
// ground from a terrain grid: base tiles from the store's sheets, and
// transition tiles in which a neighbour of higher blend priority reaches
// into a cell through the blending masks. Composed once when the map is
// made; identical compositions share one atlas tile. Class-level only.
class TerrainBlend {
public:
    static constexpr uint8_t GRASS = 0;
    static constexpr uint8_t GRASS2 = 12;
    static constexpr uint8_t GRASS3 = 9;
    static constexpr std::array<uint8_t, 3> DIRTS = {6, 11, 3};  // the generator picks in this order
    static constexpr uint8_t WATER = 1;
    static constexpr uint8_t BEACH = 2;
    static constexpr uint8_t SHALLOWS = 4;

    // The eight neighbours; even indices are corners, odd ones edges
    // (1 y-1, 3 x+1, 5 y+1, 7 x-1). Bit i of a neighbour mask is NB[i].
    static constexpr std::array<Vec2i, 8> NB = {Vec2i{-1, -1}, Vec2i{0, -1}, Vec2i{1, -1}, Vec2i{1, 0},
                                                Vec2i{1, 1},   Vec2i{0, 1},  Vec2i{-1, 1}, Vec2i{-1, 0}};
    static constexpr int EDGE_BITS = 0xAA;

    // Frames of a terrain sheet that transition variants 0..3 are cut from.
    static constexpr std::array<int, 4> VARIANT_FRAMES = {0, 27, 41, 66};
    static constexpr int COLS = 48;  // columns of the composed transition atlas

    struct Corner {
        int bit;
        int mask;
    };
    // Corner masks in the order they are tested.
    static constexpr std::array<Corner, 4> CORNERS = {Corner{2, 16}, Corner{4, 17}, Corner{0, 18}, Corner{6, 19}};

    // Blend mode between two terrains: LOOK[own mode][neighbour's mode].
    // The import cuts its overlays with the same table.
    static constexpr int LOOK[8][8] = {{2, 3, 2, 1, 1, 6, 5, 4}, {3, 3, 3, 1, 1, 6, 5, 4}, {2, 3, 2, 1, 1, 6, 1, 4},
                                       {1, 1, 1, 0, 7, 6, 5, 4}, {1, 1, 1, 7, 7, 6, 5, 4}, {6, 6, 6, 6, 6, 6, 5, 4},
                                       {5, 5, 1, 5, 5, 5, 5, 4}, {4, 3, 4, 4, 4, 4, 4, 4}};

    // The edge mask for a set of edge neighbours (edge bits of a neighbour
    // mask), -1 for none. The single edge x+1 gives 0, which influences()
    // varies by column.
    static int adj(int edge_bits);

    // Dry open ground: the three grasses and the three dirts.
    static bool is_grass(int t) { return t == GRASS || t == GRASS2 || t == GRASS3 || t == 6 || t == 11 || t == 3; }

    // The sheet frame (column, row) a cell's base tile shows: a 10 by 10
    // pattern repeated over the map.
    static Vec2i pattern_cell(int x, int y);
    // The transition variant (0..3) of a cell, which picks the frame its
    // shape is cut from and the overlays laid on it.
    static int variant(int x, int y) { return ((x + 2 * y) % 4 + 4) % 4; }

    // The influences on cell (x, y) of an n by n grid (row by row), lowest
    // priority first (a stable sort, so equal priorities keep the order they
    // were met in). Terrains without a catalogue record take no part.
    static std::vector<Influence> influences(const TerrainCatalog& catalog, std::span<const uint8_t> grid, int n, int x,
                                             int y);

    // The 97 by 49 transition image of a cell of terrain t in `variant`.
    static Image compose(TerrainCatalog& catalog, int t, int variant, const std::vector<Influence>& influences);

    // Builds the ground on `layer` (the base layer): its tile set, a copy of
    // the base tiles drawn behind it and, when any cell needs one, the
    // transition layer above it. Terrains without a sheet draw as flat
    // diamonds of their colour. Gives back the number of composed tiles.
    // A grid whose size is not n * n builds nothing and gives -1.
    static int apply(TerrainLayer& layer, TerrainCatalog& catalog, std::span<const uint8_t> grid, int n);

    // Names of the layers apply adds under the base layer.
    static constexpr const char* UNDER_NAME = "ground_under";
    static constexpr const char* TRANSITION_NAME = "transitions";
};

}  // namespace quill
