/*
 * Checks the minimap's tile projection, its touch handling, its pings and what it shows through
 * the fog. The projection tests call static functions, while the others push touches through a
 * real scene tree or render off screen and read one pixel back. The fixture places the minimap at
 * the screen's origin, so screen and minimap coordinates are the same, and it records each camera
 * jump. Fog tests call start_fog first, then see, and then look at the picture.
 */
#include "hud/minimap.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/fog.h"
#include "core/iso.h"
#include "engine/input_event.h"
#include "offscreen.h"
#include "units/map_fixtures.h"

namespace quill {
namespace {

using test::Offscreen;

constexpr int SIZE = 32;
constexpr float SIDE = 260.0f;

void expect_near(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// The fraction is (0.5 + (x - y) / 64, (x + y) / 64) for 32 tiles a side. Tile (8, 24) gives 0.5 -
// 16/64 = 0.25 across and 32/64 = 0.5 down.
TEST(MinimapProjection, BothWaysAndIntoTheLayers) {
    const struct {
        Vec2 tile;
        Vec2 fraction;
    } rows[] = {
        {{0, 0}, {0.5f, 0.0f}},
        {{32, 0}, {1.0f, 0.5f}},
        {{0, 32}, {0.0f, 0.5f}},
        {{32, 32}, {0.5f, 1.0f}},
        {{16, 16}, {0.5f, 0.5f}},
        {{8, 24}, {0.25f, 0.5f}},
        {{3.5f, 1.25f}, {0.53516f, 0.07422f}},
    };
    for (const auto& r : rows) {
        expect_near(Minimap::fraction_of(r.tile, SIZE), r.fraction);
        const Vec2 local{r.fraction.x * SIDE, r.fraction.y * SIDE};
        // The way back allows a wider error because the table's fractions are rounded to five
        // digits and the map size multiplies that rounding.
        expect_near(Minimap::tile_at(local, {SIDE, SIDE}, SIZE), r.tile, 2e-3f);
    }
    // A non-square minimap stretches the same diamond.
    expect_near(Minimap::tile_at({300, 50}, {400, 200}, SIZE), Minimap::tile_at({195, 65}, {SIDE, SIDE}, SIZE));
    // Cells land in 254 pixels, so a 2 by 2 dot never leaves the image.
    EXPECT_EQ(Minimap::pixel_of({0, 0}, SIZE), (Vec2i{127, 0}));
    // One cell step is 254 / 64 pixels on each axis, so 31 steps move 123.03 from the middle at
    // 127, and the fraction is dropped: 250 here, and 3 for the 3.97 of the opposite corner.
    EXPECT_EQ(Minimap::pixel_of({31, 0}, SIZE), (Vec2i{250, 123}));
    EXPECT_EQ(Minimap::pixel_of({0, 31}, SIZE), (Vec2i{3, 123}));
    EXPECT_EQ(Minimap::pixel_of({31, 31}, SIZE), (Vec2i{127, 246}));
}

class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        mm = screen.ui().emplace_child<Minimap>();
        mm->set_rect({0, 0, SIDE, SIDE});
        mm->setup(world.map, nullptr);
        keep = mm->jump_to.connect([this](Vec2 w) { jumps.push_back(w); });
    }
    InputEvent touch(InputEvent::Type type, Vec2 pos, int finger = 0) {
        InputEvent e;
        e.type = type;
        e.pos = pos;
        e.finger = finger;
        return e;
    }
    // These three go through the tree, not straight to the minimap, so the result also tells
    // whether the touch was taken at all.
    bool down(Vec2 p) { return screen.tree().push_input(touch(InputEvent::Type::TouchDown, p)); }
    bool move(Vec2 p) { return screen.tree().push_input(touch(InputEvent::Type::TouchMove, p)); }
    bool up(Vec2 p) { return screen.tree().push_input(touch(InputEvent::Type::TouchUp, p)); }
    Vec2 local(Vec2 tile) const {
        const Vec2 f = Minimap::fraction_of(tile, SIZE);
        return {f.x * SIDE, f.y * SIDE};
    }
    // Whether the minimap, drawn now, shows this colour at the tile.
    bool shows(Vec2 tile, Pixel colour) {
        mm->redraw();
        const Image img = screen.render();
        const Vec2 p = local(tile);
        return test::pixel_near(img, int(p.x), int(p.y), colour, 4);
    }
    // Recomputes sight from these viewers alone, each with a sight of 3.0. An empty list leaves
    // nothing in sight, which is how the tests look away from a place seen before.
    void see(std::vector<Vec2> viewers) {
        FogSight sight;
        for (Vec2 v : viewers) sight.units.push_back({v, 3.0});
        world.map->fog->refresh(sight);
    }
    void start_fog() {
        world.map->fog = std::make_unique<Fog>();
        world.map->fog->setup(SIZE, "normal");
    }

    // Declared before the screen so that it is destroyed after it: the minimap in the screen's
    // tree was set up with this map.
    test::MapInTree world{SIZE};
    Offscreen screen{{300, 300}};
    Minimap* mm = nullptr;
    std::vector<Vec2> jumps;
    Connection keep;
};

TEST_F(MinimapTest, TouchMovesTheCameraAndClampsOutsideTheDiamond) {
    // The top corner is cell (0, 0).
    EXPECT_TRUE(down({SIDE / 2, 0.0f}));
    ASSERT_EQ(jumps.size(), 1u);
    expect_near(jumps[0], Iso::to_world(Vec2{0, 0}));
    // Outside the diamond each coordinate is held on the map; the drag goes
    // on past the minimap's edge.
    EXPECT_TRUE(move({0, 0}));
    // Point (0, 0) unprojects to tile (-16, 16), and only the negative coordinate is moved, to 0.
    expect_near(mm->clamped_tile_at({0, 0}), {0, 16});
    expect_near(jumps.back(), Iso::to_world(Vec2{0, 16}));
    EXPECT_TRUE(move({290, 290}));
    expect_near(jumps.back(), Iso::to_world(mm->clamped_tile_at({290, 290})));
    // Here the raw tile is about (55.4, 16). The upper limit is the last cell, 31, not the map
    // size of 32.
    expect_near(mm->clamped_tile_at({290, 290}), {31, 16});
    EXPECT_TRUE(up({290, 290}));
    EXPECT_EQ(mm->touch_finger(), -1);
    const size_t after = jumps.size();
    // A drag that starts elsewhere never moves the camera through it.
    EXPECT_FALSE(down({280, 280}));
    move({100, 100});
    up({100, 100});
    EXPECT_EQ(jumps.size(), after);
}

TEST_F(MinimapTest, TakesNoTouchWhileSomethingIsOpen) {
    bool open = true;
    mm->set_touch_ok([&] { return !open; });
    EXPECT_FALSE(down({SIDE / 2, 100}));
    // The refused press must also leave the rest of its gesture without effect, though both points
    // lie on the minimap.
    move({SIDE / 2, 120});
    up({SIDE / 2, 120});
    EXPECT_TRUE(jumps.empty());
    open = false;
    EXPECT_TRUE(down({SIDE / 2, 100}));
    EXPECT_EQ(jumps.size(), 1u);
}

TEST_F(MinimapTest, PingsLastThreeRealSecondsEach) {
    mm->ping({4, 4});
    mm->process(1.0);
    mm->ping({8, 8});
    mm->process(1.5);
    EXPECT_EQ(mm->pings().size(), 2u);
    // The first ping is now 3.1 seconds old and gone, the second 2.1. One more second takes that
    // one to 3.1 as well.
    mm->process(0.6);
    ASSERT_EQ(mm->pings().size(), 1u);
    EXPECT_EQ(mm->pings()[0].p, (Vec2{8, 8}));
    mm->process(1.0);
    EXPECT_TRUE(mm->pings().empty());
}

TEST_F(MinimapTest, OtherSeatsBuildingsShowAsLastSeen) {
    start_fog();
    test::Log log;
    auto* foe = world.map->place(std::make_unique<test::RecBuilding>(log, "foe"), world.map->foes);
    foe->team = 1;
    foe->origin = {20, 10};
    foe->tp = {20, 10};
    const Pixel red{255, 64, 51, 255};
    // Never seen: not on the minimap.
    EXPECT_FALSE(shows({20, 10}, red));
    EXPECT_TRUE(mm->sightings().empty());
    see({{20, 10}});
    EXPECT_TRUE(shows({20, 10}, red));
    // Out of sight it stays; destroyed in the fog it still stays.
    see({});
    EXPECT_TRUE(shows({20, 10}, red));
    foe->alive = false;
    // The building leaves the list while its tile is out of sight, so the red pixel can only come
    // from the remembered sighting.
    world.map->foes.clear();
    EXPECT_TRUE(shows({20, 10}, red));
    // Seen again, the empty place is what the player knows.
    see({{20, 10}});
    EXPECT_FALSE(shows({20, 10}, red));
    EXPECT_TRUE(mm->sightings().empty());
}

TEST_F(MinimapTest, UnitsAgainstThePlayerShowOnlyInSight) {
    start_fog();
    test::Log log;
    auto* hostile = world.map->place(std::make_unique<test::RecMob>(log, "hostile"), world.map->mobs);
    hostile->team = 1;
    hostile->tp = {10, 20};
    auto* ally = world.map->place(std::make_unique<test::RecMob>(log, "ally"), world.map->mobs);
    ally->team = 2;
    ally->tp = {22, 22};
    // Sharing a group with seat 0 is what makes the unit green. It stands about 12 tiles from the
    // viewer, far beyond the sight of 3, and shows all the same.
    world.map->alliances.set_group(2, 0);
    const Pixel red{255, 64, 51, 255}, green{77, 230, 77, 255};
    see({{10, 20}});
    EXPECT_TRUE(shows({10, 20}, red));
    EXPECT_TRUE(shows({22, 22}, green));
    see({});
    EXPECT_FALSE(shows({10, 20}, red));
    EXPECT_TRUE(shows({22, 22}, green));
    // With the fog off every unit shows.
    world.map->fog->setup(SIZE, "all");
    EXPECT_TRUE(shows({10, 20}, red));
}

}  // namespace
}  // namespace quill
