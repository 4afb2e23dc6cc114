#include "engine/real_number.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quill {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of s (0 when there is none).
size_t number_length(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    size_t digits = 0;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t exponent_start = j;
        while (j < s.size() && digit(s[j])) ++j;
        if (j > exponent_start) i = j;
    }
    return i;
}

}  // namespace

std::optional<double> RealNumber::parse(std::string_view text) {
    if (text.empty() || number_length(text) != text.size()) return std::nullopt;
    // The syntax is checked above; strtod only rounds, which it does exactly.
    // It reads the point of the current locale, so the text is given that one.
    const char* point = std::localeconv()->decimal_point;
    const std::string_view local_point = point && *point ? point : ".";
    std::string buffer;
    buffer.reserve(text.size() + local_point.size());
    for (char c : text) {
        if (c == '.') buffer += local_point;
        else buffer += c;
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(buffer.c_str(), &end);
    if (end != buffer.c_str() + buffer.size()) return std::nullopt;
    // Out of range: too large, or so small it rounds to zero. Subnormal values
    // are kept, though strtod flags them too.
    if (errno == ERANGE && (!std::isfinite(value) || value == 0.0)) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace quill
