#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/signal.h"

namespace quill {

// The engine's view of the translation service: captions are English keys,
// looked up here when shown. The game's language service installs the
// lookup and reports each switch, so widgets re-translate without knowing
// the game. Without a hook a key shows as itself. Main thread only.
class Translation {
public:
    using Hook = std::function<std::string(std::string_view)>;

    static void set_hook(Hook hook);
    static bool has_hook();
    static std::string tr(std::string_view key);

    // Sent after every language switch.
    static Signal<>& changed();
    static void notify_changed();
};

}  // namespace quill
