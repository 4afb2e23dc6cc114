#pragma once
#include "engine/control.h"
#include "engine/mesh.h"
#include "engine/signal.h"

namespace quill {

// A volume slider that follows its own finger, so several can move at once
// and one inside a scroll area never scrolls it. The mouse is finger 0.
class TouchSlider : public Control {
public:
    static constexpr float DEFAULT_KNOB = 34.0f;
    static constexpr int NO_FINGER = -1;

    TouchSlider();

    double value() const { return _value; }
    bool dragging() const { return _dragging; }
    float knob_radius() const { return _knob; }

    // Value clamped to 0..1, knob radius in pixels; the slider is at least
    // 2 radii and 6 pixels high.
    void setup(double value, float knob_radius);
    // Within the slider and every scroll area around it.
    bool hit_at(Vec2 screen) const;
    // The value a point `x` pixels from the left edge stands for.
    double value_at(float x) const;

    Signal<double> value_changed;
    Signal<> drag_ended;

    bool gui_input(const InputEvent& event) override;
    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void size_changed() override { _dirty = true; }

private:
    void set_from(Vec2 screen);

    double _value = 0.5;
    bool _dragging = false;
    int _finger = NO_FINGER;
    float _knob = DEFAULT_KNOB;
    mutable Mesh _mesh;
    mutable bool _dirty = true;
};

}  // namespace quill
