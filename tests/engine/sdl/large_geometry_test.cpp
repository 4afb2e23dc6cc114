#include <gtest/gtest.h>

#include "engine/camera_2d.h"
#include "engine/canvas_renderer.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/shape.h"
#include "engine/texture.h"
#include "sdl_test_support.h"

namespace quill {
namespace {

// A translucent black picture stretched over a whole map's diamond (the fog
// veil) at the zooms a match uses: SDL's software rasteriser drew such
// triangles wrong, and crashed on the larger ones, until the backend cut
// them to the target.
TEST(LargeGeometry, ATexturedDiamondOverAWholeMapDrawsWhatShows) {
    test::HeadlessSdl sdl;
    ASSERT_TRUE(sdl.ok);
    auto made = SdlRenderer::create_offscreen({160, 120});
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<SdlRenderer> renderer = std::move(*made);
    auto iso = [](float x, float y) { return Vec2{(x - y) * 48.0f, (x + y) * 24.0f}; };
    const struct {
        int cells, texture;
        float zoom;
        Vec2 at;
    } cases[] = {{200, 200, 0.35f, {100, 100}},
                 {200, 200, 0.7f, {100, 100}},
                 {240, 960, 2.5f, {120, 120}},
                 {200, 200, 2.5f, {3, 197}}};
    for (const auto& c : cases) {
        SceneTree tree;
        tree.set_viewport_size({160, 120});
        auto scene = std::make_unique<Node>("s");
        scene->emplace_child<Shape>()->add_rect({-100000, -100000, 200000, 200000}, Color::rgba8(0, 200, 0));
        auto* veil = scene->emplace_child<Shape>();
        const float lo = -0.5f, hi = float(c.cells) - 0.5f, s = float(c.texture);
        Mesh& m = veil->edit_mesh();
        int a = m.add_vertex(iso(lo, lo), {}, {0, 0});
        int b = m.add_vertex(iso(hi, lo), {}, {s, 0});
        int d = m.add_vertex(iso(hi, hi), {}, {s, s});
        int e = m.add_vertex(iso(lo, hi), {}, {0, s});
        m.add_triangle(a, b, d);
        m.add_triangle(a, d, e);
        veil->set_texture(Texture::make(Image(c.texture, c.texture, Pixel{0, 0, 0, 128})));
        auto* cam = scene->emplace_child<Camera2D>();
        cam->set_position(iso(c.at.x, c.at.y));
        cam->set_zoom(c.zoom);
        cam->make_current();
        tree.change_scene(std::move(scene));
        tree.frame(0.0);
        CanvasRenderer canvas(*renderer, nullptr);
        canvas.render_frame(tree, {0, 0, 0, 1});
        Image shot = renderer->read_pixels();
        for (Vec2i p : {Vec2i{80, 60}, Vec2i{2, 2}, Vec2i{157, 117}}) {
            Pixel px = shot.pixel(p.x, p.y);
            EXPECT_NEAR(px.g, 100, 3) << c.cells << " at zoom " << c.zoom << ", pixel " << p.x << "," << p.y;
        }
    }
}

}  // namespace
}  // namespace quill
