/*
 * Drives units on a small open map by calling combat(), follow(), note_stuck(), take_damage() and
 * ghost_tick() by hand, then checks positions, hit points and animation keys. Units read the time
 * from the map, so a test sets map().game_time before the call that depends on it; run() does that
 * for a series of steps. Animation lengths and unit figures are chosen in the fixture, which lets
 * the expected times be worked out on paper. One test checks the bar and outline shapes alone,
 * without a map.
 */
#include "units/mob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/iso.h"
#include "core/path_grids.h"
#include "engine/sprite.h"
#include "fake_art.h"
#include "map_fixtures.h"
#include "units/deco.h"
#include "units/game_map.h"

namespace quill {
namespace {

using test::MapInTree;
using test::RecBuilding;

class MobTest : public ::testing::Test {
protected:
    MobTest() {
        GameMap& m = map();
        // Open grass everywhere, so paths depend only on what a test puts down.
        m.tgrid.assign(size_t(m.size * m.size), 0);
        // The path grids are built from the terrain, so this comes after the grass is laid.
        // Obstacles are added later through set_solid(), on top of this.
        m.grids.build(m.size, m.tgrid);
        // The names carry the prefix that unit() puts in `pre`. Four frames of 0.2 s put the blow,
        // at 55 percent of the pass, 0.44 s after the swing starts.
        art.add_anim("a_attack", 1, 4, 0.2);  // one pass: 0.8 game seconds
        art.add_anim("a_walk", 1, 4, 0.1);
        art.add_anim("a_stand", 1, 1, 0.1);
        art.add_anim("a_die", 1, 4, 0.5);
        m.set_art(&art);
    }
    GameMap& map() { return *world.map; }
    // The map's list owns the unit and the caller gets a borrowed pointer. The prefix has to be
    // set before stand(), which picks the animation by it. The kind is "74" whatever the
    // definition says, so `def` alone decides how the unit fights.
    Mob* unit(int seat, Vec2 at, Mob::Def def = {}) {
        Mob* u = map().place(std::make_unique<Mob>("mob"), map().mobs);
        u->init_mob(map(), "74", def, seat);
        u->pre = "a_";
        u->place(at);
        u->stand();
        return u;
    }
    // Fields not set here keep their defaults, which makes a melee unit; a test that wants a
    // shooter sets `range` on the result.
    static Mob::Def fighter(double atk, double reload, double hp = 10.0) {
        Mob::Def d;
        d.atk = atk;
        d.cd = reload;
        d.hp = hp;
        return d;
    }
    // Steps of `dt` until `until` game seconds, calling fn(time) after each.
    template <class Fn>
    void run(double dt, double until, Fn fn) {
        // Rounding keeps the last step when the division falls a hair short of a whole number. The
        // time is i * dt and not a running sum, so errors do not pile up. The clock starts again
        // at dt in each call, so a second run() in one test takes game_time back.
        const int steps = int(std::lround(until / dt));
        for (int i = 1; i <= steps; ++i) {
            map().game_time = i * dt;
            fn(i * dt);
        }
    }

    MapInTree world;
    test::FakeArt art;
    test::Log log;
};

// A swing is not cut short by a quick reload. With a reload of 2.0 the next swing starts 2.0 s
// after the first; with 0.5 the 0.8 s animation is the longer one, and the next start comes at
// 0.85.
TEST_F(MobTest, SwingsLandAtFiftyFivePercentAndWaitForTheReload) {
    const struct {
        double reload;
        double next_swing;
    } cases[] = {{2.0, 2.0}, {0.5, 0.85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reload);
        Mob* a = unit(0, {10.0f, 10.0f}, fighter(5.0, c.reload));
        Mob* t = unit(1, {10.5f, 10.0f}, fighter(0.0, 1.0, 1000.0));
        a->target = t;
        const double dt = 0.01;
        std::vector<double> starts, blows;
        bool was = false;
        double hp = t->hp;
        run(dt, 2.5, [&](double now) {
            a->combat(dt, "a_walk");
            // A start is the step at which swinging() turns true, so `was` has to be updated after
            // this test and not before it.
            if (a->swinging() && !was) starts.push_back(now);
            was = a->swinging();
            if (t->hp < hp) {
                blows.push_back(now);
                EXPECT_DOUBLE_EQ(hp - t->hp, 5.0);
                hp = t->hp;
            }
        });
        ASSERT_GE(starts.size(), 2u);
        ASSERT_GE(blows.size(), 1u);
        // 0.55 x 0.8 s = 0.44 s. Events are seen on whole steps, so they may be off by one step;
        // the extra 1 percent covers rounding.
        EXPECT_NEAR(blows[0] - starts[0], 0.44, dt * 1.01);
        EXPECT_NEAR(starts[1] - starts[0], c.next_swing, dt * 1.01);
        EXPECT_EQ(a->key, "a_attack");
        // The next row places its own pair on the same tiles, so this pair must be gone from the
        // list first.
        t->queue_free();
        a->queue_free();
        map().mobs.clear();
    }
}

TEST_F(MobTest, AMeleeBlowOutOfReachIsLostWhileAMissileFliesWhateverTheDistance) {
    Mob* a = unit(0, {10.0f, 10.0f}, fighter(5.0, 2.0));
    Mob* t = unit(1, {10.5f, 10.0f}, fighter(0.0, 1.0, 100.0));
    a->target = t;
    a->combat(0.01, "a_walk");
    ASSERT_TRUE(a->swinging());
    t->place({12.0f, 10.0f});  // beyond reach + 0.7 before the blow
    // One second takes in the blow due at 0.44 s but ends before the 2 s reload allows another, so
    // full hit points mean that this one blow was lost.
    run(0.01, 1.0, [&](double) { a->combat(0.01, "a_walk"); });
    EXPECT_DOUBLE_EQ(t->hp, 100.0);

    std::vector<Shot> shots;
    // The hook records the shot and returns no object, so nothing flies and the far unit is not
    // hurt; the test judges the Shot itself.
    map().launch = [&](GameMap&, const Shot& s) -> std::unique_ptr<MapObject> {
        shots.push_back(s);
        return nullptr;
    };
    Mob::Def bow = fighter(4.0, 2.0);
    bow.range = 5.0;
    bow.blast = 0.5;
    Mob* archer = unit(0, {10.0f, 20.0f}, bow);
    Mob* far = unit(1, {13.0f, 20.0f}, fighter(0.0, 1.0, 100.0));
    archer->target = far;
    archer->combat(0.01, "a_walk");
    ASSERT_TRUE(archer->swinging());
    // The swing began 3 tiles away, inside the range of 5. At release the target is 15 tiles off,
    // and the shot still leaves.
    far->place({25.0f, 20.0f});
    run(0.01, 0.5, [&](double) { archer->combat(0.01, "a_walk"); });
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].target.get(), far);
    EXPECT_EQ(shots[0].shooter.get(), archer);
    // The aim point is where the target stands at release, not where it stood when the swing
    // began.
    EXPECT_EQ(shots[0].to, (Vec2{25.0f, 20.0f}));
    EXPECT_DOUBLE_EQ(shots[0].dmg, 4.0);
    EXPECT_DOUBLE_EQ(shots[0].blast, 0.5);
    EXPECT_EQ(shots[0].kind, "arrow");
}

// A unit with a least range, and one that breaks walls in its way.
class Kiter : public Mob {
public:
    double min_range() const override { return 3.0; }
};
class Breaker : public Mob {
public:
    bool breaks_walls() const override { return true; }
};

TEST_F(MobTest, ChasesBacksOffAndTakesTheWallInItsWay) {
    GameMap& m = map();
    // A chase closes in and swings once in reach.
    Mob* hunter = unit(0, {4.0f, 4.0f}, fighter(3.0, 2.0));
    Mob* prey = unit(1, {12.0f, 4.0f}, fighter(0.0, 1.0, 100.0));
    hunter->target = prey;
    bool swung = false;
    run(0.05, 8.0, [&](double) {
        // combat() returns true while it has the target in hand, whether walking up or striking.
        // The cases further down, where no path exists, return false.
        EXPECT_TRUE(hunter->combat(0.05, "a_walk"));
        swung = swung || hunter->swinging();
    });
    EXPECT_TRUE(swung);
    EXPECT_LE(prey->dist_to(hunter->tp), hunter->atk_range() + 0.01);
    EXPECT_LT(prey->hp, 100.0);

    // Inside its least range it steps back.
    Kiter* kiter = m.place(std::make_unique<Kiter>(), m.mobs);
    kiter->init_mob(m, "280", fighter(3.0, 2.0), 0);
    kiter->place({20.0f, 20.0f});
    Mob* close = unit(1, {21.0f, 20.0f}, fighter(0.0, 1.0, 100.0));
    kiter->target = close;
    // The gap starts at 1 tile, well inside the least range of 3. Two seconds are enough to open
    // it past 2 tiles, and no swing is under way at the end.
    run(0.05, 2.0, [&](double) { kiter->combat(0.05, "a_walk"); });
    EXPECT_GT(close->dist_to(kiter->tp), 2.0);
    EXPECT_FALSE(kiter->swinging());

    // A target walled in: the chase cannot be planned; a wall breaker takes
    // the nearest hostile wall piece instead, anyone else gives up.
    Mob* shut = unit(1, {26.0f, 8.0f}, fighter(0.0, 1.0, 100.0));
    // The eight cells around (26, 8) become solid while the middle one stays open, so the target
    // stands on free ground that no path reaches.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) m.set_solid({26 + dx, 8 + dy}, true);
        }
    }
    // The solid cells close the way by themselves. This piece, on one of them and entered in
    // m.walls, gives the breaker something to attack.
    auto* wall = m.place(std::make_unique<RecBuilding>(log, "wall", "wall"), m.foes);
    wall->team = 1;
    wall->origin = {25, 7};
    wall->tp = {25.0f, 7.0f};
    m.walls.add(wall->origin, *wall);
    Mob* plain = unit(0, {20.0f, 8.0f}, fighter(3.0, 2.0));
    plain->target = shut;
    EXPECT_FALSE(plain->combat(0.05, "a_walk"));
    EXPECT_EQ(plain->target.get(), nullptr);
    Breaker* breaker = m.place(std::make_unique<Breaker>(), m.mobs);
    breaker->init_mob(m, "74", fighter(3.0, 2.0), 0);
    breaker->place({20.0f, 8.0f});
    breaker->target = shut;
    // The result is false here as well, although a new target was found: the swap shows only in
    // `target`, and the attack on the wall starts with a later call.
    EXPECT_FALSE(breaker->combat(0.05, "a_walk"));
    EXPECT_EQ(breaker->target.get(), wall);
    EXPECT_EQ(m.nearest_blocker({20.0f, 8.0f}, 0), wall);
    EXPECT_EQ(m.nearest_blocker({20.0f, 8.0f}, 1), nullptr);  // its own seat's
    EXPECT_EQ(m.nearest_blocker({70.0f, 8.0f}, 0), nullptr);  // 40 tiles or more away
    m.walls.remove(wall->origin, *wall);
    EXPECT_TRUE(m.walls.empty());
}

// The 1.5 s are measured from the last counted report, not from the last one made. In the first
// row the report at 1.0 is ignored; the one at 2.0 is 1.0 s after it but 2.0 s after the counted
// one at 0.0, so it counts.
TEST_F(MobTest, StuckReportsCountApartAndTheThirdJumpsTowardTheGoal) {
    struct Report {
        double time;
        // Zero marks the report that makes the unit jump, since the jump clears the count.
        int count;  // after the report
    };
    const std::vector<std::vector<Report>> sequences = {
        {{0.0, 1}, {1.0, 1}, {2.0, 2}, {3.4, 2}, {4.0, 0}},  // within 1.5 s of a counted one: ignored
        {{0.0, 1}, {1.5, 2}, {3.0, 0}},                      // exactly 1.5 s apart counts
        {{0.0, 1}, {2.0, 2}, {22.5, 1}},                     // a gap of more than 20 s starts over
    };
    const Vec2i goal{20, 10};
    for (const auto& seq : sequences) {
        Mob* u = unit(0, {10.0f, 10.0f});
        for (const Report& r : seq) {
            SCOPED_TRACE(r.time);
            map().game_time = r.time;
            u->note_stuck(goal);
            EXPECT_EQ(u->stuck_count(), r.count);
        }
        if (seq.back().count == 0) {
            // Three cells nearer on open ground, and on its way again.
            EXPECT_EQ(u->cell(), (Vec2i{13, 10}));
            ASSERT_FALSE(u->path.empty());
            // The jump is a step on the way, so the goal is kept and a new path leads on from the
            // landing cell.
            EXPECT_EQ(u->goal, goal);
        } else {
            EXPECT_EQ(u->cell(), (Vec2i{10, 10}));
        }
        u->queue_free();
    }

    // Ships, animals, mirrored units and "no goal" never count.
    for (int kind = 0; kind < 4; ++kind) {
        Mob* u = unit(0, {10.0f, 12.0f});
        u->naval = kind == 0;
        u->wild = kind == 1;
        u->ghost = kind == 2;
        // Four reports 2 s apart are more than the three that make a common unit jump, so a count
        // of 0 and an unchanged cell show that none was taken. Kind 3 is a common unit whose
        // reports name no goal.
        for (double t : {0.0, 2.0, 4.0, 6.0}) {
            map().game_time = t;
            u->note_stuck(kind == 3 ? Mob::NO_GOAL : goal);
        }
        EXPECT_EQ(u->stuck_count(), 0);
        EXPECT_EQ(u->cell(), (Vec2i{10, 12}));
    }
}

TEST_F(MobTest, RecoveryNeverJumpsAcrossAHostileBuilding) {
    GameMap& m = map();
    // A line of rival buildings right in front of the unit.
    for (int y : {9, 10, 11}) {
        auto* b = m.place(std::make_unique<RecBuilding>(log, "wall"), m.foes);
        b->team = 1;
        b->origin = {12, y};
        b->tp = {12.0f, float(y)};
        m.set_solid(b->origin, true);
    }
    Mob* u = unit(0, {10.0f, 10.0f});
    for (double t : {0.0, 2.0, 4.0}) {
        m.game_time = t;
        u->note_stuck({20, 10});
    }
    const Vec2i c = u->cell();
    EXPECT_NE(c, (Vec2i{10, 10}));
    EXPECT_LE(std::max(std::abs(c.x - 10), std::abs(c.y - 10)), 3);
    // The landing cell has to be a real gain. The old cell is 10 tiles from the goal, so the new
    // one must be less than 9.5 away.
    EXPECT_LT(PathGrids::distance(c, Vec2i{20, 10}), PathGrids::distance(Vec2i{10, 10}, Vec2i{20, 10}) - 0.5);
    // The straight line from the old cell to the new one keeps off x = 12, y 9 to 11.
    const int n = int(PathGrids::distance(Vec2i{10, 10}, c) * 2.0) + 1;
    for (int i = 0; i <= n; ++i) {
        const float k = float(i) / float(n);
        const Vec2i p = PathGrids::cell_of({10.0f + float(c.x - 10) * k, 10.0f + float(c.y - 10) * k});
        EXPECT_FALSE(p.x == 12 && p.y >= 9 && p.y <= 11) << i;
    }

    // An allied building is no obstacle to the jump.
    m.alliances.set_group(1, 0);
    Mob* v = unit(0, {10.0f, 10.0f});
    for (double t : {10.0, 12.0, 14.0}) {
        m.game_time = t;
        v->note_stuck({20, 10});
    }
    EXPECT_EQ(v->cell(), (Vec2i{13, 10}));
}

TEST_F(MobTest, AUnitMakingNoProgressReportsEveryTwoSecondsAndJumpsOnTheThird) {
    Mob::Def still;
    // With no speed the unit has a path but gains no ground, which is what the progress watch in
    // follow() looks for.
    still.speed = 0.0;
    Mob* u = unit(0, {10.0f, 10.0f}, still);
    ASSERT_TRUE(u->go_to({20, 10}));
    std::vector<double> counted;
    int last = 0;
    Vec2i jumped{-1, -1};
    // 0.125 is exact in binary, so the times can be compared for equality further down.
    run(0.125, 7.0, [&](double now) {
        u->follow(0.125, "a_walk");
        if (u->stuck_count() != last) {
            last = u->stuck_count();
            counted.push_back(now);
        }
        if (jumped.x < 0 && u->cell() != Vec2i{10, 10}) jumped = u->cell();
    });
    // Counts 1 and 2, then back to 0 with the jump: the clock passes 2 s
    // one step after the watch point was last set.
    ASSERT_EQ(counted.size(), 3u);
    // The reports lie 2.125 s apart, which is 17 steps of 0.125: 16 steps make exactly 2 s and one
    // more passes it. That is wider than the 1.5 s between counted reports, so none is ignored.
    EXPECT_DOUBLE_EQ(counted[0], 2.25);
    EXPECT_DOUBLE_EQ(counted[1], 4.375);
    EXPECT_DOUBLE_EQ(counted[2], 6.5);
    EXPECT_EQ(jumped, (Vec2i{13, 10}));
}

TEST_F(MobTest, PathsSkipTheCentreBehindAndFollowToTheEnd) {
    Mob* ahead = unit(0, {5.4f, 5.0f});
    ASSERT_TRUE(ahead->go_to({8, 5}));
    // At x = 5.4 the centre of the unit's own cell, 5.0, lies behind it and would mean a step
    // back, so the path begins at cell 6. At x = 4.8 the same centre lies ahead and is kept.
    EXPECT_EQ(ahead->path.front(), (Vec2i{6, 5}));
    Mob* behind = unit(0, {4.8f, 5.0f});
    ASSERT_TRUE(behind->go_to({8, 5}));
    EXPECT_EQ(behind->path.front(), (Vec2i{5, 5}));
    // The goal is off the map. A failed order also drops the path of the order before it, so the
    // unit does not walk on to the old goal.
    EXPECT_FALSE(behind->go_to({-3, 5}));
    EXPECT_TRUE(behind->path.empty());

    ASSERT_TRUE(ahead->go_to({8, 5}));
    run(0.1, 5.0, [&](double) { ahead->follow(0.1, "a_walk"); });
    EXPECT_TRUE(ahead->path.empty());
    EXPECT_EQ(ahead->tp, (Vec2{8.0f, 5.0f}));
    // follow() leaves the walking animation on at the end of the path; changing to the standing
    // one is up to the caller.
    EXPECT_EQ(ahead->key, "a_walk");
    // The index follows the walk.
    EXPECT_EQ(map().nearest_player_mob({8.0f, 5.0f}, 0.5f), ahead);
}

TEST_F(MobTest, DamageAlarmsDeathAndTheCorpse) {
    GameMap& m = map();
    std::vector<Vec2> alarms;
    auto c = m.attacked.connect([&](Vec2 p) { alarms.push_back(p); });
    Mob* u = unit(0, {6.0f, 6.0f}, fighter(1.0, 1.0, 20.0));
    Mob* foe = unit(1, {7.0f, 6.0f});
    EXPECT_EQ(u->bar(), nullptr);
    m.game_time = 1.0;
    u->take_damage(2.0, foe);
    ASSERT_NE(u->bar(), nullptr);  // the bar from the first damage on
    EXPECT_TRUE(u->bar()->visible());
    // 20 hit points less 2 leave 18, and 18 / 20 = 0.9.
    EXPECT_FLOAT_EQ(u->bar()->frac(), 0.9f);
    m.game_time = 2.0;
    u->take_damage(2.0, foe);  // 1 s later: no second alarm
    // The second alarm: 1.5 s after the first one, though just 0.5 s after the last hit. Quiet
    // time is counted from the last alarm, so steady blows cannot silence it for good.
    m.game_time = 2.5;
    u->take_damage(2.0, foe);
    u->take_damage(2.0, u);  // its own seat raises none
    EXPECT_EQ(alarms.size(), 2u);
    // Amounts that are not finite or are negative change nothing. Four hits of 2 took 20 down to
    // 12, and 12 it stays.
    for (double bad : {double(NAN), double(INFINITY), -5.0}) u->take_damage(bad, foe);
    EXPECT_DOUBLE_EQ(u->hp, 12.0);
    u->hp = u->max_hp;  // healed
    // Writing hp directly does not touch the bar, so it is refreshed by hand. At full health it is
    // hidden unless the unit is selected.
    u->_show_bar();
    EXPECT_FALSE(u->bar()->visible());
    u->set_selected(true);
    EXPECT_TRUE(u->bar()->visible());
    ASSERT_NE(u->ring(), nullptr);
    u->set_selected(false);
    EXPECT_FALSE(u->ring()->visible());

    u->take_damage(50.0, foe);
    EXPECT_FALSE(u->alive);
    EXPECT_EQ(u->key, "a_die");
    // Death moves the unit from one list to the other and out of the position index. The corpse
    // list now holds it, so `u` can still be used below.
    EXPECT_TRUE(std::find(m.mobs.begin(), m.mobs.end(), Ref<Mob>(u)) == m.mobs.end());
    EXPECT_TRUE(std::find(m.corpses.begin(), m.corpses.end(), Ref<Mob>(u)) != m.corpses.end());
    EXPECT_EQ(m.nearest_player_mob({6.0f, 6.0f}, 5.0), nullptr);
    // The time adds up over the rows. The corpse is opaque for 7 s and fades over the next 2: at 8
    // s half is left, at 8.5 s a quarter, and at 9 s tick_corpse() returns false to say it is
    // done.
    const struct {
        double dt;
        float alpha;
        bool stays;
    } fade[] = {{7.0, 1.0f, true}, {1.0, 0.5f, true}, {0.5, 0.25f, true}, {0.5, 0.0f, false}};
    for (const auto& f : fade) {
        EXPECT_EQ(u->tick_corpse(f.dt), f.stays);
        EXPECT_NEAR(u->modulate().a, f.alpha, 1e-4);
    }
    u->take_damage(5.0, foe);  // the dead take nothing
    EXPECT_LE(u->hp, 0.0);
}

TEST(Deco, BarsTurnFromRedToGreenAndKeepTheirFraction) {
    auto bar = Deco::make(Deco::Mode::Bar, 14.0f, 3.0f, Color{});
    bar->set_frac(0.0);
    EXPECT_EQ(bar->color, (Color{1.0f, 0.2f, 0.15f, 1.0f}));
    // Fractions above 1 are cut to 1 and NaN counts as 0, so a bad ratio cannot draw a bar longer
    // than its backing.
    bar->set_frac(2.0);
    EXPECT_FLOAT_EQ(bar->frac(), 1.0f);
    EXPECT_EQ(bar->color, (Color{0.0f, 1.0f, 0.15f, 1.0f}));
    bar->set_frac(NAN);
    EXPECT_FLOAT_EQ(bar->frac(), 0.0f);
    // A fixed bar keeps the colour it was given; set_frac() then changes the length alone.
    bar->fixed = true;
    bar->color = Color{0.2f, 0.4f, 1.0f, 1.0f};
    bar->set_frac(0.5);
    EXPECT_EQ(bar->color, (Color{0.2f, 0.4f, 1.0f, 1.0f}));
    // The backing and the filled part, 28 by 3 pixels at full.
    const std::optional<Rect2> box = bar->local_bounds();
    ASSERT_TRUE(box);
    // The backing reaches one pixel past the 28 by 3 bar on each side: from -15 to 15 across, and
    // 3 + 2 = 5 high.
    EXPECT_EQ(*box, (Rect2{-15.0f, -1.0f, 30.0f, 5.0f}));
    for (Deco::Mode mode : {Deco::Mode::Ellipse, Deco::Mode::Diamond}) {
        auto d = Deco::make(mode, 17.0f, 8.5f, Color{});
        EXPECT_FALSE(d->empty());
    }
}

TEST_F(MobTest, AUnitWithoutHitPointsShowsAnEmptyBar) {
    Mob::Def none;
    // Hit points over their maximum would be 0 / 0 here, and the bar must still show a plain 0.
    none.hp = 0.0;
    Mob* u = unit(0, {6.0f, 6.0f}, none);
    u->set_selected(true);
    ASSERT_NE(u->bar(), nullptr);
    EXPECT_FLOAT_EQ(u->bar()->frac(), 0.0f);
}

TEST_F(MobTest, MirroredUnitsReportHitsAndFollowTheirSnapshots) {
    GameMap& m = map();
    // `link` lives in this test while the map belongs to the fixture and outlives it, so m.mp is
    // reset at the end, before `link` goes.
    Node link;
    m.mp = Ref<Node>(link);
    std::vector<std::pair<int, double>> hits;
    m.hit_relay = [&](int nid, double amount, bool building) {
        EXPECT_FALSE(building);
        hits.push_back({nid, amount});
    };
    Mob* g = unit(1, {10.0f, 10.0f}, fighter(0.0, 1.0, 10.0));
    g->ghost = true;
    m.number(*g, 7);
    EXPECT_EQ(m.by_nid(7), g);
    // A mirrored unit does not die of a local hit. 25 off 10 leaves it at 0.5 and alive, while the
    // relay gets the full 25 with the unit's number. convert_mob() likewise hands back the same
    // unit with its seat unchanged.
    g->take_damage(25.0, nullptr);
    EXPECT_TRUE(g->alive);
    EXPECT_DOUBLE_EQ(g->hp, 0.5);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], (std::pair<int, double>{7, 25.0}));
    EXPECT_EQ(m.convert_mob(*g, 0), g);
    EXPECT_EQ(g->team, 1);

    g->speed = 2.0;
    g->gt = {12.0f, 10.0f};
    g->ghost_tick(0.1);  // max(1.5 x 2, 4 x 2) x 0.1 = 0.8 tiles
    EXPECT_NEAR(g->tp.x, 10.8f, 1e-5);
    EXPECT_EQ(g->dir(), Iso::dir8(1.0f, 0.0f));
    // 19.2 tiles away is too far to glide, so the unit is put on the spot in one tick.
    g->gt = {30.0f, 10.0f};  // far: a jump
    g->ghost_tick(0.1);
    EXPECT_EQ(g->tp, g->gt);
    // Standing on its snapshot position, the unit takes facing and animation from the snapshot;
    // while it glided, the facing came from the movement. A key with no animation behind it is
    // ignored and the old one stays.
    g->g_dir = 3;
    g->g_key = "a_walk";
    g->ghost_tick(0.1);
    EXPECT_EQ(g->dir(), 3);
    EXPECT_EQ(g->key, "a_walk");
    g->g_key = "unknown";
    g->ghost_tick(0.1);
    EXPECT_EQ(g->key, "a_walk");
    m.mp.reset();
}

}  // namespace
}  // namespace quill
