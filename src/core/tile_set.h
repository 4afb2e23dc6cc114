#pragma once
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/rect2.h"
#include "engine/texture.h"

namespace quill {

// The pictures the ground's tile layers draw from: each source is a sheet
// cut into a grid of 97 by 49 tiles (margin round the grid, separation
// between tiles), or, when the store has no sheet, a flat colour drawn as
// the cell's diamond. Sources are numbered in the order they are added.
class TileSet {
public:
    static constexpr int TILE_W = 97;  // one pixel more than the diamond both ways
    static constexpr int TILE_H = 49;

    struct Source {
        std::shared_ptr<Texture> texture;  // null: flat colour
        int columns = 1;
        int margin = 0;
        int separation = 0;
        Color flat;
    };

    int add_source(Source source) {
        _sources.push_back(std::move(source));
        return int(_sources.size()) - 1;
    }
    int source_count() const { return int(_sources.size()); }
    const Source& source(int i) const { return _sources[size_t(i)]; }

    // Texture pixels of tile (column, row) of source `i`.
    Rect2 region(int i, int column, int row) const {
        const Source& s = source(i);
        return {float(s.margin + column * (TILE_W + s.separation)), float(s.margin + row * (TILE_H + s.separation)),
                float(TILE_W), float(TILE_H)};
    }

private:
    std::vector<Source> _sources;
};

}  // namespace quill
