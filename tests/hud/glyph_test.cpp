/*
 * Checks the drawn glyphs by rendering them off screen and comparing single pixels with expected
 * colours, and by measuring the mesh from Glyph::build. Shapes are laid out on a grid of 100
 * units, scaled by u, the shorter side of the box divided by 100. A probe at (65, 50) for size 100
 * thus moves to about (36, 28) at size 56. Background pixels show where a shape ends, and probe()
 * accepts a range of dark values for the outline.
 */
#include "hud/glyph.h"

#include <gtest/gtest.h>

#include <cmath>

#include "offscreen.h"

namespace quill {
namespace {

using test::Offscreen;

// Alpha is 255, so a colour made here is not taken for DARK, which probe() recognises by its alpha
// of 0.
Pixel px(Color c) { return {Color::to8(c.r), Color::to8(c.g), Color::to8(c.b), 255}; }
// Stands for the outline, whatever shows through its 5 % of transparency.
constexpr Pixel DARK{0, 0, 0, 0};

::testing::AssertionResult probe(const Image& img, int x, int y, Pixel want) {
    if (want.a != 0) return test::pixel_near(img, x, y, want, 6);
    const Pixel got = img.pixel(x, y);
    // Five per cent of a full channel adds about 13, so the limit of 45 lets the background shine
    // through the outline without accepting a lit colour.
    if (got.r < 45 && got.g < 45 && got.b < 45) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b) << ", not the dark outline";
}

constexpr Color GREEN{0.2f, 0.8f, 0.2f};
constexpr Color GOLDEN{0.95f, 0.8f, 0.4f};

// The picture is larger than the biggest glyph drawn, 110 by 84, so background stays visible round
// it.
class GlyphTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen.ok()); }
    // One glyph at (0, 0) of the picture, stretched to `size`.
    Image draw(const std::string& kind, Vec2 size, Color tint = {}) {
        for (const auto& c : screen.ui().children()) screen.ui().remove_child(c.get());
        Glyph* g = screen.ui().add_child(Glyph::make(kind, size.x, tint));
        // make() gives a square with sides of size.x. Setting the size afterwards is what produces
        // the 110 by 84 box, whose height is below the glyph's minimum.
        g->set_size(size);
        return screen.render();
    }
    Offscreen screen{{128, 128}};
};

TEST_F(GlyphTest, ShapesLandOnTheirProbesAtBothSizes) {
    const Pixel M = Offscreen::MAGENTA, O = DARK;
    const Pixel gold_face = px({0.98f, 0.78f, 0.15f}), gold_ring = px({0.72f, 0.5f, 0.05f});
    const Pixel log_core = px({0.86f, 0.68f, 0.4f}), log_ring = px({0.55f, 0.36f, 0.16f});
    const Pixel log_bark = px({0.62f, 0.4f, 0.18f}), white = px({});
    // The rows probe on both sides of an edge. The coin's outline has radius 40 round (50, 50), so
    // its top is at y = 10: 12 is dark and 7 is background. At size 56 the top is at 5.6, so 6 is
    // dark and 4 is background.
    struct Probe {
        const char* kind;
        float size;
        int x, y;
        Pixel want;
    } probes[] = {
        {"gold", 100, 65, 50, gold_face},
        {"gold", 100, 50, 26, gold_ring},
        {"gold", 100, 50, 12, O},
        {"gold", 100, 50, 7, M},
        {"gold", 56, 36, 28, gold_face},
        {"gold", 56, 28, 6, O},
        {"gold", 56, 28, 4, M},
        {"gold", 56, 6, 6, M},
        {"wood", 100, 30, 70, log_core},
        {"wood", 100, 38, 70, log_ring},
        {"wood", 100, 30, 89, log_bark},
        {"wood", 100, 30, 95, O},
        {"wood", 56, 17, 39, log_core},
        {"wood", 56, 28, 20, log_core},
        {"warn", 100, 50, 50, O},
        {"warn", 100, 30, 80, white},
        {"warn", 56, 17, 45, white},
        {"warn", 56, 28, 42, O},
        {"warn", 56, 3, 3, M},
        {"villagers", 100, 68, 26, white},
        {"villagers", 100, 32, 36, white},
        {"cross", 56, 28, 28, white},
        {"cross", 56, 6, 50, M},
        {"clock", 100, 50, 40, O},
        {"clock", 100, 40, 50, px({0.95f, 0.92f, 0.8f})},
    };
    for (const Probe& p : probes) {
        const Image img = draw(p.kind, {p.size, p.size});
        EXPECT_TRUE(probe(img, p.x, p.y, p.want)) << p.kind << " at " << p.size;
    }
}

TEST_F(GlyphTest, UnknownKindIsAnEmptySquare) {
    const Image img = draw("banana", {100, 100});
    // Every third pixel both ways is compared with no tolerance, so a faint trace of a shape would
    // fail too.
    for (int y = 0; y < 128; y += 3)
        for (int x = 0; x < 128; x += 3) ASSERT_TRUE(test::pixel_near(img, x, y, Offscreen::MAGENTA, 0));
    EXPECT_FALSE(Glyph::known("banana"));
    for (auto k : Glyph::KINDS) EXPECT_TRUE(Glyph::known(k)) << k;
}

TEST_F(GlyphTest, TintChangesOnlyTheInnerDiscOfACheck) {
    const Image green = draw("check", {100, 100}, GREEN);
    const Image gold = draw("check", {100, 100}, GOLDEN);
    int differ = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const Pixel a = green.pixel(x, y), b = gold.pixel(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            ++differ;
            // The distance is taken from the pixel's centre, hence the added 0.5, to the middle of
            // the glyph.
            EXPECT_LE(std::hypot(x + 0.5 - 50, y + 0.5 - 50), 38.5) << x << "," << y;
        }
    // Without this, two identical pictures would pass the loop above, as if the tint had no
    // effect.
    EXPECT_GT(differ, 2000);
    EXPECT_TRUE(test::pixel_near(green, 50, 20, px(GREEN), 6));
}

TEST_F(GlyphTest, StretchedGlyphCentresRoundShapesAndKeepsGridShapesAtTheCorner) {
    const Pixel M = Offscreen::MAGENTA, O = DARK, white = px({});
    // u = 0.84: the coin sits round (55, 42), its outline 33.6 out.
    const Image gold = draw("gold", {110, 84});
    // The face probe (65, 50) again: 15 units right of the centre is 12.6 pixels, so x is 55 +
    // 12.6, about 67.
    EXPECT_TRUE(test::pixel_near(gold, 67, 42, px({0.98f, 0.78f, 0.15f}), 6));
    EXPECT_TRUE(probe(gold, 55, 10, O));
    EXPECT_TRUE(test::pixel_near(gold, 55, 6, M, 6));
    // A grid kind starts at the top-left: the cross meets at (42, 42).
    const Image cross = draw("cross", {110, 84});
    EXPECT_TRUE(test::pixel_near(cross, 42, 42, white, 6));
    // The middle of the box is background, so the cross was not centred in it.
    EXPECT_TRUE(test::pixel_near(cross, 55, 42, M, 6));
    // A kind mixing both frames is drawn whole in the centred one: the
    // dot and stem of "info" stay inside its disc.
    const Image info = draw("info", {110, 84}, GREEN);
    EXPECT_TRUE(probe(info, 55, 24, O));
    EXPECT_TRUE(probe(info, 55, 52, O));
    // With u = 0.84 a dot at 50 units would fall on x = 42 if it were laid out from the corner.
    // The tint there shows that it moved to x = 55 with its disc.
    EXPECT_TRUE(test::pixel_near(info, 42, 24, px(GREEN), 6));
}

TEST(GlyphMake, SizesAndTakesNoTouches) {
    auto g = Glyph::make("gold", 56);
    EXPECT_EQ(g->size(), (Vec2{56, 56}));
    EXPECT_EQ(g->minimum_size(), (Vec2{56, 56}));
    EXPECT_EQ(g->input_filter(), InputFilter::Ignore);
    // The coin's outline disc is its widest shape: radius 22.4 round (28, 28).
    Mesh m;
    // Fills the mesh directly, without a picture or a tree. The radius of 22.4 is 40 units at u =
    // 0.56.
    Glyph::build(m, "gold", {}, {0, 0, 56, 56});
    const Rect2 b = m.bounds();
    EXPECT_NEAR(b.x + b.w / 2, 28.0f, 0.05f);
    EXPECT_NEAR(b.w / 2, 22.4f, 0.05f);
}

}  // namespace
}  // namespace quill
