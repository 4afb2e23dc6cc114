#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// UTF-8 by code points. Malformed input is never fatal: each maximal
// ill-formed subsequence counts as one code point, U+FFFD.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    static bool valid(std::string_view s);
    static std::size_t length(std::string_view s);
    // The longest prefix of at most max_code_points, never splitting one.
    static std::string_view cut(std::string_view s, std::size_t max_code_points);
    static std::string_view substr(std::string_view s, std::size_t start_cp,
                                   std::size_t count_cp = std::string_view::npos);
    static std::string sanitize(std::string_view s);
    static std::string from_latin1(std::string_view s);
    // Surrogates and values past U+10FFFF encode as U+FFFD.
    static std::string encode(char32_t cp);
    static void append(std::string& out, char32_t cp);
    // Decodes at pos and moves pos past it (at least one byte); U+FFFD on a
    // malformed sequence or when pos is already at the end.
    static char32_t decode_next(std::string_view s, std::size_t& pos);
};

}  // namespace quill
