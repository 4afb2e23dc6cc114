/*
 * Checks how Format fills printf-like templates, mostly through tables of template, arguments and
 * exact expected bytes. Each table test runs its rows through one loop and prints the template on
 * a failure, so a bad row can be found without a debugger. The tables cover well-formed
 * directives, arguments of another type than the directive names, and text that must stay as it
 * is. Two further tests cover the variadic entry point and a brute-force run over short templates.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quill {
namespace {

struct FillCase {
    std::string tmpl;
    std::vector<FormatArg> args;
    std::string expected;
};

TEST(Format, DirectivesTable) {
    const FillCase cases[] = {
        {"%s has %d wood", {std::string("Ana"), int64_t(40)}, "Ana has 40 wood"},
        {"%02d:%02d", {int64_t(5), int64_t(7)}, "05:07"},
        {"%02d", {int64_t(-5)}, "-5"},
        {"%03d", {int64_t(-5)}, "-05"},
        {"%5d|%-5d|", {int64_t(42), int64_t(42)}, "   42|42   |"},
        {"%i", {int64_t(9)}, "9"},
        {"%.1f", {2.25}, "2.2"},  // the double nearest 2.25 is exact; ties to even
        {"%.1f", {2.35}, "2.4"},
        {"%.0f", {2.5}, "2"},
        {"%.0f", {-0.4}, "-0"},
        {"%f", {1.5}, "1.500000"},
        {"%06.2f", {-1.5}, "-01.50"},
        {"%.20f", {0.5}, "0.50000000000000000000"},
        {"100%%", {}, "100%"},
        {"%s", {std::string("")}, ""},
        {"%.2s", {std::string("h\xC3\xA9llo")}, "h\xC3\xA9"},
        {"%4s|", {std::string("\xC3\xA9")}, "   \xC3\xA9|"},
        {"%04s", {std::string("ab")}, "  ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format::fill(c.tmpl, c.args), c.expected) << c.tmpl;
    }
}

// A real under %d is cut toward zero, so -3.99 gives "-3". A real with no int64 value, and a
// string under a number directive, is shown as its own text, and zero padding then turns into
// spaces: infinity under %05d gives "  inf".
TEST(Format, MismatchedArgumentsAreConverted) {
    const FillCase cases[] = {
        {"%d", {3.99}, "3"},
        {"%d", {-3.99}, "-3"},
        {"%03d", {2.0}, "002"},
        {"%d", {std::nan("")}, "nan"},
        {"%d", {1e300}, "1e+300"},
        {"%d", {-std::numeric_limits<double>::infinity()}, "-inf"},
        {"%05d", {std::numeric_limits<double>::infinity()}, "  inf"},
        {"%d", {std::string("many")}, "many"},
        {"%02d", {std::string("x")}, " x"},
        {"%.1f", {int64_t(3)}, "3.0"},
        {"%.1f", {std::string("n/a")}, "n/a"},
        {"%s", {int64_t(-12)}, "-12"},
        {"%s", {2.5}, "2.5"},
        {"%s", {0.1}, "0.1"},
        {"%s", {3.0}, "3"},
        {"%d", {int64_t(INT64_MIN)}, "-9223372036854775808"},
        {"%d", {9223372036854775808.0}, "9223372036854775808"},  // past int64: shown as the real
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format::fill(c.tmpl, c.args), c.expected) << c.tmpl;
    }
}

// A directive that is unknown, malformed or has no argument left is copied through unchanged, and
// surplus arguments are dropped. An unknown directive uses up no argument: in "%q %d" the 1 still
// goes to %d.
TEST(Format, TemplatesCannotReachPastTheArguments) {
    const FillCase cases[] = {
        {"%s and %d", {std::string("one")}, "one and %d"},
        {"%05.1f %s", {}, "%05.1f %s"},
        {"%s", {std::string("a"), std::string("b")}, "a"},
        {"%", {int64_t(1)}, "%"},
        {"50%", {}, "50%"},
        {"%q %d", {int64_t(1)}, "%q 1"},
        {"%x %n %p", {int64_t(1)}, "%x %n %p"},
        {"%21d", {int64_t(1)}, "%21d"},  // width past the cap is not a directive
        {"%0000000000000000000000001d", {int64_t(1)}, "1"},
        {"%.999f", {1.0}, "%.999f"},
        {"%1$s", {std::string("a")}, "%1$s"},
        {"%.", {int64_t(1)}, "%."},
        {"%-", {int64_t(1)}, "%-"},
        // Inserted text is never scanned again.
        {"%s%s", {std::string("%s"), std::string("%d")}, "%s%d"},
        {"%s!", {std::string("%")}, "%!"},
        {"%d%%", {std::string("%%")}, "%%%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format::fill(c.tmpl, c.args), c.expected) << c.tmpl;
    }
}

TEST(Format, VariadicTakesNativeTypes) {
    const std::string name = "Bo";
    const std::string_view civ = "Celts";
    EXPECT_EQ(Format::of("%s of the %s, age %d, %.1f%% done", name, civ, 3, 42.25f),
              "Bo of the Celts, age 3, 42.2% done");
    // UINT64_MAX does not fit in int64, so it is shown as a real; the nearest double is 2^64,
    // which is why the expected text ends in 616 and not 615.
    EXPECT_EQ(Format::of("%s %d %d %s", "lit", 7u, uint64_t(UINT64_MAX), 'c'), "lit 7 18446744073709551616 c");
    EXPECT_EQ(Format::of("%d/%d", true, short(-2)), "1/-2");
    EXPECT_EQ(Format::of("no args %d"), "no args %d");
}

TEST(Format, ArbitraryBytesNeverCrash) {
    // Every template of up to three characters from a '%'-heavy alphabet.
    const std::string alphabet = "%0-.19sdfi\xC3";
    const std::vector<FormatArg> args = {int64_t(1), 2.5, std::string("%s")};
    std::string t;
    for (char a : alphabet) {
        for (char b : alphabet) {
            for (char c : alphabet) {
                t = {a, b, c};
                const std::string out = Format::fill(t, args);
                // Eleven characters in three places make 1331 templates. Three characters leave
                // room for a one-digit width at most, so the output has to stay short.
                EXPECT_LE(out.size(), 64u) << t;
            }
        }
    }
}

}  // namespace
}  // namespace quill
