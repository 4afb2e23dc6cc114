/*
 * Checks the reader and writer of blending masks, whose values fill a diamond inside a rectangular
 * tile and leave -1 outside it. hand_made() builds a file whose values follow a formula, and the
 * tests work out from that formula what the reader must place at each spot. The writer is checked
 * by reading its bytes back, and damaged copies of a good file must give an error with a fitting
 * text.
 */
#include "formats/blendomatic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/blendomatic_writer.h"
#include "support/blend_fixture.h"

namespace quill {
namespace {

using test::Bytes;

// Appends the value low byte first: 65 becomes 41 00 00 00 in hex. The damage cases rely on this
// when they change a count through its first byte.
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int at(const Blendomatic::Tile& t, int x, int y) { return t[std::size_t(y * Blendomatic::TW + x)]; }

// Built byte by byte, not by the writer, so a mistake shared by writer and
// reader cannot hide: value i of tile k is (i + 7k) mod 251.
Bytes hand_made(uint32_t modes, uint32_t tiles, uint32_t pixels = Blendomatic::PIXELS) {
    Bytes b;
    put32(b, modes);
    put32(b, tiles);
    // Each mode is its pixel count, one filler byte per tile, four filler bytes per pixel and then
    // the values of its tiles. The values also shift by the mode number, so the first value of
    // tile 0 is 0 in mode 0 and 1 in mode 1.
    for (uint32_t m = 0; m < modes; ++m) {
        put32(b, pixels);
        b.insert(b.end(), tiles, uint8_t{0xEE});
        b.insert(b.end(), 4 * std::size_t{pixels}, uint8_t{0xDD});
        for (uint32_t k = 0; k < tiles; ++k)
            for (uint32_t i = 0; i < pixels; ++i) b.push_back(static_cast<uint8_t>((i + 7 * k + m) % 251));
    }
    return b;
}

TEST(Blendomatic, ValuesFillTheDiamondRowByRow) {
    int total = 0;
    for (int y = 0; y < Blendomatic::TH; ++y) {
        total += Blendomatic::row_width(y);
        // The margins left and right of a row are equal: row 1 starts at 46 and is 5 wide, and 2 *
        // 46 + 5 = 97.
        EXPECT_EQ(Blendomatic::row_start(y) * 2 + Blendomatic::row_width(y), Blendomatic::TW) << y;
    }
    EXPECT_EQ(total, 2353);

    auto modes = Blendomatic::read(hand_made(2, 3));
    ASSERT_TRUE(modes) << modes.error();
    ASSERT_EQ(modes->size(), 2u);
    ASSERT_EQ((*modes)[0].size(), 3u);
    const Blendomatic::Tile& t = (*modes)[0][2];
    // Which value of the tile lands where (-1: outside the diamond).
    const struct {
        int x, y, index;
    } cases[] = {
        {48, 0, 0},     {47, 0, -1},    {49, 0, -1},  // row 0: one value, centred
        {46, 1, 1},     {50, 1, 5},     {45, 1, -1},  // row 1: five
        {0, 24, 1128},  {96, 24, 1224},               // the widest row
        {48, 48, 2352}, {47, 48, -1},                 // the last value
        {0, 0, -1},     {96, 48, -1},
    };
    // Tile 2 shifts its values by 14, so index 1128 must read (1128 + 14) % 251 = 138.
    for (const auto& c : cases)
        EXPECT_EQ(at(t, c.x, c.y), c.index < 0 ? -1 : (c.index + 14) % 251) << c.x << "," << c.y;
    EXPECT_EQ(at((*modes)[1][0], 48, 0), 1);  // the second mode's first tile
}

TEST(Blendomatic, WriterRoundTripsAndRefusesBadTiles) {
    const Bytes bytes = test::blend_bytes(2, 4);
    auto modes = Blendomatic::read(bytes);
    ASSERT_TRUE(modes);
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < 4; ++k)
            for (int y = 0; y < Blendomatic::TH; ++y)
                for (int x = 0; x < Blendomatic::TW; ++x) {
                    const int x0 = Blendomatic::row_start(y);
                    const bool inside = x >= x0 && x < x0 + Blendomatic::row_width(y);
                    ASSERT_EQ(at((*modes)[m][k], x, y), inside ? test::mask_value(m, k, x, y) : -1);
                }

    BlendomaticWriter w;
    // One value short of 2353 is refused. The refused mode does not fix the number of tiles, as
    // the next call may still bring two.
    EXPECT_FALSE(w.add_mode({BlendomaticWriter::Values(2352)}));
    EXPECT_TRUE(w.add_mode({BlendomaticWriter::Values(2353), BlendomaticWriter::Values(2353)}));
    EXPECT_FALSE(w.add_mode({BlendomaticWriter::Values(2353)}));  // one tile where the first mode has two
}

TEST(Blendomatic, AlphaRunsFromOpaqueToClear) {
    // Values from 128 up are fully clear, and so is -1, the mark for outside the diamond.
    for (auto [value, alpha] :
         {std::pair{0, 255}, {1, 253}, {64, 127}, {127, 2}, {128, 0}, {200, 0}, {255, 0}, {-1, 0}})
        EXPECT_EQ(Blendomatic::alpha(value), alpha) << value;
}

TEST(Blendomatic, DamagedFilesGiveAnErrorNeverACrash) {
    // With one mode of one tile the file is 8 + 4 + 1 + 9412 + 2353 = 11778 bytes long, and each
    // shorter length is tried, zero included.
    const Bytes good = hand_made(1, 1);
    // Every cut of a whole file falls short of what its counts promise.
    for (std::size_t n = 0; n < good.size(); ++n) {
        auto cut = Blendomatic::read(Bytes(good.begin(), good.begin() + long(n)));
        EXPECT_FALSE(cut) << n;
        EXPECT_FALSE(cut.error().empty()) << n;
    }
    Bytes longer = good;
    longer.resize(good.size() + 100, 3);
    EXPECT_TRUE(Blendomatic::read(longer));  // bytes after the last mode are not read

    const struct {
        const char* what;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"no modes", hand_made(0, 31), "claims 0 modes"},
        {"too many modes",
         [] {
             Bytes b = hand_made(1, 1);
             b[0] = 65;
             return b;
         }(),
         "claims 65 modes"},
        {"too many tiles",
         [] {
             Bytes b = hand_made(1, 1);
             b[4] = 65;
             return b;
         }(),
         "of 65 tiles"},
        {"counts from a flipped byte",
         [] {
             Bytes b = hand_made(1, 1);
             // Sets the top byte of the mode count, which makes it 0x80000001.
             b[3] = 0x80;
             return b;
         }(),
         "claims"},
        {"a promise past the end",
         [] {
             Bytes b = hand_made(2, 3);
             b.resize(b.size() - 1);
             return b;
         }(),
         "cut short"},
        {"a tile size that is not the diamond", hand_made(1, 2, 2352), "2352 pixels"},
    };
    for (const auto& c : cases) {
        auto modes = Blendomatic::read(c.bytes);
        EXPECT_FALSE(modes) << c.what;
        EXPECT_NE(modes.error().find(c.says), std::string::npos) << c.what << ": " << modes.error();
    }
}

}  // namespace
}  // namespace quill
