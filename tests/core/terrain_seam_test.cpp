// The ground of one terrain drawn through the camera at the zooms the
// player can reach: every pixel of the map's inside is the terrain's own
// colour, with no line left along the tiles' diamond edges.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/iso.h"
#include "core/terrain_blend.h"
#include "core/terrain_catalog.h"
#include "core/terrain_layer.h"
#include "engine/camera_2d.h"
#include "engine/canvas_renderer.h"
#include "engine/node.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_test_support.h"
#include "support/temp_dir.h"
#include "terrain_fixture.h"

namespace quill {
namespace {

using test::TerrainFixture;

// The layer is painted with this colour and the screenshot is compared against it at tolerance 0,
// so blending with the background or a neighbour counts as a seam.
constexpr Pixel GRASS{86, 132, 52, 255};
constexpr int N = 24;
constexpr Vec2i VIEW{320, 240};

// Each case pairs a zoom with a camera position; fractional centres move the tile edges off the
// pixel grid, where rounding could open gaps.
struct SeamCase {
    float zoom;
    Vec2 centre;  // world point at the view's centre
};

TEST(TerrainSeam, OneTerrainShowsNoLineAtAnyZoom) {
    test::HeadlessSdl sdl;
    ASSERT_TRUE(sdl.ok);
    auto made = SdlRenderer::create_offscreen(VIEW);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<SdlRenderer> renderer = std::move(*made);

    test::TempDir dir;
    TerrainCatalog cat;
    ASSERT_TRUE(cat.load_json(TerrainFixture::write(dir.path(), {{0, 70, 0, GRASS}}, {}), dir.path()));
    Node root("ground");
    auto* layer = root.emplace_child<TerrainLayer>("terrain");
    const std::vector<uint8_t> grid(size_t(N) * N, 0);
    // A negative result stops the test here, before the pixel loop would report a layer that was
    // never painted as seams.
    ASSERT_GE(TerrainBlend::apply(*layer, cat, grid, N), 0);

    const Vec2 middle = Iso::to_world(Vec2{N / 2.0f, N / 2.0f});
    const SeamCase cases[] = {
        {1.0f, middle},
        {1.0f, middle + Vec2{0.5f, 0.5f}},
        {1.0f, middle + Vec2{0.37f, 0.81f}},
        {0.35f, middle + Vec2{0.2f, 0.3f}},
        {0.5f, middle},
        {0.74f, middle + Vec2{0.61f, 0.13f}},
        {1.37f, middle + Vec2{0.25f, 0.75f}},
        {1.9f, middle + Vec2{0.1f, 0.4f}},
        {2.5f, middle + Vec2{0.33f, 0.66f}},
    };
    for (const SeamCase& c : cases) {
        Camera2D cam;
        cam.set_viewport_size({float(VIEW.x), float(VIEW.y)});
        cam.set_zoom(c.zoom);
        cam.look_at_world(c.centre);
        CanvasRenderer canvas(*renderer);
        // Magenta is far from GRASS, so a pixel that the tiles leave uncovered or partly covered
        // cannot pass for ground.
        renderer->begin_frame({1.0f, 0.0f, 1.0f, 1.0f});
        canvas.draw(root, &cam);
        renderer->end_frame();
        const Image shot = renderer->read_pixels();
        int seams = 0, first_x = -1, first_y = -1;
        for (int y = 0; y < VIEW.y; ++y)
            for (int x = 0; x < VIEW.x; ++x) {
                // Only pixels well inside the map's diamond count.
                const Vec2 tile = Iso::to_tile(cam.screen_to_world({x + 0.5f, y + 0.5f}));
                // With N = 24 this keeps tile coordinates from 1 to 22, so the map's own border,
                // where the background may show, is not taken for a seam.
                if (tile.x < 1.0f || tile.y < 1.0f || tile.x > N - 2.0f || tile.y > N - 2.0f) continue;
                if (test::pixel_near(shot, x, y, GRASS, 0)) continue;
                // The old value of the counter is tested, so x and y are stored for the first bad
                // pixel and later ones only add to the count.
                if (seams++ == 0) first_x = x, first_y = y;
            }
        // One check per case reports a count and a starting point; a check per pixel could print
        // up to 320 * 240 = 76800 failures.
        EXPECT_EQ(seams, 0) << "zoom " << c.zoom << " centre " << c.centre.x << "," << c.centre.y << ": first at "
                            << first_x << "," << first_y;
    }
}

}  // namespace
}  // namespace quill
