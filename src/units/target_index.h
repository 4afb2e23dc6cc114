#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/vec2.h"

namespace quill {

class MapBuilding;
class MapObject;
class Mob;

// The map's target queries answered from buckets instead of walks over the
// whole lists: live units by seat in square blocks of BUCKET cells, and the
// buildings of each list by seat in blocks of BUILDING_BUCKET cells by the
// centre of their footprint, each block knowing the box its buildings
// cover. Units are many and move, and their queries have a radius: rings of
// blocks round the query point, stopped once the next ring lies wholly
// farther than the best found (or the radius). Buildings never move and
// most of their queries reach any distance over a sparse map: the blocks
// that hold any are visited nearest box first, and the building itself is
// asked only once its distance could win.
//
// Answers equal the plain scans of the lists exactly: the distance is the
// scan's own (tile position, or nearest point of a footprint), a radius is
// exclusive, and a tie goes to the earlier entry of the list. List order is
// kept as a stamp: entries are only ever appended to the lists and taken out
// without reordering, so stamp order is list order. The map tells the index
// of every change (units added, moved, changed seat or gone; buildings added
// and removed); at the start of each step, and whenever the counts
// disagree, it is levelled with the lists (resync), so an edit behind the
// map's back costs a refill, never a wrong answer past the next step.
//
// A building's footprint, seat and kind are read when it joins the index:
// it is set up before the map places it and keeps them after (one that
// changes sides is placed anew). Main thread only; the searches are const
// but share a scratch list. They are templates in target_index_search.h,
// for the files that ask them.
class TargetIndex {
public:
    static constexpr int BUCKET = 8;
    static constexpr int BUILDING_BUCKET = 32;
    static constexpr int LISTS = 2;  // buildings: 0 the player's, 1 the other seats'
    static constexpr double INF = std::numeric_limits<double>::infinity();

    // What a building's entry keeps of it for a first, cheap look: its seat
    // and kind never change once it is on the map (a building that changes
    // sides is placed anew).
    struct Tag {
        int team = 0;
        unsigned bits = 0;
    };
    static constexpr unsigned FARM = 1, WALL_OR_GATE = 2;
    // Drop site of a resource, by its table row: bit DROP << i for "wood",
    // "food", "gold", "stone".
    static constexpr unsigned DROP = 4;
    static unsigned drop_bit(std::string_view res);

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
    // Brings the index level with the lists whatever changed them: files
    // units again that moved or changed seat unseen, and refills it when the
    // lists hold other entries or another order than it does.
    void resync(const std::vector<Ref<Mob>>& mobs, const std::vector<Ref<MapBuilding>>& buildings,
                const std::vector<Ref<MapBuilding>>& foes);
    size_t mob_count() const { return _mob_live; }
    size_t building_count(int list) const { return _bl[size_t(list)].count; }

    // The nearest unit, by tile position, strictly within r, of a seat
    // `seat_ok` accepts that `ok` accepts; ties to the earliest in list order.
    template <class SeatOk, class Ok>
    Mob* nearest_mob(Vec2 p, double r, SeatOk&& seat_ok, Ok&& ok) const;
    // Every unit of such a seat strictly within r, in list order (in no
    // set order when ORDERED is false, for callers whose work does not
    // depend on it).
    template <bool ORDERED = true, class SeatOk, class Fn>
    void each_mob_within(Vec2 p, double r, SeatOk&& seat_ok, Fn&& fn) const;
    // The nearest building of the lists in `lists` (bit 0 the player's, bit
    // 1 the others'), by distance to its footprint, strictly within r, of a
    // seat `seat_ok` (seat, list) accepts, whose tag `tag_ok` (tag, list) and
    // then whose building `ok` (building, list) accept; ties to the player's
    // list first, then list order.
    template <class SeatOk, class TagOk, class Ok>
    MapBuilding* nearest_building(Vec2 p, double r, unsigned lists, SeatOk&& seat_ok, TagOk&& tag_ok, Ok&& ok) const;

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
    // A box in tile units: a footprint widened by half a cell, as the
    // distance reads it, or what a block's footprints cover.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct BuildingEntry {
        Box box;
        int stamp = 0;
        Tag tag;
        int bucket = -1;
        Ref<MapBuilding> ref;
    };
    struct BuildingBlock {
        std::vector<int> ids;
        Box box;
        int at = -1;  // place in the list of held blocks
    };
    struct BuildingGrid {
        int team = 0;
        std::vector<BuildingEntry> entries;  // by id; a freed id is reused
        std::vector<int> free;
        std::vector<BuildingBlock> blocks;
        std::vector<int> held;  // blocks with a building
    };
    struct BuildingList {
        std::vector<BuildingGrid> seats;
        size_t count = 0;  // the list's length, freed entries included
    };
    // Where a building's entry is; the building keeps the handle's number.
    struct Handle {
        int list = -1;
        int grid = -1;
        int id = -1;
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
    void clear();
    void box_block(BuildingGrid& grid, int block);
    BuildingGrid& building_grid(BuildingList& list, int team, int& index);
    static int& slot_of(const MapObject& o);

    int _size = 0;
    int _nb = 1;  // blocks a side
    std::vector<MobEntry> _mobs;
    std::vector<int> _mob_free;
    size_t _mob_live = 0;
    int64_t _mob_stamp = 0;
    std::vector<SeatGrid> _seats;
    int _nbb = 1;  // building blocks a side
    BuildingList _bl[LISTS];
    std::vector<Handle> _handles;
    std::vector<int> _handle_free;
    int _bld_stamp = 0;
    mutable std::vector<std::pair<double, int>> _scratch;
};

}  // namespace quill
