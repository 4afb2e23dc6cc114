#include "core/fog_veil.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/fog.h"
#include "engine/image.h"
#include "engine/noise.h"
#include "engine/shape.h"
#include "engine/texture.h"

namespace quill {

namespace {

// Cell diamonds of the isometric view, 96 by 48 pixels.
constexpr float HW = 48.0f;
constexpr float HH = 24.0f;

Vec2 tile_to_world(float x, float y) { return {(x - y) * HW, (x + y) * HH}; }

// Edge grain of the full veil: tileable noise, so the pattern has no seam
// where it repeats.
constexpr int GRAIN = 64;

const std::vector<int8_t>& grain() {
    static const std::vector<int8_t> table = [] {
        Noise noise(11);
        noise.set_frequency(0.12f);
        noise.set_octaves(2);
        std::vector<float> v = noise.tileable(GRAIN, GRAIN);
        Noise::normalize(v);
        std::vector<int8_t> out(v.size());
        for (size_t i = 0; i < v.size(); ++i) out[i] = static_cast<int8_t>(std::lround((v[i] - 0.5f) * 48.0f));
        return out;
    }();
    return table;
}

std::string& variant_value() {
    static std::string v = "cheap";
    return v;
}

uint8_t alpha_of(uint8_t st) {
    return st == Fog::SEEN ? 0 : (st == Fog::EXPLORED ? FogVeil::EXPLORED_ALPHA : FogVeil::UNSEEN_ALPHA);
}

}  // namespace

FogVeil::FogVeil(Fog& fog) : CanvasItem("Fog"), _fog(fog) {
    set_z_index(Z);
    own(fog.refreshed.connect([this] { sync(); }));
    rebuild();
}

FogVeil::~FogVeil() = default;

const std::string& FogVeil::variant() { return variant_value(); }

void FogVeil::set_variant(std::string_view v) { variant_value() = v == "full" ? "full" : "cheap"; }

void FogVeil::sync() {
    if (_layout != _fog.layout()) {
        rebuild();
        return;
    }
    if (!_veil) return;
    if (_bulk != _fog.bulk()) {
        _bulk = _fog.bulk();
        repaint_all();
        return;
    }
    bool changed = false;
    // A cell in both lists is seen now: the second loop has it.
    for (int i : _fog.prev_seen_cells()) {
        if (_fog.state_of(i) != Fog::SEEN) changed |= sync_cell(i);
    }
    for (int i : _fog.seen_cells()) changed |= sync_cell(i);
    finish_paint(changed);
}

void FogVeil::rebuild() {
    _layout = _fog.layout();
    _bulk = _fog.bulk();
    if (_veil) {
        remove_child(_veil);
        _veil = nullptr;
    }
    _texture.reset();
    _n = _fog.size();
    const size_t cells = static_cast<size_t>(_n) * static_cast<size_t>(_n);
    _drawn.assign(cells, Fog::UNSEEN);
    _dirty.assign(cells, 0);
    _dirty_list.clear();
    _full = variant() == "full";
    if (!_fog.enabled() || _n == 0) return;
    make_veil();
    repaint_all();
}

void FogVeil::make_veil() {
    // The full veil's side stays within what every backend takes in one piece.
    // Halved until it fits; a power of two keeps the blend weights in shifts.
    int sub = 1;
    if (_full) {
        sub = FULL_SUB;
        while (sub > 1 && _n * sub > 2048) sub /= 2;
    }
    int side = _n * sub;
    _texture = Texture::make(Image(side, side, Pixel{0, 0, 0, UNSEEN_ALPHA}));
    auto shape = std::make_unique<Shape>("veil");
    // The picture's pixel (x, y) covers cell (x, y): its corners are the
    // cell corners, half a cell from the centres.
    float lo = -0.5f, hi = static_cast<float>(_n) - 0.5f, s = static_cast<float>(side);
    Mesh& m = shape->edit_mesh();
    int a = m.add_vertex(tile_to_world(lo, lo), {}, {0.0f, 0.0f});
    int b = m.add_vertex(tile_to_world(hi, lo), {}, {s, 0.0f});
    int c = m.add_vertex(tile_to_world(hi, hi), {}, {s, s});
    int d = m.add_vertex(tile_to_world(lo, hi), {}, {0.0f, s});
    m.add_triangle(a, b, c);
    m.add_triangle(a, c, d);
    shape->set_texture(_texture);
    _veil = add_child(std::move(shape));
}

bool FogVeil::sync_cell(int index) {
    const uint8_t st = _fog.state_of(index);
    if (st == _drawn[static_cast<size_t>(index)]) return false;
    paint_cell(index, st);
    return true;
}

void FogVeil::paint_cell(int index, uint8_t st) {
    _drawn[static_cast<size_t>(index)] = st;
    int x = index % _n, y = index / _n;
    if (!_full) {
        _texture->edit_image().set_pixel(x, y, Pixel{0, 0, 0, alpha_of(st)});
        return;
    }
    // A full block blends with its neighbours, so theirs change too.
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, _n - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, _n - 1); ++nx) {
            int j = ny * _n + nx;
            if (!_dirty[static_cast<size_t>(j)]) {
                _dirty[static_cast<size_t>(j)] = 1;
                _dirty_list.push_back(j);
            }
        }
    }
}

void FogVeil::repaint_all() {
    for (int i = 0, count = _n * _n; i < count; ++i) sync_cell(i);
    // Painted from scratch: the picture counts as new even when no cell
    // differs from what it showed.
    finish_paint(true);
}

void FogVeil::finish_paint(bool changed) {
    for (int j : _dirty_list) {
        _dirty[static_cast<size_t>(j)] = 0;
        paint_full_block(j % _n, j / _n);
    }
    _dirty_list.clear();
    if (!changed) return;
    _texture->mark_dirty();
    ++_version;
}

void FogVeil::paint_full_block(int cx, int cy) {
    Image& img = _texture->edit_image();
    const int sub = img.width() / _n;
    // The darkness of the cell and its eight neighbours (edges repeat).
    int nb[3][3];
    bool uniform = true;
    for (int dy = 0; dy < 3; ++dy) {
        const size_t row = static_cast<size_t>(std::clamp(cy + dy - 1, 0, _n - 1)) * _n;
        for (int dx = 0; dx < 3; ++dx) {
            uint8_t st = _drawn[row + std::clamp(cx + dx - 1, 0, _n - 1)];
            nb[dy][dx] = alpha_of(st);
            uniform &= nb[dy][dx] == nb[0][0];
        }
    }
    // Each sub-pixel blends the four cell centres around it (weights in
    // 1/(2 sub) steps), so edges between states fade over one cell.
    const int den = 2 * sub;
    const int shift = 2 * std::countr_zero(static_cast<unsigned>(den));
    for (int ky = 0; ky < sub; ++ky) {
        const int py = cy * sub + ky;
        uint8_t* out = img.data() + static_cast<size_t>(py) * img.stride() + static_cast<size_t>(cx * sub) * 4;
        const int8_t* grain_row = grain().data() + (py % GRAIN) * GRAIN;
        const int ty = 2 * ky + 1 - sub;
        const int r0 = ty < 0 ? 0 : 1;
        const int wy = ty < 0 ? den + ty : ty;
        for (int kx = 0; kx < sub; ++kx, out += 4) {
            int a = nb[0][0];
            if (!uniform) {
                const int tx = 2 * kx + 1 - sub;
                const int c0 = tx < 0 ? 0 : 1;
                const int wx = tx < 0 ? den + tx : tx;
                const int a00 = nb[r0][c0], a10 = nb[r0][c0 + 1], a01 = nb[r0 + 1][c0], a11 = nb[r0 + 1][c0 + 1];
                const int top = a00 * (den - wx) + a10 * wx;
                const int bottom = a01 * (den - wx) + a11 * wx;
                a = (top * (den - wy) + bottom * wy + den * den / 2) >> shift;
                if (a00 != a11 || a10 != a01 || a00 != a10) {
                    // Grain on the edges only, so they do not read as
                    // straight diamond sides.
                    const int px = cx * sub + kx;
                    a = std::clamp(a + grain_row[px % GRAIN], 0, 255);
                }
            }
            out[0] = out[1] = out[2] = 0;
            out[3] = static_cast<uint8_t>(a);
        }
    }
}

}  // namespace quill
