/*
 * Reads small byte arrays through the reader and checks values, position and error state together.
 * A failed read gives zero or an empty result and marks the reader as failed for good, so a caller
 * can read several fields and test ok() once at the end.
 */
#include "engine/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quill {
namespace {

TEST(ByteReader, ReadsLittleEndianValues) {
    // The fields follow each other without gaps, 22 bytes in all; 00 00 C0 3F is 0x3FC00000, the
    // float 1.5.
    const std::vector<uint8_t> data = {0x01, 0xFE, 0x34, 0x12, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x00,
                                       0x00, 0xC0, 0x3F, 1,    2,    3,    4,    5,    6,    7,    8};
    ByteReader r(data);
    EXPECT_EQ(r.u8(), 1);
    EXPECT_EQ(r.i8(), -2);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.i16(), -1);
    EXPECT_EQ(r.u32(), 0x12345678u);
    EXPECT_EQ(r.f32(), 1.5f);
    EXPECT_EQ(r.u64(), 0x0807060504030201ull);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.at_end());
}

TEST(ByteReader, OverrunsYieldZeroKeepThePositionAndStayFailed) {
    const std::vector<uint8_t> data = {1, 2, 3};
    ByteReader r(data);
    EXPECT_EQ(r.u16(), 0x0201);
    // Four bytes are wanted and one is left: the read gives 0 and does not consume that byte.
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.pos(), 2u);
    EXPECT_EQ(r.u8(), 3);  // still in bounds, but the failure is sticky
    EXPECT_FALSE(r.ok());

    ByteReader s(data);
    EXPECT_TRUE(s.bytes(4).empty());
    EXPECT_FALSE(s.skip(SIZE_MAX));
    EXPECT_FALSE(s.seek(4));
    EXPECT_EQ(s.pos(), 0u);
    EXPECT_FALSE(s.ok());

    ByteReader t(data);
    // Seeking to the size itself is allowed and leaves nothing to read, while 4 was refused above.
    EXPECT_TRUE(t.seek(3));
    EXPECT_EQ(t.remaining(), 0u);
    EXPECT_EQ(t.u8(), 0);
    EXPECT_EQ(t.f32(), 0.0f);
    EXPECT_EQ(t.u64(), 0u);
    EXPECT_FALSE(t.ok());

    ByteReader empty(std::span<const uint8_t>{});
    EXPECT_EQ(empty.u8(), 0);
    EXPECT_FALSE(empty.ok());
}

TEST(ByteReader, FitsIsOverflowSafe) {
    const std::vector<uint8_t> data(100);
    ByteReader r(data);
    r.skip(10);
    // After the skip 90 bytes remain: 45 * 2 fits exactly, 46 * 2 = 92 does not.
    EXPECT_TRUE(r.fits(45, 2));
    EXPECT_FALSE(r.fits(46, 2));
    EXPECT_TRUE(r.fits(0, UINT64_MAX));
    EXPECT_TRUE(r.fits(UINT64_MAX, 0));
    EXPECT_FALSE(r.fits(UINT64_MAX, 2));
    EXPECT_FALSE(r.fits(1ull << 62, 4));  // product wraps to 0 in 64 bits
    EXPECT_TRUE(r.can_read(90));
    EXPECT_FALSE(r.can_read(91));
    // Asking whether something fits is only a question, so the refusals above must not mark the
    // reader as failed.
    EXPECT_TRUE(r.ok());
}

}  // namespace
}  // namespace quill
