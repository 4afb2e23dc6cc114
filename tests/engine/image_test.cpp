/*
 * Checks Image in memory and as PNG: round trips, refusal of damaged or huge input, clipping at
 * the borders, and the pixel arithmetic of blend, mask and bleed. The helpers build a test picture
 * and patch PNG headers by hand, so that a false size can carry a correct checksum and reach the
 * size check itself.
 */
#include "engine/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"

namespace quill {
namespace {

// Red and green encode the position and alpha alternates between 128 and 255, so swapped axes,
// swapped channels or a lost alpha would show in a comparison. The factor of 10 wraps past 255
// from a coordinate of 26 on.
Image checker(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set_pixel(x, y,
                          {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 7,
                           static_cast<uint8_t>((x + y) % 2 ? 255 : 128)});
    return img;
}

// The CRC-32 that PNG chunks use, one bit at a time. Subtracting the low bit from zero gives a
// mask of all ones or all zeros, so the polynomial is applied only when that bit is set.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its numbers with the highest byte first, whatever the order of the machine.
void put_be32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

TEST(Image, PngRoundTripsThroughBytesAndFiles) {
    Image img = checker(13, 7);
    std::vector<uint8_t> bytes = img.to_png_bytes();
    ASSERT_FALSE(bytes.empty());
    auto back = Image::from_png_bytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, img);

    test::TempDir tmp;
    const std::filesystem::path dir = tmp.path();
    std::string path = (dir / "pic.png").string();
    ASSERT_TRUE(img.save_png(path));
    auto loaded = Image::load_png(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, img);
    // No temporary file is left beside it.
    int files = 0;
    // Counts regular files, so a leftover from writing under another name first would make it two.
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(Image::load_png(path));
    EXPECT_FALSE(Image().save_png(path));
}

TEST(Image, BrokenOrOversizedPngIsRefused) {
    std::vector<uint8_t> good = checker(4, 4).to_png_bytes();
    EXPECT_FALSE(Image::from_png_bytes({}));
    EXPECT_FALSE(Image::from_png_bytes(std::span(good).first(20)));  // truncated
    std::vector<uint8_t> junk(good.size(), 0xAB);
    EXPECT_FALSE(Image::from_png_bytes(junk));
    std::vector<uint8_t> corrupt = good;
    // A PNG ends with the 12 bytes of IEND, and the 4 bytes before them are the CRC of the
    // preceding chunk. Twenty bytes from the end therefore lies in that chunk's data, and its CRC
    // no longer matches.
    corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the image data
    EXPECT_FALSE(Image::from_png_bytes(corrupt));

    // IHDR claiming a side past the limit, with a valid CRC, is refused
    // before anything that size is allocated.
    for (uint32_t w : {uint32_t{Image::MAX_SIDE + 1}, uint32_t{0x7FFFFFFF}}) {
        std::vector<uint8_t> big = good;
        // Eight bytes of signature, four of length and four of type come before the width, which
        // puts it at byte 16.
        put_be32(&big[16], w);
        // The CRC covers the type and the 13 data bytes, 17 in all from byte 12, and is stored
        // right after them at byte 29. It must be computed after the width is changed.
        put_be32(&big[29], crc32(&big[12], 17));
        EXPECT_FALSE(Image::from_png_bytes(big)) << w;
    }
    EXPECT_TRUE(Image(Image::MAX_SIDE + 1, 1).empty());
    EXPECT_TRUE(Image(-3, 5).empty());
    EXPECT_TRUE(Image(Image::MAX_SIDE, Image::MAX_SIDE).empty());  // too many pixels
}

TEST(Image, CropPasteAndPixelAccessStayInBounds) {
    Image img = checker(10, 10);
    EXPECT_EQ(img.pixel(-1, 0), Pixel{});
    EXPECT_EQ(img.pixel(10, 0), Pixel{});
    img.set_pixel(99, 99, {1, 2, 3, 4});  // ignored

    Image part = img.crop({8, 8, 5, 5});
    EXPECT_EQ(part.size(), (Vec2i{2, 2}));
    EXPECT_EQ(part.pixel(1, 1), img.pixel(9, 9));
    EXPECT_TRUE(img.crop({20, 0, 3, 3}).empty());
    EXPECT_TRUE(img.crop({0, 0, -4, 3}).empty());
    // The rectangle spans -5 to 1 on both axes, and only 0 and 1 lie inside the image.
    EXPECT_EQ(img.crop({-5, -5, 7, 7}).size(), (Vec2i{2, 2}));
    // Here x + w exceeds a 32-bit int, so the clipping must not rely on that plain sum.
    EXPECT_EQ(img.crop({2147483000, 0, 2147483000, 5}).size(), (Vec2i{0, 0}));

    Image dst(4, 4, {0, 0, 0, 255});
    // Covers x from 2 to 4 and y from -1 to 1, of which x 2 to 3 and y 0 to 1 are inside. Paste
    // replaces pixels and doesn't mix them: the low alpha of 9 arrives unchanged over an opaque
    // ground.
    dst.paste(Image(3, 3, {9, 9, 9, 9}), 2, -1);
    EXPECT_EQ(dst.pixel(2, 0), (Pixel{9, 9, 9, 9}));
    EXPECT_EQ(dst.pixel(3, 1), (Pixel{9, 9, 9, 9}));
    EXPECT_EQ(dst.pixel(1, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(dst.pixel(2, 2), (Pixel{0, 0, 0, 255}));
    dst.paste(Image(3, 3, {1, 1, 1, 1}), 100, 100);  // fully outside: no effect
    dst.paste(Image(3, 3, {1, 1, 1, 1}), -2147483647, 0);
}

TEST(Image, BlendMaskAndBleed) {
    Image dst(1, 1, {0, 0, 255, 255});
    dst.blend(Image(1, 1, {255, 0, 0, 128}), 0, 0);
    Pixel p = dst.pixel(0, 0);
    // With alpha 128 the red part is 255 * 128 / 255 = 128 and the blue part 255 * 127 / 255 =
    // 127. The tolerance of 1 leaves the rounding open.
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.b, 127, 1);
    EXPECT_EQ(p.a, 255);
    Image clear(1, 1, {0, 0, 0, 0});
    clear.blend(Image(1, 1, {200, 100, 50, 64}), 0, 0);
    EXPECT_EQ(clear.pixel(0, 0), (Pixel{200, 100, 50, 64}));  // over nothing keeps the colour

    Image m(2, 1, {0, 0, 0, 255});
    m.set_pixel(1, 0, {0, 0, 0, 0});
    Image img(2, 1, {5, 5, 5, 200});
    EXPECT_TRUE(img.mask(m));
    // The mask acts through its alpha: 255 keeps the image's own 200 and 0 clears it. A mask of
    // another size is refused.
    EXPECT_EQ(img.pixel(0, 0).a, 200);
    EXPECT_EQ(img.pixel(1, 0).a, 0);
    EXPECT_FALSE(img.mask(Image(3, 1)));

    // One opaque red pixel in a transparent 5x1 strip: bleed spreads its
    // colour two pixels out, leaving alpha untouched.
    Image strip(5, 1, {0, 0, 0, 0});
    strip.set_pixel(0, 0, {255, 0, 0, 255});
    strip.bleed(2);
    EXPECT_EQ(strip.pixel(1, 0), (Pixel{255, 0, 0, 0}));
    EXPECT_EQ(strip.pixel(2, 0), (Pixel{255, 0, 0, 0}));
    EXPECT_EQ(strip.pixel(3, 0), (Pixel{0, 0, 0, 0}));
}

}  // namespace
}  // namespace quill
