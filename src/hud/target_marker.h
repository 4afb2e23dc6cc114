#pragma once
#include <span>

#include "engine/shape.h"

namespace quill {

// What units were sent to attack: red brush strokes on the ground ellipse
// (four outer and four inner arcs, four spokes, a dot) that close in from
// twice their size, then pulse and blink until they fade. It hangs on its
// target, so it follows it and goes with it. Real time; it frees itself.
class TargetMarker : public Shape {
public:
    static constexpr double LIFE = 3.0;
    static constexpr double FADE_FROM = 2.5;
    static constexpr double CLOSE = 0.3;
    static constexpr float RADIUS = 36.0f;
    static constexpr float WIDTH = 3.8f;
    static constexpr int Z = 50;

    explicit TargetMarker(float scale_by = 1.0f);

    double t = 0.0;
    float scale_by = 1.0f;

    static float alpha_at(double t);
    // The size pulse: closing in, then a slight beat.
    static float pulse_at(double t);

    void process(double real_dt) override;

private:
    void redraw();
    void brush(std::span<const Vec2> points, float w, float peak, float alpha);
    void stroke(std::span<const Vec2> points, float w, float peak, Color color);
};

}  // namespace quill
