#pragma once
// The searches of TargetIndex, for the files that ask them.
#include <algorithm>

#include "core/path_grids.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/target_index.h"

namespace quill {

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
    double best_d = 0.0;
    int64_t best_stamp = 0;
    const auto visit = [&](const SeatGrid& g, int bx, int by) {
        for (int id : g.buckets[size_t(by * _nb + bx)]) {
            const MobEntry& e = _mobs[size_t(id)];
            Mob* m = e.ref.get();
            if (!m || !ok(*m)) continue;
            const double d = PathGrids::distance(p, m->tp);
            if (!(d < r)) continue;
            if (!best || d < best_d || (d == best_d && e.stamp < best_stamp)) {
                best = m;
                best_d = d;
                best_stamp = e.stamp;
            }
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

template <class SeatOk, class Fn>
void TargetIndex::each_mob_within(Vec2 p, double r, SeatOk&& seat_ok, Fn&& fn) const {
    if (!(r > 0.0)) return;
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
                    if (m && PathGrids::distance(p, m->tp) < r) found.push_back({e.stamp, m});
                }
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.stamp < b.stamp; });
    for (const Found& f : found) fn(*f.mob);
}

template <class Ok>
MapBuilding* TargetIndex::nearest_building(Vec2 p, double r, unsigned lists, Ok&& ok) const {
    if (!(r > 0.0)) return nullptr;
    size_t left = 0;
    for (int l = 0; l < LISTS; ++l) {
        if (lists & (1u << l)) left += _bld_live[l];
    }
    if (left == 0) return nullptr;
    const uint32_t epoch = ++_epoch;
    if (epoch == 0) {
        for (const BuildingEntry& e : _blds) e.seen = 0;
    }
    const int q = bucket_of(p);
    const int qx = q % _nb, qy = q / _nb;
    MapBuilding* best = nullptr;
    double best_d = 0.0;
    int best_list = 0;
    int64_t best_stamp = 0;
    const auto visit = [&](int bx, int by) {
        for (int l = 0; l < LISTS; ++l) {
            if (!(lists & (1u << l))) continue;
            for (int id : _bld_buckets[l][size_t(by * _nb + bx)]) {
                const BuildingEntry& e = _blds[size_t(id)];
                if (e.seen == epoch) continue;
                e.seen = epoch;
                if (left > 0) --left;
                MapBuilding* b = e.ref.get();
                if (!b || !ok(*b, l)) continue;
                const double d = b->dist_to(p);
                if (!(d < r)) continue;
                const bool earlier = l < best_list || (l == best_list && e.stamp < best_stamp);
                if (!best || d < best_d || (d == best_d && earlier)) {
                    best = b;
                    best_d = d;
                    best_list = l;
                    best_stamp = e.stamp;
                }
            }
        }
    };
    for (int k = 0;; ++k) {
        const Ring ring_k = ring(p, qx, qy, k);
        for (int by = ring_k.y0; by <= ring_k.y1; ++by) {
            const bool edge_row = by == qy - k || by == qy + k;
            for (int bx = ring_k.x0; bx <= ring_k.x1; ++bx) {
                if (edge_row || bx == qx - k || bx == qx + k) visit(bx, by);
            }
        }
        // Entries of freed buildings are never met in a block, so `left`
        // only ends the walk early when every live one has been seen.
        if (ring_k.last || left == 0 || ring_k.lower >= r || (best && ring_k.lower > best_d)) break;
    }
    return best;
}

}  // namespace quill
