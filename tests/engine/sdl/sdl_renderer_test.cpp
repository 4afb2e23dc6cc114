/*
 * Renders small scenes into an offscreen target or a window and checks them by reading pixels
 * back. The fixture brings SDL up first and creates the renderer on top of it; quads then go
 * through draw_geometry between begin_frame and end_frame before read_pixels is sampled. Sample
 * points keep away from shape edges, so rasterisation at a border can't decide a result. Draw call
 * counts are compared too, because they show whether a draw was dropped or merely left no visible
 * trace.
 */
#include "engine/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/image.h"
#include "sdl_test_support.h"

namespace quill {
namespace {

using namespace test;

// Two triangles covering [x0, x1) x [y0, y1), uv over the whole texture.
struct Quad {
    std::array<Vertex, 4> v;
    // Both triangles share the diagonal from corner 0 to corner 2, so the four corners must stay
    // in order around the rectangle.
    std::array<int, 6> i{0, 1, 2, 0, 2, 3};
    // The default white lets a texture show in its own colours, as the textured draws below
    // expect.
    Quad(float x0, float y0, float x1, float y1, Pixel c = {255, 255, 255, 255}) {
        auto vert = [&](float x, float y, float u, float w) {
            Vertex out;
            out.pos = {x, y};
            out.r = c.r, out.g = c.g, out.b = c.b, out.a = c.a;
            out.uv = {u, w};
            return out;
        };
        v = {vert(x0, y0, 0, 0), vert(x1, y0, 1, 0), vert(x1, y1, 1, 1), vert(x0, y1, 0, 1)};
    }
};

class SdlRendererTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so tests may use r without a null
    // check.
    void SetUp() override {
        ASSERT_TRUE(sdl.ok);
        auto made = SdlRenderer::create_offscreen({64, 48});
        ASSERT_TRUE(made) << made.error();
        r = std::move(*made);
    }
    void draw(TextureId t, const Quad& q) { r->draw_geometry(t, q.v, q.i); }

    // Declared before r and so destroyed after it: the renderer goes away while the video
    // subsystem is still up.
    test::HeadlessSdl sdl;
    std::unique_ptr<SdlRenderer> r;
};

TEST_F(SdlRendererTest, DrawsColouredAndTexturedGeometryAndCountsCalls) {
    EXPECT_TRUE(r->headless());
    EXPECT_EQ(r->output_size(), (Vec2i{64, 48}));
    EXPECT_GE(r->max_texture_size(), 2048);

    Image pic(2, 1);
    pic.set_pixel(0, 0, GREEN);
    pic.set_pixel(1, 0, BLUE);
    TextureId t = r->create_texture(pic);
    ASSERT_NE(t, NO_TEXTURE);

    r->begin_frame({0, 0, 0, 1});
    draw(NO_TEXTURE, Quad(0, 0, 10, 10, RED));
    // Two texels stretched over 20 pixels have their centres at x = 25 and x = 35. The samples
    // below, at pixel centres 24.5 and 35.5, lie outside that span, so blending between the texels
    // would not change them.
    draw(t, Quad(20, 0, 40, 10));
    draw(NO_TEXTURE, Quad(0, 20, 10, 30, {255, 255, 255, 128}));  // half white over black
    r->end_frame();
    EXPECT_EQ(r->draw_calls(), 3);

    Image shot = r->read_pixels();
    ASSERT_EQ(shot.size(), (Vec2i{64, 48}));
    EXPECT_TRUE(pixel_near(shot, 5, 5, RED));
    EXPECT_TRUE(pixel_near(shot, 24, 5, GREEN));
    EXPECT_TRUE(pixel_near(shot, 35, 5, BLUE));
    // White at alpha 128 over black gives 255 * 128 / 255 = 128 per channel, while the target's
    // alpha stays 255. The wider tolerance leaves room for blend rounding.
    EXPECT_TRUE(pixel_near(shot, 5, 25, {128, 128, 128, 255}, 4));
    EXPECT_TRUE(pixel_near(shot, 50, 40, BLACK));

    // The count is per frame.
    r->begin_frame({0, 0, 0, 1});
    r->end_frame();
    EXPECT_EQ(r->draw_calls(), 0);
}

TEST_F(SdlRendererTest, TextureIdsAreReusedAndStaleIdsDrawNothing) {
    Image pic(4, 4, RED);
    TextureId a = r->create_texture(pic);
    TextureId b = r->create_texture(pic);
    EXPECT_NE(a, b);
    r->destroy_texture(a);
    r->destroy_texture(a);  // twice is harmless
    EXPECT_EQ(r->sdl_texture(a), nullptr);
    EXPECT_EQ(r->create_texture(Image()), NO_TEXTURE);

    // If an unknown id fell back to untextured drawing, these quads would turn the whole target
    // white. Black pixels and a count of 0 show that the draws are dropped.
    r->begin_frame({0, 0, 0, 1});
    draw(a, Quad(0, 0, 64, 48));
    draw(999, Quad(0, 0, 64, 48));
    r->end_frame();
    EXPECT_EQ(r->draw_calls(), 0);
    EXPECT_TRUE(pixel_near(r->read_pixels(), 30, 30, BLACK));

    TextureId c = r->create_texture(pic);
    // The freed id is handed out again while b stays alive, so an old copy of a now names the new
    // texture.
    EXPECT_EQ(c, a);

    // A new size replaces the texture under the same id.
    r->update_texture(c, Image(8, 2, BLUE));
    int w = 0, h = 0;
    SDL_QueryTexture(r->sdl_texture(c), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 2);
    r->begin_frame({0, 0, 0, 1});
    draw(c, Quad(0, 0, 64, 48));
    r->end_frame();
    EXPECT_TRUE(pixel_near(r->read_pixels(), 30, 30, BLUE));
}

TEST_F(SdlRendererTest, ClipLimitsDrawingAndAnEmptyClipHidesAll) {
    r->begin_frame({0, 0, 0, 1});
    r->set_clip(Recti{10, 10, 20, 20});
    draw(NO_TEXTURE, Quad(0, 0, 64, 48, RED));
    r->set_clip(Recti{40, 0, 0, 48});
    draw(NO_TEXTURE, Quad(0, 0, 64, 48, GREEN));
    // No clip and an empty clip differ: nullopt lifts the limit, while the zero-width rectangle
    // above hides everything and keeps its draw out of the count. Three draws therefore count as
    // two.
    r->set_clip(std::nullopt);
    draw(NO_TEXTURE, Quad(60, 40, 64, 48, BLUE));
    r->end_frame();
    EXPECT_EQ(r->draw_calls(), 2);
    Image shot = r->read_pixels();
    EXPECT_TRUE(pixel_near(shot, 15, 15, RED));
    EXPECT_TRUE(pixel_near(shot, 5, 5, BLACK));
    EXPECT_TRUE(pixel_near(shot, 35, 35, BLACK));
    EXPECT_TRUE(pixel_near(shot, 62, 45, BLUE));
}

// The dummy video driver gives a window with a software framebuffer.
TEST(SdlRendererWindowTest, AFixedDrawingSizeIsKeptThroughResizesAndStretched) {
    test::HeadlessSdl sdl;
    ASSERT_TRUE(sdl.ok);
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    auto made = SdlRenderer::create_for_window(window);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<SdlRenderer> r = std::move(*made);
    EXPECT_EQ(r->output_size(), (Vec2i{200, 100}));

    r->set_render_size(Vec2i{150, 75});
    EXPECT_EQ(r->output_size(), (Vec2i{150, 75}));
    EXPECT_EQ(r->window_pixels(), (Vec2i{200, 100}));
    r->begin_frame({0, 0, 0, 1});
    // Both temporary quads live until the end of the full expression, so their arrays stay valid
    // for the whole call.
    r->draw_geometry(NO_TEXTURE, Quad(0, 0, 75, 75, RED).v, Quad(0, 0, 75, 75, RED).i);
    r->end_frame();
    // The picture read back has the fixed drawing size, not the window's 200 pixels, so the red
    // edge is at x = 75 in drawing coordinates.
    Image shot = r->read_pixels();
    EXPECT_EQ(shot.width(), 150);
    EXPECT_TRUE(pixel_near(shot, 70, 40, RED));
    EXPECT_TRUE(pixel_near(shot, 80, 40, BLACK));

    SDL_SetWindowSize(window, 300, 120);
    // Nothing pumps events in this test, so the renderer is told of the new size directly.
    r->handle_resize();
    EXPECT_EQ(r->window_pixels(), (Vec2i{300, 120}));
    EXPECT_EQ(r->output_size(), (Vec2i{150, 75}));
    r->set_render_size(std::nullopt);
    EXPECT_EQ(r->output_size(), (Vec2i{300, 120}));
    // The test owns the window, so the renderer built on it has to go first.
    r.reset();
    SDL_DestroyWindow(window);
}

}  // namespace
}  // namespace quill
