#pragma once
#include <optional>

#include "engine/canvas_item.h"
#include "engine/rect2.h"

namespace quill {

// Base of the objects the map's frame step walks in its own lists (units,
// buildings, projectiles). The step needs only these few hooks, through
// this and its two subclasses MapMob and MapBuilding, which keeps the map
// free of the unit and building classes' headers.
//
// The map owns no object through its lists: each object is a node under
// one of the map's layers, and the lists hold Refs (see GameMap).
class MapObject : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    // False from the moment the object dies, is used up or destroyed.
    bool alive = true;

    // One step of `dt` game seconds. The answer matters only on the lists
    // that shrink in place (carcasses, projectiles, tombstones): false takes
    // the object off its list and frees it.
    virtual bool tick(double dt) {
        (void)dt;
        return true;
    }

    // What the object draws, in the map's world pixels: its own bounds and
    // those of its drawing descendants. Empty when it draws nothing.
    virtual std::optional<Rect2> drawn_rect() const;
};

}  // namespace quill
