/*
 * Keeps one process-wide pointer to the display, atomic so threads can read it, without owning the
 * object.
 */
#include "engine/display_settings.h"

#include <atomic>

namespace quill {

namespace {
std::atomic<DisplaySettings*> g_current{nullptr};
}

DisplaySettings* DisplaySettings::current() { return g_current.load(); }

void DisplaySettings::set_current(DisplaySettings* display) { g_current.store(display); }

}  // namespace quill
