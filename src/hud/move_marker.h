#pragma once
#include "engine/shape.h"

namespace quill {

// Where units were sent: four arrows lying flat on the ground along the
// map's cell axes, closing in on the point every CYCLE seconds, fading out
// at the end of their life. Real time; the marker frees itself.
class MoveMarker : public Shape {
public:
    static constexpr double CYCLE = 0.8;
    static constexpr double LIFE = 2.4;
    static constexpr double FADE_FROM = 2.0;
    static constexpr float GAP_FAR = 29.0f;
    static constexpr float GAP_NEAR = 6.0f;
    static constexpr float LENGTH = 20.0f;  // the arrow's body in pixels
    static constexpr int Z = 50;

    MoveMarker();

    double t = 0.0;

    // The tips' distance from the centre and the opacity at time t.
    static float gap_at(double t);
    static float alpha_at(double t);

    void process(double real_dt) override;

private:
    void redraw();
};

}  // namespace quill
