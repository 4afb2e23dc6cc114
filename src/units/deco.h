#pragma once
#include <memory>

#include "engine/color.h"
#include "engine/shape.h"

namespace quill {

// A marker drawn round its owner's foot point, in screen pixels: an ellipse
// (selection and range rings), a diamond (a building's or resource's
// footprint) or a bar (health, progress) whose colour follows its fraction
// unless fixed. Attached to its owner and drawn with it; the geometry is
// rebuilt only when a value changes.
class Deco : public Shape {
public:
    enum class Mode { Ellipse, Diamond, Bar };

    static constexpr int ELLIPSE_POINTS = 24;
    static constexpr float ELLIPSE_WIDTH = 2.5f;
    static constexpr float DIAMOND_WIDTH = 4.0f;
    static constexpr float DIAMOND_FILL = 0.16f;
    static constexpr float BAR_BACKING = 0.8f;

    using Shape::Shape;

    Mode mode = Mode::Ellipse;
    float half_w = 18.0f;
    float half_h = 9.0f;  // a bar's full height
    Color color{0.35f, 1.0f, 0.35f, 1.0f};
    bool fixed = false;
    float fill = 0.0f;  // an ellipse's filling opacity; 0 draws none

    static std::unique_ptr<Deco> make(Mode mode, float half_w, float half_h, Color color);

    float frac() const { return _frac; }
    // Kept in 0 to 1 (a non-number reads 0); a bar that is not fixed turns
    // from red when empty to green when full.
    void set_frac(double f);
    void redraw();

private:
    float _frac = 1.0f;
};

}  // namespace quill
