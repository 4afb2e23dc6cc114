// The match display for people to look at: build/screens/hud_*. A generated
// map with a fog, units of several seats, a toast and a ping, drawn by the
// software backend with the build's fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/fog.h"
#include "core/iso.h"
#include "engine/canvas_renderer.h"
#include "engine/files.h"
#include "engine/panel.h"
#include "engine/rng.h"
#include "engine/scene_tree.h"
#include "engine/sdl/sdl_font_source.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_test_support.h"
#include "engine/text_cache.h"
#include "hud/hud.h"
#include "hud/minimap.h"
#include "hud/rts_camera.h"
#include "screen_file.h"
#include "support/temp_dir.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {
namespace {

// One map in a fixed state is drawn once, and the three details are cut from that same picture, so
// they agree with each other. The seeds 11 and 3 are fixed, so a later run can be compared with an
// earlier one.
TEST(HudScreens, TheBarsAndTheMinimap) {
    test::HeadlessSdl sdl;
    ASSERT_TRUE(sdl.ok);
    constexpr Vec2i VIEW{1280, 720};
    auto made = SdlRenderer::create_offscreen(VIEW);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<SdlRenderer> renderer = std::move(*made);
    auto fonts = SdlFontSource::create(std::filesystem::path(QUILL_BINARY_DIR) / "assets" / "fonts");
    ASSERT_TRUE(fonts) << fonts.error();
    TextCache text(fonts->get());
    // The current cache is a global pointer to a local object, so it has to be cleared again
    // before the test returns.
    TextCache::set_current(&text);
    test::TempDir home;
    Files::set_private_root(home.path());

    SceneTree tree;
    tree.set_viewport_size({float(VIEW.x), float(VIEW.y)});
    auto m = std::make_unique<GameMap>();
    // The tree takes the map over in change_scene, so this plain pointer is kept to go on working
    // with it.
    GameMap* map = m.get();
    map->generate(96, 11);
    map->scatter_forests({48, 48}, 10.0);
    tree.change_scene(std::move(m));
    tree.frame(0.0);
    map->fog = std::make_unique<Fog>();
    map->fog->setup(96, "normal");
    Rng rng(3);
    FogSight sight;
    for (int i = 0; i < 60; ++i) {
        auto* u = map->place(std::make_unique<Mob>(), map->mobs);
        // The units 0 to 29 belong to seat 0, 30 to 44 to seat 1, and 45 to 59 are wild.
        u->team = i < 30 ? 0 : i < 45 ? 1 : GameMap::WILD;
        u->kind = "4";
        // Seat 0 stays within 10 cells of the centre, 38 to 58, while the others scatter up to 40
        // cells away, 8 to 88, which is still inside the 96 cells of the map.
        const int spread = i < 30 ? 10 : 40;
        u->tp = {float(48 + rng.randi_range(-spread, spread)), float(48 + rng.randi_range(-spread, spread))};
        // Only seat 0 gives sight, so units of the others that stand far out can end up under the
        // fog.
        if (u->team == 0) sight.units.push_back({u->tp, 6.0});
    }
    map->fog->refresh(sight);
    map->stock = {{"wood", 340}, {"food", 215}, {"gold", 100}, {"stone", 150}};
    // Set by hand to match the thirty units placed for seat 0 above.
    map->pop = 30;
    map->pop_cap = 35;
    map->game_time = 754.0;
    auto* cam = map->emplace_child<RtsCamera>();
    cam->make_current();
    cam->set_zoom(0.8f);
    cam->look_at_world(Iso::to_world(Vec2{48, 48}));
    auto* hud = map->emplace_child<Hud>();
    tree.frame(0.0);
    hud->build(*map, *cam);
    hud->show_toast("A new %s was found somewhere on the map", {std::string("Relic")});
    hud->minimap->ping({60, 30});
    // The toast and the ping are started before these two frames, so both are 0.3 old when the
    // picture is taken.
    tree.frame(0.25);
    tree.frame(0.05);

    CanvasRenderer canvas(*renderer, &text);
    canvas.render_frame(tree);
    const Image shot = renderer->read_pixels();
    EXPECT_TRUE(shot.save_png(test::screen_file("hud_match.png").string()));
    const Rect2 mm = hud->minimap->screen_rect();
    // A margin of four pixels is left on each side: the corner moves by 4 and the size grows by 8.
    EXPECT_TRUE(shot.crop({int(mm.x) - 4, int(mm.y) - 4, int(mm.w) + 8, int(mm.h) + 8})
                    .save_png(test::screen_file("hud_minimap.png").string()));
    const Rect2 top = hud->top_bar()->screen_rect();
    EXPECT_TRUE(shot.crop({0, 0, VIEW.x, int(top.h)}).save_png(test::screen_file("hud_top_bar.png").string()));
    const Rect2 bottom = hud->bottom_bar()->screen_rect();
    EXPECT_TRUE(shot.crop({0, int(bottom.y), VIEW.x, int(bottom.h)})
                    .save_png(test::screen_file("hud_bottom_bar.png").string()));
    // Both globals refer to things that end with this test, and a later test in the same process
    // must not find them.
    TextCache::set_current(nullptr);
    Files::set_private_root({});
}

}  // namespace
}  // namespace quill
