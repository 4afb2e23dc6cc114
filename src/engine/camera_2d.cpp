/*
 * Maps between world and screen about the viewport's centre. view_transform expresses
 * world_to_screen as a matrix, and screen_to_world inverts it, dividing by a zoom the setters keep
 * above zero. The tree hooks claim and release the tree's camera slot.
 */
#include "engine/camera_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_tree.h"

namespace quill {

void Camera2D::set_zoom(float z) {
    // Written as a negated test so that NaN is refused too.
    if (!(z > 0.0f) || !std::isfinite(z)) return;
    _zoom = z;
}

void Camera2D::set_zoom_limits(float min_zoom, float max_zoom) {
    if (!(min_zoom > 0.0f) || !(max_zoom >= min_zoom)) return;
    _min_zoom = min_zoom;
    _max_zoom = max_zoom;
}

Vec2 Camera2D::viewport_size() const {
    if (_viewport.x > 0.0f && _viewport.y > 0.0f) return _viewport;
    return tree() ? tree()->viewport_size() : Vec2{};
}

void Camera2D::clamp() {
    if (_bounds.w == 0.0f && _bounds.h == 0.0f) return;
    // Ordering the edges copes with a negative width, since std::clamp needs its low bound first.
    _position.x = std::clamp(_position.x, std::min(_bounds.x, _bounds.x + _bounds.w),
                             std::max(_bounds.x, _bounds.x + _bounds.w));
    _position.y = std::clamp(_position.y, std::min(_bounds.y, _bounds.y + _bounds.h),
                             std::max(_bounds.y, _bounds.y + _bounds.h));
}

void Camera2D::zoom_about(Vec2 screen, float factor) {
    if (!(factor > 0.0f) || !std::isfinite(factor)) return;
    // Taken before the zoom changes. With a 200 wide viewport, position 0 and zoom 1, screen x 150
    // is world 50; factor 2 moves the position to 50 - 50 / 2 = 25. The closing clamp may still
    // shift the point.
    Vec2 w = screen_to_world(screen);
    _zoom = std::clamp(_zoom * factor, _min_zoom, _max_zoom);
    _position = w - (screen - viewport_size() * 0.5f) / _zoom;
    clamp();
}

Vec2 Camera2D::world_to_screen(Vec2 w) const { return (w - _position) * _zoom + viewport_size() * 0.5f; }

Vec2 Camera2D::screen_to_world(Vec2 s) const { return _position + (s - viewport_size() * 0.5f) / _zoom; }

Transform2D Camera2D::view_transform() const {
    Vec2 half = viewport_size() * 0.5f;
    return {{_zoom, 0.0f}, {0.0f, _zoom}, half - _position * _zoom};
}

Rect2 Camera2D::visible_rect() const {
    Vec2 size = viewport_size() / _zoom;
    return {_position.x - size.x * 0.5f, _position.y - size.y * 0.5f, size.x, size.y};
}

bool Camera2D::is_current() const { return tree() && tree()->camera() == this; }

void Camera2D::make_current() {
    // Remembered, so a call made outside a tree takes effect in enter_tree.
    _want_current = true;
    if (tree()) tree()->set_camera(this);
}

void Camera2D::enter_tree() {
    if (_want_current || !tree()->camera()) tree()->set_camera(this);
}

void Camera2D::exit_tree() {
    // Leaves the slot alone if another camera has taken it.
    if (tree()->camera() == this) tree()->set_camera(nullptr);
}

}  // namespace quill
