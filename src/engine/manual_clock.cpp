/*
 * Converts a step in seconds to whole microseconds, dropping zero, negative, NaN and infinite
 * steps.
 */
#include "engine/manual_clock.h"

#include <cmath>

namespace quill {

void ManualClock::advance(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    advance_us(static_cast<int64_t>(std::llround(seconds * 1e6)));
}

}  // namespace quill
