#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/camera_2d.h"
#include "engine/signal.h"
#include "engine/vec2.h"

namespace quill {

class Clock;

// The match's view and the one recogniser of gestures on the map: taps,
// one-finger pans, two-finger pinches, wheel zoom, and the loop drawn after
// a double tap. It is the scene's Camera2D, so the renderer draws through
// it. It takes the touches no widget took (the left mouse button is finger
// 0) and reports through signals; it knows nothing of units or orders.
// Gesture times are real milliseconds from the Clock, never game time.
class RtsCamera : public Camera2D {
public:
    static constexpr float MIN_ZOOM = 0.35f;
    static constexpr float MAX_ZOOM = 2.5f;
    static constexpr float TAP_SLOP = 14.0f;
    static constexpr int64_t TAP_TIME_MS = 350;
    static constexpr int64_t DOUBLE_MS = 300;
    static constexpr float DOUBLE_DIST = 90.0f;
    static constexpr float LASSO_SPACING = 6.0f;
    static constexpr float WHEEL_STEP = 1.15f;

    using Points = std::vector<Vec2>;

    RtsCamera();

    // World point of the tap's release.
    Signal<Vec2> tapped;
    Signal<> lasso_started;
    Signal<> lasso_drawing;
    // After each added point; empty when the loop ends, however it ends.
    Signal<const Points&> lasso_changed;
    // The finished loop, or an empty list when a second finger cancelled it.
    Signal<const Points&> lasso_ended;

    // Whether a press at this screen point belongs to the interface.
    void set_ui_blocks(std::function<bool(Vec2)> hook) { _ui_blocks = std::move(hook); }
    // Whether a double tap may arm the loop now.
    void set_lasso_ok(std::function<bool()> hook) { _lasso_ok = std::move(hook); }
    // Null means Clock::current(); the caller keeps the clock alive.
    void set_clock(const Clock* clock) { _clock = clock; }

    void press(int finger, Vec2 pos);
    void move(int finger, Vec2 pos);
    void release(int finger, Vec2 pos);
    // Notches away from the user zoom in.
    void wheel(Vec2 pos, float notches);
    bool input(const InputEvent& event) override;

    bool lasso_armed() const { return _lasso_armed; }
    bool lasso_active() const { return _lasso; }
    const Points& lasso_points() const { return _lasso_pts; }
    size_t finger_count() const { return _touch.size(); }

private:
    int64_t now_ms() const;
    Vec2* tracked(int finger);
    void forget(int finger);
    void take_pinch_base();
    void end_lasso(bool cancelled);

    std::function<bool(Vec2)> _ui_blocks;
    std::function<bool()> _lasso_ok;
    const Clock* _clock = nullptr;
    // Fingers in the order they went down, with their last points.
    std::vector<std::pair<int, Vec2>> _touch;
    std::vector<int> _ignored;
    Vec2 _start_pos;
    int64_t _start_ms = 0;
    bool _moved = false;
    float _pinch_dist = 0.0f;
    Vec2 _pinch_mid;
    int64_t _last_tap_ms = -100000;
    Vec2 _last_tap_pos;
    bool _lasso_armed = false;
    bool _lasso = false;
    Points _lasso_pts;
};

}  // namespace quill
