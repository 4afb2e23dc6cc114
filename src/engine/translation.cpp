#include "engine/translation.h"

namespace quill {

namespace {
Translation::Hook& hook() {
    static Translation::Hook h;
    return h;
}
}  // namespace

void Translation::set_hook(Hook h) { hook() = std::move(h); }

bool Translation::has_hook() { return static_cast<bool>(hook()); }

std::string Translation::tr(std::string_view key) {
    const Hook& h = hook();
    return h ? h(key) : std::string(key);
}

Signal<>& Translation::changed() {
    // Never destroyed: widgets in static storage may disconnect after exit starts.
    static Signal<>* s = new Signal<>();
    return *s;
}

void Translation::notify_changed() { changed().emit(); }

}  // namespace quill
