/*
 * The constructor measures the loop once and decides between two tests, which contains() then
 * applies to each point: even-odd crossing for a real loop, a plain rectangle for a flat stroke.
 */
#include "hud/lasso_region.h"

#include <algorithm>
#include <cmath>

namespace quill {

LassoRegion::LassoRegion(std::span<const Vec2> points) : _points(points.begin(), points.end()) {
    if (empty()) return;
    double twice = 0.0;
    Vec2 lo = _points[0], hi = _points[0];
    for (size_t i = 0; i < _points.size(); ++i) {
        const Vec2 a = _points[i], b = _points[(i + 1) % _points.size()];
        // Lobes wound in opposite directions cancel here, so a figure of eight can measure as
        // flat.
        twice += double(a.x) * b.y - double(b.x) * a.y;
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, a.x), std::max(hi.y, a.y)};
    }
    _area = float(std::fabs(twice) * 0.5);
    // A level stroke has a box area of 0; raised to 1, its area 0 is below 0.18 and it counts as
    // flat.
    _box_area = std::max(1.0f, (hi.x - lo.x) * (hi.y - lo.y));
    _flat = _area < FLAT_SHARE * _box_area;
    if (_flat) {
        // For (0,0), (50,55), (100,100) the area is 250 in a box of 10000, so the rectangle runs
        // from (0,0) to (100,100).
        const Vec2 a = _points.front(), b = _points.back();
        _rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
    }
}

bool LassoRegion::contains(Vec2 p) const {
    if (empty()) return false;
    if (_flat) return p.x >= _rect.x && p.y >= _rect.y && p.x <= _rect.x + _rect.w && p.y <= _rect.y + _rect.h;
    bool inside = false;
    for (size_t i = 0, j = _points.size() - 1; i < _points.size(); j = i++) {
        const Vec2 a = _points[i], b = _points[j];
        // The first test passes only when the edge's ends lie on different sides of p.y, so b.y -
        // a.y is never zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace quill
