#include "units/unit.h"

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "fake_art.h"

namespace quill {
namespace {

// A sheet of `rows` rows of 4 frames, 10 by 12 with the foot off centre at
// (3, 11), so a mirrored frame's offset differs from a plain one's.
test::FakeArt art_with(const std::string& key, int rows, int frames = 4, double dur = 0.25) {
    test::FakeArt art;
    art.add_anim(key, rows, frames, dur);
    for (auto& row : art.anims[key].frames) {
        for (auto& f : row) f.hx = 3;
    }
    return art;
}

TEST(Unit, FacingPicksTheStoredRowAndMirrorsTheRest) {
    struct Case {
        int rows;
        int facing;
        int row;
        bool mirror;
    };
    const Case cases[] = {
        {5, 0, 0, false}, {5, 1, 1, false}, {5, 4, 4, false}, {5, 5, 3, true},  {5, 6, 2, true},  {5, 7, 1, true},
        {5, 8, 0, false}, {5, -1, 1, true}, {5, 14, 2, true}, {3, 4, 2, false}, {3, 5, 2, true},  {3, 6, 2, true},
        {3, 7, 1, true},  {3, 2, 2, false}, {1, 0, 0, false}, {1, 3, 0, false}, {1, 6, 0, false}, {1, 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, facing " << c.facing);
        test::FakeArt art = art_with("walk", c.rows);
        Unit u;
        u.set_art(&art);
        u.play("walk");
        u.face(c.facing);
        EXPECT_EQ(u.dir(), ((c.facing % 8) + 8) % 8);
        const Sprite& s = u.body();
        EXPECT_TRUE(s.visible());
        EXPECT_EQ(s.region()->y, float(c.row * 14 + 1));
        EXPECT_EQ(s.flip_h(), c.mirror);
        // The foot always lands on the unit's position.
        EXPECT_EQ(s.offset(), (Vec2{c.mirror ? -7.0f : -3.0f, -11.0f}));
    }
}

TEST(Unit, FramesFollowGameTime) {
    test::FakeArt art = art_with("walk", 1);
    art.add_anim("still", 1, 1, 0.25);
    Unit u;
    u.set_art(&art);
    u.play("walk");
    EXPECT_DOUBLE_EQ(u.anim_total(), 1.0);
    u.advance(0.75);  // three frame times, three frames
    EXPECT_EQ(u.frame(), 3);
    EXPECT_EQ(u.body().region()->x, float(3 * 12 + 1));
    u.advance(0.25);  // looping: back to the first
    EXPECT_EQ(u.frame(), 0);
    u.advance(0.125);
    u.play("walk");  // already playing: left alone
    EXPECT_EQ(u.frame(), 0);
    u.advance(0.125);
    EXPECT_EQ(u.frame(), 1);
    u.play("walk", true, true);  // forced: from the start
    EXPECT_EQ(u.frame(), 0);
    u.advance(1000.0);  // a huge step only finds its place in the pass
    EXPECT_EQ(u.frame(), 0);

    u.play("walk", false);  // another looping flag is another animation
    u.advance(2.0);
    EXPECT_TRUE(u.done);
    EXPECT_EQ(u.frame(), 3);
    u.advance(1.0);
    EXPECT_EQ(u.frame(), 3);

    u.play("still");
    u.advance(5.0);
    EXPECT_EQ(u.frame(), 0);
    EXPECT_FALSE(u.done);
}

TEST(Unit, MissingOrEmptyRecordsDrawNothing) {
    test::FakeArt art = art_with("walk", 5);
    art.add_anim("no_rows", 0, 4, 0.1);
    art.add_anim("no_frames", 2, 0, 0.1);
    art.add_anim("no_time", 1, 4, 0.0);
    art.add_anim("no_sheet", 1, 4, 0.1);
    art.anims["no_sheet"].tex = nullptr;
    Unit u;
    u.set_art(&art);
    for (const char* key : {"absent", "no_rows", "no_frames", "no_sheet"}) {
        SCOPED_TRACE(key);
        u.play("walk");
        ASSERT_TRUE(u.body().visible());
        u.play(key);
        EXPECT_FALSE(u.body().visible());
        u.face(6);
        u.advance(1.0);
        EXPECT_FALSE(u.body().visible());
    }
    u.play("no_time");
    u.advance(10.0);  // a frame time of 0 never moves the frame
    EXPECT_EQ(u.frame(), 0);
    EXPECT_TRUE(u.body().visible());

    // A direction too short to read keeps the facing.
    u.face(2);
    u.face_towards(0.0004f, -0.0005f);
    EXPECT_EQ(u.dir(), 2);
    u.face_towards(1.0f, 0.0f);
    EXPECT_NE(u.dir(), 2);
}

}  // namespace
}  // namespace quill
