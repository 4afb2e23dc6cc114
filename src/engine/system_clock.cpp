/*
 * Reports microseconds elapsed since construction, read from a monotonic clock, so adjusting the
 * wall time does not move it.
 */
#include "engine/system_clock.h"

#include <chrono>

namespace quill {

namespace {
int64_t steady_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SystemClock::SystemClock() : _start_us(steady_us()) {}

int64_t SystemClock::now_us() const { return steady_us() - _start_us; }

}  // namespace quill
