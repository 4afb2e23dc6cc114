/*
 * Checks SHA-1 digests against well-known test vectors, hashed whole and in pieces. It also checks
 * that final leaves the hasher ready for another message and that a moved hasher goes on working.
 */
#include "engine/sha1.h"

#include <gtest/gtest.h>

#include <string>

using quill::Sha1;

namespace {

const std::string MILLION_A(1000000, 'a');

TEST(Sha1, KnownVectors) {
    // The 56-byte message forces a second block: with one padding byte and the 8-byte length it
    // needs 65 bytes, and a block holds 64.
    const std::pair<std::string, const char*> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {MILLION_A, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(Sha1::hex(text), hex);
    Sha1::Digest d = Sha1::digest("abc");
    EXPECT_EQ(d[0], 0xa9);
    EXPECT_EQ(d[19], 0x9d);
}

TEST(Sha1, IncrementalMatchesWholeAndStartsOver) {
    Sha1 h;
    size_t done = 0;
    // Chunks grow as 1, 4, 13, 40, 121 and so on, so pieces start and end at varied places within
    // the 64-byte blocks.
    for (size_t chunk = 1; done < MILLION_A.size(); chunk = chunk * 3 + 1) {
        size_t n = std::min(chunk, MILLION_A.size() - done);
        h.update(std::string_view(MILLION_A).substr(done, n));
        done += n;
    }
    // An empty view may carry a null pointer; it must leave the digest unchanged.
    h.update(std::string_view());
    EXPECT_EQ(Sha1::to_hex(h.final()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_TRUE(h.ok());

    h.update("ab");
    h.update("c");
    EXPECT_EQ(Sha1::to_hex(h.final()), "a9993e364706816aba3e25717850c26c9cd0d89d");

    Sha1 moved = std::move(h);
    moved.update("abc");
    EXPECT_EQ(Sha1::to_hex(moved.final()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_TRUE(moved.ok());
}

}  // namespace
