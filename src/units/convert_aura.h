#pragma once
#include <memory>

#include "engine/shape.h"

namespace quill {

// The golden ring a monk puts on what it converts: a pulsing ellipse, the
// progress arc from the top and a bobbing halo. A child of the target, so
// it moves and goes with it; the monk sets `progress` every tick and frees
// it when the chant ends.
class ConvertAura : public Shape {
public:
    static constexpr int DEPTH = 40;
    static constexpr float RADIUS_X = 24.0f;
    static constexpr float RADIUS_Y = 12.0f;
    static constexpr int RING_SEGMENTS = 24;
    static constexpr int HALO_SEGMENTS = 16;

    using Shape::Shape;

    // `scale` widens the ring for a building's footprint (1 for a unit).
    static std::unique_ptr<ConvertAura> make(double scale = 1.0);

    double progress = 0.0;  // 0 to 1
    double t = 0.0;         // real seconds since it was made
    double scale = 1.0;

    void process(double real_dt) override;
    void redraw();
};

}  // namespace quill
