#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas_item.h"

namespace quill {

// Draws its children ordered by foot point: y, then x, then child order,
// so units further down the screen stand in front. A child's own subtree
// draws with it. Items with another z leave the sort for their z level.
class YSortLayer : public CanvasItem {
public:
    YSortLayer() { _role |= ROLE_Y_SORT; }
    explicit YSortLayer(std::string name) : CanvasItem(std::move(name)) { _role |= ROLE_Y_SORT; }

    bool sort_enabled() const { return _sort_enabled; }
    void set_sort_enabled(bool v) { _sort_enabled = v; }

    // Child indices in last frame's drawn order, kept by the renderer: units
    // move little between frames, so re-sorting from it is nearly linear.
    std::vector<uint32_t>& order_cache() const { return _order; }

private:
    bool _sort_enabled = true;
    mutable std::vector<uint32_t> _order;
};

}  // namespace quill
