#pragma once
#include "engine/node.h"
#include "engine/transform_2d.h"
#include "engine/vec2.h"

namespace quill {

// Root of a separately ordered drawing layer. Items outside any layer are
// the world (layer 0, seen through the camera); items under a CanvasLayer
// draw in screen pixels unless follow_camera is set. Higher layers draw
// above and take input first: the interface sits on layer 1 or more.
class CanvasLayer : public Node {
public:
    CanvasLayer() { _role |= ROLE_CANVAS_LAYER; }
    explicit CanvasLayer(int layer) : _layer(layer) { _role |= ROLE_CANVAS_LAYER; }

    int layer() const { return _layer; }
    void set_layer(int layer) { _layer = layer; }
    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 o) { _offset = o; }
    float scale() const { return _scale; }
    void set_scale(float s) { _scale = s; }
    bool follow_camera() const { return _follow_camera; }
    void set_follow_camera(bool v) { _follow_camera = v; }

    Transform2D transform() const { return {{_scale, 0.0f}, {0.0f, _scale}, _offset}; }

private:
    int _layer = 1;
    Vec2 _offset;
    float _scale = 1.0f;
    bool _follow_camera = false;
};

}  // namespace quill
