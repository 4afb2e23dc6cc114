#pragma once
#include <vector>

#include "engine/shape.h"
#include "engine/vec2.h"

namespace quill {

// Draws the selection loop while it is being drawn, in screen pixels (the
// display keeps it on an interface layer). It takes no input: every touch
// passes through to the camera.
class LassoOverlay : public Shape {
public:
    static constexpr Color GOLD{1.0f, 0.86f, 0.35f, 1.0f};
    static constexpr Color DARK{0.1f, 0.07f, 0.0f, 0.75f};

    LassoOverlay() : Shape("LassoOverlay") {}

    const std::vector<Vec2>& points() const { return _points; }
    // Shows the loop; an empty list clears the picture.
    void set_points(const std::vector<Vec2>& points);

    float scale_ui() const { return _scale_ui; }
    // The display's layout unit; widths follow it from the next set_points.
    void set_scale_ui(float s) { _scale_ui = s > 0.0f ? s : 1.0f; }
    // Whether the last picture included the fill (a simple loop).
    bool filled() const { return _filled; }

private:
    std::vector<Vec2> _points;
    float _scale_ui = 1.0f;
    bool _filled = false;
};

}  // namespace quill
