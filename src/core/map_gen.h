#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/rng.h"
#include "engine/vec2.h"

namespace quill {

// Lays the terrain of a match from its size and seed: grass with patches
// of other grasses and dirt, lakes and rivers edged with shallows and
// beaches, the `inland` cells and the list of lakes. GameMap keeps these as
// its own fields (the names match) and draws the ground from `tgrid`.
//
// One size and seed give one world on every machine: every choice comes
// from Noise and Rng seeded from the seed, all arithmetic that decides a
// cell is IEEE + - * / on fixed inputs, and every order that decides which
// cell comes first is fixed here:
// - passes visit cells row by row (y outer, x inner), grids row by row
//   (index y * size + x);
// - bodies of water are found from the lowest unseen index and filled
//   depth-first with an explicit stack: a cell is marked when pushed and
//   taken into the body when popped, its neighbours pushed in the order
//   x+1, x-1, y+1, y-1; a lake lists its cells in that popping order;
// - dirt patches draw only from their own generator (seed + 313).
//
// The shared stream `rng` is seeded with the seed and nothing here draws
// from it: the first draw the match start makes is the stream's first.
class MapGen {
public:
    static constexpr int MIN_SIZE = 16;
    static constexpr int MAX_SIZE = 1024;

    static constexpr int EDGE_DRY = 4;          // cells from the edge that stay dry
    static constexpr double CENTRE_DRY = 24.0;  // dry circle round the middle
    static constexpr double CENTRE_NO_DIRT = 26.0;
    static constexpr int MIN_DEEP = 25;      // deep cells a body of water needs
    static constexpr int MIN_LAKE = 80;      // cells of deep water a listed lake needs
    static constexpr int INLAND_RADIUS = 3;  // the 7 by 7 square of `inland`

    int size = 0;
    int64_t world_seed = 0;
    Rng rng;
    std::vector<uint8_t> tgrid;           // terrain id per cell
    std::vector<uint8_t> inland;          // 1: the 7 by 7 square round it is dry open ground
    std::vector<std::vector<int>> lakes;  // 4-connected deep water of at least MIN_LAKE cells

    // Makes everything above. A size outside MIN_SIZE..MAX_SIZE (a damaged
    // saved game, say) makes nothing and gives false.
    bool generate(int size, int64_t seed);

    // The cell a lake raid sets out from: the lake nearest the given
    // buildings (tile positions; only one within 18 cells counts), and on it
    // the cell closest to 30 cells from the nearest building, avoiding cells
    // within 20. (-1, -1) when no lake is near or there are no buildings.
    static Vec2i naval_spawn(const std::vector<std::vector<int>>& lakes, int size, std::span<const Vec2> buildings);
};

}  // namespace quill
