/*
 * Checks Base64 encoding and decoding against known pairs, by round trips over many lengths, and
 * with text that must be refused. Decoding is strict about letters and stray bits, but it does
 * accept text whose padding has been left off.
 */
#include "engine/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rng.h"

using quill::Base64;

namespace {

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, coded] : cases) {
        // The string_view selects the text form of encode; the round trips use the byte vector
        // form.
        EXPECT_EQ(Base64::encode(std::string_view(plain)), coded);
        EXPECT_EQ(Base64::decode(coded), bytes(plain)) << coded;
    }
}

TEST(Base64, RoundTripsEveryByteAndLength) {
    // A fixed seed gives the same data on each run, so a failure can be repeated.
    quill::Rng rng(4);
    for (size_t n = 0; n < 70; ++n) {
        std::vector<uint8_t> data(n);
        for (uint8_t& b : data) b = static_cast<uint8_t>(rng.next_u32());
        std::string text = Base64::encode(data);
        // Every started group of 3 bytes becomes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(Base64::decode(text), data);
    }
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(Base64::decode(Base64::encode(all)), all);
    // The six-bit groups are 62, 63 and 60, which covers both symbols outside letters and digits.
    EXPECT_EQ(Base64::encode(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, AcceptsMissingPadding) {
    EXPECT_EQ(Base64::decode("Zg"), bytes("f"));
    EXPECT_EQ(Base64::decode("Zm8"), bytes("fo"));
}

TEST(Base64, RejectsMalformedText) {
    // The cases are std::string, not char pointers, so the one with a zero byte keeps its full
    // length of 4.
    const std::string cases[] = {
        "Z",         // a lone character carries no whole byte
        "Zm9vY",     // likewise after a full quartet
        "Zg=",       // partial padding
        "Zg===",     // too much padding
        "=Zg=",      // padding first
        "Zg==Zm8=",  // padding inside
        "Zm9v\n",    // whitespace
        "Zm 9v",     // whitespace
        "Zm9v-_8=",  // URL-safe alphabet
        "Zh==",      // unused bits set: not the encoding of any byte
        "Zm9=",      // likewise
        std::string("Zm\0v", 4),
        "Zm9v\xC3\xA9",
    };
    for (const std::string& c : cases) EXPECT_FALSE(Base64::decode(c).has_value()) << c;
}

}  // namespace
