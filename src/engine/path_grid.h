#pragma once
#include <cstdint>
#include <vector>

#include "engine/vec2.h"

namespace quill {

// A grid path-finder: w by h cells, each free or solid, 8-connected with
// octile costs (1 straight, sqrt 2 diagonal) and the octile distance as the
// A* estimate, so paths are optimal. A diagonal step needs both orthogonal
// cells beside it free, so a path never squeezes past a blocked corner.
//
// The search is A* over jump points (jump point search in its form for grids
// without corner cutting): a straight or diagonal run along which no shorter
// way can branch off is crossed by scanning the grid's bits, 64 cells at a
// time, so the heap holds only the cells where an optimal path may turn. The
// costs found are those of plain A*.
//
// Cells toggle in O(1) and nothing is rebuilt. The grid is stored with a solid
// one-cell border, so the search never tests bounds. The search's per-cell
// scratch belongs to the grid and is marked with a query stamp instead of being
// cleared, so a query costs what it visits, not w * h. Hence find_path is const
// but not reentrant: one grid per purpose, searched from one thread.
//
// Rules of find_path:
// - from or to outside the grid, or to solid: empty.
// - from == to (free): the one-cell path.
// - from solid: the search may step out of it onto free neighbours (a unit
//   caught on a cell that became solid still gets away); it never re-enters a
//   solid cell, and the corner rule still applies to the first step.
// - to unreachable: empty at once. The free cells are labelled by region
//   (4-connected: a diagonal step needs both cells beside it free, so that
//   is what a path can join) when a query first needs it after a change; a
//   cell freed beside one region only joins it, so cut trees cost nothing.
// Among paths of equal cost the choice is fixed: jump points are generated in
// a fixed order (E, W, S, N, SE, SW, NE, NW), ties in the heap go to the cell
// nearest the goal, and a cell keeps the first parent that reached it at its
// best cost. The heap is our own code, so the path is the same with every
// compiler and library.
class PathGrid {
public:
    static constexpr int MAX_SIDE = 16384;

    PathGrid() = default;
    // All cells free; sizes are clamped to 0..MAX_SIDE.
    PathGrid(int w, int h);

    int width() const { return _w; }
    int height() const { return _h; }
    bool in_bounds(Vec2i c) const { return c.x >= 0 && c.y >= 0 && c.x < _w && c.y < _h; }

    // Ignored outside the grid.
    void set_solid(Vec2i c, bool solid);
    // Outside the grid counts as solid.
    bool is_solid(Vec2i c) const { return !in_bounds(c) || _solid[index(c)] != 0; }
    void fill(bool solid);

    // The cells from `from` to `to`, both included; empty when there is none.
    std::vector<Vec2i> find_path(Vec2i from, Vec2i to) const;
    // Whether a path joins two free cells (false when either is solid).
    bool connected(Vec2i a, Vec2i b) const;

    // Sum of the step costs of a path (straight 1, diagonal sqrt 2); any other
    // step (a jump) counts its octile distance.
    static double path_cost(const std::vector<Vec2i>& path);
    static double octile(Vec2i a, Vec2i b);

    static constexpr double SQRT2 = 1.4142135623730951;

private:
    struct Open {
        double key;  // cost so far plus weighted estimate
        int32_t cell;
        uint16_t x, y;  // padded coordinates of the cell
    };

    struct Search;  // one query: its heap, jumps and expansion

    int index(Vec2i c) const { return (c.y + 1) * _stride + c.x + 1; }
    Vec2i cell_of(int i) const { return {i % _stride - 1, i / _stride - 1}; }
    void mark(int x, int y, bool solid);
    void label_regions() const;

    int _w = 0;
    int _h = 0;
    int _stride = 0;
    int _step[8] = {};            // cell offset of each move, in neighbour order
    std::vector<uint8_t> _solid;  // padded (w + 2) * (h + 2), border solid
    // The same as bits, by row and by column, so a straight run is scanned
    // 64 cells a step; _row_words and _col_words 64-bit words per line.
    int _row_words = 0;
    int _col_words = 0;
    std::vector<uint64_t> _rows;
    std::vector<uint64_t> _cols;

    // Search scratch, one entry per padded cell. A cell is unseen unless its
    // stamp is the query's base (open) or base + 1 (closed).
    mutable std::vector<uint32_t> _stamp;
    mutable std::vector<double> _g;
    mutable std::vector<uint8_t> _via;     // the move that reached the cell (START for the start)
    mutable std::vector<int32_t> _parent;  // the jump point it was reached from
    mutable std::vector<Open> _open;
    mutable uint32_t _base = 0;

    // Region of each padded cell, 0 for solid ones; relabelled on the next
    // query while stale.
    mutable std::vector<int32_t> _region;
    mutable int32_t _regions = 0;
    mutable bool _stale = true;
};

}  // namespace quill
