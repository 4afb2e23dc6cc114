/*
 * Sails fishing ships on a small hand-made lake and checks where the food ends up. The fixture
 * loads the rules, builds the map from the lake's terrain and puts one finished dock on the shore.
 * The tests then give orders or set the ship's fields directly, and step the scene tree until a
 * condition holds. Three amounts have to agree throughout: the food in the player's stock, the
 * food aboard and the food left in the school.
 */
#include "units/ship.h"

#include <gtest/gtest.h>

#include <optional>

#include "../core/hand_map.h"
#include "lang/lang.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/building.h"
#include "units/fish_node.h"
#include "units/game_map.h"

namespace quill {
namespace {

using test::HandMap;

constexpr double DT = 0.05;
// Both the capacity in the rules and the figure the tests expect, so the two change together. The
// status text in the first test spells out 15 by hand and has to follow.
constexpr int HOLD = 15;

// A lake of deep water round (32, 32) (radius 8, shallows to 9.5, beach to
// 11) with a dock on its east shore, and a pond at (8, 56) no ship on the
// lake can sail to.
class ShipTest : public ::testing::Test {
protected:
    // Static because it runs in the initialiser of `rules`, while the fixture is still being
    // constructed.
    static test::RulesDoc with_ships() {
        test::RulesDoc r = test::town();
        r.unit(13, "Fishing Ship", {{"class", 21}, {"hp", 60}, {"speed", 1.3}, {"work_rate", 0.5}, {"capacity", HOLD}});
        return r;
    }
    void SetUp() override {
        // The grids and the occupancy are built from the map's own terrain and inland data, so
        // both must be filled in before the build calls.
        const HandMap hand = HandMap::make(64, {{{32, 32}, 8.0}, {{8, 56}, 2.5}});
        map().tgrid = hand.tgrid;
        map().inland = hand.inland;
        map().grids.build(map().size, map().tgrid);
        map().occ.build(map().size, map().tgrid, map().inland);
        map().clear_resources({32, 32}, 40.0);
        // Walks east along row 31 from open water and takes the first spot the placement rules
        // accept, so no exact shore tile is written down. With the centre at 32 and a radius of 8,
        // deep water ends near x = 40.
        for (int x = 36; x < 48 && !dock; ++x) {
            if (map().can_place("dock", {x, 31})) dock = map().place_building("dock", {x, 31}, true);
        }
        ASSERT_NE(dock, nullptr);
    }
    GameMap& map() { return *world.map; }
    Ship* ship(Vec2 at, int seat = 0) { return dynamic_cast<Ship*>(map().make_unit("13", seat, at)); }
    template <class F>
    bool run_until(F done, double seconds) {
        // The condition is tested before each frame and once more after the last, so a state
        // reached in the final frame still counts, and one that already holds costs no frame.
        for (double t = 0.0; t < seconds; t += DT) {
            if (done()) return true;
            world.tree.frame(DT);
        }
        return done();
    }
    int food() { return map().stock["food"]; }

    // Declared before `world`, so the rules are loaded when the map is made and outlive it on
    // destruction.
    test::LoadedRules rules{with_ships()};
    test::MapInTree world{64};
    Building* dock = nullptr;
};

TEST_F(ShipTest, AShipFishesAndBringsItsWholeHoldToTheDockInOneDelivery) {
    Ship* s = ship({27.5f, 32.5f});
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->naval);
    EXPECT_EQ(s->status_text(), "idle");
    FishNode* school = map().spawn_fish(455, {25, 32}, 100);
    ASSERT_NE(school, nullptr);
    s->order_fish(*school);
    EXPECT_EQ(s->job, "fish");
    ASSERT_TRUE(run_until([&] { return s->carry_n > 0; }, 20.0));
    EXPECT_EQ(s->status_text(), "fishing");
    ASSERT_TRUE(run_until([&] { return s->returning; }, 60.0));
    EXPECT_EQ(s->carry_n, HOLD);
    EXPECT_EQ(school->amount, 100 - HOLD);
    EXPECT_EQ(s->status_text(), "carrying 15 food to the dock");
    // The food arrives all at once, as the ship comes within reach of the dock.
    const int before = food();
    // Waits for the first change of the stock. A ship that unloaded piece by piece would stop the
    // wait at before + 1 and fail the next check.
    ASSERT_TRUE(run_until([&] { return food() != before; }, 60.0));
    EXPECT_EQ(food(), before + HOLD);
    // The wait ends right after the frame of the delivery, so the ship is still where it unloaded.
    EXPECT_LE(map().dist_to(*dock, s->tp), Ship::DOCK_REACH);
    EXPECT_EQ(s->carry_n, 0);
    // And it goes back to the same school.
    ASSERT_TRUE(run_until([&] { return s->carry_n > 0; }, 60.0));
    EXPECT_EQ(s->fish.get(), school);
}

TEST_F(ShipTest, WithoutSchoolsOrDocksAShipFallsBackToIdle) {
    // In each row `delivered` and `hold_after` add up to `hold`: food aboard is landed or kept,
    // never lost.
    struct Row {
        const char* what;
        int hold;
        bool pond_school;  // a school it cannot sail to
        bool keep_dock;
        int delivered;
        int hold_after;
    };
    const Row rows[] = {
        {"no school, empty hold", 0, false, true, 0, 0},
        {"no school it can reach", 0, true, true, 0, 0},
        {"no school, food aboard", 6, false, true, 6, 0},
        {"food aboard, no dock", 6, false, false, 0, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Ship* s = ship({29.5f, 30.5f});
        ASSERT_NE(s, nullptr);
        FishNode* pond = r.pond_school ? map().spawn_fish(455, {8, 56}, 50) : nullptr;
        // A dock that is not done takes no delivery, so clearing the flag rules out the only one
        // while it stays on the map.
        if (!r.keep_dock) dock->done = false;
        s->carry_n = r.hold;
        // The job is set without naming a school, so the ship has to look for one itself and give
        // up when it can reach none.
        s->job = "fish";
        const int before = food();
        run_until([&] { return s->job.empty(); }, 40.0);
        EXPECT_EQ(s->job, "");
        EXPECT_EQ(food() - before, r.delivered);
        EXPECT_EQ(s->carry_n, r.hold_after);
        EXPECT_EQ(s->status_text(), "idle");
        // The rows share one map, so the dock, the pond's school and the ship are restored or
        // removed before the next row.
        dock->done = true;
        if (pond) map().remove_fish(pond);
        s->die();
    }
}

TEST_F(ShipTest, AMoveOrderEndsFishingOnWaterAndKeepsTheHold) {
    Ship* s = ship({27.5f, 32.5f});
    ASSERT_NE(s, nullptr);
    FishNode* school = map().spawn_fish(455, {25, 32}, 100);
    s->order_fish(*school);
    ASSERT_TRUE(run_until([&] { return s->carry_n >= 3; }, 30.0));
    const int hold = s->carry_n;
    // Onto the beach north of the lake: it sails to the water nearest it.
    s->order_move({32, 21});
    EXPECT_EQ(s->job, "");
    EXPECT_FALSE(s->fish.valid());
    EXPECT_FALSE(s->path.empty());
    EXPECT_EQ(s->status_text(), "sailing");
    ASSERT_TRUE(run_until([&] { return s->path.empty(); }, 30.0));
    EXPECT_TRUE(map().is_water(s->cell()));
    EXPECT_EQ(s->carry_n, hold);
    // What left the school equals what is aboard, so nothing was caught or lost during the sail.
    EXPECT_EQ(school->amount, 100 - hold);
}

TEST_F(ShipTest, ALostDockLeavesTheHoldForTheNextDelivery) {
    Ship* s = ship({27.5f, 32.5f});
    ASSERT_NE(s, nullptr);
    s->carry_n = 5;
    s->returning = true;
    s->job = "fish";
    dock->done = false;  // as good as gone: no finished dock is left
    // A single frame is enough for a returning ship to find no dock and drop its job.
    world.tree.frame(DT);
    EXPECT_EQ(s->job, "");
    EXPECT_EQ(s->carry_n, 5);
    dock->done = true;
    FishNode* school = map().spawn_fish(455, {25, 32}, 100);
    s->order_fish(*school);
    const int before = food();
    ASSERT_TRUE(run_until([&] { return food() != before; }, 90.0));
    // The old catch and the new fill one hold together.
    EXPECT_EQ(food(), before + HOLD);
    EXPECT_EQ(school->amount, 100 - (HOLD - 5));
}

TEST_F(ShipTest, AnotherSeatsShipNeverFillsThePlayersStock) {
    Ship* s = ship({27.5f, 32.5f}, 1);
    ASSERT_NE(s, nullptr);
    FishNode* school = map().spawn_fish(455, {25, 32}, 100);
    s->order_fish(*school);
    const int before = food();
    // The only dock belongs to seat 0, so this ship fills up, finds nowhere to unload and ends its
    // job with all 15 aboard.
    ASSERT_TRUE(run_until([&] { return s->job.empty(); }, 90.0));
    EXPECT_EQ(food(), before);
    EXPECT_EQ(s->carry_n, HOLD);
}

TEST_F(ShipTest, TheHoldJobAndSchoolComeBackFromTheSavedRow) {
    Ship* s = ship({27.5f, 32.5f});
    ASSERT_NE(s, nullptr);
    FishNode* school = map().spawn_fish(455, {25, 32}, 100);
    s->order_fish(*school);
    s->carry_n = 9;
    s->returning = true;
    JsonValue row;
    s->save_row(row);
    // The school is saved as its cell, not as a pointer. Restoring looks it up there, which works
    // here because the school is still on the map.
    EXPECT_EQ(row["jt"], JsonValue::array({25, 32}));
    auto* again = dynamic_cast<Ship*>(Mob::restore(map(), row));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->carry_n, 9);
    EXPECT_EQ(again->job, "fish");
    EXPECT_TRUE(again->returning);
    EXPECT_EQ(again->fish.get(), school);
    JsonValue row2;
    again->save_row(row2);
    // Saving the restored ship must give the same row again, which catches a field that is written
    // but not read back.
    EXPECT_EQ(row2, row);
    // A hold larger than a ship's is cut to it; a job it does not know is none.
    row["cn"] = 5000;
    row["job"] = "gather";
    auto* odd = dynamic_cast<Ship*>(Mob::restore(map(), row));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->carry_n, HOLD);
    EXPECT_EQ(odd->job, "");
    // The saved row still says the ship was returning, but that state is dropped along with the
    // unknown job.
    EXPECT_FALSE(odd->returning);
}

}  // namespace
}  // namespace quill
