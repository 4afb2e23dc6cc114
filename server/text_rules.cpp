/*
 * Nicknames are checked byte by byte against a small ASCII set, while free text is decoded to code
 * points, filtered, trimmed, cut and encoded again.
 */
#include "text_rules.h"

#include "engine/ascii.h"
#include "engine/utf8.h"

namespace quill {

namespace {

bool hidden(char32_t c) {
    // The replacement character counts as hidden, so it is dropped even where the text really
    // contained one.
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xE000 && c <= 0xF8FF) || c == Utf8::REPLACEMENT;
}

// Tabs and newlines are missing here because hidden() removes them earlier: "a", tab, "b" comes
// out as "ab".
bool blank(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }

}  // namespace

bool TextRules::valid_nick(std::string_view nick) {
    if (nick.size() < NICK_MIN || nick.size() > NICK_MAX) return false;
    for (char c : nick) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool TextRules::reserved_nick(std::string_view nick) { return fold(nick) == "admin"; }

std::string TextRules::fold(std::string_view nick) { return Ascii::lower(nick); }

std::string TextRules::clean(std::string_view text, std::size_t max_code_points) {
    std::u32string kept;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = Utf8::decode_next(text, pos);
        if (!hidden(c)) kept.push_back(c);
    }
    // Trimming follows the filter, so blanks behind a removed character go too, and precedes the
    // cut, so leading blanks do not use up the limit.
    std::size_t first = 0, last = kept.size();
    while (first < last && blank(kept[first])) ++first;
    while (last > first && blank(kept[last - 1])) --last;
    std::string out;
    for (std::size_t i = first; i < last && i - first < max_code_points; ++i) Utf8::append(out, kept[i]);
    return out;
}

}  // namespace quill
