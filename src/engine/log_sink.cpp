#include "engine/log_sink.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "engine/utf8.h"

namespace quill {

namespace {

struct Pending {
    LogLevel level;
    std::string text;
};

// Per thread: a write made from inside a listener on the same thread is
// queued here and delivered once the outer line has reached everyone.
thread_local bool t_writing = false;
thread_local std::deque<Pending> t_pending;

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "LOG";
}

}  // namespace

LogSink& LogSink::instance() {
    // Never destroyed, so code running in static destructors can still log.
    static LogSink* sink = new LogSink;
    return *sink;
}

int LogSink::add_listener(Listener listener) {
    std::lock_guard lock(_mutex);
    const int id = _next_id++;
    _listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void LogSink::remove_listener(int id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
}

void LogSink::set_echo(bool echo) {
    std::lock_guard lock(_mutex);
    _echo = echo;
}

bool LogSink::echo() const {
    std::lock_guard lock(_mutex);
    return _echo;
}

void LogSink::write(LogLevel level, std::string_view text) {
    if (t_writing) {
        if (t_pending.size() < static_cast<std::size_t>(MAX_QUEUED)) t_pending.push_back({level, std::string(text)});
        return;
    }
    // Held across delivery so lines reach listeners in one order and a
    // removed listener is never called afterwards; recursive so a listener
    // may add or remove listeners.
    std::lock_guard lock(_mutex);
    t_writing = true;
    deliver(level, text);
    // Lines logged by listeners; each may queue more, up to the cap in total.
    std::size_t delivered = 0;
    while (!t_pending.empty() && delivered < static_cast<std::size_t>(MAX_QUEUED)) {
        Pending p = std::move(t_pending.front());
        t_pending.pop_front();
        deliver(p.level, p.text);
        ++delivered;
    }
    t_pending.clear();
    t_writing = false;
}

void LogSink::deliver(LogLevel level, std::string_view text) {
    if (_echo) {
        std::fprintf(stderr, "%s: %.*s\n", level_name(level), static_cast<int>(text.size()), text.data());
    }
    // A snapshot, so listeners added or removed during delivery do not
    // disturb the walk; removed ones are skipped.
    const std::vector<Entry> snapshot = _listeners;
    for (const Entry& e : snapshot) {
        const bool still = std::any_of(_listeners.begin(), _listeners.end(),
                                       [&](const Entry& x) { return x.id == e.id; });
        if (!still) continue;
        try {
            (*e.fn)(level, text);
        } catch (...) {
            // A failing listener must not take the log (or its caller) down.
        }
    }
}

std::string LogSink::escape_control(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = Utf8::decode_next(text, pos);
        if (cp == Utf8::REPLACEMENT && !Utf8::valid(text.substr(start, pos - start))) {
            for (std::size_t i = start; i < pos; ++i) {
                const auto b = static_cast<unsigned char>(text[i]);
                out += "\\x";
                out += HEX[b >> 4];
                out += HEX[b & 15];
            }
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp < 0x20 || cp == 0x7F) {
            out += "\\x";
            out += HEX[cp >> 4];
            out += HEX[cp & 15];
        } else if (cp >= 0x80 && cp <= 0x9F) {
            out += "\\u00";
            out += HEX[cp >> 4];
            out += HEX[cp & 15];
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

void log_info(std::string_view text) { LogSink::instance().write(LogLevel::Info, text); }
void log_warning(std::string_view text) { LogSink::instance().write(LogLevel::Warning, text); }
void log_error(std::string_view text) { LogSink::instance().write(LogLevel::Error, text); }

}  // namespace quill
