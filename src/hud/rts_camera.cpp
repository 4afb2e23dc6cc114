/*
 * Turns fingers and the wheel into panning, zooming, taps and drawn loops. The number of entries
 * in _touch picks the gesture: one finger taps, pans or draws, two pinch, and with three or more
 * moves only update the stored positions. A press that the interface blocks goes to _ignored
 * instead, so its moves and release have no effect here. The flag _moved separates a tap from a
 * drag and is cleared only when a first finger goes down.
 */
#include "hud/rts_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"

namespace quill {

RtsCamera::RtsCamera() : Camera2D("RtsCamera") { set_zoom_limits(MIN_ZOOM, MAX_ZOOM); }

int64_t RtsCamera::now_ms() const { return (_clock ? *_clock : Clock::current()).now_ms(); }

// The pointer leads into _touch and is valid only until a finger is added or removed.
Vec2* RtsCamera::tracked(int finger) {
    for (auto& [id, pos] : _touch) {
        if (id == finger) return &pos;
    }
    return nullptr;
}

void RtsCamera::forget(int finger) {
    std::erase_if(_touch, [finger](const auto& t) { return t.first == finger; });
}

// Needs at least two entries in _touch.
void RtsCamera::take_pinch_base() {
    Vec2 a = _touch[0].second, b = _touch[1].second;
    _pinch_dist = a.distance_to(b);
    _pinch_mid = (a + b) * 0.5f;
}

void RtsCamera::press(int finger, Vec2 pos) {
    // A press on a finger whose release never came starts it afresh.
    forget(finger);
    std::erase(_ignored, finger);
    if (_ui_blocks && _ui_blocks(pos)) {
        _ignored.push_back(finger);
        return;
    }
    _touch.emplace_back(finger, pos);
    if (_touch.size() == 1) {
        const int64_t now = now_ms();
        _start_pos = pos;
        _start_ms = now;
        _moved = false;
        // The time runs from the release of the last tap to this press. A close second press only
        // arms the loop; drawing starts in move once the finger passes TAP_SLOP, and a quick
        // release without that is still a tap.
        if (now - _last_tap_ms < DOUBLE_MS && pos.distance_to(_last_tap_pos) < DOUBLE_DIST &&
            (!_lasso_ok || _lasso_ok())) {
            _lasso_armed = true;
            _last_tap_ms = -100000;  // one tap arms at most one loop
            lasso_started.emit();
        }
    } else if (_touch.size() == 2) {
        _lasso_armed = false;
        if (_lasso) end_lasso(true);
        // Stays set after one finger lifts, so the remaining finger pans at once and its release
        // is not taken for a tap.
        _moved = true;
        take_pinch_base();
    }
}

void RtsCamera::move(int finger, Vec2 pos) {
    Vec2* point = tracked(finger);
    if (!point) return;
    const Vec2 motion = pos - *point;
    *point = pos;
    const bool single = _touch.size() == 1;
    if (_lasso_armed && single) {
        if (pos.distance_to(_start_pos) <= TAP_SLOP) return;
        _lasso_armed = false;
        _lasso = true;
        _moved = true;
        _lasso_pts.assign(1, _start_pos);
        lasso_drawing.emit();
    }
    if (_lasso) {
        // The map never scrolls while a loop is drawn.
        if (single && (_lasso_pts.empty() || pos.distance_to(_lasso_pts.back()) > LASSO_SPACING)) {
            _lasso_pts.push_back(pos);
            lasso_changed.emit(_lasso_pts);
        }
        return;
    }
    if (single) {
        if (!_moved && pos.distance_to(_start_pos) > TAP_SLOP) _moved = true;
        if (_moved) {
            // Dividing by the zoom keeps the map under the finger: at zoom 2, a slide of 30 pixels
            // shifts the camera by 15 world units the other way.
            set_position(position() - motion / zoom());
            clamp();
        }
    } else if (_touch.size() == 2) {
        const Vec2 a = _touch[0].second, b = _touch[1].second;
        const float d = a.distance_to(b);
        const Vec2 m = (a + b) * 0.5f;
        // The world point under the last midpoint goes under the new one at
        // the new zoom, so spreading and sliding together do not drift.
        const Vec2 anchor = screen_to_world(_pinch_mid);
        // The anchor must be read before this line changes the zoom. Fingers going from 100 to 150
        // pixels apart multiply the zoom by 1.5, within the limits; a last distance of 1 or less
        // is skipped, as the ratio would blow up.
        if (_pinch_dist > 1.0f) set_zoom(std::clamp(zoom() * (d / _pinch_dist), MIN_ZOOM, MAX_ZOOM));
        set_position(anchor - (m - viewport_size() * 0.5f) / zoom());
        _pinch_dist = d;
        _pinch_mid = m;
        clamp();
    }
}

void RtsCamera::release(int finger, Vec2 pos) {
    if (std::find(_ignored.begin(), _ignored.end(), finger) != _ignored.end()) {
        std::erase(_ignored, finger);
        return;
    }
    if (!tracked(finger)) return;
    if (_lasso) {
        forget(finger);
        end_lasso(false);
        return;  // the end of a loop is never a tap
    }
    _lasso_armed = false;
    // The finger is still in _touch here, so a size of 1 means it was the only one; forget has to
    // come after this test.
    if (_touch.size() == 1 && !_moved) {
        const int64_t now = now_ms();
        if (now - _start_ms < TAP_TIME_MS) {
            _last_tap_ms = now;
            _last_tap_pos = pos;
            tapped.emit(screen_to_world(pos));
        }
    }
    forget(finger);
    // When a third finger lifts, the remaining pair may differ from the one last measured, so the
    // pinch starts from a new base and the view does not jump.
    if (_touch.size() == 2) take_pinch_base();
}

// The flag and points are reset before the signals go out, so handlers find the loop already over.
// Listeners first get an empty line, then the final points, which are empty if the loop was
// cancelled.
void RtsCamera::end_lasso(bool cancelled) {
    Points report;
    if (!cancelled) report = std::move(_lasso_pts);
    _lasso = false;
    _lasso_pts.clear();
    lasso_changed.emit(Points{});
    lasso_ended.emit(report);
}

void RtsCamera::wheel(Vec2 pos, float notches) {
    if (!std::isfinite(notches) || notches == 0.0f) return;
    // Past a few notches the zoom is at a limit anyway.
    notches = std::clamp(notches, -20.0f, 20.0f);
    // Each notch multiplies the zoom by WHEEL_STEP, so two notches give its square and negative
    // ones undo positive ones.
    zoom_about(pos, std::pow(WHEEL_STEP, notches));
}

bool RtsCamera::input(const InputEvent& event) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::TouchDown: press(event.finger, event.pos); return true;
        case Type::TouchMove: move(event.finger, event.pos); return true;
        case Type::TouchUp: release(event.finger, event.pos); return true;
        case Type::Wheel: wheel(event.pos, event.wheel); return true;
        default: return false;
    }
}

}  // namespace quill
