#include "engine/sdl/sdl_font_source.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/image.h"

namespace quill {
namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BLACK{0, 0, 0, 1};

struct Ink {
    int count = 0;
    Recti box;
    uint8_t max_alpha = 0;
};

Ink ink_of(const Image& img, int x0 = 0, int x1 = -1) {
    if (x1 < 0) x1 = img.width();
    Ink ink;
    int minx = x1, miny = img.height(), maxx = -1, maxy = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            uint8_t a = img.pixel(x, y).a;
            if (a < 128) continue;
            ++ink.count;
            ink.max_alpha = std::max(ink.max_alpha, a);
            minx = std::min(minx, x), maxx = std::max(maxx, x);
            miny = std::min(miny, y), maxy = std::max(maxy, y);
        }
    }
    if (ink.count) ink.box = {minx, miny, maxx - minx + 1, maxy - miny + 1};
    return ink;
}

class SdlFontSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto found = SdlFontSource::create(std::filesystem::path(QUILL_BINARY_DIR) / "assets" / "fonts");
        ASSERT_TRUE(found) << found.error();
        fonts = std::move(*found);
    }
    std::unique_ptr<SdlFontSource> fonts;
};

TEST_F(SdlFontSourceTest, MissingFontsAreAnError) {
    auto missing = SdlFontSource::create("/nonexistent/fonts");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find(SdlFontSource::MAIN_FILE), std::string::npos) << missing.error();
}

TEST_F(SdlFontSourceTest, RenderedLinesMatchTheirMeasure) {
    for (std::string_view text : {"Quillmarsh", "Wood 200 · Food 150", "Å ▲ x", "ça va, señor"}) {
        for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
            Vec2i m = fonts->measure(text, 20, style);
            Image img = fonts->render(text, 20, style, WHITE, 0, BLACK);
            EXPECT_EQ(img.size(), m) << text;
            EXPECT_EQ(m.y, fonts->line_height(20, style));
            EXPECT_GT(ink_of(img).count, 0) << text;
        }
    }
    EXPECT_GT(fonts->line_height(40, FontStyle::Regular), fonts->line_height(20, FontStyle::Regular));
}

TEST_F(SdlFontSourceTest, SymbolsMissingFromTheMenuFontComeFromTheFallback) {
    EXPECT_TRUE(fonts->main_has_glyph(U'A', 20));
    EXPECT_TRUE(fonts->main_has_glyph(U'ê', 20));
    EXPECT_FALSE(fonts->main_has_glyph(U'▲', 20));
    EXPECT_FALSE(fonts->main_has_glyph(U'✓', 20));

    // A filled triangle, not the hollow box of a missing glyph: the middle
    // of its ink is solid.
    Image tri = fonts->render("▲", 40, FontStyle::Regular, WHITE, 0, BLACK);
    Ink ink = ink_of(tri);
    ASSERT_GT(ink.count, 0);
    EXPECT_GT(ink.box.w, 10);
    EXPECT_EQ(tri.pixel(ink.box.x + ink.box.w / 2, ink.box.y + ink.box.h * 2 / 3).a, 255);

    // Mixed runs sit side by side: the line is as wide as its parts.
    int a = fonts->measure("Up", 20, FontStyle::Regular).x;
    int b = fonts->measure("▲", 20, FontStyle::Regular).x;
    EXPECT_EQ(fonts->measure("Up▲", 20, FontStyle::Regular).x, a + b);
}

TEST_F(SdlFontSourceTest, BoldIsTheRegularFaceEmboldened) {
    // Accented letters the packaged bold cut lacks must come out in bold.
    std::string_view text = "êñãç";
    Image regular = fonts->render(text, 24, FontStyle::Regular, WHITE, 0, BLACK);
    Image bold = fonts->render(text, 24, FontStyle::Bold, WHITE, 0, BLACK);
    EXPECT_GT(ink_of(bold).count, ink_of(regular).count);
    EXPECT_GE(bold.width(), regular.width());
    EXPECT_GT(fonts->measure("Hello", 24, FontStyle::Bold).x, fonts->measure("Hello", 24, FontStyle::Regular).x);
}

TEST_F(SdlFontSourceTest, OutlineWidensTheBoxAndDrawsUnderTheFill) {
    Vec2i m = fonts->measure("Hi", 32, FontStyle::Regular);
    Image img = fonts->render("Hi", 32, FontStyle::Regular, WHITE, 2, BLACK);
    EXPECT_EQ(img.size(), (Vec2i{m.x + 4, m.y + 4}));
    int white = 0, black = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            Pixel p = img.pixel(x, y);
            if (p.a < 250) continue;
            if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
            if (p.r < 15 && p.g < 15 && p.b < 15) ++black;
        }
    }
    EXPECT_GT(white, 30);
    EXPECT_GT(black, 30);
}

TEST_F(SdlFontSourceTest, ColourAlphaAndOddInput) {
    Image half = fonts->render("I", 30, FontStyle::Regular, {1, 0, 0, 0.5f}, 0, BLACK);
    uint8_t top = 0;
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) top = std::max(top, half.pixel(x, y).a);
    EXPECT_NEAR(top, 128, 2);

    EXPECT_TRUE(fonts->render("", 20, FontStyle::Regular, WHITE, 0, BLACK).empty());
    EXPECT_EQ(fonts->measure("", 20, FontStyle::Regular).x, 0);
    // Broken UTF-8, control characters and absurd sizes are clamped, never fatal.
    EXPECT_FALSE(fonts->render("a\xff\xfe\x01z", 20, FontStyle::Regular, WHITE, 0, BLACK).empty());
    EXPECT_EQ(fonts->measure("a\nb", 20, FontStyle::Regular).x, fonts->measure("ab", 20, FontStyle::Regular).x);
    EXPECT_EQ(fonts->line_height(100000, FontStyle::Regular),
              fonts->line_height(SdlFontSource::MAX_SIZE, FontStyle::Regular));
    EXPECT_EQ(fonts->line_height(-3, FontStyle::Regular),
              fonts->line_height(SdlFontSource::MIN_SIZE, FontStyle::Regular));
    Image clamped = fonts->render("x", 20, FontStyle::Regular, WHITE, 1000, BLACK);
    EXPECT_EQ(clamped.width(), fonts->measure("x", 20, FontStyle::Regular).x + 2 * SdlFontSource::MAX_OUTLINE);
    std::string long_text(100000, 'W');
    EXPECT_LE(fonts->measure(long_text, 20, FontStyle::Regular).x, Image::MAX_SIDE);
    Image wide = fonts->render(long_text, SdlFontSource::MAX_SIZE, FontStyle::Bold, WHITE, 2, BLACK);
    EXPECT_LE(wide.width(), Image::MAX_SIDE);
    EXPECT_GT(wide.width(), Image::MAX_SIDE / 2);
}

}  // namespace
}  // namespace quill
