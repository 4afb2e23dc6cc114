/*
 * Turns a square grid of terrain numbers into ground cells and the soft transitions between them.
 * For each cell with a differing neighbour, influences lists the higher-priority terrains that
 * spill over it, and apply gives each distinct combination one number. compose paints each
 * combination once into a shared atlas, and a child layer places the tiles by those numbers.
 * Ground, underlay and transitions share one tile set, so its sources must be complete before the
 * layers receive it.
 */
#include "core/terrain_blend.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/terrain_catalog.h"
#include "core/terrain_layer.h"
#include "core/tile_set.h"
#include "engine/log_sink.h"

namespace quill {

namespace {

constexpr int ATLAS_CELL_W = TileSet::TILE_W + 2;  // margin 1, separation 2
constexpr int ATLAS_CELL_H = TileSet::TILE_H + 2;
// Rows of the atlas that fit one picture; maps never come near it.
constexpr int MAX_ATLAS_TILES = TerrainBlend::COLS * (Image::MAX_SIDE / ATLAS_CELL_H);

bool inside(int x, int y, int n) { return x >= 0 && y >= 0 && x < n && y < n; }

// Equal keys mean equal compositions: terrain, variant, then every record.
std::string tile_key(int t, int variant, const std::vector<Influence>& list) {
    // The mask count in front of the masks keeps records from running into each other: terrain 5,
    // mode 0 and masks 4 and 16 give the bytes 5, 0, 2, 4, 16.
    std::string key;
    key.reserve(4 + list.size() * 8);
    key.push_back(char(t));
    key.push_back(char(variant));
    for (const Influence& r : list) {
        key.push_back(char(r.t));
        key.push_back(char(r.mode));
        key.push_back(char(r.masks.size()));
        for (int m : r.masks) key.push_back(char(m));
    }
    return key;
}

// The ground draws each cell as its exact diamond, and a sample on the
// diamond's edge may fall just past the tile's painted pixels: the ground's
// copy of a sheet is opaque everywhere, showing the colour the catalogue
// bled outwards there instead of a hole. A sheet too large to stay one
// texture on every backend keeps its transparency.
std::shared_ptr<Texture> ground_sheet(const std::shared_ptr<Texture>& sheet) {
    constexpr int ONE_PIECE = 2048;
    if (!sheet || sheet->width() > ONE_PIECE || sheet->height() > ONE_PIECE) return sheet;
    Image img = sheet->image();
    uint8_t* p = img.data();
    // Pixels are four bytes with alpha last, so only the alpha changes and the bled colour stays.
    for (size_t i = 0; i < img.byte_size(); i += 4) p[i + 3] = 255;
    return Texture::make(std::move(img));
}

// Only removes the old child; apply adds the new one at its end. Without this, a second apply
// would stack another set of layers.
void replace_child(TerrainLayer& parent, const char* name) {
    if (Node* old = parent.find_child(name)) parent.remove_child(old);
}

}  // namespace

// Edges are the odd neighbour bits, worth 2, 8, 32 and 128. All fifteen combinations of them have
// a mask, such as 34 (2 and 32) giving 20, so -1 means that no edge is set.
int TerrainBlend::adj(int edge_bits) {
    switch (edge_bits & EDGE_BITS) {
        case 8: return 0;
        case 2: return 4;
        case 32: return 8;
        case 128: return 12;
        case 34: return 20;
        case 136: return 21;
        case 160: return 22;
        case 130: return 23;
        case 40: return 24;
        case 10: return 25;
        case 42: return 26;
        case 168: return 27;
        case 162: return 28;
        case 138: return 29;
        case 170: return 30;
        default: return -1;
    }
}

// Adding 10 before the second remainder is needed because C++ keeps the sign: y 12 gives -2, then
// 8. With x 3 the result is {8, 3}.
Vec2i TerrainBlend::pattern_cell(int x, int y) { return {((-y) % 10 + 10) % 10, (x % 10 + 10) % 10}; }

// Lists the terrains that spill over a cell, each with its masks, lowest priority first. A wrong
// grid size, a cell off the map or a terrain without a record gives an empty list.
std::vector<Influence> TerrainBlend::influences(const TerrainCatalog& catalog, std::span<const uint8_t> grid, int n,
                                                int x, int y) {
    std::vector<Influence> out;
    if (n <= 0 || grid.size() != size_t(n) * size_t(n) || !inside(x, y, n)) return out;
    const int me = grid[size_t(y) * n + x];
    const TerrainCatalog::Record* mine = catalog.record(me);
    if (!mine) return out;
    // Off the map this returns false and leaves t alone, so the map's border causes no transition.
    auto at = [&](int i, int& t) {
        const int nx = x + NB[size_t(i)].x, ny = y + NB[size_t(i)].y;
        if (!inside(nx, ny, n)) return false;
        t = grid[size_t(ny) * n + nx];
        return true;
    };
    // Eight entries suffice, since eight neighbours can add at most eight terrains to out.
    int bits[8] = {};  // per record, in the order terrains were first met
    for (int i = 0; i < 8; ++i) {
        int t = 0;
        if (!at(i, t) || t == me) continue;
        const TerrainCatalog::Record* rec = catalog.record(t);
        // Only a strictly higher priority spills over, so of two neighbouring cells at most one is
        // painted on by the other's terrain, and equal priorities leave both bare.
        if (!rec || rec->prio <= mine->prio) continue;
        if (i % 2 == 0) {
            // A corner of the same terrain as an edge beside it is covered by that edge.
            int a = -1, b = -1;
            // Adding 7 steps back by one round the ring: corner 0 looks at edges 7 and 1, corner 2
            // at edges 1 and 3.
            bool ea = at((i + 7) % 8, a), eb = at((i + 1) % 8, b);
            if ((ea && a == t) || (eb && b == t)) continue;
        }
        size_t k = 0;
        while (k < out.size() && out[k].t != t) ++k;
        // A new terrain lands at index k in out, which keeps bits[k] paired with out[k].
        if (k == out.size()) out.push_back({t, {}, LOOK[mine->mode][rec->mode]});
        bits[k] |= 1 << i;
    }
    for (size_t k = 0; k < out.size(); ++k) {
        const int edge = adj(bits[k]);
        // Mask 0 stands for a group of four chosen by column, so x 6 takes mask 2. The other edge
        // masks are used as they are.
        if (edge >= 0) out[k].masks.push_back(edge == 0 ? x % 4 : edge);
        for (const Corner& c : CORNERS)
            if (bits[k] & (1 << c.bit)) out[k].masks.push_back(c.mask);
    }
    // This must wait until the masks are filled in, as bits follows the order of first meeting.
    // Being stable, it keeps that order for equal priorities, so the same grid gives the same
    // list.
    std::stable_sort(out.begin(), out.end(),
                     [&](const Influence& a, const Influence& b) { return catalog.prio(a.t) < catalog.prio(b.t); });
    return out;
}

// Paints the overlays in list order, so a higher priority ends up on top, then cuts the result to
// the base tile's shape. A variant out of range gets no overlays.
Image TerrainBlend::compose(TerrainCatalog& catalog, int t, int variant, const std::vector<Influence>& list) {
    Image out(TileSet::TILE_W, TileSet::TILE_H);
    if (variant < 0 || variant >= int(VARIANT_FRAMES.size())) return out;
    for (const Influence& r : list)
        for (int m : r.masks)
            if (const Image* ov = catalog.overlay_tile(r.t, r.mode, m, variant)) out.blend(*ov, 0, 0);
    // The transition never leaves the shape of the cell's own tile.
    const Image* shape = catalog.tile(t, VARIANT_FRAMES[size_t(variant)]);
    // Without a base tile of the same size there is nothing to compare pixel by pixel, and the
    // transition stays uncut.
    if (shape && shape->size() == out.size()) {
        const uint8_t* a = shape->data();
        uint8_t* o = out.data();
        for (size_t i = 0; i < out.byte_size(); i += 4)
            if (a[i + 3] == 0) std::fill_n(o + i, 4, uint8_t(0));
    }
    return out;
}

// Returns the number of distinct transition tiles, or -1 for a grid that is not n by n. That test
// comes first, so a refused grid leaves the layer and its children as they were.
int TerrainBlend::apply(TerrainLayer& layer, TerrainCatalog& catalog, std::span<const uint8_t> grid, int n) {
    if (n < 0 || grid.size() != size_t(n) * size_t(n)) return -1;
    replace_child(layer, UNDER_NAME);
    replace_child(layer, TRANSITION_NAME);
    auto tiles = std::make_shared<TileSet>();

    // One source per terrain in use (grass always), in id order.
    bool used[256] = {};
    used[GRASS] = true;
    for (uint8_t t : grid) used[t] = true;
    int source_of[256];
    // Unused terrains keep -1. The cell loop below never meets it, because each terrain in the
    // grid was marked as used.
    std::fill(std::begin(source_of), std::end(source_of), -1);
    for (int t = 0; t < 256; ++t) {
        if (!used[t]) continue;
        TileSet::Source s;
        const TerrainCatalog::Record* rec = catalog.record(t);
        s.texture = rec ? ground_sheet(catalog.sheet(t)) : nullptr;
        // A texture implies a record, so rec is not null here. Without a texture, the flat colour
        // set below is what the source has.
        if (s.texture) {
            s.columns = rec->cols;
            s.margin = rec->pad;
            // Each tile carries its padding on both sides, so two neighbours lie twice that far
            // apart.
            s.separation = 2 * rec->pad;
        }
        s.flat = catalog.colour(t);
        source_of[t] = tiles->add_source(std::move(s));
    }

    // Row by row: base tiles, and the transition each cell needs, numbered
    // in the order the scan first needs it.
    struct Needed {
        int t;
        int variant;
        std::vector<Influence> list;
    };
    std::vector<Needed> needed;
    std::unordered_map<std::string, int> numbers;
    std::vector<std::pair<uint32_t, int>> placed;  // cell index, tile number
    bool dropped = false;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const size_t i = size_t(y) * n + x;
            const int t = grid[i];
            bool uniform = true;
            for (const Vec2i& d : NB) {
                const int nx = x + d.x, ny = y + d.y;
                if (inside(nx, ny, n) && grid[size_t(ny) * n + nx] != t) {
                    uniform = false;
                    break;
                }
            }
            // A cell whose neighbours all match would get an empty list anyway; stopping here
            // spares building it.
            if (uniform) continue;
            std::vector<Influence> list = influences(catalog, grid, n, x, y);
            if (list.empty()) continue;
            const int variant = TerrainBlend::variant(x, y);
            // The number offered is the index the tile will have in needed. A key seen before
            // keeps its first number, so equal cells share one atlas tile.
            auto [it, fresh] = numbers.try_emplace(tile_key(t, variant, list), int(needed.size()));
            if (fresh) {
                if (int(needed.size()) >= MAX_ATLAS_TILES) {
                    // The key must go again, or a later cell would find a number with no tile
                    // behind it. Combinations already numbered are still placed when the atlas is
                    // full.
                    numbers.erase(it);
                    dropped = true;
                    continue;
                }
                needed.push_back({t, variant, std::move(list)});
            }
            placed.emplace_back(uint32_t(i), it->second);
        }
    }
    if (dropped) log_warning("terrain: transition atlas full, some blends left out");

    int atlas_source = -1;
    if (!needed.empty()) {
        const int count = int(needed.size());
        // Rounds up, so a last row that is only partly filled still gets its space.
        const int rows = (count + COLS - 1) / COLS;
        Image atlas(COLS * ATLAS_CELL_W, rows * ATLAS_CELL_H);
        for (int k = 0; k < count; ++k) {
            const Needed& nd = needed[size_t(k)];
            // Column and row come from the same split of k that places the cells below, and the 1
            // added is the source's margin. These must change together.
            atlas.paste(compose(catalog, nd.t, nd.variant, nd.list), (k % COLS) * ATLAS_CELL_W + 1,
                        (k / COLS) * ATLAS_CELL_H + 1);
        }
        // One pass is all a filtered sample reaches past an opaque pixel.
        atlas.bleed(1);
        TileSet::Source s;
        s.texture = Texture::make(std::move(atlas));
        s.columns = COLS;
        s.margin = 1;
        s.separation = 2;
        atlas_source = tiles->add_source(std::move(s));
    }

    std::shared_ptr<const TileSet> shared = tiles;
    // The underlay receives the same cells as the ground and draws behind it.
    auto under = std::make_unique<TerrainLayer>(UNDER_NAME);
    under->set_show_behind_parent(true);
    for (TerrainLayer* l : {&layer, under.get()}) {
        l->set_tile_set(shared);
        l->resize(n);
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int s = source_of[grid[size_t(y) * n + x]];
            const Vec2i f = pattern_cell(x, y);
            layer.set_cell(x, y, s, f.x, f.y);
            under->set_cell(x, y, s, f.x, f.y);
        }
    // Ownership passes to the layer, so under is null from here on and its cells have to be set
    // before.
    layer.add_child(std::move(under));
    if (atlas_source >= 0) {
        auto blend = std::make_unique<TerrainLayer>(TRANSITION_NAME);
        blend->set_tile_set(shared);
        blend->resize(n);
        // Undoes the index y * n + x: with n 10, index 37 is x 7, y 3.
        for (auto [i, k] : placed) blend->set_cell(int(i % n), int(i / n), atlas_source, k % COLS, k / COLS);
        layer.add_child(std::move(blend));
    }
    return int(needed.size());
}

}  // namespace quill
