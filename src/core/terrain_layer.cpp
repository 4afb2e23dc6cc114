/*
 * Stores the grid and turns it into batched quads, one source after another. Changes to the grid
 * or tile set only mark the chunk lists stale, and the next draw rebuilds them before culling.
 * Culling happens in the layer's own space, first by chunk and then by cell. Drawing is const but
 * writes the shared mutable lists, so one layer must not be drawn from two threads at once.
 */
#include "core/terrain_layer.h"

#include <algorithm>

#include "core/iso.h"
#include "engine/canvas_batch.h"

namespace quill {

namespace {
// The tile's top-left relative to its cell's diamond centre.
constexpr float LEFT = -Iso::HW;
// Subtracting LEFT and TOP from a cell's rectangle origin gives the diamond centre back, which
// draw() relies on.
constexpr float TOP = -Iso::HH;

bool contains(const Rect2& outer, const Rect2& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

// Cells are kept, so their source numbers now refer to the new set.
void TerrainLayer::set_tile_set(std::shared_ptr<const TileSet> tiles) {
    _tiles = std::move(tiles);
    _dirty = true;
}

void TerrainLayer::resize(int n) {
    _n = std::max(n, 0);
    _cells.assign(size_t(_n) * size_t(_n), Cell{});
    _dirty = true;
}

// Call after resize() and set_tile_set(): resizing wipes the cells, and without a tile set every
// call is ignored. Source -1 empties a cell, though column and row must still be in range.
void TerrainLayer::set_cell(int x, int y, int source, int column, int row) {
    if (x < 0 || y < 0 || x >= _n || y >= _n) return;
    if (!_tiles || source < -1 || source >= _tiles->source_count() || column < 0 || row < 0 || column > 0xFFFF ||
        row > 0xFFFF) {
        return;
    }
    _cells[size_t(y) * _n + x] = {int16_t(source), uint16_t(column), uint16_t(row)};
    _dirty = true;
}

TerrainLayer::Cell TerrainLayer::cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= _n || y >= _n) return {};
    return _cells[size_t(y) * _n + x];
}

// The diamond is 96 by 48, so a centre at (480, 240) gives a rectangle from (432, 216), 97 wide
// and 49 high.
Rect2 TerrainLayer::cell_rect(int x, int y) const {
    Vec2 c = Iso::to_world(Vec2i{x, y});
    return {c.x + LEFT, c.y + TOP, float(TileSet::TILE_W), float(TileSet::TILE_H)};
}

std::optional<Rect2> TerrainLayer::local_bounds() const {
    if (_n == 0) return Rect2{};
    // Leftmost cell (0, n-1), topmost (0, 0), rightmost (n-1, 0), lowest (n-1, n-1).
    Rect2 l = cell_rect(0, _n - 1), t = cell_rect(0, 0), r = cell_rect(_n - 1, 0), b = cell_rect(_n - 1, _n - 1);
    return Rect2{l.x, t.y, r.x + r.w - l.x, b.y + b.h - t.y};
}

// Lays out all chunks in one index array, using two passes over each chunk: count the cells per
// source, then place them.
void TerrainLayer::build_chunks() const {
    _dirty = false;
    // The count is remembered because the stride of _offsets depends on it; draw() rebuilds when
    // it no longer matches.
    _sources = _tiles ? _tiles->source_count() : 0;
    // Rounds up so a partial chunk is kept: 20 cells a side give 35 / 16 = 2 chunks, the second
    // covering cells 16 to 19.
    _chunks_x = (_n + CHUNK - 1) / CHUNK;
    const size_t chunks = size_t(_chunks_x) * _chunks_x;
    const size_t stride = size_t(_sources) + 1;
    _chunk_rects.assign(chunks, Rect2{});
    _offsets.assign(chunks * stride, 0);
    _order.clear();
    _order.reserve(_cells.size());
    std::vector<uint32_t> count(static_cast<size_t>(_sources));
    for (int cy = 0; cy < _chunks_x; ++cy) {
        for (int cx = 0; cx < _chunks_x; ++cx) {
            const size_t c = size_t(cy) * _chunks_x + cx;
            const int x0 = cx * CHUNK, y0 = cy * CHUNK;
            const int x1 = std::min(x0 + CHUNK, _n) - 1, y1 = std::min(y0 + CHUNK, _n) - 1;
            Rect2 l = cell_rect(x0, y1), t = cell_rect(x0, y0), r = cell_rect(x1, y0), b = cell_rect(x1, y1);
            // The four extreme cells bound the whole chunk, so a chunk whose rectangle misses the
            // view has no visible cell.
            _chunk_rects[c] = {l.x, t.y, r.x + r.w - l.x, b.y + b.h - t.y};
            // Counting sort by source keeps row-by-row order within a source.
            std::fill(count.begin(), count.end(), 0);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    int s = _cells[size_t(y) * _n + x].source;
                    // Skips empty cells and those whose source is beyond the current set, which
                    // can happen after a switch to a smaller tile set.
                    if (s >= 0 && s < _sources) ++count[size_t(s)];
                }
            uint32_t* off = &_offsets[c * stride];
            off[0] = uint32_t(_order.size());
            // Offsets are absolute positions in _order. Starting at 100 with counts 3, 0 and 2,
            // they become 100, 103, 103, 105, so the middle source has an empty range.
            for (int s = 0; s < _sources; ++s) off[s + 1] = off[s] + count[size_t(s)];
            _order.resize(off[_sources]);
            // Write positions are a copy, since off must keep the range starts that draw() reads.
            std::vector<uint32_t> at(off, off + _sources);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const uint32_t i = uint32_t(size_t(y) * _n + x);
                    int s = _cells[i].source;
                    // Must be the same test as in the counting pass, or cells would spill into the
                    // next source's range.
                    if (s >= 0 && s < _sources) _order[at[size_t(s)]++] = i;
                }
        }
    }
}

void TerrainLayer::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    _drawn = 0;
    if (!_tiles || _n == 0) return;
    // Comparing the counts also catches sources added to the shared tile set after it was given to
    // this layer.
    if (_dirty || _sources != _tiles->source_count()) build_chunks();
    const Rect2 view = xf.inverse().xform_rect(batch.visible_screen_rect());
    _visible.clear();
    for (size_t c = 0; c < _chunk_rects.size(); ++c) {
        // A chunk wholly inside the view is flagged so that its cells skip their own test below.
        if (_chunk_rects[c].intersects(view)) _visible.push_back({uint32_t(c), contains(view, _chunk_rects[c])});
    }
    const size_t stride = size_t(_sources) + 1;
    static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
    // Sources are painted in number order, so where pictures overlap, the higher number lies on
    // top.
    for (int s = 0; s < _sources; ++s) {
        const TileSet::Source& src = _tiles->source(s);
        Texture* tex = src.texture.get();
        const Color flat = src.flat * modulate;
        Vertex v;
        v.r = Color::to8(flat.r), v.g = Color::to8(flat.g), v.b = Color::to8(flat.b), v.a = Color::to8(flat.a);
        for (const Visible& vis : _visible) {
            const uint32_t* off = &_offsets[vis.chunk * stride];
            for (uint32_t k = off[s]; k < off[s + 1]; ++k) {
                const uint32_t i = _order[k];
                // Undoes y * n + x: with n = 20, index 45 is x = 5, y = 2.
                const int x = int(i % uint32_t(_n)), y = int(i / uint32_t(_n));
                const Rect2 local = cell_rect(x, y);
                if (!vis.inside && !local.intersects(view)) continue;
                ++_drawn;
                const Vec2 c{local.x - LEFT, local.y - TOP};
                // Top, right, bottom, left; the texels below and the two triangles in QUAD depend
                // on this order.
                const Vec2 corners[4] = {{c.x, c.y - Iso::HH},
                                         {c.x + Iso::HW, c.y},
                                         {c.x, c.y + Iso::HH},
                                         {c.x - Iso::HW, c.y}};
                if (tex) {
                    // Each cell is its diamond, cornered where its neighbours'
                    // are, so the rasteriser leaves no pixel between two
                    // tiles at any zoom; the picture maps as its rectangle would.
                    const Cell& cell = _cells[i];
                    const Rect2 reg = _tiles->region(s, cell.column, cell.row);
                    // The same four points inside the tile's picture. For a region at (694, 103)
                    // they are (742, 103), (790, 127), (742, 151) and (694, 127).
                    const Vec2 texels[4] = {{reg.x + Iso::HW, reg.y},
                                            {reg.x + 2 * Iso::HW, reg.y + Iso::HH},
                                            {reg.x + Iso::HW, reg.y + 2 * Iso::HH},
                                            {reg.x, reg.y + Iso::HH}};
                    // If the batch does not take the quad, the full tile rectangle is drawn
                    // instead.
                    if (!batch.add_texture_quad(*tex, xf, corners, texels, modulate))
                        batch.add_texture_rect(*tex, xf, local, reg, modulate);
                    continue;
                }
                Vertex quad[4];
                for (int j = 0; j < 4; ++j) {
                    quad[j] = v;
                    // Transformed here because add_triangles is not given xf.
                    quad[j].pos = xf.xform(corners[j]);
                }
                batch.add_triangles(NO_TEXTURE, quad, QUAD);
            }
        }
    }
}

}  // namespace quill
