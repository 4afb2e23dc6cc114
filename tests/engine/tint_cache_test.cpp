/*
 * Checks that recoloured textures are shared per source and mode, and that the modes change pixels
 * by their rules. One test follows cache entries from creation to pruning; the other calls
 * TintCache::apply directly on a four-pixel image, with no cache or texture involved.
 */
#include "engine/tint_cache.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(TintCache, SharesOneCopyPerTextureAndMode) {
    TintCache cache;
    auto tex = Texture::make(Image(4, 4, {40, 60, 200, 255}));
    TintMode red = TintMode::replace({0.1f, 0.2f, 0.9f, 1.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
    TintMode green = red;
    green.color = {0.1f, 0.9f, 0.1f, 1.0f};
    auto r1 = cache.get(tex, red);
    auto r2 = cache.get(tex, red);
    auto g = cache.get(tex, green);
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1, r2);
    EXPECT_NE(r1, g);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get(nullptr, red), nullptr);
    tex.reset();
    // The cache holds no owning reference to the source, so once tex lets go prune can drop both
    // entries.
    cache.prune();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(r1->width(), 4);  // holders keep theirs
}

TEST(TintCache, ModesRecolourAsDescribed) {
    Image img(4, 1);
    img.set_pixel(0, 0, {40, 60, 200, 255});    // blue: the seat colour
    img.set_pixel(1, 0, {128, 128, 128, 255});  // grey: left alone
    img.set_pixel(2, 0, {200, 150, 40, 128});   // orange: other hue
    img.set_pixel(3, 0, {40, 60, 200, 0});      // transparent: untouched

    Image rep = TintCache::apply(img, TintMode::replace({0, 0, 1, 1}, {1, 0, 0, 1}, 0.1f));
    Pixel p = rep.pixel(0, 0);
    EXPECT_EQ(p.r, 200);  // brightness kept
    EXPECT_LT(p.g, 80);
    EXPECT_LT(p.b, 80);
    EXPECT_EQ(rep.pixel(1, 0), img.pixel(1, 0));
    EXPECT_EQ(rep.pixel(2, 0), img.pixel(2, 0));
    EXPECT_EQ(rep.pixel(3, 0), img.pixel(3, 0));

    Image mul = TintCache::apply(img, TintMode::multiply({0.5f, 1, 1, 0.5f}));
    // Red is 128 * 0.5 = 64; alpha is scaled too, 255 * 0.5 = 127.5, which rounds to 128.
    EXPECT_EQ(mul.pixel(1, 0), (Pixel{64, 128, 128, 128}));
    Image flat = TintCache::apply(img, TintMode::flat({1, 1, 1, 1}));
    // The colour comes from the mode, while the pixel's own alpha of 128 survives a mode alpha of
    // 1.
    EXPECT_EQ(flat.pixel(2, 0), (Pixel{255, 255, 255, 128}));
    Image grey = TintCache::apply(img, TintMode::grayscale());
    Pixel gp = grey.pixel(0, 0);
    EXPECT_EQ(gp.r, gp.g);
    EXPECT_EQ(gp.g, gp.b);
}

}  // namespace
}  // namespace quill
