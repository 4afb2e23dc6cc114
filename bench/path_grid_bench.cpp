// PathGrid against a plain Dijkstra and Boost.Graph's astar_search on the same
// 240 x 240 grids and the same query pairs. Each iteration runs all three over
// every query; the iteration time is ours, the others are counters and ratios.
// Grids: 25% or 30% random obstacles plus long walls with few gaps (Arg 25,
// 30), and open land with forest clumps and lakes like a generated map (Arg 0).
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

#include "engine/path_grid.h"
#include "engine/rng.h"

namespace {

using quill::PathGrid;
using quill::Rng;
using quill::Vec2i;

// Cells are numbered row by row as y * SIDE + x throughout, so cell (3, 2) is 483, and % and / by
// SIDE turn a number back into x and y.
constexpr int SIDE = 240;
constexpr int QUERIES = 64;

struct Step {
    int dx, dy;
    double cost;
};
// The order matters: BoostAstar picks entries 0, 2, 4 and 5 by index, one from each pair of
// opposite steps. Moving an entry would leave some edges out and add others twice.
constexpr Step STEPS[8] = {{1, 0, 1.0},
                           {-1, 0, 1.0},
                           {0, 1, 1.0},
                           {0, -1, 1.0},
                           {1, 1, PathGrid::SQRT2},
                           {-1, 1, PathGrid::SQRT2},
                           {1, -1, PathGrid::SQRT2},
                           {-1, -1, PathGrid::SQRT2}};

// A diagonal also needs both cells beside it free, so paths never cut a corner: from (5,5) by
// (1,1), the cells (6,6), (6,5) and (5,6) must all be open. Cell a itself is not tested. Callers
// do no bounds check before they index with the result, so is_solid has to report cells outside
// the grid as solid.
bool can_step(const PathGrid& g, Vec2i a, const Step& s) {
    if (g.is_solid({a.x + s.dx, a.y + s.dy})) return false;
    return s.dx == 0 || s.dy == 0 || (!g.is_solid({a.x + s.dx, a.y}) && !g.is_solid({a.x, a.y + s.dy}));
}

// Random obstacles plus long walls with a few gaps, as on a map with rivers;
// or, for 0, open land with clumps of forest and a few lakes.
PathGrid make_grid(int percent, uint64_t seed) {
    Rng rng(seed);
    PathGrid g(SIDE, SIDE);
    if (percent == 0) {
        for (int k = 0; k < 150; ++k) {
            const int cx = static_cast<int>(rng.randi_range(0, SIDE - 1)),
                      cy = static_cast<int>(rng.randi_range(0, SIDE - 1));
            // Ten of the 150 clumps (k = 0, 15, ... 135) may grow to radius 14, the rest to 4.
            // Within a disc about one cell in four stays open, so clumps have ragged edges and
            // holes.
            const int r = static_cast<int>(rng.randi_range(1, k % 15 == 0 ? 14 : 4));
            for (int y = cy - r; y <= cy + r; ++y)
                for (int x = cx - r; x <= cx + r; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && rng.randi_range(0, 3) != 0)
                        g.set_solid({x, y}, true);
        }
        return g;
    }
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) g.set_solid({x, y}, rng.randi_range(0, 99) < percent);
    // Three horizontal and three vertical walls, each at least 20 cells from the border it runs
    // along.
    for (int k = 0; k < 6; ++k) {
        bool horizontal = k % 2 == 0;
        int at = static_cast<int>(rng.randi_range(20, SIDE - 21));
        for (int i = 0; i < SIDE; ++i) {
            // The jump leaves four cells as they were, not cleared: a hit at i = 100 skips 100 to
            // 103 and walls 104. Random obstacles can therefore still block a gap. The jump may
            // also pass the end of the row, hence the check below.
            if (rng.randi_range(0, 59) == 0) i += 4;  // a gap
            if (i < SIDE) g.set_solid(horizontal ? Vec2i{i, at} : Vec2i{at, i}, true);
        }
    }
    return g;
}

// The reference for correct costs: no heuristic, and queue entries are never updated in place. The
// distance vector is kept between runs to reuse its memory and is refilled with infinity each
// time.
struct Dijkstra {
    std::vector<double> dist;
    double run(const PathGrid& g, Vec2i from, Vec2i to) {
        using Item = std::pair<double, int>;
        dist.assign(size_t(SIDE) * SIDE, std::numeric_limits<double>::infinity());
        // std::greater puts the smallest distance on top; the default order would pop the largest
        // first.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        dist[from.y * SIDE + from.x] = 0.0;
        open.push({0.0, from.y * SIDE + from.x});
        while (!open.empty()) {
            auto [d, i] = open.top();
            open.pop();
            // A cell is pushed again whenever its distance improves. If it went in at 7 and later
            // at 6.4, the 6.4 entry is handled first and the 7 is dropped here.
            if (d > dist[i]) continue;
            Vec2i c{i % SIDE, i / SIDE};
            // Step costs are positive, so the first time the goal is popped its distance is final
            // and the search can stop.
            if (c == to) return d;
            for (const Step& s : STEPS) {
                if (!can_step(g, c, s)) continue;
                int j = (c.y + s.dy) * SIDE + c.x + s.dx;
                if (d + s.cost < dist[j]) {
                    dist[j] = d + s.cost;
                    open.push({dist[j], j});
                }
            }
        }
        // No path. Real costs are never negative, so callers test for >= 0.
        return -1.0;
    }
};

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, double>>;
using BoostVertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

// Thrown to leave astar_search at the goal; the library call has no stop condition of its own and
// would go on through the whole reachable area.
struct FoundGoal {};

struct GoalVisitor : boost::default_astar_visitor {
    BoostVertex goal;
    explicit GoalVisitor(BoostVertex g) : goal(g) {}
    template <class Graph>
    void examine_vertex(BoostVertex u, const Graph&) {
        // Called when a vertex leaves the queue, not when it is first seen, so with a consistent
        // heuristic its distance is already the shortest.
        if (u == goal) throw FoundGoal{};
    }
};

// Octile distance is the exact cost on an empty grid with these eight steps. Obstacles can only
// lengthen a path, so the estimate never exceeds the true cost and the result stays optimal.
struct OctileHeuristic : boost::astar_heuristic<BoostGraph, double> {
    Vec2i goal;
    explicit OctileHeuristic(Vec2i g) : goal(g) {}
    double operator()(BoostVertex v) const {
        return PathGrid::octile({static_cast<int>(v % SIDE), static_cast<int>(v / SIDE)}, goal);
    }
};

// The graph is built once in the constructor, outside the timed runs, so Boost's figures cover
// searching only. It is a copy of the grid's state at that moment: later changes to the grid would
// not reach it.
struct BoostAstar {
    BoostGraph graph;
    std::vector<BoostVertex> pred;
    std::vector<double> dist;

    // can_step ignores the starting cell, so that cell's own solidity is tested separately;
    // otherwise solid cells would get edges to free neighbours.
    explicit BoostAstar(const PathGrid& g)
        : graph(size_t(SIDE) * SIDE), pred(size_t(SIDE) * SIDE), dist(size_t(SIDE) * SIDE) {
        // Each undirected edge once: the four steps E, S, SE, SW.
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                for (int k : {0, 2, 4, 5})
                    if (!g.is_solid({x, y}) && can_step(g, {x, y}, STEPS[k]))
                        boost::add_edge(y * SIDE + x, (y + STEPS[k].dy) * SIDE + x + STEPS[k].dx, STEPS[k].cost, graph);
    }

    double run(Vec2i from, Vec2i to) {
        const BoostVertex goal = BoostVertex(to.y * SIDE + to.x);
        auto index = boost::get(boost::vertex_index, graph);
        try {
            boost::astar_search(graph, BoostVertex(from.y * SIDE + from.x), OctileHeuristic(to),
                                boost::predecessor_map(boost::make_iterator_property_map(pred.begin(), index))
                                    .distance_map(boost::make_iterator_property_map(dist.begin(), index))
                                    .visitor(GoalVisitor(goal)));
        } catch (const FoundGoal&) {
            // The map writes straight into the member vector, so the goal's distance survives the
            // exception.
            return dist[goal];
        }
        return -1.0;
    }
};

struct Setup {
    PathGrid grid;
    std::vector<std::pair<Vec2i, Vec2i>> queries;
    Dijkstra dijkstra;
    BoostAstar boost;

    // The grid is declared before the Boost graph, and members are built in declaration order, so
    // the graph reads a finished grid. Fixed seeds give the same obstacles and queries in every
    // run.
    explicit Setup(int percent) : grid(make_grid(percent, 1000 + percent)), boost(grid) {
        Rng rng(77);
        auto free_cell = [&] {
            for (;;) {
                Vec2i c{static_cast<int>(rng.randi_range(0, SIDE - 1)), static_cast<int>(rng.randi_range(0, SIDE - 1))};
                if (!grid.is_solid(c)) return c;
            }
        };
        // Pairs without a path are drawn again, so every timed query has an answer.
        while (queries.size() < QUERIES) {
            Vec2i a = free_cell(), b = free_cell();
            if (dijkstra.run(grid, a, b) >= 0.0) queries.push_back({a, b});
        }
        // The comparison means nothing unless all three find equally short paths.
        for (auto [a, b] : queries) {
            double ours = PathGrid::path_cost(grid.find_path(a, b));
            double plain = dijkstra.run(grid, a, b), theirs = boost.run(a, b);
            // Costs are compared, not cells, since several different paths can be equally short.
            // The tolerance absorbs rounding from adding 1 and SQRT2 in different orders.
            if (std::fabs(ours - plain) > 1e-9 || std::fabs(ours - theirs) > 1e-9) {
                std::fprintf(stderr, "path costs differ: (%d,%d)->(%d,%d): ours %.12f, Dijkstra %.12f, Boost %.12f\n",
                             a.x, a.y, b.x, b.y, ours, plain, theirs);
                std::abort();
            }
        }
    }
};

template <class F>
double seconds(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PathGrid(benchmark::State& state) {
    // Indexed by the benchmark argument, so that must stay within 0 to 100. The library may call
    // this function more than once per argument; keeping each setup avoids repeating the graph
    // build and the cost check.
    static Setup* setups[101] = {};
    const int percent = static_cast<int>(state.range(0));
    if (!setups[percent]) setups[percent] = new Setup(percent);
    Setup& s = *setups[percent];

    double ours = 0.0, plain = 0.0, theirs = 0.0;
    size_t cells = 0;
    for (auto _ : state) {
        double t = seconds([&] {
            for (auto [a, b] : s.queries) {
                auto path = s.grid.find_path(a, b);
                cells += path.size();
                benchmark::DoNotOptimize(path.data());
            }
        });
        // Only this time counts as the iteration's time; it needs UseManualTime in the
        // registration below.
        state.SetIterationTime(t);
        ours += t;
        plain += seconds([&] {
            for (auto [a, b] : s.queries) benchmark::DoNotOptimize(s.dijkstra.run(s.grid, a, b));
        });
        theirs += seconds([&] {
            for (auto [a, b] : s.queries) benchmark::DoNotOptimize(s.boost.run(a, b));
        });
    }
    // Total queries over all iterations: 20 iterations of 64 make 1280.
    const double n = static_cast<double>(state.iterations()) * QUERIES;
    state.counters["us_per_query"] = 1e6 * ours / n;
    state.counters["dijkstra_us"] = 1e6 * plain / n;
    state.counters["boost_us"] = 1e6 * theirs / n;
    // Above 1 means PathGrid is faster.
    state.counters["x_vs_dijkstra"] = plain / ours;
    state.counters["x_vs_boost"] = theirs / ours;
    state.counters["path_cells"] = static_cast<double>(cells) / n;
}
// A fixed count: each iteration also runs both references, hundreds of times slower on open land.
BENCHMARK(BM_PathGrid)->Arg(25)->Arg(30)->Arg(0)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
