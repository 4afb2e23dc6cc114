#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace quill {

// Lines for the app's standard output, which the session log records as
// they come (status and slow-frame lines). Tests capture them instead.
// Main thread only.
class ConsoleOut {
public:
    using Capture = std::function<void(std::string_view)>;

    // Writes the text and a newline, flushed so a crash loses nothing.
    static void line(std::string_view text);
    // Sends lines to `capture` instead of stdout; an empty one restores stdout.
    static void set_capture(Capture capture);
    // Also hands every line to `tee` (the session log), captured or not; an
    // empty one stops it.
    static void set_tee(Capture tee);

private:
    static Capture& capture();
    static Capture& tee();
};

}  // namespace quill
