/*
 * Picks the process-wide clock: the pointer last set, or a SystemClock built on first use when it
 * is null.
 */
#include "engine/clock.h"

#include "engine/system_clock.h"

namespace quill {

namespace {
Clock* g_current = nullptr;

Clock& system_clock() {
    static SystemClock clock;
    return clock;
}
}  // namespace

Clock& Clock::current() { return g_current ? *g_current : system_clock(); }

void Clock::set_current(Clock* clock) { g_current = clock; }

}  // namespace quill
