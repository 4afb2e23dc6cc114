/*
 * Fires missiles across a small map and checks what they hit, how long they fly and what they look
 * like. A test places units and buildings, calls fire() or fire_ground(), takes the new missile
 * with last() while it is in flight, runs fly() until the list of missiles is empty, and then
 * compares hit points. The flight and arc formulas and the arrow's picture are checked directly,
 * without a shot. The speak hook and the record that forget_missing() clears belong to the
 * Projectile class, not to a fixture, so they have to be reset between tests.
 */
#include "units/projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/combat.h"
#include "engine/sprite.h"
#include "fake_art.h"
#include "map_fixtures.h"
#include "support/log_capture.h"
#include "units/burst.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {
namespace {

using test::MapInTree;

// A building that keeps the blows it takes.
class Target : public MapBuilding {
public:
    // kind is inherited, so it cannot go in the initializer list and is set in the body.
    explicit Target(std::string k) { kind = std::move(k); }
    // With no armour in either class the loss equals the attack: a 40 melee blow at factor 2 takes
    // exactly 80.
    ClassTable armor() const override { return ClassTable({{Combat::MELEE, 0.0}, {Combat::PIERCE, 0.0}}); }
    void take_damage(double amount, MapObject* attacker) override {
        hp -= amount;
        by.push_back(attacker);
        // Exactly zero counts as destroyed, and hp is not clamped, so it may go negative.
        if (hp <= 0.0) alive = false;
    }
    std::vector<MapObject*> by;
};

class ProjectileTest : public ::testing::Test {
protected:
    ProjectileTest() {
        GameMap& m = map();
        // One value for every tile keeps terrain out of the results. The grid must have its full
        // size before build() is given it.
        m.tgrid.assign(size_t(m.size * m.size), 0);
        m.grids.build(m.size, m.tgrid);
        art.add_anim("a_stand", 1, 1, 0.1);
        art.add_anim("a_die", 1, 2, 0.1);
        m.set_art(&art);
        // Static state outlives a fixture. The test that expects a single log line for "boulder"
        // depends on starting with this cleared.
        Projectile::forget_missing();
    }
    GameMap& map() { return *world.map; }
    // The map owns the mob and the returned pointer only borrows it. The "a_" prefix is set before
    // stand() and matches the animations added in the constructor.
    Mob* unit(int seat, Vec2 at, double hp = 100.0) {
        Mob* u = map().place(std::make_unique<Mob>("mob"), map().mobs);
        Mob::Def d;
        d.hp = hp;
        u->init_mob(map(), "74", d, seat);
        u->pre = "a_";
        u->place(at);
        u->stand();
        return u;
    }
    Target* building(std::string kind, Vec2i origin, int size, int seat, double hp = 500.0) {
        auto b = std::make_unique<Target>(std::move(kind));
        b->origin = origin;
        b->bsize = size;
        b->team = seat;
        b->hp = b->max_hp = hp;
        // The middle of the footprint, with tile centres on whole numbers: origin 16,14 and size 2
        // give 16.5,14.5.
        b->tp = {origin.x + (size - 1) / 2.0f, origin.y + (size - 1) / 2.0f};
        return map().place(std::move(b), seat == 0 ? map().buildings : map().foes);
    }
    // Null when nothing is in flight. Take the pointer and use it before fly(), which runs until
    // the list is empty.
    Projectile* last() {
        return map().projectiles.empty() ? nullptr : dynamic_cast<Projectile*>(map().projectiles.back().get());
    }
    // Frames of `dt` until every missile in flight is done.
    void fly(double dt = 0.05, int frames = 200) {
        // The frame limit, 10 seconds at the default step, keeps a missile that never ends from
        // hanging the run.
        for (int i = 0; i < frames && !map().projectiles.empty(); ++i) world.tree.frame(dt);
    }

    MapInTree world;
    test::FakeArt art;
};

TEST_F(ProjectileTest, KindsFlightTimesAndArcs) {
    const struct {
        int id;
        const char* kind;
    } kinds[] = {{656, "boulder"}, {367, "bolt"}, {627, "bolt"}, {368, "ball"}, {5, "arrow"}, {-1, "arrow"}};
    for (const auto& k : kinds) EXPECT_EQ(Projectile::kind_of(k.id), k.kind) << k.id;

    // Time is distance over speed with a lower limit. A boulder covers 10.5 tiles in 2.0 at 5.25 a
    // second; an arrow's 1/11 is raised to 0.2, a ball's 0.5/6 to 0.4. An unknown kind flies at
    // the arrow's 11.
    const struct {
        const char* kind;
        double tiles, time;
        bool lob;
    } flights[] = {
        {"boulder", 0.0, 0.4, true},      {"boulder", 10.5, 2.0, true}, {"ball", 0.5, 0.4, true},
        {"ball", 12.0, 12.0 / 6.0, true}, {"bolt", 0.0, 0.2, false},    {"bolt", 9.0, 1.0, false},
        {"arrow", 1.0, 0.2, false},       {"arrow", 11.0, 1.0, false},  {"unknown", 22.0, 2.0, false},
    };
    for (const auto& f : flights) {
        SCOPED_TRACE(std::string(f.kind) + " " + std::to_string(f.tiles));
        EXPECT_NEAR(Projectile::flight_time(f.kind, f.tiles), f.time, 1e-9);
        EXPECT_EQ(Projectile::flight_of(f.kind).lob, f.lob);
    }

    // Highest at mid-flight: the screen distance times the factor, capped.
    const struct {
        const char* kind;
        double dist, k, height;
    } arcs[] = {
        {"arrow", 100.0, 0.5, 25.0},    {"arrow", 400.0, 0.5, 40.0},
        {"bolt", 400.0, 0.5, 20.0},     {"boulder", 100.0, 0.5, 55.0},
        {"boulder", 300.0, 0.5, 110.0}, {"ball", 300.0, 0.5, 90.0},
        {"boulder", 300.0, 0.0, 0.0},   {"arrow", 100.0, 0.25, 25.0 * std::sin(0.25 * M_PI)},
    };
    // An arrow rises a quarter of the distance: 100 gives 25, while 400 would give 100 and stops
    // at 40. A boulder's 0.55 of 300 is 165, cut to 110. Away from the middle the height follows a
    // sine, about 17.7 at a quarter of the way.
    for (const auto& a : arcs) {
        SCOPED_TRACE(std::string(a.kind) + " " + std::to_string(a.dist));
        EXPECT_NEAR(Projectile::arc_height(a.kind, a.k, a.dist), a.height, 1e-9);
    }
}

TEST_F(ProjectileTest, TheArrowPictureAtChosenPixels) {
    const Image& img = Projectile::arrow_image();
    ASSERT_EQ(img.width(), 44);
    ASSERT_EQ(img.height(), 11);
    const Pixel none{0, 0, 0, 0}, rim{20, 13, 5, 230}, wood{255, 219, 128, 255}, edge{26, 26, 31, 255},
        steel{242, 242, 255, 255}, feather{255, 64, 51, 255};
    // The points sit in pairs on either side of an outline, such as 43,3 clear and 43,4 edge, so a
    // shift of one pixel shows up.
    const struct {
        int x, y;
        Pixel p;
    } at[] = {
        {0, 0, none},  {20, 0, none},   {10, 3, rim},    {10, 7, rim},    {10, 5, wood}, {2, 4, wood},
        {1, 5, none},  {35, 0, edge},   {35, 10, edge},  {35, 5, steel},  {40, 3, edge}, {40, 4, steel},
        {43, 4, edge}, {43, 5, steel},  {43, 3, none},   {0, 1, feather}, {1, 1, none},  {1, 2, feather},
        {0, 2, none},  {3, 9, feather}, {8, 8, feather}, {9, 1, none},    {2, 8, none},  {2, 9, feather},
    };
    for (const auto& a : at) {
        SCOPED_TRACE(std::to_string(a.x) + "," + std::to_string(a.y));
        EXPECT_EQ(img.pixel(a.x, a.y), a.p);
    }
}

TEST_F(ProjectileTest, AHomingShotFollowsItsTargetAndHitsThroughAFreedShooter) {
    Target* tower = building("tower", {2, 2}, 1, 0);
    Mob* foe = unit(1, {10.0f, 2.0f});
    map().fire(tower->tp, *foe, 7.0, tower);
    Projectile* arrow = last();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->kind, "arrow");
    // From x 2 to x 10 is 8 tiles at 11 a second.
    EXPECT_NEAR(arrow->dur, 8.0 / 11.0, 1e-6);
    foe->place({10.0f, 4.0f});  // walks on: the arrow follows
    tower->queue_free();
    // queue_free() only marks the tower. A frame of no length carries out the removal without
    // moving the arrow.
    world.tree.frame(0.0);  // the tower is freed in flight
    ASSERT_FALSE(map().buildings.front().valid());
    fly();
    EXPECT_DOUBLE_EQ(foe->hp, 93.0);

    // One whose target dies before it arrives does nothing.
    Mob* archer = unit(0, {2.0f, 10.0f});
    Mob* gone = unit(1, {12.0f, 10.0f});
    map().fire(archer->tp, *gone, 7.0, archer);
    gone->die();
    // Read after die(), so the check holds whatever hit points dying leaves.
    const double left = gone->hp;
    fly();
    EXPECT_DOUBLE_EQ(gone->hp, left);
}

TEST_F(ProjectileTest, ATowerThatKillsSaysALineAndAUnitNever) {
    std::vector<std::string> lines;
    // The hook checks the chance but does not roll it, so the line is recorded every time.
    Projectile::speak = [&](MapObject& who, std::string_view what, double chance) {
        EXPECT_DOUBLE_EQ(chance, 0.7);
        lines.push_back(std::string(static_cast<MapBuilding&>(who).kind) + " " + std::string(what));
    };
    Target* tower = building("tower", {2, 2}, 1, 0);
    Mob* archer = unit(0, {2.0f, 6.0f});
    // Both targets have 5 hit points against 9 damage, so both shots kill and only the shooter
    // differs.
    map().fire(tower->tp, *unit(1, {6.0f, 2.0f}, 5.0), 9.0, tower);
    map().fire(archer->tp, *unit(1, {6.0f, 6.0f}, 5.0), 9.0, archer);
    fly();
    // The lambda refers to the local list, so it must not stay in the static hook after this test.
    Projectile::speak = {};
    EXPECT_EQ(lines, std::vector<std::string>{"tower tower_kill"});
}

TEST_F(ProjectileTest, ABoulderHurtsEveryoneInItsSplashButItsThrowerEvenAfterItDied) {
    // The number is the strip's frame count. Without an entry the boulder would fly with the
    // arrow's picture.
    art.missiles["boulder"] = 1;
    art.missiles["burst"] = 3;
    Mob* thrower = unit(0, {5.0f, 5.0f});
    thrower->dmg_mult = 2.0;
    Mob* gunner = unit(0, {5.0f, 25.0f});
    // From the spot at 15,15 the three victims stand 0.3 to 0.4 away, inside the 0.6 splash, and
    // the one at 16.5 is outside it.
    Mob* own = unit(0, {15.0f, 15.3f}, 200.0);
    Mob* enemy = unit(1, {15.4f, 15.0f}, 200.0);
    Mob* boar = unit(GameMap::WILD, {14.6f, 15.0f}, 200.0);
    Mob* outside = unit(1, {16.5f, 15.0f}, 200.0);
    // Its middle is about 1.58 from the spot, so it is hit only because the splash measures to the
    // footprint's edge.
    Target* house = building("house", {16, 14}, 2, 1);  // its near edge 0.5 tiles away
    Target* far_house = building("house", {18, 18}, 2, 1);
    const ClassTable atk({{Combat::MELEE, 40.0}});
    const Vec2 spot{15.0f, 15.0f};
    map().fire_ground(thrower->tp, spot, 1.0, thrower, 0.6, atk, "boulder");
    // Both throwers are equally far from the spot, about 14.1 tiles, so the stones land together
    // and both bursts are still there to be counted.
    map().fire_ground(gunner->tp, spot, 1.0, gunner, 0.6, atk, "boulder");
    Projectile* stone = last();
    ASSERT_NE(stone, nullptr);
    EXPECT_TRUE(stone->lobbed());
    EXPECT_FLOAT_EQ(stone->scale().x, 3.0f);
    thrower->place(spot);  // under its own stone, and the other's
    gunner->die();         // its stone still falls, with the map's effect
    fly();
    // 40 a blow (no armour), the first times its thrower's factor.
    for (Mob* hurt : {own, enemy, boar}) EXPECT_DOUBLE_EQ(hurt->hp, 200.0 - 80.0 - 40.0);
    // Its own stone spares it, and the other one costs it 40.
    EXPECT_DOUBLE_EQ(thrower->hp, 100.0 - 40.0);
    EXPECT_DOUBLE_EQ(outside->hp, 200.0);
    EXPECT_DOUBLE_EQ(house->hp, 500.0 - 80.0 - 40.0);
    EXPECT_DOUBLE_EQ(far_house->hp, 500.0);
    // A burst where each fell, gone after its three frames of real time.
    const auto bursts = [&] {
        int n = 0;
        for (const auto& c : map().ground->children()) n += dynamic_cast<Burst*>(c.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(bursts(), 2);
    for (int i = 0; i < 5; ++i) world.tree.frame(0.05);
    EXPECT_EQ(bursts(), 0);
}

TEST_F(ProjectileTest, ALobbedShotLandsWhereItsTargetStoodAtTheThrow) {
    art.missiles["ball"] = 1;
    Mob* ship = unit(0, {5.0f, 5.0f});
    Mob* foe = unit(1, {12.0f, 5.0f});
    const ClassTable atk({{Combat::PIERCE, 30.0}});
    map().fire(ship->tp, *foe, 99.0, ship, 0.5, atk, "ball");
    // Four tiles from the landing point, far beyond the 0.5 splash.
    foe->place({12.0f, 9.0f});
    fly();
    EXPECT_DOUBLE_EQ(foe->hp, 100.0);
    map().fire(ship->tp, *foe, 99.0, ship, 0.5, atk, "ball");
    fly();
    EXPECT_DOUBLE_EQ(foe->hp, 70.0);  // the splash, not the damage given
}

TEST_F(ProjectileTest, AKindWithoutItsStripFliesAsAnArrowKeepingItsFlightAndSplash) {
    // The capture has to exist before the first shot, which is the one that logs.
    test::LogCapture log;
    Mob* thrower = unit(0, {5.0f, 5.0f});
    Mob* foe = unit(1, {15.0f, 5.0f});
    const ClassTable atk({{Combat::MELEE, 25.0}});
    // Three hits of 25 leave 25 of 100, and three shots with the same missing strip must still
    // give one log line.
    for (int i = 0; i < 3; ++i) map().fire_ground(thrower->tp, foe->tp, 1.0, thrower, 0.5, atk, "boulder");
    Projectile* stone = last();
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->kind, "boulder");
    EXPECT_TRUE(stone->lobbed());
    // The boulder's speed of 5.25, not the arrow's 11, although the arrow's picture is shown.
    EXPECT_NEAR(stone->dur, 10.0 / 5.25, 1e-6);
    ASSERT_NE(stone->body_if_made(), nullptr);
    EXPECT_EQ(stone->body_if_made()->texture()->image().width(), Projectile::ARROW_W);
    EXPECT_FLOAT_EQ(stone->scale().x, 1.0f);
    fly();
    EXPECT_DOUBLE_EQ(foe->hp, 25.0);
    int told = 0;
    for (const std::string& line : log.lines()) told += line.find("\"boulder\"") != std::string::npos;
    EXPECT_EQ(told, 1);
}

TEST_F(ProjectileTest, ABoltPicksItsFrameByDirectionAndMirrorsToTheRight) {
    art.missiles["bolt"] = 10;
    Mob* a = unit(0, {10.0f, 10.0f});
    // Screen right is +x -y in tiles; screen down is +x +y.
    const struct {
        Vec2 to;
        bool mirrored;
        int lo, hi;
    } cases[] = {
        {{20.0f, 0.0f}, true, 3, 5},    // to the right, level at mid-flight
        {{0.0f, 20.0f}, false, 3, 5},   // to the left
        {{20.0f, 20.0f}, false, 0, 2},  // straight down the screen
    };
    for (const auto& c : cases) {
        Mob* t = unit(1, c.to);
        map().fire(a->tp, *t, 1.0, a, 0.0, {}, "bolt");
        Projectile* bolt = last();
        ASSERT_NE(bolt, nullptr);
        // Halfway the arc is level, so the direction on screen comes from the tiles alone.
        bolt->tick(bolt->dur / 2.0);
        EXPECT_EQ(bolt->mirrored(), c.mirrored);
        EXPECT_GE(bolt->bolt_frame(), c.lo);
        EXPECT_LE(bolt->bolt_frame(), c.hi);
        const Sprite* s = bolt->body_if_made();
        ASSERT_NE(s, nullptr);
        // The anchor lies 6 pixels in from the left; mirrored it lies 6 in from the right of a
        // width of 20, which gives -14.
        EXPECT_FLOAT_EQ(s->offset().x, c.mirrored ? -20.0f + 6.0f : -6.0f);
    }
}

}  // namespace
}  // namespace quill
