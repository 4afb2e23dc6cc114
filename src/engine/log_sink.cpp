#include "engine/log_sink.h"

namespace quill {

LogSink& LogSink::instance() {
    static LogSink sink;
    return sink;
}
int LogSink::add_listener(Listener) { return 0; }
void LogSink::remove_listener(int) {}
void LogSink::write(LogLevel, std::string_view) {}
void LogSink::set_echo(bool echo) { _echo = echo; }
bool LogSink::echo() const { return _echo; }
std::string LogSink::escape_control(std::string_view text) { return std::string(text); }
void LogSink::deliver(LogLevel, std::string_view) {}
void log_info(std::string_view text) { LogSink::instance().write(LogLevel::Info, text); }
void log_warning(std::string_view text) { LogSink::instance().write(LogLevel::Warning, text); }
void log_error(std::string_view text) { LogSink::instance().write(LogLevel::Error, text); }

}  // namespace quill
