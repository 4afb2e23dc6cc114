// Fog refresh on a 240 map against two references in the same run, over the
// same walks of sighted units (each moves up to a cell per refresh, as units
// do in a quarter of a game second) plus a few buildings:
//   naive: every cell asks every viewer whether it sees it, then the whole
//          veil is compared and repainted where it changed;
//   grid:  the seen grid is cleared and stamped disc by disc, then every
//          cell of the veil is compared.
// Counters: fog_us, naive_us, grid_us per refresh, and ratios (reference
// time over the fog's; above 1 means the fog is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/fog.h"
#include "core/fog_veil.h"
#include "engine/image.h"

namespace {

using quill::Fog;
using quill::FogSight;
using quill::FogVeil;

constexpr int N = 240;
constexpr int FRAMES = 64;

struct Lcg {
    uint32_t s;
    int below(int n) {
        s = s * 1664525u + 1013904223u;
        return static_cast<int>((s >> 8) % static_cast<uint32_t>(n));
    }
};

// Viewers gathered in a few armies and towns, the way a match spreads them.
std::vector<FogSight> walks(int viewers) {
    Lcg rng{977u + static_cast<uint32_t>(viewers)};
    FogSight sight;
    for (int i = 0; i < viewers; ++i) {
        int group = i % 8;
        float gx = 20.0f + 25.0f * static_cast<float>(group), gy = 30.0f + 22.0f * static_cast<float>((group * 3) % 8);
        sight.units.push_back(
            {{gx + static_cast<float>(rng.below(20)), gy + static_cast<float>(rng.below(20))}, 4.0 + rng.below(5)});
    }
    for (int i = 0; i < 12; ++i)
        sight.buildings.push_back({{20 + 16 * i, 200 - 12 * i}, 2 + i % 4, 6.0 + i % 3, i % 5 != 0});
    std::vector<FogSight> out;
    for (int f = 0; f < FRAMES; ++f) {
        for (auto& v : sight.units) {
            v.tile.x = std::clamp(v.tile.x + 0.25f * static_cast<float>(rng.below(9) - 4), 0.0f, N - 1.0f);
            v.tile.y = std::clamp(v.tile.y + 0.25f * static_cast<float>(rng.below(9) - 4), 0.0f, N - 1.0f);
        }
        out.push_back(sight);
    }
    return out;
}

struct Centre {
    int x, y;
    double r;
};

std::vector<Centre> centres(const FogSight& s) {
    std::vector<Centre> c;
    for (const auto& v : s.units) c.push_back({int(std::lround(v.tile.x)), int(std::lround(v.tile.y)), v.radius});
    for (const auto& b : s.buildings) {
        c.push_back({b.origin.x + b.side / 2, b.origin.y + b.side / 2, b.finished ? b.radius : Fog::SITE_LOS});
    }
    return c;
}

// What both references keep: the grids and a one-pixel-a-cell veil.
struct Reference {
    std::vector<uint8_t> seen = std::vector<uint8_t>(N * N, 0);
    std::vector<uint8_t> explored = std::vector<uint8_t>(N * N, 0);
    std::vector<uint8_t> drawn = std::vector<uint8_t>(N * N, 0);
    quill::Image veil{N, N, quill::Pixel{0, 0, 0, FogVeil::UNSEEN_ALPHA}};
    int changed = 0;

    void paint_all() {
        changed = 0;
        for (int i = 0; i < N * N; ++i) {
            uint8_t st = seen[i] ? Fog::SEEN : explored[i] ? Fog::EXPLORED : Fog::UNSEEN;
            if (st == drawn[i]) continue;
            drawn[i] = st;
            uint8_t a = st == Fog::SEEN ? 0 : st == Fog::EXPLORED ? FogVeil::EXPLORED_ALPHA : FogVeil::UNSEEN_ALPHA;
            veil.set_pixel(i % N, i / N, quill::Pixel{0, 0, 0, a});
            ++changed;
        }
    }

    void naive(const std::vector<Centre>& cs) {
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                bool in_sight = false;
                for (const Centre& c : cs) {
                    double dx = x - c.x, dy = y - c.y;
                    if (dx * dx + dy * dy <= c.r * c.r) {
                        in_sight = true;
                        break;
                    }
                }
                seen[y * N + x] = in_sight;
                explored[y * N + x] |= in_sight;
            }
        }
        paint_all();
    }

    void grid(const std::vector<Centre>& cs) {
        std::fill(seen.begin(), seen.end(), uint8_t{0});
        for (const Centre& c : cs) {
            int reach = static_cast<int>(std::ceil(c.r));
            for (int dy = -reach; dy <= reach; ++dy) {
                int y = c.y + dy;
                if (y < 0 || y >= N) continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    int x = c.x + dx;
                    if (x < 0 || x >= N || dx * dx + dy * dy > c.r * c.r) continue;
                    seen[y * N + x] = 1;
                    explored[y * N + x] = 1;
                }
            }
        }
        paint_all();
    }
};

void BM_FogRefresh(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<FogSight> frames = walks(static_cast<int>(state.range(0)));
    std::vector<std::vector<Centre>> cs;
    for (const auto& f : frames) cs.push_back(centres(f));
    const bool full = state.range(1) != 0;
    FogVeil::set_variant(full ? "full" : "cheap");
    Fog fog;
    FogVeil veil(fog);
    fog.setup(N, "normal");
    FogVeil::set_variant("cheap");
    Reference naive, grid;
    // The three agree on every cell of every frame before anything is timed.
    for (int f = 0; f < FRAMES; ++f) {
        fog.refresh(frames[f]);
        naive.naive(cs[f]);
        grid.grid(cs[f]);
        for (int i = 0; i < N * N; ++i) {
            if (fog.state_at({i % N, i / N}) != naive.drawn[i] || naive.drawn[i] != grid.drawn[i]) {
                state.SkipWithError("fog and references disagree");
                return;
            }
        }
    }
    double t_fog = 0, t_naive = 0, t_grid = 0;
    int64_t refreshes = 0, cells_changed = 0;
    for (auto _ : state) {
        for (int f = 0; f < FRAMES; ++f) {
            auto t0 = Clock::now();
            fog.refresh(frames[f]);
            auto t1 = Clock::now();
            naive.naive(cs[f]);
            auto t2 = Clock::now();
            grid.grid(cs[f]);
            auto t3 = Clock::now();
            t_fog += std::chrono::duration<double>(t1 - t0).count();
            t_naive += std::chrono::duration<double>(t2 - t1).count();
            t_grid += std::chrono::duration<double>(t3 - t2).count();
            cells_changed += grid.changed;
            ++refreshes;
        }
        benchmark::DoNotOptimize(veil.version());
    }
    const double per = 1e6 / static_cast<double>(refreshes);
    state.counters["fog_us"] = t_fog * per;
    state.counters["naive_us"] = t_naive * per;
    state.counters["grid_us"] = t_grid * per;
    state.counters["naive_ratio"] = t_naive / t_fog;
    state.counters["grid_ratio"] = t_grid / t_fog;
    state.counters["seen_cells"] = static_cast<double>(fog.seen_count());
    state.counters["changed_cells"] = static_cast<double>(cells_changed) / static_cast<double>(refreshes);
}

BENCHMARK(BM_FogRefresh)
    ->ArgNames({"viewers", "full"})
    ->Args({50, 0})
    ->Args({300, 0})
    ->Args({500, 0})
    ->Args({300, 1})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
