/*
 * Pins down which texts RealNumber::parse reads as a double and which it refuses. Two tables of
 * literals go through the parser on their own and, under libstdc++, are also compared entry by
 * entry with std::from_chars. A seeded run of random bit patterns then checks that a double's
 * shortest text reads back to the same bits, and the last test parses while a comma locale is
 * active. An entry added to either table is picked up by both table-driven tests.
 */
#include "engine/real_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "engine/rng.h"

namespace quill {
namespace {

// The extremes matter here: a zero mantissa stays zero under a huge exponent, and 2e-310 is
// subnormal but not zero.
constexpr std::string_view ACCEPTED[] = {
    "0",
    "-0",
    "1",
    "12.5",
    "-12.5",
    "1.",
    ".5",
    "-.5",
    "00012",
    "1e5",
    "1E5",
    "1e+5",
    "1e-5",
    "2.5e-3",
    "0e999999999999",
    "1.7976931348623157e308",
    "5e-324",
    "2e-310",
    "123456789012345678901234567890e-10",
    "0.1000000000000000055511151231257827021181583404541015625",
};
// Range is refused as well as grammar: 1e400 would overflow and 1e-400 would vanish, so neither
// gives a value. The entry with an explicit length of 2 keeps its NUL byte, which a plain literal
// would end at.
constexpr std::string_view REFUSED[] = {
    "",
    "-",
    ".",
    "-.",
    "+1",
    " 1",
    "1 ",
    "1e",
    "1e+",
    "1e-",
    "e5",
    "--1",
    "1..2",
    "1.2.3",
    "1_0",
    "0x10",
    "1f",
    "inf",
    "-inf",
    "infinity",
    "nan",
    "NaN",
    "nan(1)",
    "1e400",
    "-1e400",
    "1.7976931348623159e308",
    "1e-400",
    "1e-4000000000000",
    std::string_view("1\0", 2),
    "1,5",
};

TEST(RealNumber, AcceptsDecimalsAndRefusesTheRest) {
    for (std::string_view s : ACCEPTED) EXPECT_TRUE(RealNumber::parse(s)) << s;
    for (std::string_view s : REFUSED) EXPECT_FALSE(RealNumber::parse(s)) << s;
    EXPECT_EQ(RealNumber::parse("12.5"), 12.5);
    EXPECT_EQ(RealNumber::parse(".5"), 0.5);
    EXPECT_EQ(RealNumber::parse("2.5e-3"), 2.5e-3);
    EXPECT_EQ(RealNumber::parse("0.1000000000000000055511151231257827021181583404541015625"), 0.1);
    // -0.0 == 0.0 holds, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(*RealNumber::parse("-0")));
    EXPECT_EQ(RealNumber::parse("5e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(RealNumber::parse("1.7976931348623157e308"), std::numeric_limits<double>::max());
}

#if defined(__GLIBCXX__)
// Where the standard library has it, the floating-point std::from_chars the
// callers used to have is the reference: taken only when it reads the whole
// text to a finite value.
TEST(RealNumber, AgreesWithFromChars) {
    auto reference = [](std::string_view s) -> std::optional<double> {
        double d = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
        // from_chars reports success on a prefix, such as the 1 of "1_0", and also reads "inf" and
        // "nan", hence the end pointer and isfinite checks.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
        return d;
    };
    for (std::string_view s : ACCEPTED) EXPECT_EQ(RealNumber::parse(s), reference(s)) << s;
    for (std::string_view s : REFUSED) EXPECT_EQ(RealNumber::parse(s), reference(s)) << s;
}
#endif

// Every double written shortest by to_chars, in each of its forms, reads back
// to the same bits.
TEST(RealNumber, RoundTripsWhatToCharsWrites) {
    Rng rng(20261231);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = (uint64_t(rng.next_u32()) << 32) | rng.next_u32();
        const double d = std::bit_cast<double>(bits);
        if (!std::isfinite(d)) continue;
        for (std::chars_format form : {std::chars_format::general, std::chars_format::scientific}) {
            char buf[64];
            const std::string_view text(buf, std::to_chars(buf, buf + sizeof buf, d, form).ptr);
            const std::optional<double> back = RealNumber::parse(text);
            ASSERT_TRUE(back) << text;
            // Comparing bits also tells -0.0 from 0.0.
            ASSERT_EQ(std::bit_cast<uint64_t>(*back), bits) << text;
            ++checked;
        }
    }
    // About one pattern in 2048 is an infinity or NaN, so close to 400000 checks are expected; the
    // floor catches a loop that skips too much.
    EXPECT_GT(checked, 300000);
}

// A locale whose decimal point is a comma does not change what is read.
TEST(RealNumber, IgnoresTheLocale) {
    // Copied, because a later setlocale call may overwrite the returned buffer.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            comma = true;
            break;
        }
    }
    // Both texts are parsed before the locale is put back, and nothing is asserted until
    // afterwards, so no outcome leaks the locale into other tests.
    const std::optional<double> point = RealNumber::parse("12.5"), comma_text = RealNumber::parse("12,5");
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(point, 12.5);
    EXPECT_FALSE(comma_text);
}

}  // namespace
}  // namespace quill
