/*
 * Checks the camera's arithmetic on a bare Camera2D with a hand-set viewport, then its role inside
 * a SceneTree, where it is read back through the transforms of canvas items. Expected points are
 * worked out by hand, so a change to centring, zoom or clamping shows up as a wrong number.
 */
#include "engine/camera_2d.h"

#include <gtest/gtest.h>

#include "engine/canvas_item.h"
#include "engine/canvas_layer.h"
#include "engine/scene_tree.h"

namespace quill {
namespace {

void expect_near(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(Camera2D, MapsBetweenWorldAndScreen) {
    Camera2D cam;
    cam.set_viewport_size({800, 600});
    cam.set_position({100, 50});
    cam.set_zoom(2.0f);
    // The camera position lands in the middle of the viewport, and other points move away from it
    // by their offset times the zoom: (110 - 100) * 2 + 400 = 420 and (40 - 50) * 2 + 300 = 280.
    expect_near(cam.world_to_screen({100, 50}), {400, 300});
    expect_near(cam.world_to_screen({110, 40}), {420, 280});
    expect_near(cam.screen_to_world(cam.world_to_screen({-37, 91})), {-37, 91});
    expect_near(cam.view_transform().xform({110, 40}), {420, 280});
    // At zoom 2 the 800 by 600 viewport shows 400 by 300 world units, starting half of that left
    // of and above the position: 100 - 200 and 50 - 150 are both -100.
    Rect2 v = cam.visible_rect();
    EXPECT_FLOAT_EQ(v.x, -100);
    EXPECT_FLOAT_EQ(v.y, -100);
    EXPECT_FLOAT_EQ(v.w, 400);
    EXPECT_FLOAT_EQ(v.h, 300);
}

TEST(Camera2D, ZoomAboutKeepsThePointAndStopsAtLimits) {
    Camera2D cam;
    cam.set_viewport_size({800, 600});
    cam.set_zoom_limits(0.35f, 2.5f);
    Vec2 p{650, 120};
    Vec2 w = cam.screen_to_world(p);
    cam.zoom_about(p, 1.15f);
    expect_near(cam.screen_to_world(p), w);
    // Fifty steps ask for far more than the limit, so w still matching shows that the pan follows
    // the limited zoom, not the requested factor.
    for (int i = 0; i < 50; ++i) cam.zoom_about(p, 1.5f);
    EXPECT_FLOAT_EQ(cam.zoom(), 2.5f);
    expect_near(cam.screen_to_world(p), w);
    for (int i = 0; i < 50; ++i) cam.zoom_about(p, 0.5f);
    EXPECT_FLOAT_EQ(cam.zoom(), 0.35f);
    cam.zoom_about(p, 0.0f);  // ignored
    EXPECT_FLOAT_EQ(cam.zoom(), 0.35f);
    cam.set_zoom(3.0f);  // direct settings are exact
    EXPECT_FLOAT_EQ(cam.zoom(), 3.0f);
    cam.set_zoom(-1.0f);
    EXPECT_FLOAT_EQ(cam.zoom(), 3.0f);
}

TEST(Camera2D, BoundsClampTheCentreOnlyWhenSized) {
    Camera2D cam;
    cam.set_position({1000, -500});
    cam.clamp();
    expect_near(cam.position(), {1000, -500});  // zero bounds: no clamp
    // Centres may lie at x from -480 to 480 and y from -24 to 456.
    cam.set_bounds({-480, -24, 960, 480});
    cam.set_position({1000, -500});  // setting does not clamp
    expect_near(cam.position(), {1000, -500});
    cam.clamp();
    expect_near(cam.position(), {480, -24});
    cam.look_at_world({-9999, 100});
    expect_near(cam.position(), {-480, 100});
}

TEST(Camera2D, BecomesTheTreeCameraAndDrivesScreenTransforms) {
    SceneTree tree;
    tree.set_viewport_size({800, 600});
    auto* cam = tree.root().emplace_child<Camera2D>();
    EXPECT_EQ(tree.camera(), cam);
    auto* other = tree.root().emplace_child<Camera2D>();
    EXPECT_EQ(tree.camera(), cam);  // the first stays current
    other->make_current();
    EXPECT_TRUE(other->is_current());
    tree.root().remove_child(other);
    // Removing the current camera leaves none; the remaining one is not promoted until
    // make_current is called.
    EXPECT_EQ(tree.camera(), nullptr);
    cam->make_current();
    cam->set_position({100, 100});

    auto* item = tree.root().emplace_child<CanvasItem>();
    item->set_position({110, 100});
    expect_near(item->screen_transform().origin, {410, 300});
    auto* hud = tree.root().emplace_child<CanvasLayer>(1);
    auto* label = hud->emplace_child<CanvasItem>();
    label->set_position({5, 6});
    expect_near(label->screen_transform().origin, {5, 6});  // screen space
    expect_near(label->screen_to_local({15, 16}), {10, 10});
    EXPECT_TRUE(label->in_canvas_layer());
    EXPECT_FALSE(item->in_canvas_layer());
}

}  // namespace
}  // namespace quill
