#pragma once
#include <cstdint>

#include "engine/node.h"
#include "engine/signal.h"

namespace quill {

class Clock;

// Real-time countdown node. It reads the clock in process() rather than
// summing frame steps, so it stays exact over long runs and follows a
// ManualClock in fixed-step runs. A late frame fires once, not a burst.
class Timer : public Node {
public:
    Timer() = default;
    explicit Timer(double wait_time, bool one_shot = false, bool autostart = false)
        : _wait_time(wait_time), _one_shot(one_shot), _autostart(autostart) {}

    Signal<> timeout;

    double wait_time() const { return _wait_time; }
    void set_wait_time(double seconds) { _wait_time = seconds; }
    bool one_shot() const { return _one_shot; }
    void set_one_shot(bool v) { _one_shot = v; }
    bool autostart() const { return _autostart; }
    void set_autostart(bool v) { _autostart = v; }

    // Starts (or restarts) with `seconds`, or wait_time when not positive.
    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return !_running; }
    // Paused keeps the time left and resumes from it.
    void set_paused(bool paused);
    bool paused() const { return _paused; }
    double time_left() const;

    // Null means Clock::current(); the caller keeps the clock alive.
    void set_clock(const Clock* clock) { _clock = clock; }

    void enter_tree() override;
    void process(double real_dt) override;

private:
    int64_t now_us() const;

    double _wait_time = 1.0;
    bool _one_shot = false;
    bool _autostart = false;
    bool _running = false;
    bool _paused = false;
    bool _autostarted = false;
    int64_t _period_us = 0;
    int64_t _deadline_us = 0;
    int64_t _left_when_paused_us = 0;
    const Clock* _clock = nullptr;
};

}  // namespace quill
