/*
 * Holds the process-wide clipboard pointer in an atomic; it is null until one is set.
 */
#include "engine/clipboard.h"

#include <atomic>

namespace quill {

namespace {
std::atomic<Clipboard*> g_current{nullptr};
}

Clipboard* Clipboard::current() { return g_current.load(); }
void Clipboard::set_current(Clipboard* clipboard) { g_current.store(clipboard); }

}  // namespace quill
