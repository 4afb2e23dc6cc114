/*
 * Checks the Json wrapper, which is meant for input that can't be relied on: parsing and file
 * reading give an empty optional, and the getters give the caller's default. Size and nesting are
 * bounded as well. The tests go from raw text through typed access and number conversion to
 * writing and files.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "support/temp_dir.h"

namespace quill {
namespace {

// Strict JSON only: comments, trailing commas, single quotes, bare NaN, leading zeros and text
// after the value are refused, and so are invalid UTF-8 and a lone surrogate escape. The row with
// a zero byte passes its length of 7, because a plain C string would end at that byte. A bare
// number is a whole document.
TEST(Json, MalformedTextGivesNothing) {
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "}",
        "[1,]",
        "{\"a\":}",
        "{\"a\" 1}",
        "{'a':1}",
        "[1 2]",
        "nul",
        "tru",
        "01",
        "1.",
        ".5",
        "NaN",
        "Infinity",
        "\"unterminated",
        "\"bad \\q escape\"",
        "\"\xFF\"",
        "[1]]",
        "{\"a\":1} trailing",
        "// comment\n{}",
        std::string("[1,\0 2]", 7),
        "\"\\ud800\"",
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(Json::parse(text).has_value()) << testing::PrintToString(text);
    }
    EXPECT_TRUE(Json::parse(" {\"a\": [1, 2.5, \"x\", null, true]} ").has_value());
    EXPECT_TRUE(Json::parse("3").has_value());
}

TEST(Json, NestingIsBounded) {
    // Gives depth opening brackets followed by as many closing ones, so the text is valid JSON and
    // only its depth can make it fail.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(Json::parse(nested(256)).has_value());
    EXPECT_FALSE(Json::parse(nested(257)).has_value());
    // Deep input without closing brackets must be turned down at the bound; following it a million
    // levels down could exhaust the stack.
    EXPECT_FALSE(Json::parse(std::string(1'000'000, '[')).has_value());
    EXPECT_FALSE(Json::parse(std::string(200'000, '{')).has_value());
    EXPECT_TRUE(Json::parse(nested(3), 3).has_value());
    EXPECT_FALSE(Json::parse(nested(4), 3).has_value());
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(Json::parse("[\"" + std::string(1000, '[') + "\\\"{\"]", 2).has_value());
}

TEST(Json, TypedGettersFallBack) {
    const auto doc = Json::parse(R"({"i": 7, "neg": -3, "r": 2.75, "big": 1e300, "huge": 18446744073709551615,
        "edge": -9223372036854775808, "b": true, "s": "txt", "a": [1], "o": {"k": 1}, "n": null})");
    ASSERT_TRUE(doc.has_value());
    const JsonValue& d = *doc;
    EXPECT_EQ(Json::get_int(d, "i", -1), 7);
    EXPECT_EQ(Json::get_int(d, "neg", -1), -3);
    // Reals are cut toward zero, so 2.75 gives 2. The next two values lie outside int64 and give
    // the default instead of a wrapped or clamped number.
    EXPECT_EQ(Json::get_int(d, "r", -1), 2);
    EXPECT_EQ(Json::get_int(d, "big", -1), -1);
    EXPECT_EQ(Json::get_int(d, "huge", -1), -1);
    EXPECT_EQ(Json::get_int(d, "edge", 0), INT64_MIN);
    // A key of the wrong type is treated just like a missing one: neither true nor "txt" turns
    // into a number.
    for (const char* key : {"b", "s", "a", "o", "n", "missing"}) {
        EXPECT_EQ(Json::get_int(d, key, -1), -1) << key;
        EXPECT_EQ(Json::get_double(d, key, 0.5), 0.5) << key;
    }
    EXPECT_EQ(Json::get_double(d, "i", 0.0), 7.0);
    EXPECT_EQ(Json::get_double(d, "r", 0.0), 2.75);
    EXPECT_EQ(Json::get_bool(d, "b", false), true);
    EXPECT_EQ(Json::get_bool(d, "i", false), false);
    EXPECT_EQ(Json::get_string(d, "s", "def"), "txt");
    EXPECT_EQ(Json::get_string(d, "i", "def"), "def");
    EXPECT_NE(Json::get_array(d, "a"), nullptr);
    EXPECT_EQ(Json::get_array(d, "o"), nullptr);
    EXPECT_NE(Json::get_object(d, "o"), nullptr);
    EXPECT_EQ(Json::get_object(d, "a"), nullptr);
    EXPECT_EQ(Json::get_object(d, "missing"), nullptr);

    // Non-objects give defaults rather than throwing.
    const JsonValue arr = JsonValue::array({1, 2});
    EXPECT_EQ(Json::get_int(arr, "0", 9), 9);
    EXPECT_EQ(Json::get_array(JsonValue(), "a"), nullptr);
    EXPECT_EQ(Json::get_string(JsonValue("s"), "s", "d"), "d");
}

// The upper bound is exclusive and the lower one inclusive. 2^63 is one more than INT64_MAX and
// gives the fallback 42, while -2^63 is exactly INT64_MIN and is accepted. NaN and the infinities
// have no integer value and give the fallback too.
TEST(Json, IntegerConversionOfReals) {
    const std::pair<double, int64_t> cases[] = {
        {3.9, 3},
        {-3.9, -3},
        {std::nan(""), 42},
        {std::numeric_limits<double>::infinity(), 42},
        {-std::numeric_limits<double>::infinity(), 42},
        {9223372036854775808.0, 42},
        {-9223372036854775808.0, INT64_MIN},
        {-9.3e18, 42},
        {9.2e18, 9200000000000000000},
    };
    for (const auto& [v, expected] : cases) {
        EXPECT_EQ(Json::as_int(JsonValue(v), 42), expected) << v;
    }
    EXPECT_EQ(Json::as_int(JsonValue(uint64_t(5)), 0), 5);
    EXPECT_EQ(Json::as_double(JsonValue("1.5"), 0.25), 0.25);
    EXPECT_EQ(Json::as_string(JsonValue(1), "d"), "d");
}

TEST(Json, DumpKeepsOrderAndNeverThrows) {
    JsonValue v = JsonValue::object();
    v["zeta"] = 1;
    v["alpha"] = std::string("bad \xFF utf8");
    v["mid"] = std::numeric_limits<double>::quiet_NaN();
    // Keys come out in the order they were added, not sorted. The stray byte becomes U+FFFD, three
    // bytes in UTF-8, and NaN becomes null because JSON has no way to write it.
    EXPECT_EQ(Json::dump(v), "{\"zeta\":1,\"alpha\":\"bad \xEF\xBF\xBD utf8\",\"mid\":null}");
    const auto back = Json::parse(Json::dump(v, 2));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->begin().key(), "zeta");
}

TEST(Json, ReadFileIsBounded) {
    test::TempDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(dir / "a.json") << "{\"k\": [1, 2, 3]}";
    const auto v = Json::read_file(dir / "a.json");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(Json::get_array(*v, "k")->size(), 3u);
    // The file has 16 bytes. Over the limit of 4 it is refused as a whole, not read in part.
    EXPECT_FALSE(Json::read_file(dir / "a.json", 4).has_value());
    EXPECT_FALSE(Json::read_file(dir / "missing.json").has_value());
}

}  // namespace
}  // namespace quill
