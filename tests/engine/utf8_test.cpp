#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quill {
namespace {

struct ValidCase {
    std::string text;
    bool valid;
    std::size_t length;
};

TEST(Utf8, ValidityAndLengthTable) {
    const ValidCase cases[] = {
        {"", true, 0},
        {"plain", true, 5},
        {"h\xC3\xA9llo", true, 5},       // é
        {"\xE2\x82\xAC", true, 1},       // €
        {"\xF0\x9F\x98\x80!", true, 2},  // emoji
        {"\xEF\xBF\xBD", true, 1},       // a literal U+FFFD
        {"\xF4\x8F\xBF\xBF", true, 1},   // U+10FFFF
        {"\xC0\x80", false, 2},          // overlong NUL
        {"\xE0\x80\x80", false, 3},      // overlong, each byte its own error
        {"\xED\xA0\x80", false, 3},      // surrogate
        {"\xF4\x90\x80\x80", false, 4},  // past U+10FFFF
        {"\xE2\x82", false, 1},          // truncated: one maximal subpart
        {"\xF0\x9F\x98x", false, 2},     // truncated, then x
        {"\x80\xBF", false, 2},          // lone continuations
        {"\xFE\xFF", false, 2},
        {std::string("a\0b", 3), true, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::valid(c.text), c.valid) << testing::PrintToString(c.text);
        EXPECT_EQ(Utf8::length(c.text), c.length) << testing::PrintToString(c.text);
        EXPECT_TRUE(Utf8::valid(Utf8::sanitize(c.text)));
        EXPECT_EQ(Utf8::length(Utf8::sanitize(c.text)), c.length);
        if (c.valid) {
            EXPECT_EQ(Utf8::sanitize(c.text), c.text);
        }
    }
}

TEST(Utf8, CutsNeverSplitACodePoint) {
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
    const std::string expected[] = {
        "", "a", "a\xC3\xA9", "a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", s, s};
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        EXPECT_EQ(Utf8::cut(s, n), expected[n]) << n;
    }
    EXPECT_EQ(Utf8::substr(s, 1, 2), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf8::substr(s, 3), "\xF0\x9F\x98\x80z");
    EXPECT_EQ(Utf8::substr(s, 9, 3), "");
    // A malformed byte counts as one code point and is cut whole.
    EXPECT_EQ(Utf8::cut("\xE2\x82x", 1), "\xE2\x82");
}

TEST(Utf8, DecodeAlwaysAdvances) {
    // Every two-byte input, and a sweep of three-byte prefixes, terminates
    // with one step per counted code point.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; b += 3) {
            const std::string s{static_cast<char>(a), static_cast<char>(b), static_cast<char>(0x80 + (a + b) % 64)};
            std::size_t pos = 0, steps = 0;
            while (pos < s.size()) {
                const std::size_t before = pos;
                Utf8::decode_next(s, pos);
                ASSERT_GT(pos, before);
                ++steps;
            }
            EXPECT_EQ(steps, Utf8::length(s));
        }
    }
    std::size_t pos = 5;
    EXPECT_EQ(Utf8::decode_next("ab", pos), Utf8::REPLACEMENT);
    EXPECT_EQ(pos, 2u);
}

TEST(Utf8, EncodeAndLatin1) {
    EXPECT_EQ(Utf8::encode(U'A'), "A");
    EXPECT_EQ(Utf8::encode(0xE9), "\xC3\xA9");
    EXPECT_EQ(Utf8::encode(0x10FFFF), "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(Utf8::encode(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::encode(0x110000), "\xEF\xBF\xBD");
    for (char32_t cp : {char32_t(0), char32_t(0x7F), char32_t(0x80), char32_t(0x7FF), char32_t(0x800), char32_t(0xFFFF),
                        char32_t(0x10000), char32_t(0x10FFFF)}) {
        const std::string s = Utf8::encode(cp);
        std::size_t pos = 0;
        EXPECT_EQ(Utf8::decode_next(s, pos), cp);
        EXPECT_EQ(pos, s.size());
    }
    EXPECT_EQ(Utf8::from_latin1("Jos\xE9 \xFF"), "Jos\xC3\xA9 \xC3\xBF");
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Long ASCII runs are checked a word at a time: a bad byte is found at every
// offset within and after a word, and so are sequences split across words.
TEST(Utf8, ValidityHoldsAtEveryOffsetOfLongAsciiRuns) {
    for (size_t at = 0; at < 20; ++at) {
        SCOPED_TRACE(at);
        std::string s(24, 'a');
        EXPECT_TRUE(Utf8::valid(s));
        std::string bad = s;
        bad[at] = '\xff';
        EXPECT_FALSE(Utf8::valid(bad));
        std::string good = s;
        good.replace(at, 2, "\xc3\xb1");
        EXPECT_TRUE(Utf8::valid(good));
        std::string cut = s.substr(0, at) + "\xe2\x82";
        EXPECT_FALSE(Utf8::valid(cut));
    }
}

}  // namespace
}  // namespace quill
