/*
 * Drives the camera with scripted fingers, wheel steps and a hand-moved clock, and checks the
 * taps, loops, pans and zooms that come out. Most tests use a fresh Rig, whose log keeps the order
 * of signals as words, so one string comparison covers both which signals came and when. Time
 * passes only through the clock, which makes limits exact to the millisecond. The last test feeds
 * a camera through a scene tree instead of calling it directly.
 */
#include "hud/rts_camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/manual_clock.h"
#include "engine/scene_tree.h"

namespace quill {
namespace {

void expect_near(Vec2 a, Vec2 b, float eps = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// A camera on an 800 by 600 viewport with an injected clock, recording
// every signal in order.
struct Rig {
    // The viewport puts the camera's position at screen point (400, 300). At zoom z a screen point
    // p therefore shows the world at position + (p - (400, 300)) / z, which the expected values
    // below rely on.
    Rig() {
        cam.set_viewport_size({800, 600});
        cam.set_clock(&clock);
        keep.push_back(cam.tapped.connect([this](Vec2 w) {
            taps.push_back(w);
            log += "tap ";
        }));
        keep.push_back(cam.lasso_started.connect([this] { log += "started "; }));
        keep.push_back(cam.lasso_drawing.connect([this] { log += "drawing "; }));
        // Growing loops add nothing to the log, only the clearing with an empty list does. The
        // points themselves are kept in changed.
        keep.push_back(cam.lasso_changed.connect([this](const RtsCamera::Points& p) {
            changed.push_back(p);
            log += p.empty() ? "cleared " : "";
        }));
        // One signal ends a loop both ways: an empty list means it was cancelled.
        keep.push_back(cam.lasso_ended.connect([this](const RtsCamera::Points& p) {
            ended.push_back(p);
            log += p.empty() ? "cancelled " : "ended ";
        }));
    }
    void wait(int ms) { clock.advance_us(int64_t{ms} * 1000); }
    void tap(Vec2 p, int hold_ms = 50) {
        cam.press(0, p);
        wait(hold_ms);
        cam.release(0, p);
    }

    ManualClock clock{1'000'000};
    RtsCamera cam;
    std::vector<Connection> keep;
    std::vector<Vec2> taps;
    std::vector<RtsCamera::Points> changed, ended;
    std::string log;
};

TEST(RtsCamera, TapNeedsAShortStillPress) {
    struct Case {
        int hold_ms;
        float wander;
        bool tap;
    };
    // Both limits are tested at their edge. A hold of 349 ms is a tap and 350 is not, while a
    // wander of exactly 14 pixels still is. The zoom of 2 shows that the slop counts screen
    // pixels, not world units.
    const Case cases[] = {
        {50, 0.0f, true},    {349, 0.0f, true},  {350, 0.0f, false},
        {1000, 0.0f, false}, {100, 14.0f, true}, {100, 14.5f, false},  // past the slop it pans
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hold_ms << " ms, " << c.wander << " px");
        Rig r;
        r.cam.set_zoom(2.0f);
        r.cam.set_position({100, 50});
        r.cam.press(0, {400, 300});
        r.cam.move(0, {400 + c.wander, 300});
        r.wait(c.hold_ms);
        r.cam.release(0, {400 + c.wander, 300});
        ASSERT_EQ(r.taps.size(), c.tap ? 1u : 0u);
        if (c.tap) expect_near(r.taps[0], {100 + c.wander / 2, 50});  // the release point
    }
}

TEST(RtsCamera, PanFollowsTheFingerOnlyPastTheSlop) {
    Rig r;
    r.cam.set_zoom(2.0f);
    r.cam.press(0, {100, 100});
    r.cam.move(0, {110, 100});  // inside the slop: nothing
    expect_near(r.cam.position(), {0, 0});
    // The finger is 30 pixels from its press, but only the 20 since the last move count, and zoom
    // 2 halves them to 10. The map does not jump by the distance covered inside the slop.
    r.cam.move(0, {130, 100});  // crosses: only this motion applies
    expect_near(r.cam.position(), {-10, 0});
    r.cam.move(0, {130, 60});
    expect_near(r.cam.position(), {-10, 20});
    r.wait(10);
    r.cam.release(0, {130, 60});
    EXPECT_TRUE(r.taps.empty());
}

TEST(RtsCamera, DoubleTapHeldAndDrawnIsALoop) {
    Rig r;
    r.cam.set_position({5, 5});
    r.tap({200, 200});
    r.wait(100);
    r.cam.press(0, {210, 195});
    EXPECT_TRUE(r.cam.lasso_armed());
    r.cam.move(0, {220, 195});  // within the slop
    EXPECT_EQ(r.log, "tap started ");
    // Step 1 is (10, 4) from the press, about 10.8 pixels and inside the slop. Step 2 is about
    // 21.5 away and starts the drawing, so steps 2 to 10 add nine points to the press point.
    for (int i = 1; i <= 10; ++i) r.cam.move(0, {210.0f + 10.0f * i, 195.0f + 4.0f * i});
    r.cam.move(0, {312, 236});  // under the spacing: not added
    EXPECT_TRUE(r.cam.lasso_active());
    r.wait(2000);
    r.cam.release(0, {312, 236});
    // The drawn line is cleared before the finished loop is handed over. The two seconds of
    // waiting do not matter, because the hold limit applies to taps and not to a loop being drawn.
    EXPECT_EQ(r.log, "tap started drawing cleared ended ");
    ASSERT_EQ(r.ended.size(), 1u);
    const RtsCamera::Points& loop = r.ended[0];
    ASSERT_EQ(loop.size(), 10u);            // the first drag step stayed inside the slop
    // Loop points are screen coordinates: in world coordinates this one would be (-185, -100).
    expect_near(loop.front(), {210, 195});  // the second press point
    expect_near(loop.back(), {310, 235});
    EXPECT_EQ(r.changed.size(), 9u + 1u);   // nine added points, then the clearing
    expect_near(r.cam.position(), {5, 5});  // never scrolled
    EXPECT_EQ(r.taps.size(), 1u);
    EXPECT_FALSE(r.cam.lasso_active());
}

TEST(RtsCamera, DoubleTapArmsOnlyCloseInTimeAndPlace) {
    struct Case {
        int gap_ms;
        Vec2 second;
        bool lasso_ok;
        bool armed;
    };
    // The gap runs from the first release to the second press: 299 ms arms and 300 does not. The
    // distance works alike, with 89 pixels close enough and 90 too far. The last row is near in
    // both but refused by the callback.
    const Case cases[] = {
        {100, {200, 200}, true, true},  {299, {289, 200}, true, true},  {300, {200, 200}, true, false},
        {450, {200, 200}, true, false}, {100, {290, 200}, true, false}, {100, {200, 200}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap_ms << " ms, x " << c.second.x << ", ok " << c.lasso_ok);
        Rig r;
        r.cam.set_lasso_ok([&] { return c.lasso_ok; });
        r.cam.press(0, {200, 200});
        r.wait(40);
        r.cam.release(0, {200, 200});
        r.wait(c.gap_ms);
        r.cam.press(0, c.second);
        EXPECT_EQ(r.cam.lasso_armed(), c.armed);
        r.wait(40);
        r.cam.release(0, c.second);
        // Without a drag it is two taps either way, and nothing stays armed.
        EXPECT_EQ(r.taps.size(), 2u);
        EXPECT_FALSE(r.cam.lasso_armed());
        EXPECT_EQ(r.log, c.armed ? "tap started tap " : "tap tap ");
    }
}

TEST(RtsCamera, ArmedPressHeldTooLongIsNoTap) {
    Rig r;
    r.tap({300, 300});
    r.wait(100);
    r.cam.press(0, {300, 300});
    r.wait(400);
    r.cam.release(0, {300, 300});
    // Neither a second tap nor an end is reported. Listeners to the start must not count on an end
    // signal following when nothing was drawn.
    EXPECT_EQ(r.log, "tap started ");
}

TEST(RtsCamera, EachTapArmsAtMostOneLoop) {
    Rig r;
    r.tap({300, 300});
    r.wait(100);
    r.tap({300, 300});  // arms, and is itself a new last tap
    r.wait(100);
    r.cam.press(0, {300, 300});
    EXPECT_TRUE(r.cam.lasso_armed());
    EXPECT_EQ(r.log, "tap started tap started ");
}

TEST(RtsCamera, SecondFingerCancelsTheLoopAndPinches) {
    Rig r;
    r.tap({400, 300});
    r.cam.press(0, {400, 300});
    // A move of 30 pixels is past the slop, so the loop is really being drawn when the second
    // finger lands.
    r.cam.move(0, {430, 300});
    r.cam.move(0, {450, 320});
    r.cam.press(1, {600, 300});
    EXPECT_EQ(r.log, "tap started drawing cleared cancelled ");
    ASSERT_EQ(r.ended.size(), 1u);
    EXPECT_TRUE(r.ended[0].empty());
    EXPECT_TRUE(r.changed.back().empty());
    // The two fingers go on as a pinch: spreading zooms in.
    r.cam.move(1, {650, 320});
    EXPECT_GT(r.cam.zoom(), 1.0f);
    r.cam.release(1, {650, 320});
    r.cam.release(0, {450, 320});
    EXPECT_EQ(r.taps.size(), 1u);
}

TEST(RtsCamera, PinchKeepsThePointUnderTheFingersAndStopsAtTheLimits) {
    Rig r;
    r.cam.set_position({1000, 500});
    r.cam.press(0, {300, 300});
    r.cam.press(1, {500, 300});
    // The midpoint is the middle of the viewport, so this is the camera's own position, (1000,
    // 500).
    const Vec2 under = r.cam.screen_to_world({400, 300});
    r.cam.move(1, {600, 300});  // spread about a moving midpoint
    // The spread grows from 200 to 300 pixels, hence 1.5. The midpoint moves to (450, 300) and
    // must still show the same world point.
    EXPECT_NEAR(r.cam.zoom(), 1.5f, 1e-4f);
    expect_near(r.cam.screen_to_world({450, 300}), under);
    r.cam.move(0, {280, 340});  // spread and slide together
    expect_near(r.cam.screen_to_world({440, 320}), under);
    for (int i = 0; i < 40; ++i) r.cam.move(1, {600.0f + 40.0f * i, 300});
    EXPECT_FLOAT_EQ(r.cam.zoom(), RtsCamera::MAX_ZOOM);
    // The steps before went on spreading well past the limit. That excess must not be stored, or
    // the fingers would have to close by as much before the zoom answered.
    r.cam.move(1, {2000, 300});  // closing again zooms out at once
    EXPECT_LT(r.cam.zoom(), RtsCamera::MAX_ZOOM);
    for (int i = 0; i < 40; ++i) r.cam.move(1, {2000.0f - 43.0f * i, 300});
    EXPECT_FLOAT_EQ(r.cam.zoom(), RtsCamera::MIN_ZOOM);
    // One finger left pans at once and its release is no tap.
    r.cam.release(1, {300, 300});
    const Vec2 before = r.cam.position();
    // Four pixels would be inside the slop for a new press. This finger was part of a pinch, so
    // the slop no longer holds it back.
    r.cam.move(0, {284, 340});
    EXPECT_NE(r.cam.position().x, before.x);
    r.cam.release(0, {284, 340});
    EXPECT_TRUE(r.taps.empty());
}

TEST(RtsCamera, ThirdFingerHoldsThePinch) {
    Rig r;
    r.cam.press(0, {300, 300});
    r.cam.press(1, {500, 300});
    r.cam.press(2, {400, 500});
    const float z = r.cam.zoom();
    // Zoom is frozen with three fingers down, but the finger's new place is still recorded. After
    // the third lifts, the base spread is 700 - 300 = 400, and the next move makes it 410.
    r.cam.move(1, {700, 300});
    EXPECT_EQ(r.cam.zoom(), z);
    r.cam.release(2, {400, 500});  // back to two: the base is taken again
    r.cam.move(1, {710, 300});
    EXPECT_NEAR(r.cam.zoom(), z * 410.0f / 400.0f, 1e-4f);
}

TEST(RtsCamera, FingersOnTheInterfaceNeverPan) {
    Rig r;
    // The interface is asked about the press point only. A finger that lands on the bar is not
    // tracked at all, even when it later slides onto the map.
    r.cam.set_ui_blocks([](Vec2 p) { return p.y > 550; });  // a bar along the bottom
    r.cam.press(0, {400, 580});
    r.cam.move(0, {400, 200});
    r.wait(50);
    r.cam.release(0, {400, 200});
    expect_near(r.cam.position(), {0, 0});
    EXPECT_TRUE(r.taps.empty());
    EXPECT_EQ(r.cam.finger_count(), 0u);

    r.cam.press(0, {400, 300});  // from the map over the bar: keeps panning
    r.cam.move(0, {400, 580});
    r.cam.release(0, {400, 580});
    expect_near(r.cam.position(), {0, -280});
}

TEST(RtsCamera, WheelZoomsAboutThePointer) {
    Rig r;
    r.cam.set_position({300, 200});
    const Vec2 p{650, 120};
    const Vec2 w = r.cam.screen_to_world(p);
    r.cam.wheel(p, 1.0f);
    EXPECT_NEAR(r.cam.zoom(), 1.15f, 1e-5f);
    expect_near(r.cam.screen_to_world(p), w);
    // Each step multiplies by 1.15, so two steps back from 1.15 give 1.15 / 1.3225 = 1 / 1.15.
    r.cam.wheel(p, -2.0f);
    EXPECT_NEAR(r.cam.zoom(), 1.0f / 1.15f, 1e-5f);
    expect_near(r.cam.screen_to_world(p), w);
    for (int i = 0; i < 30; ++i) r.cam.wheel(p, -1.0f);
    EXPECT_FLOAT_EQ(r.cam.zoom(), RtsCamera::MIN_ZOOM);
    // The power for so many steps overflows to infinity, and the zoom must still end at its limit.
    r.cam.wheel(p, 1e30f);
    EXPECT_FLOAT_EQ(r.cam.zoom(), RtsCamera::MAX_ZOOM);
}

TEST(RtsCamera, BoundsClampAfterGesturesButNotDirectSettings) {
    Rig r;
    const int n = 10;
    r.cam.set_bounds({-48.0f * n, -24.0f, 96.0f * n, 48.0f * n});  // the map's world rectangle
    r.cam.set_position({2000, -300});                              // direct: exact
    expect_near(r.cam.position(), {2000, -300});
    r.cam.press(0, {400, 300});
    r.cam.move(0, {380, 300});
    // The bounds span x from -480 to 480 and y from -24 to 456. The drag alone would lead to
    // (2020, -300), and each axis is clamped by itself.
    expect_near(r.cam.position(), {480, -24});
    r.cam.release(0, {380, 300});
    r.cam.look_at_world({-9999, 9999});
    expect_near(r.cam.position(), {-480, 456});
    // Keeping the corner point in place would take the camera to about x = -532, so zooming has to
    // clamp too.
    r.cam.wheel({0, 0}, 1.0f);
    EXPECT_GE(r.cam.position().x, -480.0f);

    Rig free;
    free.cam.press(0, {400, 300});
    free.cam.move(0, {-5000, 300});
    expect_near(free.cam.position(), {5400, 0});  // zero bounds: no clamp
}

TEST(RtsCamera, TakesTouchesFromTheSceneTree) {
    SceneTree tree;
    tree.set_viewport_size({800, 600});
    ManualClock clock{5'000'000};
    auto* cam = tree.root().emplace_child<RtsCamera>();
    cam->set_clock(&clock);
    std::vector<Vec2> taps;
    auto c = cam->tapped.connect([&](Vec2 w) { taps.push_back(w); });
    auto touch = [](InputEvent::Type type, Vec2 pos) {
        InputEvent e;
        e.type = type;
        e.finger = 0;
        e.pos = pos;
        return e;
    };
    InputEvent down = touch(InputEvent::Type::TouchDown, {500, 400});
    InputEvent up = touch(InputEvent::Type::TouchUp, {500, 400});
    EXPECT_TRUE(tree.push_input(down));
    clock.advance(0.1);
    EXPECT_TRUE(tree.push_input(up));
    ASSERT_EQ(taps.size(), 1u);
    // Nobody gave this camera a viewport size. The result of (500, 400) - (400, 300) shows that it
    // uses the tree's.
    expect_near(taps[0], {100, 100});
    InputEvent wheel = touch(InputEvent::Type::Wheel, {400, 300});
    wheel.wheel = 1.0f;
    tree.push_input(wheel);
    EXPECT_NEAR(cam->zoom(), 1.15f, 1e-5f);
    EXPECT_EQ(tree.camera(), cam);
}

}  // namespace
}  // namespace quill
