// Another seat's buildings and villagers against a small stand-in owner that
// records what they ask of it.
#include "units/foe_building.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/tech_state.h"
#include "engine/node.h"
#include "fake_building_art.h"
#include "fake_owner.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/foe_villager.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {
namespace {

using test::MapInTree;
using test::Owner;

// A sixteenth of a second is exact in binary, so sums of steps carry no rounding error and a test
// can stop exactly one step before an event.
constexpr double DT = 0.0625;
constexpr int TECH_TOWER_HP = 600;

test::RulesDoc foe_rules() {
    test::RulesDoc r = test::town();
    r.doc["units"]["70"]["hp"] = 550;
    r.doc["units"]["70"]["time"] = 75;  // 50 game seconds
    r.unit(79, "Watch Tower", {{"type", 80}, {"hp", 1020}, {"range", 8}, {"reload", 3}, {"atk", {{3, 5}}}});
    r.unit(234, "Guard Tower", {{"type", 80}, {"hp", 1500}, {"range", 9}, {"reload", 3}, {"atk", {{3, 6}}}});
    r.unit(235, "Keep", {{"type", 80}, {"hp", 2250}, {"range", 10}, {"reload", 3}, {"atk", {{3, 7}}}});
    r.unit(142, "Town Center", {{"type", 80}, {"enabled", false}});
    // A time of 30 in the rules is 20 game seconds at the rate of 1.5. The effect below adds 500
    // hit points to unit 234, the tower of age 2.
    r.tech(TECH_TOWER_HP, "Masonry", {{"effect", TECH_TOWER_HP}, {"time", 30}});
    r.effect(TECH_TOWER_HP, {{4, 234, -1, 0, 500}});
    return r;
}

class FoeBuildings : public ::testing::Test {
protected:
    void SetUp() override {
        map.set_building_art(&art);
        owner = &Owner::join(map);
    }
    FoeBuilding* place(std::string_view kind, Vec2i at, bool finished = true, int seat = 1) {
        // The name "x" and seat 1 match what the tests need: the owner joins at seat 1 by default,
        // so a building placed without a seat reports to it.
        auto* b = dynamic_cast<FoeBuilding*>(map.place_foe_building(kind, at, finished, "x", seat));
        EXPECT_NE(b, nullptr) << kind;
        return b;
    }
    void run(double seconds, MapObject& o) {
        // Ticks this one object and not the map, so nothing else moves meanwhile. For 2.0 - DT
        // seconds that is 31 steps, one short of the full 32.
        for (int i = 0; i < int(std::lround(seconds / DT)); ++i) o.tick(DT);
    }

    // The rules stand before the map among the members, so they are loaded before it is built and
    // outlive it.
    test::LoadedRules rules{foe_rules()};
    MapInTree world{48};
    GameMap& map = *world.map;
    test::FakeBuildingArt art;
    Owner* owner = nullptr;
};

TEST_F(FoeBuildings, TowerAndTownCenterFollowTheOwnersAge) {
    FoeBuilding* tower = place("tower", {10, 10});
    FoeBuilding* tc = place("tc", {20, 20});
    EXPECT_EQ(tower->uid_now(), 79);
    EXPECT_EQ(tc->title().rfind("Enemy ", 0), 0u);
    struct Case {
        int age, tower_uid, tc_uid;
        double tower_hp;
    };
    // The last case goes back to age 0, so the figures must be able to fall as well as rise.
    // Starting at half, the tower's hit points run 510, 750, 1125 and 510 again.
    const Case cases[] = {{2, 234, 141, 1500}, {3, 235, 142, 2250}, {0, 79, 109, 1020}};
    tower->hp = tower->max_hp / 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        tower->set_age(c.age);
        tc->set_age(c.age);
        EXPECT_EQ(tower->uid_now(), c.tower_uid);
        EXPECT_EQ(tc->uid_now(), c.tc_uid);
        EXPECT_DOUBLE_EQ(tower->max_hp, c.tower_hp);
        EXPECT_DOUBLE_EQ(tower->hp, c.tower_hp / 2.0);  // the same share of its hit points
        EXPECT_DOUBLE_EQ(tower->range_t, owner->tech.stats(c.tower_uid).range);
        EXPECT_EQ(tc->level, 1);  // never an age level of the player's
        EXPECT_EQ(tc->title(), "Enemy Town Center");
    }
    // A research of the owner raises what it reads; a farm keeps its table's.
    tower->set_age(2);
    // Back at age 2 the tower has 750 of 1500. The research raises the maximum to 2000, and the
    // refresh keeps the half share, which gives 1000.
    owner->tech.research(TECH_TOWER_HP);
    tower->refresh_stats();
    EXPECT_DOUBLE_EQ(tower->max_hp, 2000.0);
    EXPECT_DOUBLE_EQ(tower->hp, 1000.0);
}

TEST_F(FoeBuildings, ASiteBuildsItselfOnlyWhenItsOwnerHasNoVillagers) {
    for (int villagers : {0, 1}) {
        SCOPED_TRACE(villagers);
        owner->villagers = villagers;
        // The two sites stand 8 tiles apart, at x 10 and 18, so the second does not land on the
        // first.
        FoeBuilding* site = place("house", {10 + 8 * villagers, 30}, false);
        // One second of help starts the wait: the site stays idle for the 25 seconds after it, and
        // only the 10 seconds that follow can bring work.
        site->help_build(1.0);
        const double after_help = site->work;
        run(25.0, *site);
        EXPECT_DOUBLE_EQ(site->work, after_help);  // 25 seconds alone: nothing yet
        run(10.0, *site);
        const double gained = site->work - after_help;
        if (villagers > 0) {
            EXPECT_DOUBLE_EQ(gained, 0.0);
        } else {
            // Half a builder, counted as two: 0.5 x 2^-0.3 of each second.
            EXPECT_NEAR(gained, 10.0 * 0.5 * std::pow(2.0, -0.3), 0.05);
        }
    }
}

TEST_F(FoeBuildings, TrainsAndResearchesThroughItsOwner) {
    FoeBuilding* barracks = place("barracks", {10, 10});
    barracks->queue = {"74", "74"};
    // The owner answers 2.0 for every training time, so the first unit is due on tick 32. The
    // second follows 2 seconds later even though spawn returns null.
    run(2.0 - DT, *barracks);
    EXPECT_TRUE(owner->spawned.empty());
    run(DT, *barracks);
    EXPECT_EQ(owner->spawned, std::vector<std::string>{"74"});
    run(2.0, *barracks);
    EXPECT_EQ(owner->spawned.size(), 2u);

    FoeBuilding* tc = place("tc", {20, 20});
    tc->start_research(TECH_TOWER_HP);
    EXPECT_EQ(tc->research_bar(), nullptr);  // no bar over another seat's building
    run(30.0 / 1.5 - DT, *tc);
    EXPECT_TRUE(owner->researched.empty());
    run(DT, *tc);
    EXPECT_EQ(owner->researched, std::vector<int>{TECH_TOWER_HP});
    EXPECT_EQ(tc->res_tech, -1);
}

TEST_F(FoeBuildings, DamageAlertsTheOwnerAndAGhostReportsEveryHitAndNeverFalls) {
    FoeBuilding* house = place("house", {10, 10});
    Mob* theirs = map.make_unit("74", 2, {14.0f, 14.0f});
    Mob* ours = map.make_unit("74", 0, {15.0f, 14.0f});
    ASSERT_TRUE(theirs && ours);
    // The house belongs to seat 1, and the alert keeps the attacker's team as it was at the moment
    // of the hit.
    house->take_damage(5.0, theirs);
    house->take_damage(5.0, ours);
    house->take_damage(5.0, nullptr);  // no attacker: nobody to be told of
    ASSERT_EQ(owner->alerts.size(), 2u);
    EXPECT_EQ(owner->alerts[0].second, 2);
    EXPECT_EQ(owner->alerts[1].second, 0);

    std::vector<std::pair<int, double>> hits;
    // Setting mp is enough to make the map count as online; a bare node serves as the link. The
    // ghost's hits then go out through hit_relay under its number, 77.
    map.mp = Ref<Node>(map.add_child(std::make_unique<Node>("link")));
    map.hit_relay = [&](int nid, double amount, bool building) {
        EXPECT_TRUE(building);
        hits.emplace_back(nid, amount);
    };
    FoeBuilding* ghost = place("house", {20, 10});
    ghost->ghost = true;
    map.number(*ghost, 77);
    // The first blow is twice the ghost's hit points and would fell an ordinary house. Here hp
    // stops at 0.5, and the second blow is still relayed.
    for (double blow : {ghost->max_hp * 2.0, 3.0}) ghost->take_damage(blow, ours);
    EXPECT_TRUE(ghost->alive);
    EXPECT_DOUBLE_EQ(ghost->hp, 0.5);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, 77);
    EXPECT_EQ(owner->alerts.size(), 2u);  // a ghost has no owner here
    // Damage cannot end a ghost; this call does.
    ghost->ghost_remove();
    EXPECT_FALSE(ghost->alive);
}

TEST_F(FoeBuildings, EachSeatHasItsOwnSharedTint) {
    const TintMode* seen[4];
    for (int seat = 1; seat <= 4; ++seat) {
        seen[seat - 1] = &FoeBuilding::team_material(seat);
        // Compares the tints by value with those of all lower seats, six pairs in total, while the
        // checks after the loop compare addresses to show that a tint is shared and not copied.
        for (int other = 1; other < seat; ++other) EXPECT_FALSE(*seen[other - 1] == *seen[seat - 1]);
    }
    EXPECT_EQ(&FoeBuilding::team_material(0), seen[0]);  // clamped
    EXPECT_EQ(&FoeBuilding::team_material(9), seen[3]);
    Mob* v = map.make_unit("villager", 3, {5.0f, 5.0f});
    ASSERT_NE(dynamic_cast<FoeVillager*>(v), nullptr);
    EXPECT_EQ(static_cast<FoeVillager*>(v)->tint(), seen[2]);
}

}  // namespace
}  // namespace quill
