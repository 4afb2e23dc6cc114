/*
 * Works out an item's z, tint and transforms by climbing its parents on each call, with nothing
 * cached. The climb stops at the nearest CanvasLayer, and plain nodes on the way add nothing.
 */
#include "engine/canvas_item.h"

#include "engine/camera_2d.h"
#include "engine/canvas_layer.h"
#include "engine/scene_tree.h"

namespace quill {

namespace {
const CanvasLayer* enclosing_layer(const Node* n) {
    for (const Node* p = n->get_parent(); p; p = p->get_parent()) {
        if (p->is_canvas_layer()) return static_cast<const CanvasLayer*>(p);
    }
    return nullptr;
}
}  // namespace

int CanvasItem::effective_z() const {
    int z = _z_index;
    if (!_z_relative) return z;
    for (const Node* p = get_parent(); p; p = p->get_parent()) {
        if (p->is_canvas_layer()) break;
        // The nearest item ancestor recurses for the rest, so an absolute z ends the sum: 5 under
        // an absolute 2 gives 7, whatever lies above.
        if (p->is_canvas_item()) return z + static_cast<const CanvasItem*>(p)->effective_z();
    }
    return z;
}

Color CanvasItem::effective_modulate() const {
    Color c = _modulate * _self_modulate;
    for (const Node* p = get_parent(); p; p = p->get_parent()) {
        if (p->is_canvas_layer()) break;
        // Only the ancestor's _modulate is taken; its _self_modulate is not inherited.
        if (p->is_canvas_item()) c = static_cast<const CanvasItem*>(p)->_modulate * c;
    }
    return c;
}

Transform2D CanvasItem::global_transform() const {
    Transform2D t = local_transform();
    for (const Node* p = get_parent(); p; p = p->get_parent()) {
        if (p->is_canvas_layer()) break;
        if (p->is_canvas_item()) t = static_cast<const CanvasItem*>(p)->local_transform() * t;
    }
    return t;
}

bool CanvasItem::in_canvas_layer() const { return enclosing_layer(this) != nullptr; }

Transform2D CanvasItem::screen_transform() const {
    Transform2D t = global_transform();
    const CanvasLayer* layer = enclosing_layer(this);
    const Camera2D* cam = tree() ? tree()->camera() : nullptr;
    if (layer) {
        // The camera applies before the layer's own transform, as in CanvasRenderer::walk.
        if (layer->follow_camera() && cam) t = cam->view_transform() * t;
        return layer->transform() * t;
    }
    return cam ? cam->view_transform() * t : t;
}

}  // namespace quill
