#pragma once
#include "engine/clock.h"

namespace quill {

// Advances only when told to: --fixed-dt runs and tests.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t start_us = 0) : _now_us(start_us) {}
    int64_t now_us() const override { return _now_us; }
    // Negative steps are ignored: the clock stays monotonic.
    void advance_us(int64_t us) {
        if (us > 0) _now_us += us;
    }
    void advance(double seconds);

private:
    int64_t _now_us;
};

}  // namespace quill
