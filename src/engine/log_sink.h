#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class LogLevel { Info, Warning, Error };

// The process-wide log. Writes from any thread are serialised; a listener
// that logs while it is being told of a line does not recurse: its lines
// are queued and delivered after the current one (a bounded number of them).
// Listeners must not wait on another thread that logs.
class LogSink {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static LogSink& instance();

    int add_listener(Listener listener);
    // Once this returns the listener is not called again (except when a
    // listener removes itself from inside its own call, which finishes).
    void remove_listener(int id);
    void write(LogLevel level, std::string_view text);
    void set_echo(bool echo);
    bool echo() const;

    // Control characters (C0, DEL, C1) and bytes that are not UTF-8 become
    // visible escapes ("\n", "\x1b", "\u0085"), so outside text cannot
    // forge log lines or drive a terminal.
    static std::string escape_control(std::string_view text);

    static constexpr int MAX_QUEUED = 64;

private:
    LogSink() = default;
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    void deliver(LogLevel level, std::string_view text);

    mutable std::recursive_mutex _mutex;
    std::vector<Entry> _listeners;
    int _next_id = 1;
    bool _echo = true;
};

void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);

}  // namespace quill
