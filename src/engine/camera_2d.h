#pragma once
#include "engine/node.h"
#include "engine/rect2.h"
#include "engine/transform_2d.h"
#include "engine/vec2.h"

namespace quill {

// The view of the world: `position` is the world point at the centre of the
// viewport and `zoom` the screen pixels per world pixel (above 1 magnifies).
// Entering a tree it becomes the tree's camera when marked current or when
// the tree has none. Bounds clamp the centre; a zero-sized rectangle means
// no clamp. Setting position or zoom does not clamp: callers clamp after
// gestures, so restoring a saved view is exact.
class Camera2D : public Node {
public:
    using Node::Node;

    Vec2 position() const { return _position; }
    void set_position(Vec2 p) { _position = p; }
    float zoom() const { return _zoom; }
    // Taken as given (a restored view is exact); non-positive values are
    // ignored. zoom_about keeps within the limits.
    void set_zoom(float z);
    void set_zoom_limits(float min_zoom, float max_zoom);
    float min_zoom() const { return _min_zoom; }
    float max_zoom() const { return _max_zoom; }

    // The tree's viewport unless set here (non-zero).
    Vec2 viewport_size() const;
    void set_viewport_size(Vec2 size) { _viewport = size; }

    const Rect2& bounds() const { return _bounds; }
    void set_bounds(Rect2 r) { _bounds = r; }
    // Clamps the centre into the bounds (when they have a size).
    void clamp();
    void look_at_world(Vec2 w) {
        _position = w;
        clamp();
    }
    // Zooms by `factor` keeping the world point under `screen` in place.
    void zoom_about(Vec2 screen, float factor);

    Vec2 world_to_screen(Vec2 w) const;
    Vec2 screen_to_world(Vec2 s) const;
    // World to screen pixels.
    Transform2D view_transform() const;
    // The world rectangle the viewport shows.
    Rect2 visible_rect() const;

    bool is_current() const;
    void make_current();

    void enter_tree() override;
    void exit_tree() override;

private:
    Vec2 _position;
    float _zoom = 1.0f;
    float _min_zoom = 0.01f;
    float _max_zoom = 100.0f;
    Vec2 _viewport;
    Rect2 _bounds;
    bool _want_current = false;
};

}  // namespace quill
