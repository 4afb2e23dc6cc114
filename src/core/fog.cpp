#include "core/fog.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/rules.h"
#include "core/unit_row.h"
#include "engine/base64.h"
#include "engine/format.h"
#include "engine/json.h"

namespace quill {

Fog::Fog() = default;

Fog::~Fog() = default;

double Fog::los_of(const Rules& rules, int unit_id, double fallback) {
    const UnitRow* row = rules.unit(unit_id);
    if (!row || !row->json) return fallback;
    const JsonValue* los = Json::get(*row->json, "los");
    if (!los || !los->is_number()) return fallback;
    const double v = los->get<double>();
    // A broken row must not blind or flood the sight.
    return std::isfinite(v) && v >= 0.0 ? v : fallback;
}

double Fog::los_of(int unit_id, double fallback) { return los_of(Rules::instance(), unit_id, fallback); }

void Fog::setup(int n, std::string_view reveal) {
    _n = n >= 1 && n <= MAX_SIZE ? n : 0;
    const size_t cells = static_cast<size_t>(_n) * static_cast<size_t>(_n);
    _explored.assign(cells, reveal == "explored" ? 1 : 0);
    _seen.assign(cells, 0);
    // Room for every cell and one more: marking writes the slot past the
    // list's end before it knows whether the cell is new, also once every
    // cell is listed.
    _seen_list.assign(cells + 1, 0);
    _prev_list.assign(cells + 1, 0);
    _seen_count = _prev_count = 0;
    _enabled = reveal != "all";
    _see_all = false;
    _timer = 0.0;
    ++_layout;
    ++_bulk;
    if (_enabled && _n > 0) {
        refresh();
    } else {
        // Nothing to refresh, but what the fog hid or painted before shows now.
        ++_refreshes;
        refreshed.emit();
    }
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
        for (size_t k = 0; k < _seen_count; ++k) _seen[static_cast<size_t>(_seen_list[k])] = 0;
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
                if (!_seen[static_cast<size_t>(i)]) {
                    _seen[static_cast<size_t>(i)] = 1;
                    _seen_list[_seen_count++] = i;
                }
                _explored[static_cast<size_t>(i)] = 1;
            }
        }
    }
    ++_refreshes;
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
        // list has a slot past every cell of the map for the last write.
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
    ++_bulk;
    if (_enabled) refresh();
}

void Fog::set_see_all(bool on) {
    if (_enabled) _see_all = on;
}

std::string Fog::snapshot() const { return Base64::encode(_explored); }

Status Fog::restore(std::string_view text) {
    const size_t cells = _explored.size();
    // Checked before decoding, so a huge text costs nothing.
    if (text.size() > (cells + 2) / 3 * 4) {
        return fail(Format::of("The fog snapshot is longer than a map of %d cells a side takes", _n));
    }
    std::optional<std::vector<uint8_t>> bytes = Base64::decode(text);
    if (!bytes) return fail("The fog snapshot is not valid Base64");
    if (bytes->size() != cells) {
        return fail(Format::of("The fog snapshot holds %d cells, the map %d", static_cast<int64_t>(bytes->size()),
                               static_cast<int64_t>(cells)));
    }
    if (std::any_of(bytes->begin(), bytes->end(), [](uint8_t b) { return b > 1; })) {
        return fail("The fog snapshot is damaged: a cell is neither 0 nor 1");
    }
    _explored = std::move(*bytes);
    ++_bulk;
    if (_enabled) refresh();
    return {};
}

}  // namespace quill
