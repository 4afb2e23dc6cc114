#include "units/target_index.h"

#include <algorithm>

#include "units/map_building.h"
#include "units/mob.h"

namespace quill {

int& TargetIndex::slot_of(const MapObject& o) { return o._index_slot; }

void TargetIndex::reset(int map_size) {
    for (const MobEntry& e : _mobs) {
        if (Mob* m = e.ref.get()) slot_of(*m) = -1;
    }
    for (const BuildingEntry& e : _blds) {
        if (MapBuilding* b = e.ref.get()) slot_of(*b) = -1;
    }
    _size = std::max(1, map_size);
    _nb = (_size + BUCKET - 1) / BUCKET;
    _mobs.clear();
    _mob_free.clear();
    _mob_live = 0;
    _mob_stamp = 0;
    _seats.clear();
    _blds.clear();
    _bld_free.clear();
    _bld_stamp = 0;
    for (int l = 0; l < LISTS; ++l) {
        _bld_live[l] = 0;
        _bld_buckets[l].assign(size_t(_nb * _nb), {});
    }
}

int TargetIndex::bucket_axis(double v) const {
    // Cells are centred on whole numbers, so block b spans
    // [b * BUCKET - 0.5, (b + 1) * BUCKET - 0.5); off the map clamps to the
    // edge blocks, and a non-number to block 0.
    const double b = std::floor((v + 0.5) / BUCKET);
    if (!(b > 0.0)) return 0;
    if (b >= double(_nb - 1)) return _nb - 1;
    return int(b);
}

int TargetIndex::bucket_of(Vec2 tp) const { return bucket_axis(tp.y) * _nb + bucket_axis(tp.x); }

TargetIndex::Ring TargetIndex::ring(Vec2 p, int qx, int qy, int k) const {
    Ring r{std::max(0, qx - k), std::max(0, qy - k), std::min(_nb - 1, qx + k), std::min(_nb - 1, qy + k), INF,
           false};
    r.last = r.x0 == 0 && r.y0 == 0 && r.x1 == _nb - 1 && r.y1 == _nb - 1;
    // What is not in rings 0 to k lies beyond one of the sides of this
    // block that do not stand on the map's edge (the edge blocks hold
    // everything off the map on their side).
    const double px = p.x, py = p.y;
    double lower = INF;
    if (qx - k > 0) lower = std::min(lower, px - (double((qx - k) * BUCKET) - 0.5));
    if (qy - k > 0) lower = std::min(lower, py - (double((qy - k) * BUCKET) - 0.5));
    if (qx + k < _nb - 1) lower = std::min(lower, double((qx + k + 1) * BUCKET) - 0.5 - px);
    if (qy + k < _nb - 1) lower = std::min(lower, double((qy + k + 1) * BUCKET) - 0.5 - py);
    // A margin for the rounding of the distances compared against it.
    r.lower = lower - 1e-6;
    return r;
}

TargetIndex::SeatGrid& TargetIndex::grid_for(int team) {
    for (SeatGrid& g : _seats) {
        if (g.team == team) return g;
    }
    SeatGrid g;
    g.team = team;
    g.buckets.assign(size_t(_nb * _nb), {});
    _seats.push_back(std::move(g));
    return _seats.back();
}

void TargetIndex::file(int id) {
    MobEntry& e = _mobs[size_t(id)];
    SeatGrid& g = grid_for(e.team);
    std::vector<int>& bucket = g.buckets[size_t(e.bucket)];
    e.at = int(bucket.size());
    bucket.push_back(id);
    ++g.count;
}

void TargetIndex::unfile(int id) {
    MobEntry& e = _mobs[size_t(id)];
    SeatGrid& g = grid_for(e.team);
    std::vector<int>& bucket = g.buckets[size_t(e.bucket)];
    const int last = bucket.back();
    bucket[size_t(e.at)] = last;
    _mobs[size_t(last)].at = e.at;
    bucket.pop_back();
    --g.count;
    e.at = -1;
}

void TargetIndex::add(Mob& m) {
    if (slot_of(m) >= 0) return;
    int id;
    if (!_mob_free.empty()) {
        id = _mob_free.back();
        _mob_free.pop_back();
    } else {
        id = int(_mobs.size());
        _mobs.emplace_back();
    }
    MobEntry& e = _mobs[size_t(id)];
    e.ref = Ref<Mob>(m);
    e.team = m.team;
    e.bucket = bucket_of(m.tp);
    e.stamp = _mob_stamp++;
    slot_of(m) = id;
    file(id);
    ++_mob_live;
}

void TargetIndex::remove(const Mob& m) {
    const int id = slot_of(m);
    if (id < 0 || size_t(id) >= _mobs.size()) return;
    unfile(id);
    _mobs[size_t(id)].ref.reset();
    _mob_free.push_back(id);
    slot_of(m) = -1;
    --_mob_live;
}

void TargetIndex::moved(const Mob& m) {
    const int id = slot_of(m);
    if (id < 0 || size_t(id) >= _mobs.size()) return;
    MobEntry& e = _mobs[size_t(id)];
    const int b = bucket_of(m.tp);
    if (b == e.bucket && m.team == e.team) return;
    unfile(id);
    e.bucket = b;
    e.team = m.team;
    file(id);
}

void TargetIndex::add(MapBuilding& b, int list) {
    if (slot_of(b) >= 0 || list < 0 || list >= LISTS) return;
    int id;
    if (!_bld_free.empty()) {
        id = _bld_free.back();
        _bld_free.pop_back();
    } else {
        id = int(_blds.size());
        _blds.emplace_back();
    }
    BuildingEntry& e = _blds[size_t(id)];
    e.ref = Ref<MapBuilding>(b);
    e.list = list;
    e.stamp = _bld_stamp++;
    e.buckets.clear();
    e.seen = 0;
    // Every block the footprint, widened by half a cell, touches.
    const Recti r = b.rect();
    const double x0 = r.x - 0.5, y0 = r.y - 0.5;
    const double x1 = x0 + std::max(0, r.w), y1 = y0 + std::max(0, r.h);
    const int bx0 = bucket_axis(x0), bx1 = bucket_axis(x1), by0 = bucket_axis(y0), by1 = bucket_axis(y1);
    for (int by = by0; by <= by1; ++by) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            const int k = by * _nb + bx;
            e.buckets.push_back(k);
            _bld_buckets[list][size_t(k)].push_back(id);
        }
    }
    slot_of(b) = id;
    ++_bld_live[list];
}

void TargetIndex::remove(const MapBuilding& b) {
    const int id = slot_of(b);
    if (id < 0 || size_t(id) >= _blds.size()) return;
    BuildingEntry& e = _blds[size_t(id)];
    for (int k : e.buckets) {
        std::vector<int>& bucket = _bld_buckets[e.list][size_t(k)];
        bucket.erase(std::find(bucket.begin(), bucket.end(), id));
    }
    e.buckets.clear();
    e.ref.reset();
    _bld_free.push_back(id);
    --_bld_live[e.list];
    slot_of(b) = -1;
}

void TargetIndex::rebuild(const std::vector<Ref<Mob>>& mobs, const std::vector<Ref<MapBuilding>>& buildings,
                          const std::vector<Ref<MapBuilding>>& foes) {
    reset(_size);
    // Entries of freed objects still count, so the counts keep matching the
    // lists' lengths until the lists drop them.
    for (const Ref<Mob>& r : mobs) {
        if (Mob* m = r.get()) {
            add(*m);
        } else {
            ++_mob_stamp;
            ++_mob_live;
        }
    }
    const std::vector<Ref<MapBuilding>>* lists[LISTS] = {&buildings, &foes};
    for (int l = 0; l < LISTS; ++l) {
        for (const Ref<MapBuilding>& r : *lists[l]) {
            if (MapBuilding* b = r.get()) {
                add(*b, l);
            } else {
                ++_bld_stamp;
                ++_bld_live[l];
            }
        }
    }
}

}  // namespace quill
