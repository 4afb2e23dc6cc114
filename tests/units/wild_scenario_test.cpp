// Wild animals, raids and computer-led soldiers on a small generated map
// with the town rules, stepped headless with a fixed frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/path_grids.h"
#include "engine/format.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/animal.h"
#include "units/building.h"
#include "units/carcass.h"
#include "units/director.h"
#include "units/game_map.h"
#include "units/soldier.h"
#include "units/villager.h"

namespace quill {
namespace {

// A frame is a twentieth of a second of game time, so run_until with 1.0 steps about 20 frames.
constexpr double DT = 0.05;

class Wild : public ::testing::Test {
protected:
    // The scenes are laid out relative to mid(), so the resources around it are cleared before a
    // test puts anything there.
    void SetUp() override { map().clear_resources(mid(), 30.0); }
    GameMap& map() { return *world.map; }
    Vec2i mid() const { return {world.map->size / 2, world.map->size / 2}; }
    Vec2 at(float dx, float dy) const { return {float(mid().x) + dx, float(mid().y) + dy}; }
    // Tests the condition before each frame, so one that already holds costs no frame. Running out
    // of time is not a failure here, which is why callers check the outcome again afterwards.
    template <class F>
    double run_until(F done, double seconds) {
        double t = 0.0;
        for (; t < seconds && !done(); t += DT) world.tree.frame(DT);
        return t;
    }
    // The cast yields null when the made mob is not an Animal, so tests assert the pointer before
    // using it.
    Animal* animal(const char* kind, Vec2 p) { return dynamic_cast<Animal*>(map().make_animal(kind, p)); }

    // Adds two units to the town rules. The range of 5 on unit 539 matters to the warship test,
    // which puts its victim three cells from the ship.
    static test::RulesDoc with_hunters() {
        test::RulesDoc r = test::town();
        r.unit(122, "Hunter", {{"work_rate", 0.4}, {"capacity", 10}});
        r.unit(539, "Galley",
               {{"class", 22}, {"hp", 120}, {"speed", 1.4}, {"reload", 3.0}, {"range", 5}, {"atk", {{3, 6}}}});
        return r;
    }
    // Members are built in the order they are declared and destroyed in reverse, so the rules are
    // loaded before the map exists and outlive it. Swapping these two lines would break that.
    test::LoadedRules rules{with_hunters()};
    test::MapInTree world{96};
};

TEST_F(Wild, AggressiveAnimalsTakePreyOnlyWithinTheirAggro) {
    struct Row {
        const char* kind;
        float gap;
        bool attacks;
    };
    // The rows bracket each reach: a wolf attacks at 6 cells but not at 8, a boar at 4 but not at
    // 6, and a deer not even at 2.
    const Row rows[] = {{"wolf", 6.0f, true},
                        {"wolf", 8.0f, false},
                        {"boar", 4.0f, true},
                        {"boar", 6.0f, false},
                        {"deer", 2.0f, false}};
    for (const Row& r : rows) {
        Mob* villager = map().make_unit("villager", 0, at(0.0f, 0.0f));
        Animal* a = animal(r.kind, at(r.gap, 0.0f));
        ASSERT_TRUE(villager && a);
        a->wait = 100.0;  // no wandering off or towards
        // Rows that expect no attack run the whole second, which gives the animal about 20 frames
        // in which to pick a target wrongly.
        run_until([&] { return a->target.valid(); }, 1.0);
        EXPECT_EQ(a->target.get() == villager, r.attacks) << r.kind << " at " << r.gap;
        // Both are killed so that the next row's animal finds only its own villager at the
        // measured gap.
        villager->die();
        a->die();
    }
}

TEST_F(Wild, AKilledBoarLeavesItsFoodWhereAVillagerGathersIt) {
    Animal* boar = animal("boar", at(3.0f, 0.0f));
    Animal* wolf = animal("wolf", at(-6.0f, 0.0f));
    ASSERT_TRUE(boar && wolf);
    // The cell is noted while the boar still lives, to be compared with where the carcass ends up.
    const Vec2i fell = boar->cell();
    boar->take_damage(1000.0, nullptr);
    wolf->take_damage(1000.0, nullptr);
    ASSERT_EQ(map().carcasses().size(), 1u);  // a wolf leaves none
    Carcass* carcass = map().carcasses().front().get();
    EXPECT_EQ(carcass->amount, 340);
    EXPECT_EQ(carcass->cell, fell);
    EXPECT_EQ(PathGrids::cell_of(carcass->tp), carcass->cell);
    Building* tc = map().place_building("tc", {mid().x - 8, mid().y - 2}, true);
    ASSERT_NE(tc, nullptr);
    auto* villager = dynamic_cast<Villager*>(map().make_unit("villager", 0, at(-3.0f, 4.0f)));
    ASSERT_NE(villager, nullptr);
    villager->order_gather(*carcass);
    // Stock is read after the building is placed, so only a rise that comes later counts as
    // gathered food.
    const int food = map().stock["food"];
    run_until([&] { return map().stock["food"] > food; }, 90.0);
    EXPECT_GT(map().stock["food"], food);
    EXPECT_LT(carcass->amount, 340);
}

TEST_F(Wild, ACarcassMovedOffATakenCellLiesWhereItIsGathered) {
    const Vec2i tree{mid().x + 5, mid().y + 5};
    ASSERT_NE(map().spawn_res_node("trees", 0, tree), nullptr);
    // The spot is 0.2 off the tree's centre but still in its cell. A carcass that changed only its
    // cell and kept the requested position would therefore fail the last check.
    Carcass* carcass = map().spawn_carcass({Vec2{float(tree.x) + 0.2f, float(tree.y)}, 100, 0, ""});
    ASSERT_NE(carcass, nullptr);
    EXPECT_NE(carcass->cell, tree);
    EXPECT_EQ(PathGrids::cell_of(carcass->tp), carcass->cell);
}

TEST_F(Wild, ADeerRunsFromItsAttackerAndNeverFights) {
    Mob* villager = map().make_unit("villager", 0, at(0.0f, 0.0f));
    Animal* deer = animal("deer", at(1.0f, 0.0f));
    ASSERT_TRUE(villager && deer);
    EXPECT_FALSE(deer->is_threat());
    deer->take_damage(1.0, villager);
    // No frame has been stepped yet, so the damage call itself must have set the path.
    ASSERT_FALSE(deer->path.empty());
    // The flight runs straight away from the attacker: villager at 0, deer at 1, goal at 8 on the
    // same row.
    EXPECT_EQ(deer->goal, (Vec2i{mid().x + 8, mid().y}));
    EXPECT_FALSE(deer->target.valid());
}

TEST_F(Wild, AWolfDrawnFarFromHomeGivesUpAndWandersNearIt) {
    Animal* wolf = animal("wolf", at(0.0f, 0.0f));
    Mob* villager = map().make_unit("villager", 0, at(24.0f, 0.0f));
    ASSERT_TRUE(wolf && villager);
    // The test relies on home staying at the spawn point when place() moves the wolf. That leaves
    // the wolf 23 cells from home, with its prey 8 cells further on, and a single frame must make
    // it give up.
    wolf->place(at(23.0f, 0.0f));
    wolf->target = Ref<MapObject>(*villager);
    villager->place(at(31.0f, 0.0f));
    world.tree.frame(DT);
    EXPECT_FALSE(wolf->target.valid());
    // Covers 10 seconds of game time. The goal is checked only while there is a path, and each
    // axis separately, so the allowed area is a square around home.
    for (int i = 0; i < 200; ++i) {
        world.tree.frame(DT);
        if (!wolf->path.empty()) {
            const Vec2i home = PathGrids::cell_of(wolf->home);
            EXPECT_LE(std::abs(wolf->goal.x - home.x), Animal::WANDER);
            EXPECT_LE(std::abs(wolf->goal.y - home.y), Animal::WANDER);
        }
    }
}

TEST_F(Wild, AnUnreachablePreyIsLeftAloneForAWhile) {
    // The villager stands walled in by solid cells.
    const Vec2i v{mid().x + 3, mid().y};
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            // Only cells whose larger offset is 2 are made solid: the 16 border cells of a 5 by 5
            // square, leaving the villager a free 3 by 3 inside.
            if (std::max(std::abs(dx), std::abs(dy)) == 2) map().set_solid({v.x + dx, v.y + dy}, true);
        }
    }
    Mob* villager = map().make_unit("villager", 0, {float(v.x), float(v.y)});
    // The wolf stands 5 cells from the villager, within the 6 at which the first test expects an
    // attack, so only the wall can hold it back.
    Animal* wolf = animal("wolf", at(-2.0f, 0.0f));
    ASSERT_TRUE(villager && wolf);
    wolf->wait = 100.0;
    run_until([&] { return wolf->shunned() != nullptr; }, 2.0);
    EXPECT_EQ(wolf->shunned(), villager);
    // A condition that is never true just lets time pass. The villager stays in reach throughout,
    // so an empty target afterwards shows that the wolf has not picked it again.
    run_until([] { return false; }, 3.0);
    EXPECT_FALSE(wolf->target.valid());
}

TEST_F(Wild, PausedAttacksLeaveAnimalsWanderingWithoutPrey) {
    map().attacks_paused = true;
    Mob* villager = map().make_unit("villager", 0, at(0.0f, 0.0f));
    // At 3 cells a wolf would normally attack, so the pause is what the test measures.
    Animal* wolf = animal("wolf", at(3.0f, 0.0f));
    ASSERT_TRUE(villager && wolf);
    run_until([] { return false; }, 2.0);
    EXPECT_FALSE(wolf->target.valid());
}

// Raids ----------------------------------------------------------------------------

class Raids : public Wild {
protected:
    // This replaces Wild's SetUp instead of extending it, so the clearing is repeated. The
    // difficulty is set before the Director is made, so a Director that reads it at construction
    // already finds "medium".
    void SetUp() override {
        map().clear_resources(mid(), 30.0);
        map().difficulty = "medium";
        director = map().add_child(std::make_unique<Director>(map()));
        map().director = Ref<MapActor>(director);
        map()
            .message
            .connect([this](const std::string& text, const GameMap::Args& args, const std::string&) {
                // Stores the text with its arguments filled in, so tests compare the finished
                // sentence and not the template.
                said.push_back(Format::fill(text, args));
            })
            .release();
    }
    std::vector<Soldier*> raiders() const {
        std::vector<Soldier*> out;
        for (const Ref<Mob>& m : world.map->mobs) {
            // The cast passes null through, so an empty Ref is skipped along with mobs that are
            // not soldiers.
            if (auto* s = dynamic_cast<Soldier*>(m.get()); s && s->team == Director::RAIDER_SEAT) out.push_back(s);
        }
        return out;
    }
    Director* director = nullptr;
    std::vector<std::string> said;
};

TEST_F(Raids, OnMediumTheFirstRaidSetsOutAtSecond420) {
    ASSERT_NE(map().place_building("tc", {mid().x - 2, mid().y - 2}, true), nullptr);
    EXPECT_DOUBLE_EQ(director->next_raid, 420.0);
    // The Director is ticked directly, without frames, so nothing marches while its clock runs.
    // 419.5 and 0.5 add up to exactly 420 in binary, which makes the raid fall on the second tick.
    director->tick(419.5);
    EXPECT_TRUE(raiders().empty());
    director->tick(0.5);
    EXPECT_EQ(director->wave, 1);
    // next_raid is the time left and not a point on a clock: after 420 seconds it reads 210, not
    // 630.
    EXPECT_DOUBLE_EQ(director->next_raid, 210.0);
    const std::vector<Soldier*> band = raiders();
    ASSERT_EQ(band.size(), 4u);
    for (Soldier* s : band) {
        EXPECT_EQ(s->kind, "74");
        EXPECT_DOUBLE_EQ(s->dmg_mult, 0.85);
        EXPECT_NEAR(s->hp, s->max_hp, 1e-9);
        EXPECT_FALSE(map().grid_of(0).is_solid(s->cell()));
    }
    ASSERT_FALSE(said.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The direction that ends the sentence is left open.
    EXPECT_EQ(said.back().rfind("Raid! 4 enemy soldiers are coming from the ", 0), 0u) << said.back();
}

TEST_F(Raids, PausedAttacksFreezeTheClockButNotTheWildTopUp) {
    map().attacks_paused = true;
    // One tick well past the 420 seconds would launch a raid if the clock were running.
    director->tick(500.0);
    EXPECT_EQ(director->wave, 0);
    EXPECT_DOUBLE_EQ(director->next_raid, 420.0);
    const auto wild = std::count_if(map().mobs.begin(), map().mobs.end(),
                                    [](const Ref<Mob>& m) { return m && m->team == GameMap::WILD; });
    EXPECT_GT(wild, 0);
}

TEST_F(Raids, AWalledVillageIsRaidedFromOpenLandOnTheEdge) {
    Building* tc = map().place_building("tc", {mid().x - 2, mid().y - 2}, true);
    ASSERT_NE(tc, nullptr);
    const Recti r = tc->rect();
    // The wall is one cell thick and leaves two free cells on each side of the building. With a
    // width of 4 it spans x from r.x - 3 to r.x + 6.
    for (int x = r.x - 3; x <= r.x + r.w + 2; ++x) {
        for (int y = r.y - 3; y <= r.y + r.h + 2; ++y) {
            const bool ring = x == r.x - 3 || y == r.y - 3 || x == r.x + r.w + 2 || y == r.y + r.h + 2;
            if (ring) map().set_solid({x, y}, true);
        }
    }
    // Calling raid() directly skips the countdown.
    director->raid();
    const std::vector<Soldier*> band = raiders();
    ASSERT_EQ(band.size(), 4u);
    for (Soldier* s : band) {
        EXPECT_FALSE(map().is_water(s->cell()));
        EXPECT_FALSE(map().grid_of(0).is_solid(s->cell()));
    }
}

TEST_F(Raids, RaidersMarchOnTheVillageAndTurnOnAVillagerNearby) {
    Building* house = map().place_building("house", {mid().x + 6, mid().y}, true);
    ASSERT_NE(house, nullptr);
    auto* raider = dynamic_cast<Soldier*>(map().make_unit("74", 1, at(-6.0f, 0.0f)));
    ASSERT_NE(raider, nullptr);
    world.tree.frame(DT);
    EXPECT_EQ(raider->target.get(), house);
    // The villager appears about 3.6 cells from the raider's starting point, far closer than the
    // house 12 columns away, and the raider gets 1.5 seconds to switch.
    Mob* villager = map().make_unit("villager", 0, at(-4.0f, 3.0f));
    ASSERT_NE(villager, nullptr);
    run_until([&] { return raider->target.get() == villager; }, 1.5);
    EXPECT_EQ(raider->target.get(), villager);
}

TEST_F(Raids, AGuardPatrolsNearItsPostAndLetsAnIntruderGoFarAway) {
    auto* guard = dynamic_cast<Soldier*>(map().make_unit("74", 2, at(0.0f, 0.0f)));
    ASSERT_NE(guard, nullptr);
    guard->guard(at(0.0f, 0.0f));
    std::vector<Vec2i> seen;
    for (double t = 0.0; t < 60.0; t += DT) {
        world.tree.frame(DT);
        EXPECT_LE(PathGrids::distance(guard->tp, guard->guard_pos), 8.0);
        if (std::find(seen.begin(), seen.end(), guard->cell()) == seen.end()) seen.push_back(guard->cell());
    }
    // Staying within 8 cells would also hold for a guard that never moves, so at least three
    // different cells must have been visited.
    EXPECT_GE(seen.size(), 3u);
    Mob* intruder = map().make_unit("villager", 0, at(10.0f, 0.0f));
    ASSERT_NE(intruder, nullptr);
    run_until([&] { return guard->target.valid(); }, 1.0);
    EXPECT_EQ(guard->target.get(), intruder);
    // The guard was never more than 8 cells from its post on patrol, so the intruder is now
    // roughly 20 cells or more away, and one frame must end the chase.
    intruder->place(at(30.0f, 0.0f));
    world.tree.frame(DT);
    EXPECT_FALSE(guard->target.valid());
}

TEST_F(Raids, AWarshipFiresOnTheBeachFromTheWater) {
    // A water cell with land three cells east of it.
    std::optional<Vec2i> sea, shore;
    for (int y = 4; y < map().size - 4 && !sea; ++y) {
        // The margin of 8 on the right keeps x + 3 inside the map. Both loops stop at the first
        // match, since sea and shore are set together.
        for (int x = 4; x < map().size - 8 && !sea; ++x) {
            const Vec2i w{x, y}, l{x + 3, y};
            if (map().is_water(w) && map().is_water({x + 1, y}) && !map().grid_of(0).is_solid(l)) sea = w, shore = l;
        }
    }
    ASSERT_TRUE(sea) << "the map has no shore";
    auto* ship = dynamic_cast<Soldier*>(map().make_unit("539", 1, {float(sea->x), float(sea->y)}));
    Mob* villager = map().make_unit("villager", 0, {float(shore->x), float(shore->y)});
    ASSERT_TRUE(ship && villager);
    ASSERT_TRUE(ship->naval);
    const double full = villager->hp;
    run_until(
        [&] {
            // Runs before each frame as part of the polling, so the ship is checked along its
            // whole way and not just at the end.
            EXPECT_TRUE(map().is_water(ship->cell()));
            return villager->hp < full;
        },
        30.0);
    EXPECT_LT(villager->hp, full);
    EXPECT_EQ(ship->target.get(), villager);
}

}  // namespace
}  // namespace quill
