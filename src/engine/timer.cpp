/*
 * Fires timeout from process() once the clock reaches a stored deadline. The frame time passed in
 * is ignored; pausing saves the time left and resuming sets a new deadline from it.
 */
#include "engine/timer.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"

namespace quill {

int64_t Timer::now_us() const { return _clock ? _clock->now_us() : Clock::current().now_us(); }

void Timer::start(double seconds) {
    // Zero, negative or NaN keeps the earlier wait time.
    if (seconds > 0.0) _wait_time = seconds;
    if (!(_wait_time > 0.0) || !std::isfinite(_wait_time)) {
        _running = false;
        return;
    }
    _period_us = std::max<int64_t>(1, static_cast<int64_t>(std::llround(_wait_time * 1e6)));
    _deadline_us = now_us() + _period_us;
    // Lets a timer started while paused run its full period after resuming.
    _left_when_paused_us = _period_us;
    _running = true;
}

void Timer::stop() { _running = false; }

void Timer::set_paused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    if (!_running) return;
    if (paused) {
        _left_when_paused_us = std::max<int64_t>(0, _deadline_us - now_us());
    } else {
        _deadline_us = now_us() + _left_when_paused_us;
    }
}

double Timer::time_left() const {
    if (!_running) return 0.0;
    int64_t left = _paused ? _left_when_paused_us : std::max<int64_t>(0, _deadline_us - now_us());
    return static_cast<double>(left) / 1e6;
}

void Timer::enter_tree() {
    // _autostarted stays set, so entering the tree again does not restart the timer.
    if (_autostart && !_autostarted && !_running) {
        _autostarted = true;
        start();
    }
}

void Timer::process(double real_dt) {
    (void)real_dt;
    if (!_running || _paused) return;
    int64_t now = now_us();
    if (now < _deadline_us) return;
    if (_one_shot) {
        _running = false;
    } else {
        // Counting from the old deadline avoids drift. With a period of 100 and a deadline of
        // 1000, firing at 1030 sets 1100; firing at 1250 sets 1350, and the missed periods are not
        // made up.
        _deadline_us += _period_us;
        if (_deadline_us <= now) _deadline_us = now + _period_us;
    }
    // State is settled first so a handler may restart or stop the timer.
    timeout.emit();
}

}  // namespace quill
