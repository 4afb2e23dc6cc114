/*
 * Turns a size and a seed into terrain by a chain of passes over flat byte grids. wetness marks
 * wet cells from noise, smooth and drop_small_water tidy that mask, and shores turns it into
 * terrain ids. find_lakes reads those ids, and the grass and dirt passes then change land cells
 * only, so the lake list stays true. inland_cells runs last because it reads the finished grid.
 * naval_spawn stands apart: it needs only a lake list, the map size and some buildings.
 */
#include "core/map_gen.h"

#include <algorithm>
#include <cmath>

#include "core/terrain_blend.h"
#include "engine/noise.h"

namespace quill {

namespace {

using TB = TerrainBlend;

struct Grid {
    int n;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < n && y < n; }
    // Test inside first: a bad coordinate still gives an index, often one within the grid. With n
    // = 16, at(-1, 2) is 31, the last cell of row 1.
    size_t at(int x, int y) const { return size_t(y) * size_t(n) + size_t(x); }
};

// Squared distance from the middle, exact in doubles for any map size.
double centre_d2(int n, int x, int y) {
    const double c = n / 2.0;
    const double dx = x - c, dy = y - c;
    // Left squared because the passes compare it with a squared radius (24 becomes 576).
    return dx * dx + dy * dy;
}

Noise make_noise(uint64_t seed, float frequency, int octaves = 0) {
    Noise noise(seed);
    noise.set_frequency(frequency);
    if (octaves > 0) noise.set_octaves(octaves);  // else the generator's default
    return noise;
}

// The 4-connected body of cells with `want[i]` from `start`, depth first
// (see the class comment for the order). Marks `seen`; appends to `body`.
void fill(const std::vector<uint8_t>& want, Grid g, size_t start, std::vector<uint8_t>& seen, std::vector<int>& body,
          std::vector<int>& stack) {
    stack.clear();
    stack.push_back(int(start));
    // The start itself is not tested, so callers pass a wanted cell not yet seen. They also clear
    // `body`; `stack` is scratch space.
    seen[start] = 1;
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        body.push_back(i);
        const int x = i % g.n, y = i / g.n;
        const Vec2i next[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const Vec2i& c : next) {
            if (!g.inside(c.x, c.y)) continue;
            const size_t j = g.at(c.x, c.y);
            if (want[j] && !seen[j]) {
                // Marked on the push, not the pop: a cell reached from two sides would otherwise
                // be stacked twice and counted twice in the body.
                seen[j] = 1;
                stack.push_back(int(j));
            }
        }
    }
}

void wetness(Grid g, uint64_t seed, std::vector<uint8_t>& wet) {
    // Each source has its own offset from the seed. Changing an offset, a frequency or an octave
    // count changes the map that a given seed makes.
    const Noise lake = make_noise(seed, 0.017f, 4);
    const Noise warp = make_noise(seed + 5, 0.03f);
    const Noise river = make_noise(seed + 31, 0.009f, 2);
    const Noise ford = make_noise(seed + 77, 0.04f);
    const double dry_d2 = MapGen::CENTRE_DRY * MapGen::CENTRE_DRY;
    for (int y = 0; y < g.n; ++y) {
        for (int x = 0; x < g.n; ++x) {
            const int edge = std::min(std::min(x, y), std::min(g.n - 1 - x, g.n - 1 - y));
            // Skipped cells keep the 0 the caller filled the grid with. edge is 0 on the rim, so
            // an EDGE_DRY of 4 keeps rows and columns 0 to 3 dry.
            if (edge < MapGen::EDGE_DRY || centre_d2(g.n, x, y) < dry_d2) continue;
            const float fx = float(x), fy = float(y);
            // Lakes and rivers are sampled at a shifted point, which bends their outlines; a warp
            // of 0.5 shifts it 7 cells. The y shift reads the same noise elsewhere, so that x and
            // y do not move in step.
            const float wx = float(double(x) + double(warp.get(fx, fy)) * 14.0);
            const float wy = float(double(y) + double(warp.get(fx + 97.0f, fy + 53.0f)) * 14.0);
            bool w = lake.get(wx, wy) > 0.3f;
            // A river is the thin band where its noise crosses zero. Where ford reaches 0.4 the
            // band is left dry as a crossing; cells already wet as lake are not cut.
            if (!w) w = std::fabs(river.get(wx, wy)) < 0.04f && ford.get(fx, fy) < 0.4f;
            wet[g.at(x, y)] = w;
        }
    }
}

void smooth(Grid g, std::vector<uint8_t>& wet) {
    const double dry_d2 = MapGen::CENTRE_DRY * MapGen::CENTRE_DRY;
    std::vector<uint8_t> next;
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass reads `wet` and writes `next`, so a cell never sees a neighbour already
        // changed in the same pass. The copy also carries over the cells skipped below.
        next = wet;
        for (int y = 1; y <= g.n - 2; ++y) {
            for (int x = 1; x <= g.n - 2; ++x) {
                // Corners of the circle can have five neighbours outside it, enough to flood, so
                // the circle needs this test. A cell in the dry edge band has at most three beyond
                // the band and stays dry without one.
                if (centre_d2(g.n, x, y) < dry_d2) continue;
                int count = 0;
                for (const Vec2i& d : TB::NB) count += wet[g.at(x + d.x, y + d.y)];
                // A straight shore holds still: its dry cells have 3 wet neighbours, under 5, and
                // its wet cells have 5, at least 3. Lone wet cells vanish and dry notches fill.
                next[g.at(x, y)] = wet[g.at(x, y)] ? count >= 3 : count >= 5;
            }
        }
        wet.swap(next);
    }
}

// Bodies too thin to hold MIN_DEEP cells surrounded by water dry up. A deep
// cell's eight neighbours all lie in its own body, so the bodies can be
// judged one after another.
void drop_small_water(Grid g, std::vector<uint8_t>& wet) {
    std::vector<uint8_t> seen(wet.size());
    std::vector<int> body, stack;
    for (size_t i = 0; i < wet.size(); ++i) {
        if (!wet[i] || seen[i]) continue;
        body.clear();
        fill(wet, g, i, seen, body, stack);
        int deep = 0;
        for (int c : body) {
            const int x = c % g.n, y = c / g.n;
            // A rim cell has neighbours off the map, so it cannot count as deep, and reading them
            // would leave the grid.
            if (x == 0 || y == 0 || x == g.n - 1 || y == g.n - 1) continue;
            bool all = true;
            for (const Vec2i& d : TB::NB) all = all && wet[g.at(x + d.x, y + d.y)];
            deep += all;
        }
        // Away from the rim, a 7 by 7 pool has 5 by 5 = 25 deep cells and stays; a 6 by 8 pool has
        // 4 by 6 = 24 and dries up.
        if (deep < MapGen::MIN_DEEP)
            for (int c : body) wet[size_t(c)] = 0;
    }
}

void shores(Grid g, const std::vector<uint8_t>& wet, std::vector<uint8_t>& tgrid) {
    for (int y = 0; y < g.n; ++y) {
        for (int x = 0; x < g.n; ++x) {
            const bool w = wet[g.at(x, y)];
            bool other = false;  // a neighbour inside the map of the other kind
            for (const Vec2i& d : TB::NB) {
                const int nx = x + d.x, ny = y + d.y;
                // Neighbours off the map are ignored, so the rim alone makes no shore. Afterwards
                // a WATER cell touches only WATER and SHALLOWS, diagonals included.
                if (g.inside(nx, ny) && bool(wet[g.at(nx, ny)]) != w) {
                    other = true;
                    break;
                }
            }
            tgrid[g.at(x, y)] = w ? (other ? TB::SHALLOWS : TB::WATER) : (other ? TB::BEACH : TB::GRASS);
        }
    }
}

std::vector<std::vector<int>> find_lakes(Grid g, const std::vector<uint8_t>& tgrid) {
    std::vector<uint8_t> deep(tgrid.size()), seen(tgrid.size());
    // Only WATER counts, not SHALLOWS, so one body of water with a narrow neck can give two lakes.
    for (size_t i = 0; i < tgrid.size(); ++i) deep[i] = tgrid[i] == TB::WATER;
    std::vector<std::vector<int>> lakes;
    std::vector<int> body, stack;
    for (size_t i = 0; i < tgrid.size(); ++i) {
        if (!deep[i] || seen[i]) continue;
        body.clear();
        fill(deep, g, i, seen, body, stack);
        // Smaller pools stay on the map but are not listed. The body is copied in because the next
        // fill reuses it.
        if (int(body.size()) >= MapGen::MIN_LAKE) lakes.push_back(body);
    }
    return lakes;
}

void grass_patches(Grid g, uint64_t seed, std::vector<uint8_t>& tgrid) {
    const Noise patch = make_noise(seed + 211, 0.045f, 2);
    for (int y = 0; y < g.n; ++y) {
        for (int x = 0; x < g.n; ++x) {
            uint8_t& t = tgrid[g.at(x, y)];
            // Shores are already laid, and this test leaves water, shallows and beaches as they
            // are. Noise from -0.26 to 0.22 leaves plain grass.
            if (t != TB::GRASS) continue;
            const float v = patch.get(float(x), float(y));
            if (v > 0.22f) {
                t = TB::GRASS2;
            } else if (v < -0.26f) {
                t = TB::GRASS3;
            }
        }
    }
}

void dirt_patches(Grid g, uint64_t seed, std::vector<uint8_t>& tgrid) {
    Rng dirt(seed + 313);
    // One try per 8000 cells: n = 200 gives 5, while n = 100 would give 1 and is raised to 2.
    const int tries = std::max(2, int(int64_t(g.n) * g.n / 8000));
    const double no_dirt_d2 = MapGen::CENTRE_NO_DIRT * MapGen::CENTRE_NO_DIRT;
    std::vector<uint8_t> claimed(tgrid.size());
    auto fit = [&](int x, int y) {
        // The margin of 2 keeps the 3 by 3 scan below inside the map.
        if (x < 2 || y < 2 || x >= g.n - 2 || y >= g.n - 2) return false;
        if (claimed[g.at(x, y)] || centre_d2(g.n, x, y) < no_dirt_d2) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const size_t j = g.at(x + dx, y + dy);
                const uint8_t t = tgrid[j];
                // Claimed neighbours are allowed, so a patch can grow past its own cells and touch
                // another patch, but it never borders a beach or water.
                if (!(t == TB::GRASS || t == TB::GRASS2 || t == TB::GRASS3 || claimed[j])) return false;
            }
        return true;
    };
    std::vector<int> frontier;
    for (int k = 0; k < tries; ++k) {
        const int sx = int(dirt.randi_range(8, g.n - 9));
        const int sy = int(dirt.randi_range(8, g.n - 9));
        if (!g.inside(sx, sy) || centre_d2(g.n, sx, sy) < no_dirt_d2) continue;
        const uint8_t at = tgrid[g.at(sx, sy)];
        if (at == TB::WATER || at == TB::SHALLOWS || at == TB::BEACH) continue;
        // The draws come in a fixed order: x, y, kind, budget, then one per pick. Adding or moving
        // one changes every later patch for the same seed.
        const uint8_t kind = TB::DIRTS[dirt.next_u32() % 3];
        const int budget = int(dirt.randi_range(40, 140));
        frontier.assign(1, int(g.at(sx, sy)));
        int laid = 0;
        while (!frontier.empty() && laid < budget) {
            const size_t pick = dirt.next_u32() % uint32_t(frontier.size());
            const int c = frontier[pick];
            // The last entry fills the gap, so removal takes no shifting; the resulting order
            // affects later picks.
            frontier[pick] = frontier.back();
            frontier.pop_back();
            const int x = c % g.n, y = c / g.n;
            // A cell can be in the frontier more than once, or the start may lie on an earlier
            // patch, so it is tested again here. A rejected cell uses up a draw but none of the
            // budget.
            if (!fit(x, y)) continue;
            claimed[size_t(c)] = 1;
            tgrid[size_t(c)] = kind;
            ++laid;
            const Vec2i next[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const Vec2i& d : next)
                if (fit(d.x, d.y)) frontier.push_back(int(g.at(d.x, d.y)));
        }
    }
}

void inland_cells(Grid g, const std::vector<uint8_t>& tgrid, std::vector<uint8_t>& inland) {
    // Summed counts of cells that are not dry open ground.
    const int w = g.n + 1;
    std::vector<int> sum(size_t(w) * w);
    // Entry (x + 1, y + 1) counts the bad cells from the corner to (x, y) inclusive. Row 0 and
    // column 0 stay zero, which spares the rim a special case.
    for (int y = 0; y < g.n; ++y)
        for (int x = 0; x < g.n; ++x)
            sum[size_t(y + 1) * w + x + 1] = !TB::is_grass(tgrid[g.at(x, y)]) + sum[size_t(y) * w + x + 1] +
                                             sum[size_t(y + 1) * w + x] - sum[size_t(y) * w + x];
    const int r = MapGen::INLAND_RADIUS;
    for (int y = 0; y < g.n; ++y) {
        // The upper ends are exclusive: y = 10 with radius 3 covers rows 7 to 13. At the rim the
        // square is clipped, so cells off the map do not count against it.
        const int y0 = std::max(0, y - r), y1 = std::min(g.n, y + r + 1);
        for (int x = 0; x < g.n; ++x) {
            const int x0 = std::max(0, x - r), x1 = std::min(g.n, x + r + 1);
            const int bad = sum[size_t(y1) * w + x1] - sum[size_t(y0) * w + x1] - sum[size_t(y1) * w + x0] +
                            sum[size_t(y0) * w + x0];
            inland[g.at(x, y)] = bad == 0;
        }
    }
}

}  // namespace

bool MapGen::generate(int n, int64_t seed) {
    // Cleared before the size check, so a refused size leaves an empty map rather than the
    // previous one; world_seed and rng keep their old values.
    size = 0;
    tgrid.clear();
    inland.clear();
    lakes.clear();
    if (n < MIN_SIZE || n > MAX_SIZE) return false;
    size = n;
    world_seed = seed;
    // Seeds of the sources wrap as unsigned, so any saved seed is safe.
    const uint64_t s = uint64_t(seed);
    rng.seed(s);
    const Grid g{n};
    const size_t cells = size_t(n) * size_t(n);
    std::vector<uint8_t> wet(cells);
    wetness(g, s, wet);
    smooth(g, wet);
    drop_small_water(g, wet);
    tgrid.assign(cells, TB::GRASS);
    shores(g, wet, tgrid);
    lakes = find_lakes(g, tgrid);
    grass_patches(g, s, tgrid);
    dirt_patches(g, s, tgrid);
    inland.assign(cells, 0);
    inland_cells(g, tgrid, inland);
    return true;
}

Vec2i MapGen::naval_spawn(const std::vector<std::vector<int>>& lakes, int size, std::span<const Vec2> buildings) {
    if (size <= 0 || buildings.empty()) return {-1, -1};
    auto dist = [size](int cell, Vec2 b) {
        const double dx = double(cell % size) - double(b.x), dy = double(cell / size) - double(b.y);
        return std::sqrt(dx * dx + dy * dy);
    };
    int chosen = -1;
    double best = 18.0;  // only a distance below it counts
    for (size_t l = 0; l < lakes.size(); ++l) {
        // Every fifth cell is enough to judge a lake's distance. On a tie the lake listed first
        // wins.
        for (size_t k = 0; k < lakes[l].size(); k += 5) {
            for (const Vec2& b : buildings) {
                const double d = dist(lakes[l][k], b);
                if (d < best) {
                    best = d;
                    chosen = int(l);
                }
            }
        }
    }
    if (chosen < 0) return {-1, -1};
    const std::vector<int>& lake = lakes[size_t(chosen)];
    int pick = -1;
    double best_err = 0.0;
    for (size_t k = 0; k < lake.size(); k += 3) {
        double d = dist(lake[k], buildings[0]);
        for (const Vec2& b : buildings.subspan(1)) d = std::min(d, dist(lake[k], b));
        // The 60 is a penalty, not a ban. A cell at 19 scores 11 + 60 = 71 and loses even to one
        // at 100, which scores 70; a lake wholly within 20 still gives its farthest sampled cell.
        const double err = std::fabs(d - 30.0) + (d < 20.0 ? 60.0 : 0.0);
        if (pick < 0 || err < best_err) {
            pick = lake[k];
            best_err = err;
        }
    }
    return {pick % size, pick / size};
}

}  // namespace quill
