/*
 * Keeps one AppOptions for the whole process, default-built on first use until set overwrites it.
 */
#include "engine/launch_options.h"

namespace quill {

AppOptions& LaunchOptions::storage() {
    static AppOptions options;
    return options;
}

void LaunchOptions::set(const AppOptions& options) { storage() = options; }

const AppOptions& LaunchOptions::get() { return storage(); }

}  // namespace quill
