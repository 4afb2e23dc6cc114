#include <gtest/gtest.h>

#include "engine/canvas_renderer.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/sdl/sdl_font_source.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "engine/text_cache.h"
#include "engine/text_item.h"
#include "engine/texture.h"
#include "engine/y_sort_layer.h"
#include "sdl_test_support.h"

namespace quill {
namespace {

using namespace test;

constexpr Pixel GREY{100, 100, 100, 255};

// 64x32 atlas: cell A (0,0,32,32) red left half, blue right half; cell B
// (32,0,32,32) white. Regions pick the cells.
std::shared_ptr<Texture> make_atlas() {
    Image img(64, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) img.set_pixel(x, y, x < 16 ? RED : x < 32 ? BLUE : Pixel{255, 255, 255, 255});
    }
    return Texture::make(std::move(img));
}

Sprite* add_sprite(Node& parent, const std::shared_ptr<Texture>& atlas, Rect2 region, Vec2 pos) {
    auto* s = parent.emplace_child<Sprite>();
    s->set_texture(atlas);
    s->set_region(region);
    s->set_position(pos);
    return s;
}

// Foot-anchored: the point at the bottom centre of the picture.
Sprite* add_standing(Node& parent, const std::shared_ptr<Texture>& atlas, Vec2 foot, Color tint) {
    Sprite* s = add_sprite(parent, atlas, Rect2{32, 0, 32, 32}, foot);
    s->set_centered(false);
    s->set_offset({-16, -32});
    s->set_modulate(tint);
    return s;
}

class HeadlessRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.ok);
        auto made = SdlRenderer::create_offscreen({256, 256});
        ASSERT_TRUE(made) << made.error();
        renderer = std::move(*made);
        auto found = SdlFontSource::create(std::filesystem::path(QUILL_BINARY_DIR) / "assets" / "fonts");
        ASSERT_TRUE(found) << found.error();
        fonts = std::move(*found);
        text = std::make_unique<TextCache>(fonts.get());
        tree.set_viewport_size({256, 256});
    }

    test::HeadlessSdl sdl;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlFontSource> fonts;
    std::unique_ptr<TextCache> text;
    SceneTree tree;
};

TEST_F(HeadlessRenderTest, TestSceneDrawsEveryKindOfItem) {
    auto atlas = make_atlas();
    auto scene = std::make_unique<Node>("render_test");
    Node& root = *scene;

    // Row 1: regions, anchors, flips, tints and alpha.
    add_sprite(root, atlas, {0, 0, 32, 32}, {10, 10})->set_centered(false);
    Sprite* flipped = add_sprite(root, atlas, {0, 0, 32, 32}, {50, 10});
    flipped->set_centered(false);
    flipped->set_flip_h(true);
    add_sprite(root, atlas, {32, 0, 32, 32}, {116, 26})->set_modulate({1.0f, 0.5f, 0.0f, 1.0f});
    add_sprite(root, atlas, {32, 0, 32, 32}, {166, 26})->set_modulate({1, 1, 1, 0.5f});
    Sprite* shifted = add_sprite(root, atlas, {0, 0, 16, 32}, {200, 10});
    shifted->set_centered(false);
    shifted->set_offset({20, 0});

    // Row 2: a concave polygon, a thick line and a ring.
    auto* shapes = root.emplace_child<Shape>();
    const Vec2 l_shape[] = {{10, 60}, {60, 60}, {60, 70}, {20, 70}, {20, 100}, {10, 100}};
    ASSERT_TRUE(shapes->add_polygon(l_shape, {0, 1, 0, 1}));
    shapes->add_line({90, 80}, {150, 80}, 8.0f, {0, 1, 1, 1});
    shapes->add_ring({200, 80}, 8.0f, 18.0f, {1, 0, 1, 1});

    // Row 3: outlined text on a grey band.
    auto* band = root.emplace_child<Shape>();
    band->add_rect({0, 115, 256, 60}, Color::rgba8(100, 100, 100));
    auto* label = root.emplace_child<TextItem>();
    label->set_cache(text.get());
    label->set_text("Quill");
    label->set_size_px(32);
    label->set_color({1, 1, 1, 1});
    label->set_outline(2, {0, 0, 0, 1});
    label->set_position({20, 120});

    // Row 4: depth by foot point. The blue figure stands lower, so it is in
    // front although it comes first among the children.
    auto* sorted = root.emplace_child<YSortLayer>();
    add_standing(*sorted, atlas, {120, 240}, {0, 0, 1, 1});
    add_standing(*sorted, atlas, {130, 230}, {1, 0, 0, 1});

    tree.change_scene(std::move(scene));
    tree.frame(0.0);
    CanvasRenderer canvas(*renderer, text.get());
    canvas.render_frame(tree, {0, 0, 0, 1});
    Image shot = renderer->read_pixels();
    ASSERT_EQ(shot.size(), (Vec2i{256, 256}));

    // Region and flip.
    EXPECT_TRUE(pixel_near(shot, 14, 20, RED));
    EXPECT_TRUE(pixel_near(shot, 36, 20, BLUE));
    EXPECT_TRUE(pixel_near(shot, 54, 20, BLUE));
    EXPECT_TRUE(pixel_near(shot, 76, 20, RED));
    EXPECT_TRUE(pixel_near(shot, 45, 20, BLACK));
    // Centred anchor, tint, alpha.
    EXPECT_TRUE(pixel_near(shot, 102, 12, {255, 128, 0, 255}));
    EXPECT_TRUE(pixel_near(shot, 130, 40, {255, 128, 0, 255}));
    EXPECT_TRUE(pixel_near(shot, 98, 26, BLACK));
    EXPECT_TRUE(pixel_near(shot, 166, 26, {128, 128, 128, 255}, 4));
    // Offset moves the quad; a narrower region shows only red.
    EXPECT_TRUE(pixel_near(shot, 210, 20, BLACK));
    EXPECT_TRUE(pixel_near(shot, 228, 20, RED));
    EXPECT_TRUE(pixel_near(shot, 238, 20, BLACK));

    // Polygon with its notch, line, ring with its hole.
    EXPECT_TRUE(pixel_near(shot, 15, 95, GREEN));
    EXPECT_TRUE(pixel_near(shot, 50, 65, GREEN));
    EXPECT_TRUE(pixel_near(shot, 40, 90, BLACK));
    EXPECT_TRUE(pixel_near(shot, 120, 80, {0, 255, 255, 255}));
    EXPECT_TRUE(pixel_near(shot, 120, 88, BLACK));
    EXPECT_TRUE(pixel_near(shot, 200, 80, BLACK));
    EXPECT_TRUE(pixel_near(shot, 213, 80, {255, 0, 255, 255}));
    EXPECT_TRUE(pixel_near(shot, 200, 67, {255, 0, 255, 255}));
    EXPECT_TRUE(pixel_near(shot, 200, 100, BLACK));

    // Text: white letters edged in black inside its box, grey around it.
    Vec2 box = label->size();
    ASSERT_GT(box.x, 40);
    int white = 0, dark = 0;
    for (int y = 120; y < 120 + static_cast<int>(box.y); ++y) {
        for (int x = 20; x < 20 + static_cast<int>(box.x); ++x) {
            Pixel p = shot.pixel(x, y);
            if (p.r > 235 && p.g > 235 && p.b > 235) ++white;
            if (p.r < 20 && p.g < 20 && p.b < 20) ++dark;
        }
    }
    EXPECT_GT(white, 40);
    EXPECT_GT(dark, 40);
    EXPECT_TRUE(pixel_near(shot, 240, 170, GREY));
    EXPECT_TRUE(pixel_near(shot, 10, 118, GREY));

    // Sorted by foot: blue over red where they overlap.
    EXPECT_TRUE(pixel_near(shot, 125, 220, BLUE));
    EXPECT_TRUE(pixel_near(shot, 140, 205, RED));
    EXPECT_TRUE(pixel_near(shot, 108, 235, BLUE));

    EXPECT_EQ(canvas.stats().draw_calls, renderer->draw_calls());
    EXPECT_GT(renderer->draw_calls(), 0);
}

TEST_F(HeadlessRenderTest, SpritesOfOneAtlasShareADrawCall) {
    auto atlas = make_atlas();
    auto scene = std::make_unique<Node>();
    for (int i = 0; i < 100; ++i) {
        add_sprite(*scene, atlas, {float(i % 2) * 32, 0, 32, 32}, {float(i % 10) * 24 + 16, float(i / 10) * 24 + 16});
    }
    tree.change_scene(std::move(scene));
    tree.frame(0.0);
    CanvasRenderer canvas(*renderer, text.get());
    canvas.render_frame(tree, {0, 0, 0, 1});
    EXPECT_EQ(renderer->draw_calls(), 1);
}

}  // namespace
}  // namespace quill
