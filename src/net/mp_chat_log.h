#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/json.h"

namespace quill {

// The chat lines of the match room as this side holds them: each line once
// (by its id), cleaned for display, the last KEEP of them.
class MpChatLog {
public:
    static constexpr std::size_t KEEP = 120;
    static constexpr std::size_t NICK_MAX = 16;
    static constexpr std::size_t CC_MAX = 2;
    static constexpr std::size_t TEXT_MAX = 200;
    static constexpr std::size_t MAX_LINES_READ = 500;  // of one delivery

    struct Line {
        int64_t id = 0;
        std::string nick;
        std::string cc;
        std::string text;
        // The nickname as the server gave it, cut but not cleaned: what tells
        // a server notice apart.
        std::string raw_nick;
    };

    // Takes the lines of one delivery whose ids are above the highest held;
    // answers the ones taken, in order.
    std::vector<Line> take(const JsonValue& lines);

    const std::deque<Line>& lines() const { return _lines; }
    int64_t last_id() const { return _last; }
    std::size_t size() const { return _lines.size(); }

private:
    std::deque<Line> _lines;
    int64_t _last = 0;
};

}  // namespace quill
