/*
 * Turns taps into a chain of corner points and the cells between them. `tap` and `clear` edit the
 * points and then call `rebuild`, which derives the whole cell list anew, so the two lists agree
 * after either call.
 */
#include "hud/wall_plan.h"

#include <algorithm>
#include <cstdlib>

namespace quill {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// From (0,0), a target of (6,3) goes straight to (6,0), while (5,3) goes diagonally with (5 + 3 +
// 1) / 2 = 4 steps to (4,4). Shortening stops at zero steps, so `a` itself must be on the map.
Vec2i WallPlan::snap(Vec2i a, Vec2i q, int map_size) {
    const Vec2i d{q.x - a.x, q.y - a.y};
    const int ax = std::abs(d.x), ay = std::abs(d.y);
    Vec2i step;
    int n = 0;
    if (ax >= 2 * ay) {
        step = {sign(d.x), 0};
        n = ax;
    } else if (ay >= 2 * ax) {
        step = {0, sign(d.y)};
        n = ay;
    } else {
        step = {sign(d.x), sign(d.y)};
        n = (ax + ay + 1) / 2;
    }
    n = std::min(n, MAX_LEG);
    const auto off = [map_size](Vec2i c) { return c.x < 0 || c.y < 0 || c.x >= map_size || c.y >= map_size; };
    while (n > 0 && off({a.x + n * step.x, a.y + n * step.y})) --n;
    return {a.x + n * step.x, a.y + n * step.y};
}

void WallPlan::tap(Vec2i q) {
    if (_size <= 0) return;
    q = {std::clamp(q.x, 0, _size - 1), std::clamp(q.y, 0, _size - 1)};
    if (!_points.empty() && _points.back() == q) {
        _points.pop_back();
    } else if (_points.empty()) {
        _points.push_back(q);
    } else {
        const Vec2i end = snap(_points.back(), q, _size);
        // A leg cut down to nothing adds no point, so neighbouring points always differ.
        if (end != _points.back()) _points.push_back(end);
    }
    rebuild();
}

void WallPlan::clear(bool keep_last) {
    if (keep_last && !_points.empty()) {
        // Copied out first, because `assign` must not be given a reference into its own vector.
        const Vec2i last = _points.back();
        _points.assign(1, last);
    } else {
        _points.clear();
    }
    rebuild();
}

void WallPlan::rebuild() {
    _cells.clear();
    const auto add = [this](Vec2i c) {
        // Crossing legs share cells; the first visit decides the position in the list.
        if (std::find(_cells.begin(), _cells.end(), c) == _cells.end()) _cells.push_back(c);
    };
    if (_points.empty()) return;
    add(_points[0]);
    for (size_t i = 1; i < _points.size(); ++i) {
        Vec2i at = _points[i - 1];
        const Vec2i to = _points[i];
        const Vec2i step{sign(to.x - at.x), sign(to.y - at.y)};
        // Legs are straight or diagonal by construction, so the walk ends on `to`.
        while (at != to) {
            at = {at.x + step.x, at.y + step.y};
            add(at);
        }
    }
}

}  // namespace quill
