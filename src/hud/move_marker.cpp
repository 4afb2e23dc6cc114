/*
 * Animates four arrows that close in on a point and then fade. Each process call advances t and
 * rebuilds the whole shape from gap_at and alpha_at, so t is the only state carried between
 * frames.
 */
#include "hud/move_marker.h"

#include <array>
#include <cmath>

namespace quill {

namespace {

constexpr Color ARROW{1.0f, 0.92f, 0.55f, 1.0f};
constexpr Color ARROW_EDGE{0.12f, 0.08f, 0.02f, 0.85f};

// Flat on the ground: turned by 45 degrees and squashed to half height.
Vec2 ground(Vec2 p) { return {0.70711f * p.x - 0.70711f * p.y, 0.35355f * p.x + 0.35355f * p.y}; }

}  // namespace

MoveMarker::MoveMarker() : Shape("MoveMarker") {
    set_z_index(Z);
    redraw();
}

// Eases in and out within each cycle, then jumps back to GAP_FAR. At t = 0.4 the phase is 0.5, the
// eased value 0.5 and the gap 17.5.
float MoveMarker::gap_at(double t) {
    const double ph = std::fmod(t, CYCLE) / CYCLE;
    return float(GAP_FAR + (GAP_NEAR - GAP_FAR) * ph * ph * (3.0 - 2.0 * ph));
}

// Full until FADE_FROM, then linear down to 0 at LIFE: t = 2.2 gives 0.5.
float MoveMarker::alpha_at(double t) {
    if (t < FADE_FROM) return 1.0f;
    return float(std::max(0.0, (LIFE - t) / (LIFE - FADE_FROM)));
}

void MoveMarker::process(double real_dt) {
    t += real_dt;
    if (t >= LIFE) {
        queue_free();
        return;
    }
    redraw();
}

void MoveMarker::redraw() {
    clear();
    const float gap = gap_at(t);
    const float a = alpha_at(t);
    for (int i = 0; i < 4; ++i) {
        const float ang = float(i) * 1.5707964f;
        const Vec2 dir{std::cos(ang), std::sin(ang)};
        const Vec2 side{-dir.y, dir.x};
        // The tip sits `gap` from the centre on the side the arrow points away from.
        const Vec2 tip = dir * -gap;
        const Vec2 tail = tip - dir * LENGTH;
        const Vec2 neck = tip - dir * 8.0f;
        const std::array<Vec2, 3> head = {ground(tip), ground(neck + side * 6.0f), ground(neck - side * 6.0f)};
        const std::array<Vec2, 2> shaft = {ground(tail), ground(neck)};
        // The wider dark line goes first and shows as a rim around the lighter shaft.
        add_polyline(shaft, 5.0f, ARROW_EDGE.with_alpha(ARROW_EDGE.a * a));
        add_polyline(shaft, 3.0f, ARROW.with_alpha(a));
        add_convex(head, ARROW.with_alpha(a));
    }
}

}  // namespace quill
