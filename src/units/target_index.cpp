/*
 * Keeps units and buildings filed in square blocks of the map, split by team, so that a search
 * looks at some blocks instead of whole lists. Each object carries an int slot: for a unit it is
 * the id in _mobs, for a building the number of a handle, and -1 means not filed. add, moved and
 * remove keep slots, entries and blocks in step one object at a time, while resync compares the
 * index with the lists and refills it on a mismatch. The block counts set by reset size the grids,
 * so it comes before the first add for a new map size.
 */
#include "units/target_index.h"

#include <algorithm>

#include "core/defs.h"
#include "units/map_building.h"
#include "units/mob.h"

namespace quill {

int& TargetIndex::slot_of(const MapObject& o) { return o._index_slot; }

// Row 2 of the table gives 4 << 2 = 16. A name outside the table gives 0, which sets nothing in a
// tag.
unsigned TargetIndex::drop_bit(std::string_view res) {
    for (size_t i = 0; i < Defs::RES_NAMES.size(); ++i) {
        if (Defs::RES_NAMES[i] == res) return DROP << i;
    }
    return 0;
}

// Slots go back to -1 while the entries still lead to their objects. add skips an object whose
// slot is 0 or more, so a stale slot would keep it out of the next fill.
void TargetIndex::clear() {
    for (const MobEntry& e : _mobs) {
        if (Mob* m = e.ref.get()) slot_of(*m) = -1;
    }
    for (BuildingList& list : _bl) {
        for (BuildingGrid& g : list.seats) {
            for (const BuildingEntry& e : g.entries) {
                if (MapBuilding* b = e.ref.get()) slot_of(*b) = -1;
            }
            // Only held blocks have ids, so the other blocks need no visit; this has to run before
            // held itself is emptied.
            for (int k : g.held) {
                g.blocks[size_t(k)].ids.clear();
                g.blocks[size_t(k)].at = -1;
            }
            g.entries.clear();
            g.free.clear();
            g.held.clear();
        }
        list.count = 0;
    }
    _handles.clear();
    _handle_free.clear();
    _mobs.clear();
    _mob_free.clear();
    _mob_live = 0;
    _mob_stamp = 0;
    // The blocks keep their room: a refill every step allocates nothing.
    for (SeatGrid& g : _seats) {
        if (g.count == 0) continue;
        for (auto& bucket : g.buckets) bucket.clear();
        g.count = 0;
    }
    _bld_stamp = 0;
}

// clear comes first because it finds the buildings through the grids dropped below. The grids were
// sized by the old block counts, so they are made anew on demand. A map size of 100 gives 13 unit
// blocks and 4 building blocks a side.
void TargetIndex::reset(int map_size) {
    clear();
    _size = std::max(1, map_size);
    _nb = (_size + BUCKET - 1) / BUCKET;
    _nbb = (_size + BUILDING_BUCKET - 1) / BUILDING_BUCKET;
    _seats.clear();
    for (BuildingList& list : _bl) list.seats.clear();
}

int TargetIndex::bucket_axis(double v) const {
    // Cells are centred on whole numbers, so block b spans
    // [b * BUCKET - 0.5, (b + 1) * BUCKET - 0.5); off the map clamps to the
    // edge blocks, and a non-number to block 0.
    const double b = std::floor((v + 0.5) / BUCKET);
    // Written so that a NaN fails the test and lands in block 0. Both clamps precede the cast, so
    // int sees only whole numbers from 1 to _nb - 2.
    if (!(b > 0.0)) return 0;
    if (b >= double(_nb - 1)) return _nb - 1;
    return int(b);
}

int TargetIndex::bucket_of(Vec2 tp) const { return bucket_axis(tp.y) * _nb + bucket_axis(tp.x); }

// For p at (20, 20) on a wide map the block is 2, spanning 15.5 to 23.5, so ring 0 gives a bound
// of 3.5 less the margin. When no side is open the bound stays infinite and the search ends.
TargetIndex::Ring TargetIndex::ring(Vec2 p, int qx, int qy, int k) const {
    Ring r{std::max(0, qx - k), std::max(0, qy - k), std::min(_nb - 1, qx + k), std::min(_nb - 1, qy + k), INF, false};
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

// Adding a team may move the vector's storage, so the reference holds only until the next new
// team.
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

// Expects team and bucket to be set in the entry already. The position kept in at lets unfile take
// the id out without a search.
void TargetIndex::file(int id) {
    MobEntry& e = _mobs[size_t(id)];
    SeatGrid& g = grid_for(e.team);
    std::vector<int>& bucket = g.buckets[size_t(e.bucket)];
    e.at = int(bucket.size());
    bucket.push_back(id);
    ++g.count;
}

// The last id fills the gap: taking 4 out of [4, 9, 7] leaves [7, 9] with 7 now at place 0. Order
// within a block is thus not kept; the stamps carry it.
void TargetIndex::unfile(int id) {
    MobEntry& e = _mobs[size_t(id)];
    SeatGrid& g = grid_for(e.team);
    std::vector<int>& bucket = g.buckets[size_t(e.bucket)];
    const int last = bucket.back();
    bucket[size_t(e.at)] = last;
    _mobs[size_t(last)].at = e.at;
    bucket.pop_back();
    --g.count;
    // Has to follow the swap: when id is itself the last one, the swap writes its old place back.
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
    // A reused id still gets a fresh stamp, so the unit ranks after those already filed.
    e.stamp = _mob_stamp++;
    slot_of(m) = id;
    file(id);
    ++_mob_live;
}

// The entry stays behind as an empty hole, because taking it out of the vector would shift the ids
// held in other slots.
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
    // Entries hold no position, and searches read it from the unit, so a step inside one block
    // needs no change here.
    if (b == e.bucket && m.team == e.team) return;
    // unfile finds the old block through the entry's team and bucket, so both are overwritten only
    // afterwards. The stamp stays, and with it the unit's list order.
    unfile(id);
    e.bucket = b;
    e.team = m.team;
    file(id);
}

// The index is handed out for the handle, since a reference would not outlive growth of the
// vector.
TargetIndex::BuildingGrid& TargetIndex::building_grid(BuildingList& list, int team, int& index) {
    for (size_t i = 0; i < list.seats.size(); ++i) {
        if (list.seats[i].team == team) {
            index = int(i);
            return list.seats[i];
        }
    }
    BuildingGrid g;
    g.team = team;
    g.blocks.assign(size_t(_nbb * _nbb), {});
    index = int(list.seats.size());
    list.seats.push_back(std::move(g));
    return list.seats.back();
}

void TargetIndex::add(MapBuilding& b, int list) {
    if (slot_of(b) >= 0 || list < 0 || list >= LISTS) return;
    int gi = 0;
    BuildingGrid& g = building_grid(_bl[list], b.team, gi);
    const std::optional<Recti> f = b.footprint();
    const Recti r = f.value_or(Recti{int(b.tp.x), int(b.tp.y), 0, 0});
    // The same floats the distance to a footprint clamps into.
    const float x0 = float(r.x) - 0.5f, y0 = float(r.y) - 0.5f;
    BuildingEntry e;
    // A footprint at x 10 and 3 wide gives a box from 9.5 to 12.5.
    e.box = {x0, y0, x0 + float(r.w), y0 + float(r.h)};
    e.stamp = _bld_stamp++;
    e.tag = {b.team, 0};
    if (b.is_farm()) e.tag.bits |= FARM;
    if (b.is_wall_or_gate()) e.tag.bits |= WALL_OR_GATE;
    if (const Defs::Building* def = Defs::building(b.kind)) {
        for (const std::string& res : def->drop) e.tag.bits |= drop_bit(res);
    }
    const auto axis = [this](double v) {
        const double k = std::floor((v + 0.5) / BUILDING_BUCKET);
        return !(k > 0.0) ? 0 : k >= double(_nbb - 1) ? _nbb - 1 : int(k);
    };
    // A building is filed by its centre alone and may stick out of its block, which is why each
    // block keeps a box of its own.
    e.bucket = axis((double(e.box.y0) + e.box.y1) / 2.0) * _nbb + axis((double(e.box.x0) + e.box.x1) / 2.0);
    e.ref = Ref<MapBuilding>(b);
    int id;
    if (!g.free.empty()) {
        id = g.free.back();
        g.free.pop_back();
        g.entries[size_t(id)] = std::move(e);
    } else {
        id = int(g.entries.size());
        g.entries.push_back(std::move(e));
    }
    const BuildingEntry& made = g.entries[size_t(id)];
    BuildingBlock& block = g.blocks[size_t(made.bucket)];
    block.ids.push_back(id);
    // The first building replaces the box instead of widening it, since an emptied block still has
    // its former one.
    if (block.at < 0) {
        block.at = int(g.held.size());
        g.held.push_back(made.bucket);
        block.box = made.box;
    } else {
        block.box = {std::min(block.box.x0, made.box.x0), std::min(block.box.y0, made.box.y0),
                     std::max(block.box.x1, made.box.x1), std::max(block.box.y1, made.box.y1)};
    }
    ++_bl[list].count;
    int h;
    if (!_handle_free.empty()) {
        h = _handle_free.back();
        _handle_free.pop_back();
    } else {
        h = int(_handles.size());
        _handles.emplace_back();
    }
    _handles[size_t(h)] = {list, gi, id};
    slot_of(b) = h;
}

// Call it after the ids have changed. A box cannot be shrunk from the removed building alone, so
// it is taken afresh from those that remain.
void TargetIndex::box_block(BuildingGrid& g, int k) {
    BuildingBlock& block = g.blocks[size_t(k)];
    if (block.ids.empty()) {
        // Out of the held list: the last held block takes its place.
        const int last = g.held.back();
        g.held[size_t(block.at)] = last;
        g.blocks[size_t(last)].at = block.at;
        g.held.pop_back();
        // Comes last, because a block that is itself the last held one has just had its old place
        // written back.
        block.at = -1;
        return;
    }
    Box box = g.entries[size_t(block.ids.front())].box;
    for (int id : block.ids) {
        const Box& bx = g.entries[size_t(id)].box;
        box = {std::min(box.x0, bx.x0), std::min(box.y0, bx.y0), std::max(box.x1, bx.x1), std::max(box.y1, bx.y1)};
    }
    block.box = box;
}

void TargetIndex::remove(const MapBuilding& b) {
    const int h = slot_of(b);
    if (h < 0 || size_t(h) >= _handles.size()) return;
    slot_of(b) = -1;
    const Handle at = _handles[size_t(h)];
    _handle_free.push_back(h);
    BuildingGrid& g = _bl[at.list].seats[size_t(at.grid)];
    BuildingEntry& e = g.entries[size_t(at.id)];
    BuildingBlock& block = g.blocks[size_t(e.bucket)];
    // The id leaves the block before box_block runs, or the box would still cover the removed
    // building.
    block.ids.erase(std::find(block.ids.begin(), block.ids.end(), at.id));
    box_block(g, e.bucket);
    e.ref.reset();
    g.free.push_back(at.id);
    --_bl[at.list].count;
}

// Filling in list order makes the stamps rise along each list. For three units whose middle
// reference is empty, the stamps are 0 and 2 and the count is 3.
void TargetIndex::rebuild(const std::vector<Ref<Mob>>& mobs, const std::vector<Ref<MapBuilding>>& buildings,
                          const std::vector<Ref<MapBuilding>>& foes) {
    clear();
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
                ++_bl[l].count;
            }
        }
    }
}

void TargetIndex::resync(const std::vector<Ref<Mob>>& mobs, const std::vector<Ref<MapBuilding>>& buildings,
                         const std::vector<Ref<MapBuilding>>& foes) {
    bool same = mobs.size() == _mob_live && buildings.size() == _bl[0].count && foes.size() == _bl[1].count;
    // Starts below the first stamp, which is 0. Stamps must then rise strictly, so a swapped pair
    // (1, then 0) or a unit listed twice forces a refill.
    int64_t last = -1;
    for (size_t i = 0; same && i < mobs.size(); ++i) {
        const Mob* m = mobs[i].get();
        if (!m) {
            same = false;  // a freed entry's place cannot be checked
            break;
        }
        const int id = slot_of(*m);
        same = id >= 0 && size_t(id) < _mobs.size() && _mobs[size_t(id)].ref.get() == m;
        same = same && _mobs[size_t(id)].stamp > last;
        if (same) last = _mobs[size_t(id)].stamp;
    }
    const std::vector<Ref<MapBuilding>>* lists[LISTS] = {&buildings, &foes};
    for (int l = 0; same && l < LISTS; ++l) {
        int last_b = -1;
        for (const Ref<MapBuilding>& r : *lists[l]) {
            const MapBuilding* b = r.get();
            const int h = b ? slot_of(*b) : -1;
            // The list number is checked too, so a building that went from one list to the other
            // is noticed.
            if (h < 0 || size_t(h) >= _handles.size() || _handles[size_t(h)].list != l) {
                same = false;
                break;
            }
            const Handle& at = _handles[size_t(h)];
            const BuildingEntry& e = _bl[l].seats[size_t(at.grid)].entries[size_t(at.id)];
            // A changed team means a refill here, as buildings have no counterpart to moved; units
            // with a new team are refiled at the end.
            if (e.ref.get() != b || e.stamp <= last_b || e.tag.team != b->team) {
                same = false;
                break;
            }
            last_b = e.stamp;
        }
    }
    if (!same) {
        rebuild(mobs, buildings, foes);
        return;
    }
    // An empty reference would have led to the rebuild above, so each one holds a unit here.
    for (const Ref<Mob>& r : mobs) moved(*r.get());
}

}  // namespace quill
