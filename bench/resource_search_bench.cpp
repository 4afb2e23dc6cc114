// The registry's ring-first resource search on a generated 240 map with its
// start resources, against a reference in the same run that walks the kind's
// whole set and keeps the best by (ring, squared distance, ring order). Both
// answer the same question; a mismatch counter guards that. Counters:
// ring_us and scan_us per query, scan_ratio (reference time over the ring
// search's; above 1 means the ring search is faster), mismatches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "core/map_gen.h"
#include "core/occupancy.h"
#include "core/path_grids.h"
#include "engine/rng.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"
#include "units/resource_scatter.h"

namespace {

using namespace quill;

constexpr int N = 240;
constexpr int QUERIES = 256;

// The map has to be generated first, because the path grids and occupancy are built from its
// terrain and the registries from those two. The fixed seed keeps the resource layout the same
// between runs.
struct World {
    MapGen gen;
    PathGrids grids;
    Occupancy occ;
    std::unique_ptr<ResourceRegistry> res;
    std::unique_ptr<RelicRegistry> relics;

    World() {
        gen.generate(N, 4);
        grids.build(gen.size, gen.tgrid);
        occ.build(gen.size, gen.tgrid, gen.inland);
        res = std::make_unique<ResourceRegistry>(grids, occ, gen.rng);
        relics = std::make_unique<RelicRegistry>(grids, occ, gen.rng);
        res->set_fish_amounts([](int) { return 200; });
        const Vec2i start{N / 2, N / 2};
        ResourceScatter(*res).start_resources(4, std::span<const Vec2i>(&start, 1), *relics);
    }
};

// Visits every node of the kind, tracking both the best within reach and the nearest at any
// distance, so one pass also covers the fallback.
ResNode* scan(const ResourceRegistry& res, std::string_view kind, Vec2i from, int radius) {
    // Wood is searched at least as far as WOOD_RADIUS, however small the radius asked for.
    const int reach = kind == "wood" ? std::max(radius, ResourceRegistry::WOOD_RADIUS) : radius;
    ResNode* best = nullptr;
    std::tuple<int, int64_t, int, int> best_key;
    ResNode* nearest = nullptr;
    int64_t nearest_d = 0;
    res.res_set(kind)->for_each([&](int, ResNode* n) {
        const int dx = n->cell.x - from.x, dy = n->cell.y - from.y;
        const int64_t d2 = int64_t(dx) * dx + int64_t(dy) * dy;
        if (!nearest || d2 < nearest_d) {
            nearest = n;
            nearest_d = d2;
        }
        // The ring is the larger of the two offsets and outranks distance: offset (4,4) is ring 4
        // with squared distance 32 and beats (5,0), ring 5 with 25. Remaining ties go to the lower
        // x, then the lower y.
        const int ring = std::max(std::abs(dx), std::abs(dy));
        if (ring > reach) return;
        const auto key = std::make_tuple(ring, d2, n->cell.x, n->cell.y);
        if (!best || key < best_key) {
            best = n;
            best_key = key;
        }
    });
    // With nothing in reach, wood gives null while other kinds give the nearest node anywhere, or
    // null if the set is empty.
    return best ? best : kind == "wood" ? nullptr : nearest;
}

void BM_FindResource(benchmark::State& state) {
    // Shared by both arguments and built once, before any timing.
    static World world;
    const std::string_view kind = state.range(0) == 0 ? "wood" : "gold";
    const int radius = kind == "wood" ? 14 : 12;
    // Reseeded on each call, so wood and gold are asked from the same 256 cells.
    Rng rng(11);
    std::vector<Vec2i> from;
    for (int i = 0; i < QUERIES; ++i) from.push_back({int(rng.randi_range(0, N - 1)), int(rng.randi_range(0, N - 1))});
    using Clock = std::chrono::steady_clock;
    double t_ring = 0.0, t_scan = 0.0;
    int64_t queries = 0, mismatches = 0;
    for (auto _ : state) {
        // Allocated before the first clock reading, so neither search pays for it.
        std::vector<ResNode*> a(QUERIES), b(QUERIES);
        const auto t0 = Clock::now();
        for (int i = 0; i < QUERIES; ++i) a[i] = world.res->find_resource(kind, from[i], radius);
        const auto t1 = Clock::now();
        for (int i = 0; i < QUERIES; ++i) b[i] = scan(*world.res, kind, from[i], radius);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        t_ring += std::chrono::duration<double, std::micro>(t1 - t0).count();
        t_scan += std::chrono::duration<double, std::micro>(t2 - t1).count();
        // Compares node pointers outside the timed spans: an equally good but different node still
        // counts as a mismatch.
        for (int i = 0; i < QUERIES; ++i) mismatches += a[i] != b[i];
        queries += QUERIES;
    }
    state.counters["ring_us"] = t_ring / double(queries);
    state.counters["scan_us"] = t_scan / double(queries);
    state.counters["scan_ratio"] = t_scan / t_ring;
    state.counters["mismatches"] = double(mismatches);
    state.counters["set_size"] = double(world.res->res_set(kind)->size());
}

}  // namespace

// Argument 0 searches for wood and 1 for gold. The reported iteration time covers both searches
// and the comparison, so read the counters for the cost of each.
BENCHMARK(BM_FindResource)->ArgName("gold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
