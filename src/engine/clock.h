#pragma once
#include <cstdint>

namespace quill {

// Source of real time, monotonic, in microseconds. All real-time code asks
// Clock::current(), so the app can swap in a ManualClock for --fixed-dt and
// tests can run minutes of timers in no time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t now_us() const = 0;
    int64_t now_ms() const { return now_us() / 1000; }
    double now_seconds() const { return static_cast<double>(now_us()) / 1e6; }

    // The process-wide clock; a SystemClock unless one was set.
    static Clock& current();
    // Null restores the system clock. The caller keeps `clock` alive while set.
    static void set_current(Clock* clock);
};

}  // namespace quill
