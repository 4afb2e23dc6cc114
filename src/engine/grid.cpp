/*
 * Lays children out in a table, filling rows from left to right. One measuring pass finds the
 * minimum width of each column and height of each row; the minimum size adds these up, and the
 * layout widens them to the space at hand and places the children. Both passes number the children
 * by the same walk, so a child's cell is the same in each.
 */
#include "engine/grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quill {

// At least one column is kept, since the cell arithmetic divides by this number.
void Grid::set_columns(int n) {
    _columns = std::clamp(n, 1, 1024);
    queue_layout();
}

void Grid::set_separation(float h, float v) {
    _h_sep = std::max(0.0f, h);
    _v_sep = std::max(0.0f, v);
    queue_layout();
}

// A child's running number gives its cell: with 3 columns, child 7 lands in column 1 of row 2. The
// lists grow as cells are reached, so a single child in a 3-column grid yields one width, and
// unused columns take no separation.
Grid::Lines Grid::measure() const {
    Lines l;
    int i = 0;
    for_each_layout_child([&](Control& c) {
        size_t col = static_cast<size_t>(i % _columns), row = static_cast<size_t>(i / _columns);
        if (l.widths.size() <= col) {
            l.widths.resize(col + 1, 0.0f);
            l.wide.resize(col + 1, false);
        }
        if (l.heights.size() <= row) {
            l.heights.resize(row + 1, 0.0f);
            l.tall.resize(row + 1, false);
        }
        Vec2 m = c.minimum_size();
        l.widths[col] = std::max(l.widths[col], m.x);
        l.heights[row] = std::max(l.heights[row], m.y);
        if (c.h_size_flags() & SizeExpand) l.wide[col] = true;
        if (c.v_size_flags() & SizeExpand) l.tall[row] = true;
        ++i;
    });
    return l;
}

Vec2 Grid::content_minimum_size() const {
    Lines l = measure();
    // Without children, size() - 1 below would wrap around, as it is unsigned.
    if (l.widths.empty()) return {};
    float w = std::accumulate(l.widths.begin(), l.widths.end(), 0.0f) +
              _h_sep * static_cast<float>(l.widths.size() - 1);
    float h = std::accumulate(l.heights.begin(), l.heights.end(), 0.0f) +
              _v_sep * static_cast<float>(l.heights.size() - 1);
    return {w, h};
}

void Grid::layout_children() {
    Lines l = measure();
    if (l.widths.empty()) return;
    auto spread = [](std::vector<float>& lens, const std::vector<bool>& grow, float room) {
        float used = std::accumulate(lens.begin(), lens.end(), 0.0f);
        int n = static_cast<int>(std::count(grow.begin(), grow.end(), true));
        // With too little room the minimums stand and the cells run past the grid's edge.
        if (n == 0 || room <= used) return;
        float each = std::floor((room - used) / static_cast<float>(n));
        // Shares are whole units and the first growing line takes the remainder: 11 spare units
        // over two columns give 6 and 5.
        float rest = room - used - each * static_cast<float>(n);
        for (size_t i = 0; i < lens.size(); ++i) {
            if (!grow[i]) continue;
            lens[i] += each + rest;
            rest = 0.0f;
        }
    };
    spread(l.widths, l.wide, size().x - _h_sep * static_cast<float>(l.widths.size() - 1));
    spread(l.heights, l.tall, size().y - _v_sep * static_cast<float>(l.heights.size() - 1));
    std::vector<float> xs(l.widths.size()), ys(l.heights.size());
    for (size_t i = 1; i < xs.size(); ++i) xs[i] = xs[i - 1] + l.widths[i - 1] + _h_sep;
    for (size_t i = 1; i < ys.size(); ++i) ys[i] = ys[i - 1] + l.heights[i - 1] + _v_sep;
    int i = 0;
    for_each_layout_child([&](Control& c) {
        size_t col = static_cast<size_t>(i % _columns), row = static_cast<size_t>(i / _columns);
        fit_child(c, {xs[col], ys[row], l.widths[col], l.heights[row]});
        ++i;
    });
}

}  // namespace quill
