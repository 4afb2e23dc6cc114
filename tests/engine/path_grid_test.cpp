#include "engine/path_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>
#include <string>
#include <vector>

#include "engine/rng.h"

using quill::PathGrid;
using quill::Rng;
using quill::Vec2i;

namespace {

// A grid from rows of text: '#' solid, anything else free.
PathGrid grid_of(const std::vector<std::string>& rows) {
    PathGrid g(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) g.set_solid({x, y}, rows[y][x] == '#');
    return g;
}

bool legal_step(const PathGrid& g, Vec2i a, Vec2i b) {
    int dx = b.x - a.x, dy = b.y - a.y;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0) || g.is_solid(b)) return false;
    return dx == 0 || dy == 0 || (!g.is_solid({a.x + dx, a.y}) && !g.is_solid({a.x, a.y + dy}));
}

// The reference: Dijkstra over the same moves, written as plainly as possible.
double dijkstra_cost(const PathGrid& g, Vec2i from, Vec2i to) {
    const double INF = std::numeric_limits<double>::infinity();
    std::vector<double> dist(size_t(g.width()) * g.height(), INF);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[from.y * g.width() + from.x] = 0.0;
    open.push({0.0, from.y * g.width() + from.x});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d > dist[i]) continue;
        Vec2i c{i % g.width(), i / g.width()};
        if (c == to) return d;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                Vec2i n{c.x + dx, c.y + dy};
                if (!legal_step(g, c, n)) continue;
                double nd = d + (dx != 0 && dy != 0 ? PathGrid::SQRT2 : 1.0);
                int j = n.y * g.width() + n.x;
                if (nd < dist[j]) {
                    dist[j] = nd;
                    open.push({nd, j});
                }
            }
        }
    }
    return INF;
}

void expect_valid(const PathGrid& g, const std::vector<Vec2i>& path, Vec2i from, Vec2i to) {
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), from);
    EXPECT_EQ(path.back(), to);
    for (size_t i = 1; i < path.size(); ++i)
        ASSERT_TRUE(legal_step(g, path[i - 1], path[i]))
            << "(" << path[i - 1].x << "," << path[i - 1].y << ")->(" << path[i].x << "," << path[i].y << ")";
}

// Random sizes (some past 64 cells, where rows span several words), densities
// and walls, with cells toggled between queries so the stamped scratch is
// reused across changes; solid starts included.
TEST(PathGrid, MatchesDijkstraOnRandomGrids) {
    Rng rng(2024);
    int reachable = 0, unreachable = 0;
    for (int round = 0; round < 160; ++round) {
        const int most = round % 8 == 0 ? 150 : 40;
        const int w = static_cast<int>(rng.randi_range(1, most)), h = static_cast<int>(rng.randi_range(1, most));
        const double density = rng.randf_range(0.0, 0.45);
        PathGrid g(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) g.set_solid({x, y}, rng.randf() < density);
        for (int wall = static_cast<int>(rng.randi_range(0, 6)); wall > 0; --wall) {
            const int x0 = static_cast<int>(rng.randi_range(0, w - 1)),
                      y0 = static_cast<int>(rng.randi_range(0, h - 1));
            const int len = static_cast<int>(rng.randi_range(1, most));
            const bool across = rng.randi_range(0, 1) == 0;
            for (int i = 0; i < len; ++i) g.set_solid(across ? Vec2i{x0 + i, y0} : Vec2i{x0, y0 + i}, true);
        }
        for (int q = 0; q < 12; ++q) {
            for (int t = 0; t < 5; ++t) {
                Vec2i c{static_cast<int>(rng.randi_range(0, w - 1)), static_cast<int>(rng.randi_range(0, h - 1))};
                g.set_solid(c, !g.is_solid(c));
            }
            Vec2i from{static_cast<int>(rng.randi_range(0, w - 1)), static_cast<int>(rng.randi_range(0, h - 1))};
            Vec2i to{static_cast<int>(rng.randi_range(0, w - 1)), static_cast<int>(rng.randi_range(0, h - 1))};
            std::vector<Vec2i> path = g.find_path(from, to);
            double want = g.is_solid(to) ? std::numeric_limits<double>::infinity() : dijkstra_cost(g, from, to);
            if (std::isinf(want)) {
                EXPECT_TRUE(path.empty());
                ++unreachable;
                continue;
            }
            ++reachable;
            expect_valid(g, path, from, to);
            EXPECT_NEAR(PathGrid::path_cost(path), want, 1e-9);
            EXPECT_EQ(g.find_path(from, to), path);  // deterministic on a repeat
        }
    }
    EXPECT_GT(reachable, 600);
    EXPECT_GT(unreachable, 100);
}

// A turn forced exactly where a row (or column) of bits crosses a word: the
// run along row 1 must stop below the first free cell of row 0.
TEST(PathGrid, FindsTurnsAcrossWordBoundaries) {
    struct Case {
        int free_from, free_to;  // the free stretch of row 0
        Vec2i from, to;
    };
    const Case cases[] = {
        {63, 129, {0, 1}, {63, 0}},    // eastwards: cell 63 is the first of the second word
        {0, 62, {129, 1}, {62, 0}},    // westwards: cell 63 is the last of the first word
        {127, 129, {0, 1}, {127, 0}},  // and on into the third word
    };
    for (const Case& c : cases) {
        for (bool transposed : {false, true}) {
            auto at = [&](Vec2i v) { return transposed ? Vec2i{v.y, v.x} : v; };
            PathGrid g(transposed ? 3 : 130, transposed ? 130 : 3);
            for (int x = 0; x < 130; ++x) {
                g.set_solid(at({x, 0}), x < c.free_from || x > c.free_to);
                g.set_solid(at({x, 2}), true);
            }
            std::vector<Vec2i> path = g.find_path(at(c.from), at(c.to));
            expect_valid(g, path, at(c.from), at(c.to));
            EXPECT_NEAR(PathGrid::path_cost(path), dijkstra_cost(g, at(c.from), at(c.to)), 1e-9);
        }
    }
}

TEST(PathGrid, NeverCutsABlockedCorner) {
    // One blocked orthogonal is enough to forbid the diagonal.
    const std::vector<std::vector<std::string>> maps = {
        {"..", "#."},
        {".#", ".."},
        {".#", "#."},
    };
    const double costs[] = {2.0, 2.0, -1.0};
    for (size_t i = 0; i < maps.size(); ++i) {
        PathGrid g = grid_of(maps[i]);
        std::vector<Vec2i> path = g.find_path({0, 0}, {1, 1});
        if (costs[i] < 0) {
            EXPECT_TRUE(path.empty()) << i;
        } else {
            expect_valid(g, path, {0, 0}, {1, 1});
            EXPECT_EQ(PathGrid::path_cost(path), costs[i]) << i;
        }
    }
    // With both corners free it goes straight through.
    PathGrid open(2, 2);
    EXPECT_EQ(open.find_path({0, 0}, {1, 1}), (std::vector<Vec2i>{{0, 0}, {1, 1}}));
}

TEST(PathGrid, EndsCleanlyOnBadQueries) {
    PathGrid g = grid_of({
        "....###.",
        ".##.#.#.",
        ".#S.#.#.",
        ".##.###.",
        "........",
    });
    // Goal or start outside, goal solid, a goal walled in.
    EXPECT_TRUE(g.find_path({-1, 0}, {0, 0}).empty());
    EXPECT_TRUE(g.find_path({0, 0}, {8, 0}).empty());
    EXPECT_TRUE(g.find_path({0, 0}, {0, 5}).empty());
    EXPECT_TRUE(g.find_path({0, 0}, {4, 0}).empty());
    EXPECT_TRUE(g.find_path({0, 0}, {5, 1}).empty());
    EXPECT_TRUE(g.find_path({5, 2}, {0, 0}).empty());
    EXPECT_EQ(g.find_path({5, 2}, {5, 1}).size(), 2u);
    EXPECT_TRUE(g.find_path({1, 1}, {1, 1}).empty());  // same cell, solid
    EXPECT_EQ(g.find_path({3, 2}, {3, 2}), (std::vector<Vec2i>{{3, 2}}));

    // A start on a solid cell steps out of it.
    g.set_solid({2, 2}, true);
    std::vector<Vec2i> path = g.find_path({2, 2}, {0, 4});
    expect_valid(g, path, {2, 2}, {0, 4});
    EXPECT_NEAR(PathGrid::path_cost(path), dijkstra_cost(g, {2, 2}, {0, 4}), 1e-9);
    // ...but not when every way out is solid.
    g.set_solid({3, 2}, true);
    EXPECT_TRUE(g.find_path({2, 2}, {0, 4}).empty());
    // Toggling back restores the way.
    g.set_solid({3, 2}, false);
    EXPECT_FALSE(g.find_path({2, 2}, {0, 4}).empty());
}

TEST(PathGrid, TinyAndEdgeGrids) {
    PathGrid none;
    EXPECT_FALSE(none.in_bounds({0, 0}));
    EXPECT_TRUE(none.is_solid({0, 0}));
    EXPECT_TRUE(none.find_path({0, 0}, {0, 0}).empty());
    none.set_solid({0, 0}, false);  // ignored
    EXPECT_TRUE(PathGrid(-3, 4).find_path({0, 0}, {0, 0}).empty());

    PathGrid one(1, 1);
    EXPECT_EQ(one.find_path({0, 0}, {0, 0}), (std::vector<Vec2i>{{0, 0}}));
    one.set_solid({0, 0}, true);
    EXPECT_TRUE(one.find_path({0, 0}, {0, 0}).empty());

    PathGrid row(9, 1);
    EXPECT_EQ(row.find_path({8, 0}, {0, 0}).size(), 9u);
    row.set_solid({4, 0}, true);
    EXPECT_TRUE(row.find_path({8, 0}, {0, 0}).empty());
    EXPECT_TRUE(row.is_solid({-1, 0}) && row.is_solid({9, 0}) && row.is_solid({0, 1}));
    row.set_solid({9, 0}, false);  // outside: ignored, the border stays solid
    EXPECT_TRUE(row.is_solid({9, 0}));

    PathGrid full(5, 4);
    full.fill(true);
    full.set_solid({0, 3}, false);
    full.set_solid({4, 0}, false);
    EXPECT_TRUE(full.find_path({0, 3}, {4, 0}).empty());
    full.fill(false);
    EXPECT_EQ(PathGrid::path_cost(full.find_path({0, 3}, {4, 0})), 1.0 + 3.0 * PathGrid::SQRT2);
}

// The documented choice among equal paths: the cell nearest the goal goes first,
// neighbours in the order E W S N SE SW NE NW.
TEST(PathGrid, TiesBreakTheSameWay) {
    PathGrid g(4, 3);
    EXPECT_EQ(g.find_path({0, 0}, {3, 1}), (std::vector<Vec2i>{{0, 0}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(g.find_path({3, 1}, {0, 0}), (std::vector<Vec2i>{{3, 1}, {2, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(g.find_path({3, 2}, {0, 2}), (std::vector<Vec2i>{{3, 2}, {2, 2}, {1, 2}, {0, 2}}));
}

}  // namespace
