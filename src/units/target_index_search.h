#pragma once
// The searches of TargetIndex, for the files that ask them.
#include <algorithm>
#include <cmath>

#include "core/path_grids.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/target_index.h"

namespace quill {

namespace target_index_detail {
// PathGrids::distance, in line: the same operations, so the same answers.
inline double distance(Vec2 a, Vec2 b) {
    const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    return std::sqrt(dx * dx + dy * dy);
}
inline double square(Vec2 a, Vec2 b) {
    const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    return dx * dx + dy * dy;
}
// Squares a little past a radius either way: a squared distance outside
// these settles "within r" without the root; in between the root decides,
// as the scan's does.
inline double square_below(double r) { return r * r * (1.0 - 1e-9); }
inline double square_above(double r) { return r * r * (1.0 + 1e-9); }
}  // namespace target_index_detail

template <class SeatOk, class Ok>
Mob* TargetIndex::nearest_mob(Vec2 p, double r, SeatOk&& seat_ok, Ok&& ok) const {
    // The seats asked about, so a ring walks only their blocks.
    const SeatGrid* grids[16];
    int n = 0;
    for (const SeatGrid& g : _seats) {
        if (g.count > 0 && n < 16 && seat_ok(g.team)) grids[n++] = &g;
    }
    if (n == 0 || !(r > 0.0)) return nullptr;
    // More seats than room above would be missed: walk every one of them.
    const bool all = std::count_if(_seats.begin(), _seats.end(),
                                   [&](const SeatGrid& g) { return g.count > 0 && seat_ok(g.team); }) > n;
    const int q = bucket_of(p);
    const int qx = q % _nb, qy = q / _nb;
    Mob* best = nullptr;
    double best_d = 0.0, best_d2 = 0.0;
    int64_t best_stamp = 0;
    const double r2 = target_index_detail::square_above(r);
    const auto visit = [&](const SeatGrid& g, int bx, int by) {
        for (int id : g.buckets[size_t(by * _nb + bx)]) {
            const MobEntry& e = _mobs[size_t(id)];
            Mob* m = e.ref.get();
            if (!m) continue;
            const double d2 = target_index_detail::square(p, m->tp);
            // Farther than the best and later in the list: it cannot win,
            // not even a tie.
            if (!(d2 <= r2) || (best && d2 > best_d2 && e.stamp > best_stamp)) continue;
            const double d = std::sqrt(d2);
            if (!(d < r)) continue;
            if (best && !(d < best_d || (d == best_d && e.stamp < best_stamp))) continue;
            if (!ok(*m)) continue;
            best = m;
            best_d = d;
            best_d2 = d2;
            best_stamp = e.stamp;
        }
    };
    for (int k = 0;; ++k) {
        const Ring ring_k = ring(p, qx, qy, k);
        const auto walk = [&](const SeatGrid& g) {
            for (int by = ring_k.y0; by <= ring_k.y1; ++by) {
                const bool edge_row = by == qy - k || by == qy + k;
                for (int bx = ring_k.x0; bx <= ring_k.x1; ++bx) {
                    if (edge_row || bx == qx - k || bx == qx + k) visit(g, bx, by);
                }
            }
        };
        if (all) {
            for (const SeatGrid& g : _seats) {
                if (g.count > 0 && seat_ok(g.team)) walk(g);
            }
        } else {
            for (int i = 0; i < n; ++i) walk(*grids[i]);
        }
        if (ring_k.last || ring_k.lower >= r || (best && ring_k.lower > best_d)) break;
    }
    return best;
}

template <bool ORDERED, class SeatOk, class Fn>
void TargetIndex::each_mob_within(Vec2 p, double r, SeatOk&& seat_ok, Fn&& fn) const {
    if (!(r > 0.0)) return;
    const double inside = target_index_detail::square_below(r), outside = target_index_detail::square_above(r);
    struct Found {
        int64_t stamp;
        Mob* mob;
    };
    std::vector<Found> found;
    const double lo_x = double(p.x) - r, hi_x = double(p.x) + r, lo_y = double(p.y) - r, hi_y = double(p.y) + r;
    const int bx0 = bucket_axis(lo_x), bx1 = bucket_axis(hi_x), by0 = bucket_axis(lo_y), by1 = bucket_axis(hi_y);
    for (const SeatGrid& g : _seats) {
        if (g.count == 0 || !seat_ok(g.team)) continue;
        for (int by = by0; by <= by1; ++by) {
            for (int bx = bx0; bx <= bx1; ++bx) {
                for (int id : g.buckets[size_t(by * _nb + bx)]) {
                    const MobEntry& e = _mobs[size_t(id)];
                    Mob* m = e.ref.get();
                    if (!m) continue;
                    const double d2 = target_index_detail::square(p, m->tp);
                    if (!(d2 <= outside) || (d2 >= inside && !(std::sqrt(d2) < r))) continue;
                    if constexpr (ORDERED) {
                        found.push_back({e.stamp, m});
                    } else {
                        fn(*m);
                    }
                }
            }
        }
    }
    if constexpr (ORDERED) {
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.stamp < b.stamp; });
        for (const Found& f : found) fn(*f.mob);
    }
}

template <class SeatOk, class TagOk, class Ok>
MapBuilding* TargetIndex::nearest_building(Vec2 p, double r, unsigned lists, SeatOk&& seat_ok, TagOk&& tag_ok,
                                           Ok&& ok) const {
    MapBuilding* best = nullptr;
    double best_d = INF;
    int best_list = 0, best_stamp = 0;
    const double px = p.x, py = p.y;
    // The scan's own numbers: the point clamped into a box in floats, the
    // distance in doubles.
    const auto dist2 = [&](const Box& b) {
        const double dx = px - double(std::clamp(p.x, b.x0, b.x1));
        const double dy = py - double(std::clamp(p.y, b.y0, b.y1));
        return dx * dx + dy * dy;
    };
    const auto dist = [&](const Box& b) { return std::sqrt(dist2(b)); };
    double best_d2 = INF;
    for (int l = 0; l < LISTS; ++l) {
        if (!(lists & (1u << l))) continue;
        for (const BuildingGrid& L : _bl[l].seats) {
            if (L.held.empty() || !seat_ok(L.team, l)) continue;
            _scratch.clear();
            for (int k : L.held) _scratch.push_back({dist(L.blocks[size_t(k)].box) - 1e-6, k});
            // Nearest box first; a few blocks settle most questions, so pick
            // each in turn rather than sort them all.
            for (size_t done = 0; done < _scratch.size(); ++done) {
                size_t m = done;
                for (size_t i = done + 1; i < _scratch.size(); ++i) {
                    if (_scratch[i].first < _scratch[m].first) m = i;
                }
                std::swap(_scratch[done], _scratch[m]);
                const double lower = _scratch[done].first;
                // A box farther than the best cannot beat it, nor tie it (ties
                // at the bound are still looked at).
                if (lower >= r || lower > best_d) break;
                for (int id : L.blocks[size_t(_scratch[done].second)].ids) {
                    const BuildingEntry& e = L.entries[size_t(id)];
                    if (!tag_ok(e.tag, l)) continue;
                    const bool earlier = l < best_list || (l == best_list && e.stamp < best_stamp);
                    const double d2 = dist2(e.box);
                    if (best && d2 > best_d2 && !earlier) continue;
                    const double d = std::sqrt(d2);
                    if (!(d < r)) continue;
                    if (best && !(d < best_d || (d == best_d && earlier))) continue;
                    MapBuilding* b = e.ref.get();
                    if (!b || !ok(*b, l)) continue;
                    best = b;
                    best_d = d;
                    best_d2 = d2;
                    best_list = l;
                    best_stamp = e.stamp;
                }
            }
        }
    }
    return best;
}

}  // namespace quill
