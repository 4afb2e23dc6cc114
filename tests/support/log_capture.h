#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/log_sink.h"

namespace quill::test {

// Silences the log's echo for the scope of a test that makes the code
// complain on purpose, and keeps the lines (the first thousand) for inspection.
class LogCapture {
public:
    LogCapture() : _echo(LogSink::instance().echo()) {
        LogSink::instance().set_echo(false);
        _id = LogSink::instance().add_listener([this](LogLevel, std::string_view line) {
            if (_lines.size() < 1000) _lines.emplace_back(line);
        });
    }
    ~LogCapture() {
        LogSink::instance().remove_listener(_id);
        LogSink::instance().set_echo(_echo);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return _lines; }
    bool has(std::string_view text) const {
        for (const std::string& l : _lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    bool _echo;
    int _id = 0;
    std::vector<std::string> _lines;
};

}  // namespace quill::test
