/*
 * Checks five helpers of the server through fixed inputs and expected results: text rules, request
 * decoding, typed field reading, country lookup and rate limiting. The larger tests walk a table
 * of cases and print the input on failure, so a new rule is mostly a new row. No test shares state
 * with another, and the rate limiter is handed its time as an argument, so nothing here sleeps or
 * reads a clock.
 */
#include "text_rules.h"

#include <gtest/gtest.h>

#include "country_db.h"
#include "rate_limiter.h"
#include "request_decoder.h"

namespace quill {
namespace {

// The two long names sit on either side of the upper limit, 16 and 17 characters. The accented
// letter and the trailing newline must both fail, so a match has to cover the whole string and
// plain ASCII alone.
TEST(TextRules, NicknamesOfThreeToSixteenPlainCharacters) {
    struct Case {
        const char* nick;
        bool ok;
    } cases[] = {
        {"abc", true},  {"A_b-9", true},       {"sixteen_chars_ok", true}, {"ab", false}, {"seventeen_chars_x", false},
        {"a b", false}, {"ab\xc3\xa9", false}, {"x';DROP", false},         {"", false},   {"abc\n", false},
    };
    for (auto& c : cases) EXPECT_EQ(TextRules::valid_nick(c.nick), c.ok) << c.nick;
    // Reserved names match whatever their case, but as whole names: a digit added to one makes it
    // free again.
    EXPECT_TRUE(TextRules::reserved_nick("aDmIn"));
    EXPECT_FALSE(TextRules::reserved_nick("Admin2"));
}

// Order matters in these rows: in the invalid UTF-8 row the space comes first only once the bad
// bytes are gone, so trimming has to follow dropping. Line breaks vanish without leaving a space.
// The literals with "b" and "c" are split because both letters are hex digits and would otherwise
// be read as part of the escape before them.
TEST(TextRules, CleaningDropsHiddenCharactersTrimsAndCuts) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    } cases[] = {
        {"  hello  ", 200, "hello"},
        {"a\xe2\x80\x8b"
         "b\xe2\x80\xae"
         "c",
         200, "abc"},                           // zero-width space, right-to-left override
        {"\xe2\x80\x8b\xef\xbb\xbf", 200, ""},  // only hidden characters
        {"line\r\nbreak\x01", 200, "linebreak"},
        {"\xff\xfe ok", 200, "ok"},             // invalid UTF-8 goes
        {"\xc3\xa9t\xc3\xa9", 2, "\xc3\xa9t"},  // cut by characters, not bytes
        {"private\xee\x80\x80", 200, "private"},
    };
    for (auto& c : cases) EXPECT_EQ(TextRules::clean(c.in, c.max), c.out) << c.in;
}

// A refused body yields an error code and no request, an accepted one an empty error and a
// request. The nested row is nine levels deep counting the outer object, while ten brackets inside
// a string don't count as depth. The row of length 18 is 17 characters of valid JSON plus a NUL;
// the explicit length keeps that byte in the string. The last row must report its size, not its
// broken JSON.
TEST(RequestDecoder, RefusesWhatIsNotABoundedObjectWithAnAction) {
    struct Case {
        std::string body;
        const char* error;
    } cases[] = {
        {R"({"action":"ping","token":"t"})", ""},
        {R"([1,2])", "bad_request"},
        {R"("ping")", "bad_request"},
        {R"({"action":5})", "bad_request"},
        {R"({"action":""})", "bad_request"},
        {R"({"token":"t"})", "bad_request"},
        {R"({"action":"ping","token":7})", "bad_request"},
        {R"({"action":"ping","token":")" + std::string(200, 'a') + "\"}", "bad_request"},
        {R"({"action":"ping","x":[[[[[[[[1]]]]]]]]})", "bad_request"},
        {R"({"action":"ping","x":"[[[[[[[[[[["})", ""},  // brackets inside a string are text
        {"{\"action\":\"p\xff\"}", "bad_request"},
        {R"({"action":"ping")", "bad_request"},
        {std::string("{\"action\":\"ping\"}\0", 18), "bad_request"},
        {std::string(RequestDecoder::MAX_BODY + 1, ' '), "too_large"},
    };
    for (auto& c : cases) {
        auto out = RequestDecoder::decode(c.body);
        // The cut to 60 bytes keeps the oversized body from flooding the failure message.
        EXPECT_EQ(out.error, c.error) << c.body.substr(0, 60);
        EXPECT_EQ(out.request.has_value(), std::string(c.error).empty());
    }
}

// Separates absent from wrong: a missing key or a null gives nullopt and leaves the flag alone,
// while a value of another type gives nullopt and raises it. A float counts as an integer when it
// has no fraction, so 2.0 reads as 2 and 2.5 is flagged.
TEST(RequestDecoder, TypedFieldsFlagWrongTypes) {
    auto body = nlohmann::json::parse(R"({"a":3,"b":"x","c":2.0,"d":2.5,"e":null,"f":true})");
    bool bad = false;
    EXPECT_EQ(RequestDecoder::integer(body, "a", bad), 3);
    EXPECT_EQ(RequestDecoder::integer(body, "c", bad), 2);
    EXPECT_EQ(RequestDecoder::integer(body, "e", bad), std::nullopt);
    EXPECT_EQ(RequestDecoder::integer(body, "missing", bad), std::nullopt);
    // The flag was not reset between the four reads above, so this one check covers them together.
    EXPECT_FALSE(bad);
    for (const char* k : {"b", "d", "f"}) {
        // Cleared per key, or the first wrong type would make the later keys pass unseen.
        bad = false;
        EXPECT_EQ(RequestDecoder::integer(body, k, bad), std::nullopt);
        EXPECT_TRUE(bad) << k;
    }
    bad = false;
    // One character against a limit of 1: the limit itself is still allowed.
    EXPECT_EQ(RequestDecoder::text(body, "b", 1, bad), "x");
    EXPECT_FALSE(bad);
    EXPECT_EQ(RequestDecoder::text(body, "a", 10, bad), std::nullopt);
    EXPECT_TRUE(bad);
}

TEST(CountryDb, RangesByAddressAndXXForTheRest) {
    auto db = CountryDb::parse("# test\n10.0.0.0,10.255.255.255,de\n3232235776,3232236031,\"FR\"\n");
    ASSERT_TRUE(db) << db.error();
    EXPECT_EQ(db->lookup("10.1.2.3"), "DE");
    EXPECT_EQ(db->lookup("192.168.1.7"), "FR");
    // An IPv4 address mapped into IPv6 is looked up as its IPv4 part, whereas ::1 has none in
    // range and gets XX.
    EXPECT_EQ(db->lookup("::ffff:10.0.0.1"), "DE");
    EXPECT_EQ(db->lookup("11.0.0.1"), "XX");
    EXPECT_EQ(db->lookup("::1"), "XX");
    EXPECT_EQ(db->lookup("garbage"), "XX");
    // One fault per row: no country, an end below its start, an octet above 255, a code of three
    // letters. A single bad row refuses the whole text.
    for (const char* bad : {"1.2.3.4,1.2.3.5\n", "1.2.3.4,1.2.3.1,DE\n", "1.2.3.400,1.2.3.5,DE\n", "1,2,DEU\n"})
        EXPECT_FALSE(CountryDb::parse(bad)) << bad;
}

TEST(RateLimiter, BurstThenRateAndKeysApart) {
    // Two per second with a burst of three. At time 100 three calls use up the burst and the
    // fourth is refused; half a second later 0.5 * 2 = 1 call has come back, so one passes and the
    // next does not.
    RateLimiter r(2, 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.allow("a", 100));
    EXPECT_FALSE(r.allow("a", 100));
    EXPECT_TRUE(r.allow("b", 100));
    EXPECT_TRUE(r.allow("a", 100.5));
    EXPECT_FALSE(r.allow("a", 100.5));
    // By time 200 both keys have been idle long enough to be forgotten, which keeps the table from
    // growing with old keys.
    r.prune(200);
    EXPECT_EQ(r.size(), 0u);
}

}  // namespace
}  // namespace quill
