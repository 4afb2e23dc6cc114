#pragma once
#include <filesystem>
#include <string>

#include "engine/exit_record.h"

namespace quill {

// The exit history on systems that keep none for us: a marker file says a
// run is going on; a normal end removes it, a fatal signal rewrites it with
// the signal. The next start reads what is left as the previous exit.
class ExitMarker {
public:
    // Exit reasons written by the marker (codes of the exit table).
    static constexpr int SIGNALED = 2;
    static constexpr int CRASH_NATIVE = 5;
    static constexpr int OTHER = 13;
    static constexpr std::size_t MAX_BYTES = 4096;

    // What the marker at `path` says of the run that wrote it; an empty
    // record when there is no marker (a clean end) or it is unreadable junk.
    static ExitRecord read(const std::filesystem::path& path);
    // Writes the "running" marker for this run and installs the crash
    // handler, which records the signal there before the process dies.
    static bool arm(const std::filesystem::path& path, int64_t now_ms);
    // A normal end: the marker goes, the handler stays harmless.
    static void disarm();

    // The marker's text for a run killed by `signal` at `time_ms`.
    static std::string signal_text(int signal, int64_t time_ms);
};

}  // namespace quill
