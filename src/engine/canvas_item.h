#pragma once
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/rect2.h"
#include "engine/transform_2d.h"
#include "engine/vec2.h"

namespace quill {

class CanvasBatch;

// A node that draws. Its state is plain data; the CanvasRenderer reads it
// when a renderer is attached, so the world builds and ticks without one.
// Transforms and modulate pass down to CanvasItem descendants (through
// plain Nodes as identity); self_modulate tints only this item.
class CanvasItem : public Node {
public:
    CanvasItem() { _role |= ROLE_CANVAS_ITEM; }
    explicit CanvasItem(std::string name) : Node(std::move(name)) { _role |= ROLE_CANVAS_ITEM; }

    Vec2 position() const { return _position; }
    void set_position(Vec2 p) { _position = p; }
    Vec2 scale() const { return _scale; }
    void set_scale(Vec2 s) { _scale = s; }
    float rotation() const { return _rotation; }  // radians
    void set_rotation(float r) { _rotation = r; }

    // Draw order: items are sorted by effective z (stable, so tree order
    // holds within a level). Relative z adds the parent's effective z.
    int z_index() const { return _z_index; }
    void set_z_index(int z) { _z_index = z; }
    bool z_as_relative() const { return _z_relative; }
    void set_z_as_relative(bool v) { _z_relative = v; }
    int effective_z() const;

    // Drawn before its parent instead of after (a selection ring under a unit).
    bool show_behind_parent() const { return _behind_parent; }
    void set_show_behind_parent(bool v) { _behind_parent = v; }

    Color modulate() const { return _modulate; }
    void set_modulate(Color c) { _modulate = c; }
    Color self_modulate() const { return _self_modulate; }
    void set_self_modulate(Color c) { _self_modulate = c; }
    // Product of the ancestors' modulate, this modulate and self_modulate.
    Color effective_modulate() const;

    // Clips this item's subtree to a local rectangle (axis aligned on
    // screen); nested clips intersect.
    const std::optional<Rect2>& clip_rect() const { return _clip; }
    void set_clip_rect(std::optional<Rect2> r) { _clip = r; }

    Transform2D local_transform() const { return Transform2D::from(_position, _rotation, _scale); }
    // Up to the enclosing CanvasLayer (or the root): world space for world items.
    Transform2D global_transform() const;
    Vec2 global_position() const { return global_transform().origin; }
    // Global transform plus the camera for world items: to screen pixels.
    Transform2D screen_transform() const;
    Vec2 screen_to_local(Vec2 screen) const { return screen_transform().inverse().xform(screen); }
    // True when under a CanvasLayer (drawn in screen space).
    bool in_canvas_layer() const;

    // The point y-sorting uses, in the parent's space.
    virtual Vec2 foot() const { return _position; }
    // Local bounds for culling; nullopt draws always.
    virtual std::optional<Rect2> local_bounds() const { return std::nullopt; }
    // Emits this item's own geometry (not its children's). `xf` maps local to
    // screen pixels, `modulate` is effective_modulate().
    virtual void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
        (void)batch, (void)xf, (void)modulate;
    }

private:
    Vec2 _position;
    Vec2 _scale{1.0f, 1.0f};
    float _rotation = 0.0f;
    int _z_index = 0;
    bool _z_relative = true;
    bool _behind_parent = false;
    Color _modulate;
    Color _self_modulate;
    std::optional<Rect2> _clip;
};

}  // namespace quill
