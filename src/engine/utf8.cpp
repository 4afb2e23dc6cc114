/*
 * Decodes, checks, slices and builds UTF-8 text. Reading rests on one strict decoder that reports
 * a malformed sequence and moves the position past it, so loops over damaged text still end.
 * Counting and slicing turn such a sequence into one replacement character, validation stops at
 * it, and sanitizing writes the replacement out. Encoding goes through append().
 */
#include "engine/utf8.h"

#include <cstdint>
#include <cstring>

namespace quill {

namespace {

// Lies above U+10FFFF, so no decoded value can equal it. Keeping it apart from REPLACEMENT lets a
// properly encoded U+FFFD count as valid.
constexpr char32_t BAD = 0xFFFFFFFF;

// BAD on a malformed sequence; pos always moves past what was read.
char32_t decode(std::string_view s, std::size_t& pos) {
    if (pos >= s.size()) {
        pos = s.size();
        return BAD;
    }
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t need;
    char32_t cp;
    // Bounds of the second byte exclude overlong forms, surrogates and
    // values past U+10FFFF, so a bad sequence stops at its maximal valid prefix.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte, C0, C1 or anything from F5 up can't start a sequence, so just
        // this byte is consumed.
        ++pos;
        return BAD;
    }
    std::size_t i = pos + 1;
    for (std::size_t k = 0; k < need; ++k, ++i) {
        if (i >= s.size()) {
            pos = i;
            return BAD;
        }
        const auto b = static_cast<unsigned char>(s[i]);
        const unsigned char l = k == 0 ? lo : 0x80;
        const unsigned char h = k == 0 ? hi : 0xBF;
        if (b < l || b > h) {
            // The offending byte is not consumed, as it may start the next character: E2 41 gives
            // one BAD, then 'A'.
            pos = i;
            return BAD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos = i;
    return cp;
}

}  // namespace

char32_t Utf8::decode_next(std::string_view s, std::size_t& pos) {
    const char32_t cp = decode(s, pos);
    return cp == BAD ? REPLACEMENT : cp;
}

bool Utf8::valid(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        // Runs of ASCII, eight bytes at a time: most text is mostly ASCII.
        while (pos + 8 <= s.size()) {
            uint64_t word;
            // memcpy allows a read at any alignment. The mask tests the top bit of all eight
            // bytes, so byte order doesn't matter.
            std::memcpy(&word, s.data() + pos, 8);
            if (word & 0x8080808080808080ull) break;
            pos += 8;
        }
        // The fast loop can stop exactly at the end, where s[pos] must not be read.
        if (pos >= s.size()) break;
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (decode(s, pos) == BAD) return false;
    }
    return true;
}

std::size_t Utf8::length(std::string_view s) {
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
        } else {
            decode_next(s, pos);
        }
        ++n;
    }
    return n;
}

// The result is a view into s and lives no longer than its bytes.
std::string_view Utf8::cut(std::string_view s, std::size_t max_code_points) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < max_code_points && pos < s.size(); ++n) decode_next(s, pos);
    return s.substr(0, pos);
}

// A start past the end yields an empty view, since pos stops at s.size().
std::string_view Utf8::substr(std::string_view s, std::size_t start_cp, std::size_t count_cp) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < start_cp && pos < s.size(); ++n) decode_next(s, pos);
    return cut(s.substr(pos), count_cp);
}

// Picks the shortest form for the value: U+20AC falls in the three-byte range and becomes E2 82
// AC.
void Utf8::append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::encode(char32_t cp) {
    std::string out;
    append(out, cp);
    return out;
}

std::string Utf8::sanitize(std::string_view s) {
    std::string out;
    // Only a first guess: one bad byte grows to the three bytes of U+FFFD.
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = pos;
        if (decode(s, pos) == BAD) {
            append(out, REPLACEMENT);
        } else {
            out.append(s.substr(start, pos - start));
        }
    }
    return out;
}

std::string Utf8::from_latin1(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Latin-1 byte values are code points. Without the unsigned cast, a signed char such as E9
    // would turn into a huge value and end up as U+FFFD.
    for (char c : s) append(out, static_cast<unsigned char>(c));
    return out;
}

}  // namespace quill
