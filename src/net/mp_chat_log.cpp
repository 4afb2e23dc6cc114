/*
 * Filters one delivery of chat lines down to the new ones, cleans them and appends them to a
 * history capped at KEEP. The highest id taken so far decides what is new, so a repeated delivery
 * yields nothing.
 */
#include "net/mp_chat_log.h"

#include "engine/utf8.h"
#include "net/mp_api.h"

namespace quill {

std::vector<MpChatLog::Line> MpChatLog::take(const JsonValue& lines) {
    std::vector<Line> taken;
    if (!lines.is_array()) return taken;
    std::size_t read = 0;
    for (const JsonValue& l : lines) {
        if (++read > MAX_LINES_READ) break;
        if (!l.is_object()) continue;
        const int64_t id = Json::get_int(l, "id", 0);
        // A line without an id reads as 0 and is skipped, since _last starts at 0.
        if (id <= _last) continue;
        _last = id;
        Line line;
        line.id = id;
        const std::string nick = Json::get_string(l, "nick", "");
        line.raw_nick = std::string(Utf8::cut(Utf8::sanitize(nick), NICK_MAX));
        line.nick = MpApi::safe(nick, NICK_MAX);
        line.cc = MpApi::safe(Json::get_string(l, "cc", ""), CC_MAX);
        line.text = MpApi::safe(Json::get_string(l, "text", ""), TEXT_MAX);
        _lines.push_back(line);
        taken.push_back(std::move(line));
    }
    while (_lines.size() > KEEP) _lines.pop_front();
    return taken;
}

}  // namespace quill
