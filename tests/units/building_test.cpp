/*
 * Takes buildings through construction, staged drawing, farming, fire and repair, and saving, on
 * small maps with placeholder art. Where time matters, builder mobs feed work to a site and the
 * map's step drives both. Elsewhere a test writes fields such as the work done or the hit points
 * directly and then calls the matching update, because a bare field write refreshes nothing on
 * screen. The save test compares rows instead of objects: a building is saved, removed, restored
 * and saved again, and both rows must match.
 */
#include "units/building.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sprite.h"
#include "fake_building_art.h"
#include "map_fixtures.h"
#include "units/game_map.h"
#include "units/mob.h"
#include "units/relic.h"
#include "units/unit.h"

namespace quill {
namespace {

using test::MapInTree;

// A villager reduced to its building: each step it adds the step's seconds
// of work to its site, as the villagers do, before the buildings' step.
class Builder : public Mob {
public:
    explicit Builder(Building& b) : site(b) {}
    // It doesn't look at whether the site is done, so with two builders the second may still call
    // add_work in the very step in which the first finished it. Finishing has to tolerate that.
    bool tick(double dt) override {
        if (Building* b = site.get()) b->add_work(dt);
        return true;
    }
    // A Ref and not a plain pointer, so a builder that outlives its site finds null in tick and
    // does nothing.
    Ref<Building> site;
};

struct BuildingTest : ::testing::Test {
    MapInTree world{40};
    // Bound to the map inside world, so world must stay declared above it: members are initialised
    // in declaration order.
    GameMap& map = *world.map;
    test::FakeBuildingArt art;
    void SetUp() override { map.set_building_art(&art); }
    void builders(Building& site, int n) {
        // Builders join the map's mobs, so only map.step makes them work.
        for (int i = 0; i < n; ++i) map.place(std::make_unique<Builder>(site), map.mobs);
    }
};

TEST_F(BuildingTest, OneBuilderFinishesInTheBuildTimeTwoInTimeOverOnePointSixTwo) {
    constexpr double DT = 0.05;
    for (int n : {1, 2}) {
        // A new map for each count starts the game clock afresh, so the times below can be
        // compared with T directly.
        MapInTree fresh{40};
        GameMap& m = *fresh.map;
        m.set_building_art(&art);
        Building* site = m.place_building("house", {10, 10}, false);
        ASSERT_NE(site, nullptr);
        const double full = site->max_hp, T = site->work_needed;
        ASSERT_GT(T, 1.0);
        EXPECT_FALSE(site->done);
        // A site starts with a tenth of its hit points, and construction adds the other nine
        // tenths.
        EXPECT_DOUBLE_EQ(site->hp, 0.1 * full);
        for (int i = 0; i < n; ++i) m.place(std::make_unique<Builder>(*site), m.mobs);

        m.step(DT);
        // Builders count from the step after they joined: the first step is undamped.
        EXPECT_NEAR(site->work, n * DT, 1e-9) << n;
        EXPECT_EQ(site->workers_last(), n);

        double full_at = -1.0, half_hp = -1.0, done_at = -1.0;
        // The cap is 200 game seconds. A site that never finishes leaves done_at at -1 and fails
        // the checks below.
        for (int i = 0; i < 4000 && done_at < 0.0; ++i) {
            m.step(DT);
            // The clock is a sum of 0.05 steps, which binary can't hold exactly; the small slack
            // keeps rounding from delaying the sample by a step.
            if (half_hp < 0.0 && m.game_time >= T / 2.0 - 1e-9) half_hp = site->hp;
            if (full_at < 0.0 && site->hp >= full - 1e-9) full_at = m.game_time;
            if (site->done) done_at = m.game_time;
        }
        if (n == 1) {
            EXPECT_NEAR(done_at, T, DT);
            EXPECT_NEAR(full_at, T, DT);  // full hit points as it finishes
            // Halfway is 0.1 + 0.9 / 2 = 0.55 of full; the tolerance is what one step adds.
            EXPECT_NEAR(half_hp, 0.55 * full, 0.9 * full * DT / T + 1e-9);
        } else {
            // Two builders together work at 2^0.7, about 1.62 times the speed of one. With T = 25
            // the site would be done near 15.4 but at full hit points by 12.5, so the two are
            // measured apart.
            EXPECT_NEAR(done_at, T / std::pow(2.0, 0.7), 2 * DT);
            EXPECT_NEAR(full_at, T / 2.0, DT);  // hit points grow per builder, undamped
        }
        EXPECT_DOUBLE_EQ(site->hp, full);
        EXPECT_EQ(site->progress_bar(), nullptr);
    }

    // Rules with a build time of 0: the first work finishes it, with
    // numbers, not NaN.
    Building* quick = map.place_building("house", {20, 20}, false);
    ASSERT_NE(quick, nullptr);
    quick->work_needed = 0.0;
    quick->update_visual();
    quick->add_work(DT);
    EXPECT_TRUE(quick->done);
    EXPECT_DOUBLE_EQ(quick->hp, quick->max_hp);
    // Repair also scales with the step over the build time, so it meets the same zero. Starting at
    // 1 leaves room for a gain to show.
    quick->hp = 1.0;
    quick->repair(DT);
    EXPECT_TRUE(std::isfinite(quick->hp));
    EXPECT_LE(quick->hp, quick->max_hp);
}

TEST_F(BuildingTest, ASiteRisesFromItsFoundationInThreeStages) {
    Building* site = map.place_building("barracks", {10, 10}, false);
    ASSERT_NE(site, nullptr);
    // The foundation changes frame at each third of the work. The body begins to show just after
    // the first third: at 0.5 it is (0.5 - 0.34) / 0.66 of 100 rows, about 24.
    const struct {
        double p;
        int frame;
        float rows;  // of the 100 rows of the picture; 0 hidden
    } cases[] = {
        {0.0, 0, 0.0f},
        {0.33, 0, 0.0f},
        {0.34, 1, 0.0f},
        {0.5, 1, 100.0f * 0.16f / 0.66f},
        {0.7, 2, 100.0f * 0.36f / 0.66f},
    };
    for (const auto& c : cases) {
        site->work = c.p * site->work_needed;
        site->update_visual();
        EXPECT_EQ(site->foundation_frame(), c.frame) << c.p;
        const Sprite* body = site->body_if_made();
        ASSERT_NE(body, nullptr);
        // Below MIN_SHOWN rows the body is hidden, and its region is not checked.
        if (c.rows < Building::MIN_SHOWN) {
            EXPECT_FALSE(body->visible()) << c.p;
            continue;
        }
        ASSERT_TRUE(body->visible()) << c.p;
        // The bottom rows, standing where they stand once finished.
        EXPECT_NEAR(body->region()->h, c.rows, 0.01) << c.p;
        EXPECT_NEAR(body->region()->y + body->region()->h, 100.0f, 0.01) << c.p;
        // The finished picture has its offset at -90. Cropping the top 75.76 rows at 0.5 moves it
        // down by as much, to -14.24, so the base stays put.
        EXPECT_NEAR(body->offset().y, -90.0f + (100.0f - c.rows), 0.01) << c.p;
    }

    // A gate site shows only its foundation, and nothing without a strip.
    art.gate_sites = {Building::GATE_SITE_X};
    Building* gate = map.place_building("gate", {20, 20}, false);
    Building* bare = map.place_building("gate", {20, 24}, false, "y");
    ASSERT_TRUE(gate && bare);
    // An ordinary building would show about 85 of its 100 rows at this point.
    gate->work = 0.9 * gate->work_needed;
    gate->update_visual();
    EXPECT_FALSE(gate->body_if_made()->visible());
    EXPECT_EQ(gate->foundation_frame(), 2);
    EXPECT_EQ(bare->foundation(), nullptr);
    gate->finish(true);
    EXPECT_TRUE(gate->body_if_made()->visible());
}

TEST_F(BuildingTest, AFarmGivesNoMoreFoodThanItHoldsThenLiesFallowUntilSown) {
    Building* farm = map.place_building("farm", {10, 10}, true);
    ASSERT_NE(farm, nullptr);
    const double crop = map.farm_food(0);
    EXPECT_DOUBLE_EQ(farm->food, crop);
    EXPECT_EQ(farm->farm_stage(), "farm_full");
    // Occupied but walkable.
    EXPECT_TRUE(map.is_occupied({11, 11}));
    EXPECT_FALSE(map.is_solid({11, 11}));

    // Leaves exactly 5, so the next request for 20 must be cut short and the one after it gets
    // nothing.
    EXPECT_DOUBLE_EQ(farm->take_food(crop - 5.0), crop - 5.0);
    EXPECT_DOUBLE_EQ(farm->take_food(20.0), 5.0);  // only what is left
    EXPECT_DOUBLE_EQ(farm->take_food(20.0), 0.0);
    EXPECT_DOUBLE_EQ(farm->food, 0.0);
    EXPECT_TRUE(farm->is_fallow());
    EXPECT_EQ(farm->farm_stage(), "farm_fallow");

    std::vector<std::string> said;
    std::vector<GameMap::Args> said_args;
    auto c = map.message.connect([&](const std::string& t, const GameMap::Args& a, const std::string& kind) {
        said.push_back(t + "|" + kind);
        said_args.push_back(a);
    });
    farm->post_exhausted();
    ASSERT_EQ(said.size(), 1u);
    // The listener gets the unfilled template, with the wood cost apart in the arguments.
    EXPECT_EQ(said[0], "A farm is exhausted: sow it again for %d wood, or queue reseeds at the Mill|warn");
    EXPECT_EQ(said_args[0], (GameMap::Args{int64_t(Defs::building("farm")->cost.at("wood"))}));

    // Half is neither full nor the tenth a new site starts with, so a reset either way would show.
    farm->hp = 0.5 * farm->max_hp;
    ASSERT_TRUE(map.reseed_farm(*farm).ok());
    EXPECT_FALSE(farm->done);
    EXPECT_TRUE(farm->reseeding);
    EXPECT_EQ(farm->farm_stage(), "farm_cnst1");
    EXPECT_DOUBLE_EQ(farm->hp, 0.5 * farm->max_hp);  // a reseed keeps the hit points
    EXPECT_DOUBLE_EQ(farm->take_food(1.0), 0.0);     // nothing from a site

    builders(*farm, 1);
    for (int i = 0; i < 2000 && !farm->done; ++i) map.step(0.05);
    ASSERT_TRUE(farm->done);
    EXPECT_FALSE(farm->reseeding);
    EXPECT_DOUBLE_EQ(farm->food, map.farm_food(0));

    // A saved farm comes back with no more than a crop.
    JsonValue row;
    farm->save_row(row);
    row["food"] = 1e9;
    // Clears the cells first, so the restored farm can stand on the same origin.
    map.on_building_destroyed(*farm, true);
    Building* back = Building::restore(map, row, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->food, map.farm_food(0));
}

TEST_F(BuildingTest, DamageBurnsRepairPutsOutAndZeroHitPointsDestroys) {
    Building* b = map.place_building("barracks", {10, 10}, true);
    ASSERT_NE(b, nullptr);
    const double full = b->max_hp;
    // The hit points go down and up again, so flames must shrink and go out as well as grow.
    const struct {
        double ratio;
        const char* flames;
    } cases[] = {{0.7, ""}, {0.65, "fire_m"}, {0.32, "fire_l"}, {0.5, "fire_m"}, {0.67, ""}};
    for (const auto& c : cases) {
        b->hp = c.ratio * full;
        b->update_fire();
        EXPECT_EQ(b->flames_name(), c.flames) << c.ratio;
        EXPECT_EQ(b->flames() != nullptr, *c.flames != 0) << c.ratio;
    }
    // One repairer restores everything in four build times; at full nothing changes.
    b->hp = 0.5 * full;
    b->update_fire();
    // One build time of repair gives back a quarter of the full hit points, 0.5 to 0.75, and
    // repair refreshes the flames by itself.
    b->repair(b->work_needed);
    EXPECT_DOUBLE_EQ(b->hp, 0.75 * full);
    EXPECT_EQ(b->flames_name(), "");
    b->repair(10.0 * b->work_needed);
    EXPECT_DOUBLE_EQ(b->hp, full);

    // A site burns down like a finished building.
    Building* site = map.place_building("house", {20, 20}, false);
    ASSERT_NE(site, nullptr);
    site->take_damage(site->hp + 1.0, nullptr);
    EXPECT_FALSE(site->alive);
    EXPECT_TRUE(site->fading());
    // The cells are free at once, while the picture is still fading.
    EXPECT_FALSE(map.is_occupied({20, 20}));
}

TEST_F(BuildingTest, SavedRowsBringBuildingsBackAndBadRowsMakeNothing) {
    Building* gate = map.place_building("gate", {10, 10}, true, "y");
    Building* tc = map.place_building("tc", {20, 20}, true);
    Building* site = map.place_building("house", {30, 10}, false);
    Building* farm = map.place_building("farm", {30, 20}, true);
    Building* foe = map.place_foe_building("barracks", {5, 30}, false, "x", 2);
    ASSERT_TRUE(gate && tc && site && farm && foe);
    map.set_gate_locked(*gate, true);
    // Values unlike those of a fresh building, so a field lost in saving or restoring changes the
    // second row.
    tc->reseeds = 3;
    tc->queue = {"villager"};
    tc->qt = 1.5;
    tc->hp = 123.25;
    tc->store_relic(*map.add_relic(tc->tp));
    site->work = 4.5;
    site->hp = 40.0;
    ASSERT_GT(farm->take_food(100.0), 0.0);
    foe->work = 7.0;

    std::vector<std::pair<JsonValue, int>> rows;
    for (Building* b : {gate, tc, site, farm, foe}) {
        JsonValue row;
        b->save_row(row);
        EXPECT_EQ(b->save_list(), b->team == 0 ? "buildings" : "foes");
        // The seat travels beside the row because restore takes it as a separate argument.
        rows.emplace_back(row, b->team);
    }
    // The originals go before any row is restored, since each comes back on its old cells; the
    // rival's has its own removal call.
    for (Building* b : {gate, tc, site, farm}) map.on_building_destroyed(*b, true);
    map.on_foe_destroyed(*foe);
    for (const auto& [row, seat] : rows) {
        Building* back = Building::restore(map, row, seat);
        ASSERT_NE(back, nullptr) << row.dump();
        JsonValue again;
        back->save_row(again);
        EXPECT_EQ(again, row);
    }
    EXPECT_TRUE(map.grid_of(0).is_solid({10, 11}));  // the gate came back locked

    const struct {
        const char* what;
        const char* row;
        int seat;
    } bad[] = {
        {"unknown kind", R"({"k": "castle2", "o": [1, 1], "done": true})", 0},
        {"footprint off the map", R"({"k": "house", "o": [39, 39], "done": true})", 0},
        {"origin not cells", R"({"k": "house", "o": [1.5, 1], "done": true})", 0},
        {"no such seat", R"({"k": "house", "o": [1, 1], "done": true})", 7},
        {"not an object", R"(["house", [1, 1]])", 0},
    };
    for (const auto& c : bad) EXPECT_EQ(Building::restore(map, *Json::parse(c.row), c.seat), nullptr) << c.what;
    // Unlike the rows above, this one is mended, not refused: the hit points are cut to the
    // maximum, and the queue drops the number, the unknown names and "74", which a Town Center
    // doesn't train.
    Building* odd = Building::restore(
        map,
        *Json::parse(R"({"k": "tc", "o": [1, 1], "done": true, "hp": 1e300, "q": [1, "x", "villager", "07", "74"]})"),
        0);
    ASSERT_NE(odd, nullptr);
    EXPECT_DOUBLE_EQ(odd->hp, odd->max_hp);
    EXPECT_EQ(odd->queue, (std::vector<std::string>{"villager"}));
}

}  // namespace
}  // namespace quill
