#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/tile_set.h"
#include "engine/canvas_item.h"

namespace quill {

// One isometric tile layer of the ground: an n by n grid whose cell (x, y)
// shows a tile of a TileSet source with its diamond centred on the point
// Iso::to_world gives for the cell.
//
// Drawing is for a map of 57,600 cells seen through a camera that shows a
// few thousand: the grid is split into square chunks, each keeping its cells
// grouped by source. A frame keeps the chunks that meet the view and emits
// one source at a time across all of them, so the batch sees one run per
// texture (a handful of draw calls a layer) and culled chunks cost one
// rectangle test. The chunk lists are built on the first draw after a change.
class TerrainLayer : public CanvasItem {
public:
    static constexpr int CHUNK = 16;

    struct Cell {
        int16_t source = -1;  // -1: empty
        uint16_t column = 0;
        uint16_t row = 0;
    };

    using CanvasItem::CanvasItem;

    void set_tile_set(std::shared_ptr<const TileSet> tiles);
    const std::shared_ptr<const TileSet>& tile_set() const { return _tiles; }

    // Empties the layer and makes it n by n (0 when n is negative).
    void resize(int n);
    int size() const { return _n; }
    // Outside the grid, or with a source the tile set lacks, nothing changes.
    void set_cell(int x, int y, int source, int column, int row);
    Cell cell(int x, int y) const;

    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

    // Cells emitted by the last draw (for checks of the culling).
    int drawn_cells() const { return _drawn; }

private:
    void build_chunks() const;
    Rect2 cell_rect(int x, int y) const;

    std::shared_ptr<const TileSet> _tiles;
    int _n = 0;
    std::vector<Cell> _cells;

    // Per chunk, cell indices grouped by source: chunk c's cells of source s
    // are _order[_offsets[c * (S + 1) + s] .. _offsets[c * (S + 1) + s + 1]).
    mutable bool _dirty = true;
    mutable int _chunks_x = 0;
    mutable int _sources = 0;
    mutable std::vector<Rect2> _chunk_rects;
    mutable std::vector<uint32_t> _offsets;
    mutable std::vector<uint32_t> _order;
    struct Visible {
        uint32_t chunk;
        bool inside;
    };
    mutable std::vector<Visible> _visible;
    mutable int _drawn = 0;
};

}  // namespace quill
