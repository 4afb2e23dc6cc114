#include "engine/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

TEST(Ascii, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(Ascii::lower("Data/Graphics.DRS"), "data/graphics.drs");
    EXPECT_EQ(Ascii::upper("wolf_3.wav"), "WOLF_3.WAV");
    // UTF-8 bytes of other letters stay as they are, whatever the locale.
    EXPECT_EQ(Ascii::lower("\xC3\x89T\xC3\xA9"), "\xC3\x89t\xC3\xA9");
    EXPECT_EQ(Ascii::upper("\xC3\xA9t\xC3\xA9"), "\xC3\xA9T\xC3\xA9");
    EXPECT_EQ(Ascii::lower(std::string("A\0B", 3)), std::string("a\0b", 3));
    static_assert(Ascii::lower('@') == '@' && Ascii::lower('[') == '[' && Ascii::upper('`') == '`');
}

TEST(Ascii, EqualFolded) {
    EXPECT_TRUE(Ascii::equal_folded("PageUp", "pageup"));
    EXPECT_TRUE(Ascii::equal_folded("", ""));
    EXPECT_FALSE(Ascii::equal_folded("page", "pageup"));
    EXPECT_FALSE(Ascii::equal_folded("\xC3\x89", "\xC3\xA9"));
}

TEST(Ascii, Trim) {
    struct Case {
        std::string_view in, both, start, end;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {" \t\r", "", "", ""},
        {"a", "a", "a", "a"},
        {"  key = 1 \r", "key = 1", "key = 1 \r", "  key = 1"},
        {"\ta b\t", "a b", "a b\t", "\ta b"},
        {"\nx\n", "\nx\n", "\nx\n", "\nx\n"},  // a newline is not a blank here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ascii::trim(c.in), c.both) << '"' << c.in << '"';
        EXPECT_EQ(Ascii::trim_start(c.in), c.start) << '"' << c.in << '"';
        EXPECT_EQ(Ascii::trim_end(c.in), c.end) << '"' << c.in << '"';
    }
    EXPECT_EQ(Ascii::trim("..a..", "."), "a");
    // What is left is a view into the same text, so callers can take offsets from it.
    const std::string_view text = "  x  ";
    EXPECT_EQ(Ascii::trim(text).data(), text.data() + 2);
}

}  // namespace
}  // namespace quill
