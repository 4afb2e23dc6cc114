/*
 * Covers the viewport and stops the input that reaches it, reporting unclaimed presses through
 * pressed_outside. Children are fitted to the full layer, and the veil is drawn only when its
 * alpha is above zero.
 */
#include "engine/modal_layer.h"

#include "engine/canvas_batch.h"

namespace quill {

ModalLayer::ModalLayer() { init(); }

ModalLayer::ModalLayer(std::string name) : Control(std::move(name)) { init(); }

void ModalLayer::init() {
    set_fills_viewport(true);
    set_input_filter(InputFilter::Stop);
}

bool ModalLayer::has_screen_point(Vec2 screen) const {
    (void)screen;
    // Claims points outside the layer's own rectangle too.
    return true;
}

// Only TouchDown emits; other touch events and wheel turns are swallowed silently, and the
// remaining types return false.
bool ModalLayer::gui_input(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::TouchDown: pressed_outside.emit(e.pos); return true;
        case Type::Wheel: return true;
        default:
            // Moves and the release of a finger it took end here too.
            return e.type == Type::TouchMove || e.type == Type::TouchUp;
    }
}

void ModalLayer::layout_children() {
    for_each_layout_child([&](Control& c) { fit_child(c, {0.0f, 0.0f, size().x, size().y}); });
}

std::optional<Rect2> ModalLayer::local_bounds() const {
    // An invisible veil reports an empty rectangle, matching draw, which then adds nothing.
    if (_veil.a <= 0.0f) return Rect2{0.0f, 0.0f, 0.0f, 0.0f};
    return Rect2{0.0f, 0.0f, size().x, size().y};
}

void ModalLayer::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    if (_veil.a <= 0.0f) return;
    batch.add_rect(xf, {0.0f, 0.0f, size().x, size().y}, _veil * modulate);
}

}  // namespace quill
