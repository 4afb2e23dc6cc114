#include "core/fog.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/rules.h"
#include "core/unit_row.h"
#include "engine/base64.h"
#include "engine/json.h"
#include "engine/format.h"
#include "engine/image.h"
#include "engine/noise.h"
#include "engine/shape.h"
#include "engine/texture.h"

namespace quill {

namespace {

// Cell diamonds of the isometric view, 96 by 48 pixels.
constexpr float HW = 48.0f;
constexpr float HH = 24.0f;

Vec2 tile_to_world(float x, float y) {
    return {(x - y) * HW, (x + y) * HH};
}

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

}  // namespace

Fog::Fog() : CanvasItem("Fog") {
    set_z_index(Z);
}

Fog::~Fog() = default;

const std::string& Fog::variant() {
    return variant_value();
}

void Fog::set_variant(std::string_view v) {
    variant_value() = v == "full" ? "full" : "cheap";
}

double Fog::los_of(const Rules& rules, int unit_id, double fallback) {
    const UnitRow* row = rules.unit(unit_id);
    if (!row || !row->json) return fallback;
    const JsonValue* los = Json::get(*row->json, "los");
    if (!los || !los->is_number()) return fallback;
    const double v = los->get<double>();
    // A broken row must not blind or flood the sight.
    return std::isfinite(v) && v >= 0.0 ? v : fallback;
}

double Fog::los_of(int unit_id, double fallback) {
    return los_of(Rules::instance(), unit_id, fallback);
}

void Fog::setup(int n, std::string_view reveal) {
    if (_veil) {
        remove_child(_veil);
        _veil = nullptr;
    }
    _texture.reset();
    _n = n >= 1 && n <= MAX_SIZE ? n : 0;
    const size_t cells = static_cast<size_t>(_n) * static_cast<size_t>(_n);
    _explored.assign(cells, reveal == "explored" ? 1 : 0);
    _seen.assign(cells, 0);
    _drawn.assign(cells, UNSEEN);
    _dirty.assign(cells, 0);
    _dirty_list.clear();
    // Room for every cell, so marking never checks capacity.
    _seen_list.assign(cells, 0);
    _prev_list.assign(cells, 0);
    _seen_count = _prev_count = 0;
    _enabled = reveal != "all";
    _see_all = false;
    _timer = 0.0;
    _full = variant() == "full";
    if (!_enabled || _n == 0) return;
    make_veil();
    repaint_all();
    refresh();
}

void Fog::make_veil() {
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

void Fog::tick(double dt) {
    if (!_enabled) return;
    if (!(dt > 0.0)) dt = 0.0;
    _timer -= dt;
    if (_timer <= 0.0) {
        _timer = EVERY;
        refresh();
    }
}

void Fog::refresh() {
    _sight.clear();
    if (_source) _source(_sight);
    refresh(_sight);
}

void Fog::refresh(const FogSight& sight) {
    if (_enabled && _n > 0) {
        for (size_t k = 0; k < _seen_count; ++k) _seen[_seen_list[k]] = 0;
        std::swap(_prev_list, _seen_list);
        _prev_count = _seen_count;
        _seen_count = 0;
        // Positions come from moving units; far-off or broken ones are held
        // near the map so rounding stays in range.
        const float lo = -2.0f * static_cast<float>(_n), hi = 3.0f * static_cast<float>(_n);
        for (const FogSight::Viewer& v : sight.units) {
            if (!std::isfinite(v.tile.x) || !std::isfinite(v.tile.y)) continue;
            int cx = static_cast<int>(std::lround(std::clamp(v.tile.x, lo, hi)));
            int cy = static_cast<int>(std::lround(std::clamp(v.tile.y, lo, hi)));
            reveal(cx, cy, v.radius);
        }
        for (const FogSight::Site& b : sight.buildings) {
            int half = std::clamp(b.side, 0, _n) / 2;
            int cx = std::clamp(b.origin.x, -_n, 2 * _n) + half;
            int cy = std::clamp(b.origin.y, -_n, 2 * _n) + half;
            reveal(cx, cy, b.finished ? b.radius : SITE_LOS);
        }
        if (_see_all) {
            // Listed like any seen cell, so the next refresh clears them all
            // and switching the cheat off brings the fog back.
            for (int i = 0, count = _n * _n; i < count; ++i) {
                if (!_seen[i]) {
                    _seen[i] = 1;
                    _seen_list[_seen_count++] = i;
                }
                _explored[i] = 1;
            }
        }
        if (_veil) {
            bool changed = false;
            // A cell in both lists is seen now: the second loop has it.
            for (size_t k = 0; k < _prev_count; ++k) {
                if (!_seen[_prev_list[k]]) changed |= sync_cell(_prev_list[k]);
            }
            for (size_t k = 0; k < _seen_count; ++k) changed |= sync_cell(_seen_list[k]);
            finish_paint(changed);
        }
    }
    refreshed.emit();
}

const std::vector<int>& Fog::disc(double radius) {
    for (const auto& [r, widths] : _discs) {
        if (r == radius) return widths;
    }
    if (_discs.size() >= 32) _discs.clear();
    int reach = static_cast<int>(std::ceil(radius));
    std::vector<int> widths(static_cast<size_t>(2 * reach + 1), -1);
    const double r2 = radius * radius;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = reach; dx >= 0; --dx) {
            if (static_cast<double>(dx * dx + dy * dy) <= r2) {
                widths[static_cast<size_t>(dy + reach)] = dx;
                break;
            }
        }
    }
    _discs.emplace_back(radius, std::move(widths));
    return _discs.back().second;
}

void Fog::reveal(int cx, int cy, double radius) {
    if (!(radius >= 0.0)) return;
    // Beyond twice the map the disc covers it all; rules data cannot ask more.
    radius = std::min(radius, 2.0 * _n);
    const std::vector<int>& widths = disc(radius);
    const int reach = static_cast<int>(widths.size() / 2);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        int half = widths[static_cast<size_t>(i)];
        int y = cy + i - reach;
        if (half < 0 || y < 0 || y >= _n) continue;
        int x0 = std::max(cx - half, 0), x1 = std::min(cx + half, _n - 1);
        uint8_t* seen = _seen.data() + static_cast<size_t>(y) * _n;
        uint8_t* explored = _explored.data() + static_cast<size_t>(y) * _n;
        // Discs overlap in no pattern a branch could predict, so every cell
        // is written and the list end moves only past a newly seen one; the
        // list has room for every cell of the map.
        int* list = _seen_list.data();
        size_t count = _seen_count;
        const int row = y * _n;
        for (int x = x0; x <= x1; ++x) {
            list[count] = row + x;
            count += seen[x] ^ 1u;
            seen[x] = 1;
            explored[x] = 1;
        }
        _seen_count = count;
    }
}

uint8_t Fog::state_at(Vec2i cell) const {
    if (!_enabled) return SEEN;
    if (cell.x < 0 || cell.y < 0 || cell.x >= _n || cell.y >= _n) return UNSEEN;
    return state_of(cell.y * _n + cell.x);
}

bool Fog::unit_shown(Vec2 tile) const {
    if (!_enabled) return true;
    if (_n == 0 || !std::isfinite(tile.x) || !std::isfinite(tile.y)) return false;
    const float hi = static_cast<float>(_n - 1);
    int x = static_cast<int>(std::lround(std::clamp(tile.x, 0.0f, hi)));
    int y = static_cast<int>(std::lround(std::clamp(tile.y, 0.0f, hi)));
    return state_at({x, y}) == SEEN;
}

bool Fog::building_shown(Vec2i origin, int side) const {
    int half = std::max(side, 0) / 2;
    return state_at({origin.x + half, origin.y + half}) != UNSEEN;
}

void Fog::explore_all() {
    std::fill(_explored.begin(), _explored.end(), uint8_t{1});
    if (_veil) repaint_all();
    if (_enabled) refresh();
}

void Fog::set_see_all(bool on) {
    if (_enabled) _see_all = on;
}

std::string Fog::snapshot() const {
    return Base64::encode(_explored);
}

std::string Fog::restore(std::string_view text) {
    const size_t cells = _explored.size();
    // Checked before decoding, so a huge text costs nothing.
    if (text.size() > (cells + 2) / 3 * 4) {
        return Format::of("The fog snapshot is longer than a map of %d cells a side takes", _n);
    }
    std::optional<std::vector<uint8_t>> bytes = Base64::decode(text);
    if (!bytes) return "The fog snapshot is not valid Base64";
    if (bytes->size() != cells) {
        return Format::of("The fog snapshot holds %d cells, the map %d", static_cast<int64_t>(bytes->size()),
                          static_cast<int64_t>(cells));
    }
    if (std::any_of(bytes->begin(), bytes->end(), [](uint8_t b) { return b > 1; })) {
        return "The fog snapshot is damaged: a cell is neither 0 nor 1";
    }
    _explored = std::move(*bytes);
    if (_veil) repaint_all();
    if (_enabled) refresh();
    return {};
}

void Fog::paint_cell(int index, uint8_t st) {
    _drawn[static_cast<size_t>(index)] = st;
    int x = index % _n, y = index / _n;
    if (!_full) {
        uint8_t a = st == SEEN ? 0 : (st == EXPLORED ? EXPLORED_ALPHA : UNSEEN_ALPHA);
        _texture->edit_image().set_pixel(x, y, Pixel{0, 0, 0, a});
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

void Fog::repaint_all() {
    for (int i = 0, count = _n * _n; i < count; ++i) sync_cell(i);
    // Painted from scratch: the picture counts as new even when no cell
    // differs from what it showed.
    finish_paint(true);
}

void Fog::finish_paint(bool changed) {
    for (int j : _dirty_list) {
        _dirty[static_cast<size_t>(j)] = 0;
        paint_full_block(j % _n, j / _n);
    }
    _dirty_list.clear();
    if (!changed) return;
    _texture->mark_dirty();
    ++_version;
}

void Fog::paint_full_block(int cx, int cy) {
    Image& img = _texture->edit_image();
    const int sub = img.width() / _n;
    // The darkness of the cell and its eight neighbours (edges repeat).
    int nb[3][3];
    bool uniform = true;
    for (int dy = 0; dy < 3; ++dy) {
        const size_t row = static_cast<size_t>(std::clamp(cy + dy - 1, 0, _n - 1)) * _n;
        for (int dx = 0; dx < 3; ++dx) {
            uint8_t st = _drawn[row + std::clamp(cx + dx - 1, 0, _n - 1)];
            nb[dy][dx] = st == SEEN ? 0 : (st == EXPLORED ? EXPLORED_ALPHA : UNSEEN_ALPHA);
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
