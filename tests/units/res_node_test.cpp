/*
 * Steps resource spots, carcasses, tombstones and fish by hand with chosen times, so every fade
 * and frame change falls at a known moment. process() drives the selection flash, while tick()
 * drives ageing and animation. For carcasses and tombstones the result of tick() says whether the
 * node should stay. Pictures come from a fake catalogue, and a missing entry or no catalogue at
 * all must still leave a texture on the body.
 */
#include "units/res_node.h"

#include <gtest/gtest.h>

#include "engine/image.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "fake_art.h"
#include "units/carcass.h"
#include "units/fish_node.h"
#include "units/tombstone.h"

namespace quill {
namespace {

// Dereferences the mark unchecked, so a flash or a selection has to come first.
float mark_alpha(const ResNode& n) { return n.mark()->modulate().a; }

TEST(ResNode, FlashAndSelection) {
    // Flashing an unselected spot ends with the diamond hidden.
    ResNode a;
    a.flash();
    ASSERT_NE(a.mark(), nullptr);
    EXPECT_TRUE(a.mark()->visible());
    // One pulse takes half a second: down to DIM at 0.25 and back to full at 0.5. The flash is
    // still running at 0.8 and over by 1.1.
    a.process(0.25);
    EXPECT_NEAR(mark_alpha(a), ResNode::DIM, 1e-6);
    a.process(0.25);
    EXPECT_NEAR(mark_alpha(a), 1.0f, 1e-6);
    a.process(0.3);
    EXPECT_TRUE(a.flashing());
    a.set_selected(false);  // a flash keeps the diamond up
    EXPECT_TRUE(a.mark()->visible());
    a.process(0.3);
    EXPECT_FALSE(a.flashing());
    EXPECT_FALSE(a.mark()->visible());

    // Flashing a selected one ends with it still shown.
    ResNode b;
    b.set_selected(true);
    b.flash();
    b.process(1.1);
    EXPECT_TRUE(b.mark()->visible());
    EXPECT_FLOAT_EQ(mark_alpha(b), 1.0f);

    // Selecting during a flash stops the flash at full opacity.
    ResNode c;
    c.flash();
    c.process(0.2);
    // At 0.2 the diamond is partly faded, and ending the flash without restoring the opacity would
    // leave it so.
    c.set_selected(true);
    EXPECT_FALSE(c.flashing());
    EXPECT_FLOAT_EQ(mark_alpha(c), 1.0f);
    c.set_selected(false);
    EXPECT_FALSE(c.mark()->visible());
}

TEST(ResNode, PicturesFromTheCatalogueOrStandIns) {
    test::FakeArt art;
    ResNode tree;
    tree.rname = "trees";
    tree.variant = 3;
    tree.apply_picture(&art);
    EXPECT_EQ(tree.body().texture(), art.sheet);
    // Variants lie 20 pixels apart in the fake sheet, so variant 3 starts at 60.
    EXPECT_EQ(tree.body().region()->x, 60.0f);
    ResNode missing;
    missing.rname = "trees";
    missing.variant = 40;  // past the strip: a stand-in, not a bad region
    missing.apply_picture(&art);
    EXPECT_NE(missing.body().texture(), nullptr);
    EXPECT_NE(missing.body().texture(), art.sheet);
    ResNode bare;
    bare.rname = "gold";
    bare.apply_picture(nullptr);
    EXPECT_NE(bare.body().texture(), nullptr);
}

TEST(Carcass, RotsAwayAfterLife) {
    test::FakeArt art;
    // Five rows serve eight facings, so facing 6 borrows row 8 - 6 = 2. Cells are 12 by 14 with a
    // 1 pixel inset, and the last of six frames starts at 61,29.
    art.add_anim("deer_die", 5, 6, 0.1);
    Carcass c;
    c.setup_carcass({{3.0f, 4.0f}, 140, 6, "deer_die"});
    c.apply_picture(&art);
    // Facing 6 shows row 2 mirrored, its last frame.
    EXPECT_TRUE(c.body().flip_h());
    EXPECT_EQ(c.body().region()->x, float(5 * 12 + 1));
    EXPECT_EQ(c.body().region()->y, float(2 * 14 + 1));
    double t = 0.0;
    // The small tolerance keeps rounding in the sum from adding a step past 148, where the fade
    // begins.
    for (; t < 148.0 - 1e-9; t += 0.5) ASSERT_TRUE(c.tick(0.5));
    EXPECT_FLOAT_EQ(c.modulate().a, 1.0f);
    // At 154 half of the 12 second fade has passed.
    c.tick(6.0);
    EXPECT_NEAR(c.modulate().a, 0.5f, 1e-6);
    EXPECT_TRUE(c.tick(5.5));
    EXPECT_FALSE(c.tick(0.5));  // 160 game seconds
    // Gathered out: removed at once.
    Carcass d;
    d.alive = false;
    EXPECT_FALSE(d.tick(0.1));
}

TEST(Tombstone, FadesInStaysAndFadesOut) {
    Node layer;
    Tombstone::enabled = false;
    EXPECT_EQ(Tombstone::spawn(layer, {10.0f, 20.0f}), nullptr);
    EXPECT_EQ(layer.child_count(), 0u);
    // The switch is static, so it is turned on again for the rest of the run.
    Tombstone::enabled = true;
    Tombstone* t = Tombstone::spawn(layer, {10.0f, 20.0f});
    ASSERT_NE(t, nullptr);
    // The grave's own picture: transparent round it, stone in its middle.
    const Image& pic = t->body().texture()->image();
    EXPECT_EQ(pic.width(), Tombstone::PICTURE_W);
    EXPECT_EQ(pic.height(), Tombstone::PICTURE_H);
    EXPECT_EQ(pic.pixel(0, 0).a, 0);
    EXPECT_EQ(pic.pixel(Tombstone::PICTURE_W / 2 - 3, Tombstone::PICTURE_H / 2).a, 255);
    const float w = float(t->body().texture()->width()), h = float(t->body().texture()->height());
    // Centred across, with the lower edge FOOT_DROP below the spawn point.
    EXPECT_EQ(t->body().offset(), (Vec2{-w / 2.0f, -h + Tombstone::FOOT_DROP}));
    EXPECT_FLOAT_EQ(t->modulate().a, 0.0f);
    struct Step {
        double dt;
        float alpha;
        bool stays;
    };
    // The running times are 0.2, 0.4, 10, 10.75, 11.49 and 11.5: a fade in over 0.4, full until
    // 10, then a fade out over 1.5. At 11.49 the alpha left is 0.01/1.5, or 1/150.
    const Step steps[] = {{0.2, 0.5f, true},  {0.2, 1.0f, true},           {9.6, 1.0f, true},
                          {0.75, 0.5f, true}, {0.74, 1.0f / 150.0f, true}, {0.01, 0.0f, false}};
    for (const Step& s : steps) {
        // A false result frees nothing by itself, so the stone can still be read on the next line.
        EXPECT_EQ(t->tick(s.dt), s.stays) << t->t;
        EXPECT_NEAR(t->modulate().a, s.alpha, 1e-4) << t->t;
    }
}

TEST(FishNode, AnimatesInGameTime) {
    test::FakeArt art;
    art.add_anim(FishNode::anim_key(455), 1, 4, 0.2);
    FishNode f;
    f.setup_fish(455, {5, 5}, 300);
    EXPECT_EQ(f.kind, "fish");
    EXPECT_EQ(f.variant, 455);
    EXPECT_EQ(f.label(), "Fish");
    f.apply_picture(&art);
    ASSERT_NE(f.find_child("ring"), nullptr);
    // The first frame is not assumed to be 0, so later checks count from it and wrap at four.
    const int start = f.frame();
    f.tick(0.0);  // paused
    EXPECT_EQ(f.frame(), start);
    f.tick(0.19);
    EXPECT_EQ(f.frame(), start);
    // Completes the 0.2 seconds of one frame, which shows that earlier ticks add up.
    f.tick(0.01);
    EXPECT_EQ(f.frame(), (start + 1) % 4);
    EXPECT_EQ(f.body().region()->x, float(f.frame() * 12 + 1));
    EXPECT_FALSE(f.body().flip_h());
    // Without the animation a stand-in shows and ticking is harmless.
    FishNode g;
    // No animation was added for 53, only for 455.
    g.setup_fish(53, {1, 1}, 10);
    g.apply_picture(&art);
    g.tick(5.0);
    EXPECT_NE(g.body().texture(), nullptr);
}

}  // namespace
}  // namespace quill
