#pragma once
#include <string>
#include <string_view>

namespace quill {

// Case and blanks of ASCII text, whatever the process locale: names in the
// player's files and settings compare the same on every device, and bytes of
// UTF-8 text outside ASCII pass through untouched.
class Ascii {
public:
    static constexpr std::string_view BLANKS = " \t\r";

    static constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
    static std::string lower(std::string_view s);
    static std::string upper(std::string_view s);
    // Equal but for the case of ASCII letters.
    static bool equal_folded(std::string_view a, std::string_view b);

    static std::string_view trim(std::string_view s, std::string_view blanks = BLANKS);
    static std::string_view trim_start(std::string_view s, std::string_view blanks = BLANKS);
    static std::string_view trim_end(std::string_view s, std::string_view blanks = BLANKS);
};

}  // namespace quill
