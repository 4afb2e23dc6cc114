// Villagers at work on a match made from the store the sample copy imports
// to, stepped headless with a fixed frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/defs.h"
#include "engine/format.h"
#include "map_fixtures.h"
#include "sample_store.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/res_node.h"
#include "units/resource_registry.h"
#include "units/villager.h"

namespace quill {
namespace {

constexpr double DT = 0.05;

// The world is held by pointer because it is made only after SetUp has loaded the store. TearDown
// goes the other way: first the message connection, then the world, then the store.
class SampleVillagers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::SampleStore::load());
        world = std::make_unique<test::MapInTree>(96);
        GameMap& map = *world->map;
        heard = map.message.connect([this](const std::string& t, const GameMap::Args& a, const std::string&) {
            said.push_back(Format::fill(t, a));
        });
        // The Town Center on open ground in the middle, nothing else near.
        centre = MatchStart::centre_of(map);
        map.clear_resources(centre, 14.0);
        tc = map.place_building("tc", {centre.x - 2, centre.y - 2}, true);
        ASSERT_NE(tc, nullptr);
    }
    void TearDown() override {
        heard.disconnect();
        world.reset();
        test::SampleStore::unload();
    }
    GameMap& map() { return *world->map; }
    Villager& villager(Vec2 at) {
        auto* v = dynamic_cast<Villager*>(map().make_unit("villager", 0, at));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // Returns the game time spent, so a result below `seconds` means `done` held in time, and one
    // at or past it that time ran out. The condition is asked once before each step, which lets a
    // test watch the run from inside it.
    template <class F>
    double run_until(F done, double seconds) {
        double t = 0.0;
        for (; t < seconds && !done(); t += DT) world->tree.frame(DT);
        return t;
    }

    std::unique_ptr<test::MapInTree> world;
    Vec2i centre;
    Building* tc = nullptr;
    Connection heard;
    std::vector<std::string> said;
};

TEST_F(SampleVillagers, WoodFromATreeFiveCellsFromTheTownCenterComesInWholeLoads) {
    // Five cells beyond the Town Center's east side.
    const Recti r = tc->rect();
    // x + w - 1 is the last column the building covers, so adding 5 gives the fifth cell beyond
    // it.
    const Vec2i cell{r.x + r.w - 1 + 5, r.y + 1};
    ResNode* oak = map().spawn_res_node("trees", 0, cell);
    ASSERT_NE(oak, nullptr);
    const int cap = map().carry_cap("wood");
    ASSERT_GT(cap, 0);
    ASSERT_LT(cap * 3, oak->amount);
    Villager& v = villager({float(centre.x), float(centre.y + 3)});
    v.order_gather(*oak);
    std::vector<int> steps;
    int last = map().stock["wood"];
    // The condition also does the recording: it checks the load at each step and notes each change
    // of the stock, until four deliveries are in.
    run_until(
        [&] {
            EXPECT_LE(v.carry_n, cap);
            if (map().stock["wood"] != last) {
                steps.push_back(map().stock["wood"] - last);
                last = map().stock["wood"];
            }
            return steps.size() >= 4;
        },
        600.0);
    EXPECT_EQ(steps, std::vector<int>(4, cap));
    EXPECT_EQ(v.job, "gather");
    EXPECT_EQ(v.res.get(), oak);
}

TEST_F(SampleVillagers, AFarmIsBuiltFarmedExhaustedAndSownAgain) {
    const Recti r = tc->rect();
    Building* farm = map().place_building("farm", {r.x + r.w + 1, r.y}, false);
    ASSERT_NE(farm, nullptr);
    Villager& v = villager({float(r.x + r.w + 1), float(r.y + 4)});
    v.order_build(*farm);
    ASSERT_LT(run_until([&] { return farm->done; }, 600.0), 600.0);
    const double crop = map().farm_food(0);
    EXPECT_DOUBLE_EQ(farm->food, crop);
    run_until([&] { return v.job == "farm" && v.state == Villager::S::Work; }, 10.0);
    EXPECT_EQ(farm->farmer.get(), &v);  // its builder farms it

    // A short crop: two loads and a bit.
    const int cap = map().carry_cap("farm");
    ASSERT_GT(cap, 0);
    // Of 2 * cap + 3 food, two loads reach the stock and the last 3 stay in the villager's hands,
    // since the exhausted farm ends the job without another trip home. The load is emptied as
    // well, because the farmer may already have picked some of the first crop.
    farm->food = 2 * cap + 3;
    v.carry_n = 0;
    const int food0 = map().stock["food"];
    ASSERT_LT(run_until([&] { return v.job.empty(); }, 900.0), 900.0);
    EXPECT_EQ(map().stock["food"] - food0, 2 * cap);
    EXPECT_EQ(v.carry_n, 3);
    EXPECT_LE(farm->food, 0.0);
    EXPECT_EQ(farm->last_farmer.get(), &v);
    const Defs::Building* row = Defs::building("farm");
    ASSERT_NE(row, nullptr);
    const std::string warned = Format::of("A farm is exhausted: sow it again for %d wood, or queue reseeds at the Mill",
                                          row->cost.at("wood"));
    EXPECT_EQ(std::count(said.begin(), said.end(), warned), 1);

    // Sown again for wood; the last farmer builds it and farms the new crop.
    map().stock["wood"] = 1000;
    // Sowing again takes the wood at once and turns the farm back into an unfinished site, which
    // then needs a builder like a new one.
    ASSERT_FALSE(map().reseed_farm(*farm).refused());
    EXPECT_EQ(map().stock["wood"], 1000 - row->cost.at("wood"));
    EXPECT_FALSE(farm->done);
    v.order_build(*farm);
    ASSERT_LT(run_until([&] { return farm->done; }, 600.0), 600.0);
    EXPECT_DOUBLE_EQ(farm->food, crop);
    run_until([&] { return v.job == "farm"; }, 5.0);
    EXPECT_EQ(farm->farmer.get(), &v);

    // Next time a reseed waits at the Town Center: the farmer sows on its own.
    tc->reseeds = 1;
    // One unit left ends the crop soon, and emptying the messages makes the counts below belong to
    // this crop alone.
    farm->food = 1;
    said.clear();
    // The farm dropping back to not done is the sign of the new sowing. The queued reseed is used
    // up and no exhausted warning is given.
    ASSERT_LT(run_until([&] { return !farm->done; }, 300.0), 300.0);
    EXPECT_EQ(tc->reseeds, 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), "A farm is sown again from the reseed queue"), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), warned), 0);
    EXPECT_EQ(v.job, "build");
    EXPECT_FALSE(farm->farmer.valid());  // none until it is sown
    ASSERT_LT(run_until([&] { return farm->done && v.job == "farm"; }, 600.0), 600.0);
    EXPECT_EQ(farm->farmer.get(), &v);
}

TEST_F(SampleVillagers, AHouseBuiltByTwoVillagers) {
    const Recti r = tc->rect();
    Building* house = map().place_building("house", {r.x + r.w + 2, r.y}, false);
    ASSERT_NE(house, nullptr);
    const Recti h = house->rect();
    // The seconds one builder needs. Requiring more than 5 keeps the later comparison telling: at
    // 5, two builders take 5 / 1.6245, about 3.1, so one working alone would miss that by more
    // than the 1.0 allowed.
    const double T = house->work_needed / map().build_rate();
    ASSERT_GT(T, 5.0);
    Villager& a = villager({float(h.x - 1), float(h.y)});
    Villager& b = villager({float(h.x + h.w), float(h.y)});
    a.order_build(*house);
    b.order_build(*house);
    int pop_cap = map().pop_cap;
    // Both must be at work before the clock starts, or the walk would count as building time.
    run_until([&] { return a.state == Villager::S::Work && b.state == Villager::S::Work; }, 10.0);
    bool both = false;
    const double took = run_until(
        [&] {
            // Kept once seen, so it is enough that both were counted in one of the steps.
            both = both || house->workers_last() == 2;
            return house->done;
        },
        3.0 * T);
    EXPECT_TRUE(house->done);
    EXPECT_TRUE(both);
    // Two builders take the build time over 2 to the power 0.7.
    EXPECT_NEAR(took, T / 1.6245, 1.0);
    EXPECT_DOUBLE_EQ(house->hp, house->max_hp);
    EXPECT_GT(map().pop_cap, pop_cap);
    // One more step after the house is done gives both villagers a tick in which to leave the
    // build job.
    world->tree.frame(DT);
    EXPECT_NE(a.job, "build");
    EXPECT_NE(b.job, "build");
}

}  // namespace
}  // namespace quill
