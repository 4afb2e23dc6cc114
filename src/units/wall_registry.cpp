/*
 * Keeps one piece per cell: a later add takes the cell over, and a lookup never creates an entry.
 */
#include "units/wall_registry.h"

#include "units/map_building.h"

namespace quill {

void WallRegistry::add(Vec2i cell, MapBuilding& piece) { _cells[{cell.y, cell.x}] = Ref<MapBuilding>(piece); }

void WallRegistry::remove(Vec2i cell, const MapBuilding& piece) {
    auto it = _cells.find({cell.y, cell.x});
    // A piece that leaves late must not erase its successor on the cell.
    if (it != _cells.end() && (it->second.get() == &piece || !it->second)) _cells.erase(it);
}

MapBuilding* WallRegistry::at(Vec2i cell) const {
    auto it = _cells.find({cell.y, cell.x});
    return it == _cells.end() ? nullptr : it->second.get();
}

}  // namespace quill
