#include "hud/lasso_overlay.h"

namespace quill {

void LassoOverlay::set_points(const std::vector<Vec2>& points) {
    _points = points;
    clear();
    _filled = false;
    if (_points.size() < 2) return;
    const float s = _scale_ui;
    // Filled only while the loop does not cross itself (the polygon call
    // refuses such loops and adds nothing).
    if (_points.size() >= 3) _filled = add_polygon(_points, GOLD.with_alpha(0.13f));
    add_polyline(_points, 9.0f * s, DARK, false, LineJoint::Round, LineCap::Round);
    add_polyline(_points, 5.0f * s, GOLD, false, LineJoint::Round, LineCap::Round);
    const Vec2 closing[2] = {_points.back(), _points.front()};
    add_dashed_polyline(closing, 3.0f * s, GOLD.with_alpha(0.7f), 14.0f * s, 10.0f * s);
    add_circle(_points.front(), 9.0f * s, GOLD);
}

}  // namespace quill
