/*
 * Hands each line to an optional tee, then to a capture function if one is set, otherwise to
 * stdout; both hooks are function-local statics, created on first use.
 */
#include "engine/console_out.h"

#include <cstdio>

namespace quill {

ConsoleOut::Capture& ConsoleOut::capture() {
    static Capture c;
    return c;
}

ConsoleOut::Capture& ConsoleOut::tee() {
    static Capture c;
    return c;
}

void ConsoleOut::line(std::string_view text) {
    if (tee()) tee()(text);
    if (capture()) {
        capture()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void ConsoleOut::set_capture(Capture c) { capture() = std::move(c); }
void ConsoleOut::set_tee(Capture c) { tee() = std::move(c); }

}  // namespace quill
