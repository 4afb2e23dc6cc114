/*
 * Drives villagers through gathering, farming, building, repairing, hunting and saving on a small
 * map with made-up rules. A test gives an order or deals damage, steps the tree in frames of 0.05
 * seconds, and then reads the villager's job, state, load and target along with the map's stock
 * and messages. The pieces meet in the map: a drop site must stand for a load to become stock, and
 * a finished, exhausted or vanished target decides the next job. Some tests cut a path or set a
 * load by hand to reach a case without waiting for it.
 */
#include "units/villager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../core/town_rules.h"
#include "engine/format.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/building.h"
#include "units/carcass.h"
#include "units/game_map.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace quill {
namespace {

constexpr double DT = 0.05;

// The town tree with the gatherers, the farmer and the builder whose work
// rates and loads the villagers read.
test::RulesDoc villager_rules() {
    // The capacities of 10 are what the loads in the tests rest on, and the cost of 60 set below
    // is the price the exhausted farm message names.
    test::RulesDoc r = test::town();
    r.doc["units"]["83"]["speed"] = 0.8;
    r.unit(123, "Lumberjack", {{"work_rate", 0.4}, {"capacity", 10}});
    r.unit(579, "Gold Miner", {{"work_rate", 0.3}, {"capacity", 10}});
    r.unit(120, "Forager", {{"work_rate", 0.3}, {"capacity", 10}});
    r.unit(122, "Hunter", {{"work_rate", 0.4}, {"capacity", 10}});
    r.unit(214, "Farmer", {{"work_rate", 0.4}, {"capacity", 10}});
    r.unit(118, "Builder", {{"work_rate", 1.0}});
    r.doc["units"]["50"]["cost"] = JsonValue::array({JsonValue::array({1, 60})});
    return r;
}

// The order of the members matters: the rules are loaded before the map that reads them is made,
// and the message handler comes after the map it listens to and the list it fills.
class VillagerTest : public ::testing::Test {
protected:
    test::LoadedRules rules{villager_rules()};
    test::MapInTree world{40};
    GameMap& map = *world.map;
    std::vector<std::string> said;
    Connection heard = map.message.connect([this](const std::string& t, const GameMap::Args& a, const std::string&) {
        said.push_back(Format::fill(t, a));
    });

    Villager& villager(Vec2 at) {
        Mob* m = map.make_unit("villager", 0, at);
        EXPECT_NE(m, nullptr);
        auto* v = dynamic_cast<Villager*>(m);
        EXPECT_NE(v, nullptr);
        return *v;
    }
    ResNode& tree(Vec2i cell) {
        if (ResNode* old = map.resources->at(cell)) map.remove_res(old);
        ResNode* r = map.spawn_res_node("trees", 0, cell);
        EXPECT_NE(r, nullptr);
        return *r;
    }
    ResNode& mine(Vec2i cell) {
        ResNode* r = map.spawn_res_node("gold", 0, cell);
        EXPECT_NE(r, nullptr);
        return *r;
    }
    Building& tc(Vec2i origin = {10, 10}) {
        Building* b = map.place_building("tc", origin, true);
        EXPECT_NE(b, nullptr);
        return *b;
    }
    void run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += DT) world.tree.frame(DT);
    }
    // Steps until `done` holds, at most `seconds`; whether it did.
    template <class F>
    bool run_until(F done, double seconds) {
        // The condition is asked before each step, so one that already holds costs no time, and
        // once more after the last, so a result reached by the final step still counts.
        for (double t = 0.0; t < seconds; t += DT) {
            if (done()) return true;
            world.tree.frame(DT);
        }
        return done();
    }
    int said_count(const std::string& text) const { return int(std::count(said.begin(), said.end(), text)); }
};

TEST_F(VillagerTest, AGatherOrderForAnotherKindThrowsTheLoadAwayTheSameKindKeepsIt) {
    Villager& v = villager({20, 20});
    ResNode& gold = mine({24, 20});
    ResNode& oak = tree({20, 25});
    ResNode& pine = tree({25, 25});
    struct Case {
        ResNode* res;
        int kept;
    };
    // The load is set to 10 wood before each order. The two trees keep it, and the gold mine,
    // being another kind, empties it with the order itself, before a step is run.
    for (const Case& c : {Case{&oak, 10}, Case{&pine, 10}, Case{&gold, 0}}) {
        v.carry_n = 10;
        v.carry_kind = "wood";
        v.order_gather(*c.res);
        EXPECT_EQ(v.carry_n, c.kept) << c.res->kind;
        EXPECT_EQ(v.job, "gather");
        EXPECT_EQ(v.state, Villager::S::Goto);
        EXPECT_EQ(v.gather_kind, c.res->kind);
    }
}

TEST_F(VillagerTest, LoadsGoHomeWholeAndNeverPastTheCap) {
    Building& town = tc({10, 10});
    ResNode& oak = tree({17, 12});
    const int cap = map.carry_cap("wood");
    ASSERT_EQ(cap, 10);
    Villager& v = villager({16, 16});
    v.order_gather(oak);
    const int start = map.stock["wood"];
    std::vector<int> steps;
    int last = start;
    for (int i = 0; i < 2000 && steps.size() < 3; ++i) {
        world.tree.frame(DT);
        ASSERT_LE(v.carry_n, cap);
        if (map.stock["wood"] != last) {
            steps.push_back(map.stock["wood"] - last);
            last = map.stock["wood"];
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{cap, cap, cap}));
    EXPECT_EQ(oak.amount, 100 - 3 * cap - v.carry_n);
    (void)town;

    // One long step fills the load to the cap and no further.
    v.order_gather(oak);
    // Standing next to the tree with no path left, the villager arrives on the next tick instead
    // of walking there.
    v.place({float(oak.cell.x), float(oak.cell.y) + 1.0f});
    v.path.clear();
    v.tick(DT);  // arrives
    ASSERT_EQ(v.state, Villager::S::Work);
    v.carry_n = 0;
    const int before = oak.amount;
    // A step of 1000 seconds could yield far more than a load, yet both hand and tree change by
    // exactly 10, and the way home starts in the same tick.
    v.tick(1000.0);
    EXPECT_EQ(v.carry_n, cap);
    EXPECT_EQ(oak.amount, before - cap);
    EXPECT_EQ(v.state, Villager::S::Return);
}

TEST_F(VillagerTest, WithoutADropSiteTheLoadIsKeptAndTheMessageShowsOncePerEightSeconds) {
    ResNode& oak = tree({17, 12});
    Villager& v = villager({16, 12});
    v.carry_n = 10;
    v.carry_kind = "wood";
    const std::string text = "No drop-off for wood: build a Town Center";
    const auto order = [&] {
        v.order_gather(oak);
        // The walk ends first and one more step follows, so that the search for a drop site has
        // run by the time the messages are counted.
        run_until([&] { return v.state != Villager::S::Goto; }, 5.0);
        run(DT);
    };
    order();
    EXPECT_EQ(said_count(text), 1);
    EXPECT_EQ(v.carry_n, 10);  // kept
    EXPECT_TRUE(v.job.empty());
    EXPECT_TRUE(v.is_idle());
    // Two seconds later a repeat stays silent. After 8 more the pause is over and the text shows
    // again.
    run(2.0);
    order();
    EXPECT_EQ(said_count(text), 1);
    run(8.0);
    order();
    EXPECT_EQ(said_count(text), 2);
    EXPECT_EQ(v.carry_n, 10);

    // Ore names the Mining Camp too.
    Villager& miner = villager({20, 20});
    // The miner begins with 4 and ends with 10: it fills up before it looks for a drop site, and
    // the load survives the failed search.
    miner.carry_n = 4;
    miner.carry_kind = "gold";
    miner.order_gather(mine({22, 20}));
    ASSERT_TRUE(run_until([&] { return miner.job.empty(); }, 60.0));
    EXPECT_EQ(said_count("No drop-off for gold: build a Town Center or Mining Camp"), 1);
    EXPECT_EQ(miner.carry_n, 10);  // a full load, kept
}

// A walk that ends short of its work is planned again; one that cannot be
// planned again is given up, and nothing is taken from afar.
TEST_F(VillagerTest, AWalkEndingShortIsPlannedAgainOrGivenUp) {
    tc({10, 10});
    ResNode& oak = tree({25, 25});
    Villager& v = villager({18, 18});
    v.order_gather(oak);
    ASSERT_GT(v.path.size(), 2u);
    // Only the first waypoint stays, so the path runs out short of the tree. The length asserted
    // above makes sure that something is cut.
    v.path.resize(1);  // the path is cut on the way
    ASSERT_TRUE(run_until([&] { return v.state == Villager::S::Work; }, 20.0));
    EXPECT_LE(std::max(std::abs(v.cell().x - 25), std::abs(v.cell().y - 25)), 1);

    // The tree is walled in after the walk began, with no other to go to.
    map.remove_res(&oak);
    ResNode& far = tree({30, 30});
    v.order_gather(far);
    ASSERT_FALSE(v.path.empty());
    // Closes the eight cells round the tree but not its own. The order comes first, as the walk
    // must be planned while a way still exists.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) map.set_solid({30 + dx, 30 + dy}, true);
    v.path.resize(1);
    run(3.0);
    EXPECT_TRUE(v.job.empty());
    EXPECT_EQ(far.amount, 100);
    EXPECT_NE(v.state, Villager::S::Work);
}

TEST_F(VillagerTest, AFarmGivesWhatItHoldsAndSaysWhenItIsExhausted) {
    tc({10, 10});
    Building* farm = map.place_building("farm", {16, 10}, true);
    ASSERT_NE(farm, nullptr);
    // The 13.5 splits into a load of 10, then 3 in hand, and 0.5 that makes no whole unit. That
    // rest is written off: food ends at exactly 0.
    farm->food = 13.5;
    Villager& v = villager({15, 15});
    v.order_farm(*farm);
    EXPECT_EQ(farm->farmer.get(), &v);
    const int start = map.stock["food"];
    ASSERT_TRUE(run_until([&] { return v.job.empty(); }, 200.0));
    // Ten delivered, three carried, the last half unit left in the ground.
    EXPECT_EQ(map.stock["food"] - start, 10);
    EXPECT_EQ(v.carry_n, 3);
    EXPECT_EQ(farm->food, 0.0);
    EXPECT_EQ(farm->last_farmer.get(), &v);
    EXPECT_FALSE(farm->farmer.valid());
    EXPECT_EQ(said_count("A farm is exhausted: sow it again for 60 wood, or queue reseeds at the Mill"), 1);
}

TEST_F(VillagerTest, AFinishedBuildingSendsItsBuilderOnUnlessAQueueWaits) {
    struct Case {
        const char* kind;
        bool queued;
        const char* job;
    };
    const Case cases[] = {
        {"lumber_camp", false, "gather"},
        {"mill", false, "gather"},
        {"farm", false, "farm"},
        {"lumber_camp", true, "build"},
    };
    tc({4, 4});
    ResNode& oak = tree({17, 25});
    ResNode* bush = map.spawn_res_node("berries", 0, {22, 25});
    ASSERT_NE(bush, nullptr);
    int x = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.queued ? " queued" : ""));
        Building* site = map.place_building(c.kind, {x, 14}, false);
        ASSERT_NE(site, nullptr);
        // The house site is laid in all four cases but queued only in the last, so the first three
        // show that a nearby site alone does not draw the builder.
        Building* next = map.place_building("house", {x, 22}, false);
        ASSERT_NE(next, nullptr);
        Villager& v = villager({float(x) - 1.0f, 13.0f});
        std::vector<Ref<Building>> queue;
        if (c.queued) queue.emplace_back(next);
        v.order_build(*site, queue);
        ASSERT_TRUE(run_until([&] { return site->done; }, 200.0));
        run(0.2);
        EXPECT_EQ(v.job, c.job);
        // The work chosen fits the building: berries for the mill, the tree for the lumber camp.
        if (std::string(c.job) == "gather") {
            EXPECT_EQ(v.res.get(), std::string(c.kind) == "mill" ? bush : &oak);
        }
        if (c.queued) {
            EXPECT_EQ(v.site.get(), next);
        }
        if (std::string(c.kind) == "farm") {
            EXPECT_EQ(site->farmer.get(), &v);
        }
        x += 4;
    }
}

TEST_F(VillagerTest, ARepairGoesBackToTheJobBeforeIt) {
    Building& town = tc({10, 10});
    Building* house = map.place_building("house", {18, 10}, true);
    ASSERT_NE(house, nullptr);
    ResNode& oak = tree({16, 17});
    ResNode& pine = tree({19, 18});
    Villager& v = villager({15, 16});
    v.order_gather(oak);
    run(1.0);

    town.take_damage(town.max_hp * 0.2, nullptr);
    // With the second argument true, the job under way is kept as the one to come back to.
    v.order_repair(town, true);
    EXPECT_EQ(v.resume_job(), "gather");
    house->take_damage(house->max_hp * 0.1, nullptr);
    v.order_repair(*house, true);  // a repair within a repair keeps the first job
    EXPECT_EQ(v.resume_job(), "gather");
    ASSERT_TRUE(run_until([&] { return v.job != "repair"; }, 300.0));
    EXPECT_DOUBLE_EQ(house->hp, house->max_hp);
    EXPECT_EQ(v.job, "gather");
    EXPECT_EQ(v.res.get(), &oak);

    // With the tree gone meanwhile, the nearest of its kind.
    house->take_damage(house->max_hp * 0.1, nullptr);
    v.order_repair(*house, true);
    map.remove_res(&oak);
    ASSERT_TRUE(run_until([&] { return v.job != "repair"; }, 300.0));
    EXPECT_EQ(v.job, "gather");
    EXPECT_EQ(v.res.get(), &pine);
}

TEST_F(VillagerTest, RepairersDrawTheBuildingsAttackersOnThemselves) {
    Building& town = tc({10, 10});
    town.take_damage(town.max_hp * 0.5, nullptr);
    Mob* near = map.make_unit("74", 1, {16.0f, 16.0f});
    Mob* far = map.make_unit("74", 1, {35.0f, 35.0f});
    ASSERT_TRUE(near && far);
    // Both attackers start on the Town Center. Work on the repair pulls over the near one, which
    // stands close to the villager. The far one, 20 tiles off on both axes, keeps its target.
    near->target = Ref<MapObject>(town);
    far->target = Ref<MapObject>(town);
    Villager& v = villager({15, 15});
    v.order_repair(town);
    ASSERT_TRUE(run_until([&] { return v.state == Villager::S::Work; }, 20.0));
    run(1.0);
    EXPECT_EQ(near->target.get(), &v);
    EXPECT_EQ(far->target.get(), &town);  // beyond 12 tiles
}

TEST_F(VillagerTest, AnAnimalThatBitesIsHuntedThenTheVillagerGoesBack) {
    map.unit_makers.animal = nullptr;  // plain animals: they stand, and leave what the test gives
    tc({10, 10});
    ResNode& oak = tree({20, 20});
    Villager& v = villager({19, 19});
    v.order_gather(oak);
    run(1.0);
    Mob* wolf = map.make_animal("wolf", {21.0f, 18.0f});
    ASSERT_NE(wolf, nullptr);
    // The attacker passed with the damage becomes the prey, and the gathering is set aside to be
    // taken up again later.
    v.take_damage(1.0, wolf);
    EXPECT_EQ(v.job, "hunt");
    EXPECT_EQ(v.prey.get(), wolf);
    EXPECT_TRUE(v.is_idle() || !v.path.empty());
    ASSERT_TRUE(run_until([&] { return !wolf->alive; }, 60.0));
    run(0.2);
    EXPECT_EQ(v.job, "gather");  // no carcass: back to the tree
    EXPECT_EQ(v.res.get(), &oak);

    // A carcass where the prey fell is gathered instead.
    Mob* boar = map.make_animal("boar", {22.0f, 22.0f});
    ASSERT_NE(boar, nullptr);
    v.order_hunt(*boar);
    ASSERT_TRUE(run_until([&] { return !boar->alive; }, 60.0));
    // Laid where the boar fell before another step runs, so it is there when the villager looks
    // for what to do after the kill.
    Carcass* meat = map.spawn_carcass({boar->tp, 200, 0, "u48_die_blue"});
    ASSERT_NE(meat, nullptr);
    run(0.2);
    EXPECT_EQ(v.job, "gather");
    EXPECT_EQ(v.res.get(), meat);
    EXPECT_EQ(v.gather_kind, "food");
}

TEST_F(VillagerTest, AnIdleVillagerBuildsACampNearbyOnItsOwn) {
    tc({4, 4});
    Villager& v = villager({20, 20});
    Building* far_camp = map.place_building("lumber_camp", {30, 30}, false);  // 14 or more away
    Building* house = map.place_building("house", {22, 22}, false);           // not a camp
    ASSERT_TRUE(far_camp && house);
    run(2.0);
    EXPECT_TRUE(v.job.empty());
    Building* camp = map.place_building("mining_camp", {24, 16}, false);
    ASSERT_NE(camp, nullptr);
    // At (24, 16) the camp is 4 cells off on each axis, about 5.7 away and in range, while the one
    // at (30, 30) is about 14.1 away and was passed over. The villager has to notice it within 1.1
    // seconds.
    run(1.1);
    EXPECT_EQ(v.job, "build");
    EXPECT_EQ(v.site.get(), camp);
}

// The saved row keeps the load, the kind and the job's target; a restored
// villager takes its job up again.
TEST_F(VillagerTest, ASavedVillagerComesBackToItsJobWithItsLoad) {
    tc({10, 10});
    ResNode& oak = tree({20, 20});
    Villager& v = villager({18, 18});
    v.order_gather(oak);
    v.carry_n = 7;
    v.carry_kind = "wood";
    JsonValue row;
    v.save_row(row);
    EXPECT_EQ(row["job"], "gather");
    // The target is saved as the tree's cell, so restoring has to find a node there again.
    EXPECT_EQ(row["jt"], JsonValue::array({20, 20}));
    EXPECT_EQ(row["cn"], 7);

    struct Case {
        const char* what;
        JsonValue change;
        const char* job;
        int load;
    };
    // An excess load is cut to the cap, 5000 to 10. A target that cannot be found leaves the
    // villager without a job but with its 7 wood. The farm case ends that way because cell (20,
    // 20) holds a tree.
    const Case cases[] = {
        {"as saved", JsonValue::object(), "gather", 7},
        {"a load past any cap", {{"cn", 5000}}, "gather", 10},
        {"no tree there now", {{"jt", {3, 3}}}, "", 7},
        {"a job without its target", {{"jt", nullptr}}, "", 7},
        {"a farm order where no farm stands", {{"job", "farm"}}, "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JsonValue r = row;
        for (auto it = c.change.begin(); it != c.change.end(); ++it) {
            // A null in the change removes the key, and another value replaces it.
            if (it.value().is_null()) {
                r.erase(it.key());
            } else {
                r[it.key()] = it.value();
            }
        }
        auto* back = dynamic_cast<Villager*>(Mob::restore(map, r));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->job, c.job);
        EXPECT_EQ(back->carry_n, c.load);
        EXPECT_EQ(back->carry_kind, "wood");
        EXPECT_EQ(back->male, v.male);
        EXPECT_EQ(back->pre, v.male ? "vm_" : "vf_");
        if (std::string(c.job) == "gather") {
            EXPECT_EQ(back->res.get(), &oak);
        }
    }
}

}  // namespace
}  // namespace quill
