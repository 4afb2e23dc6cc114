#pragma once
#include "engine/clock.h"

namespace quill {

// std::chrono::steady_clock, counted from the clock's creation.
class SystemClock : public Clock {
public:
    SystemClock();
    int64_t now_us() const override;

private:
    int64_t _start_us;
};

}  // namespace quill
