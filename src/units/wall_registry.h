#pragma once
#include <map>
#include <utility>

#include "engine/ref.h"
#include "engine/vec2.h"

namespace quill {

class MapBuilding;

// The map's walls by cell: every wall piece under its origin cell, every
// gate under each of its three cells, of any seat, exactly while it stands
// on the map (finished or not). Entries walk in row order, the order every
// search over them keeps ties in. A freed piece reads as none.
class WallRegistry {
public:
    using Entries = std::map<std::pair<int, int>, Ref<MapBuilding>>;  // keyed (row, column)

    void clear() { _cells.clear(); }
    void add(Vec2i cell, MapBuilding& piece);
    // Only when that piece (or a freed one) is the one entered there.
    void remove(Vec2i cell, const MapBuilding& piece);
    MapBuilding* at(Vec2i cell) const;
    const Entries& entries() const { return _cells; }
    bool empty() const { return _cells.empty(); }
    size_t size() const { return _cells.size(); }

private:
    Entries _cells;
};

}  // namespace quill
