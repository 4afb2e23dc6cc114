/*
 * Folds case byte by byte with the single-character versions, and trims by narrowing views, so a
 * trimmed result still points into the caller's text.
 */
#include "engine/ascii.h"

namespace quill {

std::string Ascii::lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

std::string Ascii::upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

bool Ascii::equal_folded(std::string_view a, std::string_view b) {
    // Folding keeps lengths, so unequal sizes settle it and one index serves both.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Ascii::trim(std::string_view s, std::string_view blanks) {
    return trim_end(trim_start(s, blanks), blanks);
}

std::string_view Ascii::trim_start(std::string_view s, std::string_view blanks) {
    const size_t first = s.find_first_not_of(blanks);
    // Text of blanks alone starts at its size and comes out empty; npos would make substr throw.
    return s.substr(first == std::string_view::npos ? s.size() : first);
}

std::string_view Ascii::trim_end(std::string_view s, std::string_view blanks) {
    const size_t last = s.find_last_not_of(blanks);
    return s.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace quill
