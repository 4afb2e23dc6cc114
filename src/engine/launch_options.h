#pragma once
#include <cstdint>
#include <optional>

#include "engine/app_options.h"

namespace quill {

// The parsed command line, kept for the scenes that read it later (the match
// scene's fixed seed, the log service's --log). Set once at start-up.
class LaunchOptions {
public:
    static void set(const AppOptions& options);
    static const AppOptions& get();
    static std::optional<uint32_t> seed() { return get().seed; }

private:
    static AppOptions& storage();
};

}  // namespace quill
