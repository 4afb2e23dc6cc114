#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/ref.h"
#include "engine/vec2.h"

namespace quill {

class MapBuilding;
class MapObject;
class Mob;

// The map's target queries answered from buckets instead of walks over the
// whole lists: live units by seat in square blocks of BUCKET cells, and the
// buildings of each list in every block their footprint touches.
//
// Answers equal the plain scans of the lists exactly: the distance is the
// scan's own (tile position, or nearest point of a footprint), a radius is
// exclusive, and a tie goes to the earlier entry of the list. List order is
// kept as a stamp: entries are only ever appended to the lists and taken out
// without reordering, so stamp order is list order. The map tells the index
// of every change (units added, moved, changed seat or gone; buildings added
// and removed) and refills it from the lists at the start of each step and
// whenever the counts disagree, so an outside edit of a list costs a refill,
// never a wrong answer for longer than it takes to notice.
//
// A search walks rings of blocks outwards from the query point and stops
// once the next ring lies wholly farther than the best found (or the
// radius). Main thread only; the searches are const but share scratch marks.
// The searches are templates in target_index_search.h, for the files that
// ask them.
class TargetIndex {
public:
    static constexpr int BUCKET = 8;
    static constexpr int LISTS = 2;  // buildings: 0 the player's, 1 the other seats'
    static constexpr double INF = std::numeric_limits<double>::infinity();

    void reset(int map_size);
    int map_size() const { return _size; }

    void add(Mob& m);
    void remove(const Mob& m);
    // After the unit's tile position or seat changed.
    void moved(const Mob& m);
    void add(MapBuilding& b, int list);
    void remove(const MapBuilding& b);

    void rebuild(const std::vector<Ref<Mob>>& mobs, const std::vector<Ref<MapBuilding>>& buildings,
                 const std::vector<Ref<MapBuilding>>& foes);
    size_t mob_count() const { return _mob_live; }
    size_t building_count(int list) const { return _bld_live[size_t(list)]; }

    // The nearest unit, by tile position, strictly within r, of a seat
    // `seat_ok` accepts that `ok` accepts; ties to the earliest in list order.
    template <class SeatOk, class Ok>
    Mob* nearest_mob(Vec2 p, double r, SeatOk&& seat_ok, Ok&& ok) const;
    // Every such unit within r, in list order.
    template <class SeatOk, class Fn>
    void each_mob_within(Vec2 p, double r, SeatOk&& seat_ok, Fn&& fn) const;
    // The nearest building of the lists in `lists` (bit 0 the player's, bit
    // 1 the others'), by distance to its footprint, strictly within r, that
    // `ok` (building, list) accepts; ties to the player's list first, then
    // list order.
    template <class Ok>
    MapBuilding* nearest_building(Vec2 p, double r, unsigned lists, Ok&& ok) const;

private:
    struct MobEntry {
        Ref<Mob> ref;
        int team = 0;
        int bucket = -1;
        int at = -1;  // position in its bucket
        int64_t stamp = 0;
    };
    struct SeatGrid {
        int team = 0;
        int count = 0;
        std::vector<std::vector<int>> buckets;
    };
    struct BuildingEntry {
        Ref<MapBuilding> ref;
        int list = 0;
        int64_t stamp = 0;
        std::vector<int> buckets;
        mutable uint32_t seen = 0;
    };
    struct Ring {
        int x0, y0, x1, y1;  // the blocks of ring k, clamped
        double lower;        // no entry outside the inner rings lies nearer
        bool last;           // the ring reaches every block
    };

    int bucket_axis(double v) const;
    int bucket_of(Vec2 tp) const;
    // The ring k blocks round bucket (qx, qy) and the bound for what lies
    // beyond the rings inside it.
    Ring ring(Vec2 p, int qx, int qy, int k) const;
    SeatGrid& grid_for(int team);
    void file(int id);
    void unfile(int id);
    static int& slot_of(const MapObject& o);

    int _size = 0;
    int _nb = 1;  // blocks a side
    std::vector<MobEntry> _mobs;
    std::vector<int> _mob_free;
    size_t _mob_live = 0;
    int64_t _mob_stamp = 0;
    std::vector<SeatGrid> _seats;
    std::vector<BuildingEntry> _blds;
    std::vector<int> _bld_free;
    size_t _bld_live[LISTS] = {0, 0};
    int64_t _bld_stamp = 0;
    std::vector<std::vector<int>> _bld_buckets[LISTS];
    mutable uint32_t _epoch = 0;
    mutable std::vector<int> _scratch;
};

}  // namespace quill
