/*
 * Maps a finger's x position to a value from 0 to 1 and draws the track, fill and knob from a
 * cached mesh. Touches pass through gui_input() to set_from(), which stores the value, marks the
 * mesh dirty and emits value_changed. draw() rebuilds the mesh only when a value, knob or size
 * change has marked it.
 */
#include "ui/touch_slider.h"

#include <algorithm>

#include "engine/canvas_batch.h"
#include "engine/tessellator.h"

namespace quill {

namespace {

constexpr Color TRACK{0.25f, 0.19f, 0.11f, 1.0f};
constexpr Color FILL{0.8f, 0.6f, 0.25f, 1.0f};
constexpr Color KNOB_RIM{0.35f, 0.22f, 0.08f, 1.0f};
constexpr Color KNOB{0.98f, 0.9f, 0.62f, 1.0f};
constexpr float KNOB_INSET = 6.0f;
constexpr float MIN_TRACK = 10.0f;
constexpr float TRACK_SHARE = 0.3f;

}  // namespace

TouchSlider::TouchSlider() : Control("TouchSlider") {
    set_input_filter(InputFilter::Stop);
    // Passing the defaults through setup() sets the minimum height, 74 pixels for a radius of 34.
    setup(_value, _knob);
}

// Emits no value_changed, so code can set the value without triggering its own listeners. The
// minimum width is left as it was.
void TouchSlider::setup(double value, float knob_radius) {
    _value = std::clamp(value, 0.0, 1.0);
    _knob = std::max(knob_radius, 1.0f);
    set_custom_minimum_size({custom_minimum_size().x, 2.0f * _knob + 6.0f});
    _dirty = true;
}

bool TouchSlider::hit_at(Vec2 screen) const { return is_visible_in_tree() && has_screen_point(screen); }

// The knob centre travels from one radius inside the left edge to one inside the right. At width
// 268 and radius 34 the span is 200, so x 134 gives 0.5. The lower limit of 1 avoids dividing by
// zero or less on a narrow slider.
double TouchSlider::value_at(float x) const {
    const double span = std::max(1.0, static_cast<double>(size().x) - 2.0 * _knob);
    return std::clamp((x - _knob) / span, 0.0, 1.0);
}

void TouchSlider::set_from(Vec2 screen) {
    const double v = value_at(screen_to_local(screen).x);
    // A finger that moves only vertically, or beyond an end, leaves the value unchanged and emits
    // nothing.
    if (v == _value) return;
    _value = v;
    _dirty = true;
    value_changed.emit(v);
}

bool TouchSlider::gui_input(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::TouchDown:
            if (!hit_at(e.pos)) return false;
            // A second finger on the slider takes it over.
            _finger = e.finger;
            _dragging = true;
            set_from(e.pos);
            return true;
        case Type::TouchMove:
            if (!_dragging || e.finger != _finger) return false;
            set_from(e.pos);
            return true;
        case Type::TouchUp:
            if (!_dragging || e.finger != _finger) return false;
            // Cleared before the signal, so a drag_ended listener sees dragging() as false.
            _dragging = false;
            _finger = NO_FINGER;
            drag_ended.emit();
            return true;
        default: return false;
    }
}

std::optional<Rect2> TouchSlider::local_bounds() const { return Rect2{0.0f, 0.0f, size().x, size().y}; }

void TouchSlider::draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const {
    if (_dirty) {
        _mesh.clear();
        const float w = size().x, h = size().y, r = _knob;
        const float x0 = r, x1 = w - r, mid = h * 0.5f;
        const float th = std::max(MIN_TRACK, TRACK_SHARE * r);
        const float v = static_cast<float>(_value);
        // The track reaches half its thickness past both ends of the knob's travel. The fill
        // starts at the same left edge and ends at the knob centre, where the knob covers its end.
        Tessellator::fill_rect(_mesh, {x0 - th * 0.5f, mid - th * 0.5f, x1 - x0 + th, th}, TRACK);
        Tessellator::fill_rect(_mesh, {x0 - th * 0.5f, mid - th * 0.5f, (x1 - x0) * v + th * 0.5f, th}, FILL);
        const Vec2 at{x0 + (x1 - x0) * v, mid};
        Tessellator::fill_ellipse(_mesh, at, {r, r}, KNOB_RIM);
        // A knob radius of KNOB_INSET or less leaves no inner disc, only the rim colour.
        Tessellator::fill_ellipse(_mesh, at, {std::max(r - KNOB_INSET, 0.0f), std::max(r - KNOB_INSET, 0.0f)}, KNOB);
        _dirty = false;
    }
    batch.add_mesh(_mesh, xf, modulate);
}

}  // namespace quill
