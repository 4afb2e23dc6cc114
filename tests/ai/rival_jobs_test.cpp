// A computer player's villager jobs and economy on a generated map.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "../units/fake_art.h"
#include "../units/loaded_rules.h"
#include "ai/rival.h"
#include "engine/files.h"
#include "engine/scene_tree.h"
#include "support/temp_dir.h"
#include "units/foe_building.h"
#include "units/foe_villager.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/res_node.h"
#include "units/resource_registry.h"

namespace quill {
namespace {

// The town rules with the gatherers' rates and loads.
test::RulesDoc economy_rules() {
    test::RulesDoc r = test::town();
    // These four share one rate and load, while the farmer below works slower, at 0.3 against 0.4.
    for (int id : {123, 120, 579, 124}) r.unit(id, "Gatherer", {{"work_rate", 0.4}, {"capacity", 10}});
    r.unit(214, "Farmer", {{"work_rate", 0.3}, {"capacity", 10}});
    return r;
}

// Runs a whole match inside a scene tree, so that villagers walk, gather and deliver when a test
// steps frames. Tests that need just a decision call the rival directly and leave the clock alone.
class RivalJobs : public ::testing::Test {
protected:
    // Private files go to this test's temporary folder, and TearDown clears the setting so that it
    // does not reach the next test.
    void SetUp() override { Files::set_private_root(dir.path()); }
    void TearDown() override { Files::set_private_root({}); }

    // A started rival on a map in a scene tree, so the whole match steps.
    Rival& started(int size = 128, int64_t seed = 7) {
        auto m = std::make_unique<GameMap>();
        // The plain pointer is taken before change_scene receives ownership, after which m is
        // empty.
        map = m.get();
        map->set_art(&art);
        map->generate(size, seed);
        map->make_rival = [](GameMap& g, int, int civ) { return std::make_unique<Rival>(g, civ); };
        tree.change_scene(std::move(m));
        tree.frame(0.0);
        const GameSetup::AiEntry one{0, 0};
        // EXPECT is used because gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns a reference.
        EXPECT_TRUE(map->start_rivals(MatchStart::centre_of(*map), std::span(&one, 1)));
        return static_cast<Rival&>(*map->rival_of(1));
    }
    // The cast is unchecked and relies on the list holding FoeVillager objects. An index past the
    // end throws.
    static FoeVillager& nth(Rival& r, size_t i) { return static_cast<FoeVillager&>(*r.villagers.at(i)); }
    void run(double seconds) {
        // Rounding matters: 0.3 / 0.1 comes out just under 3 and would be cut to two frames.
        for (int i = 0; i < int(std::lround(seconds / 0.1)); ++i) tree.frame(0.1);
    }

    test::TempDir dir;
    test::LoadedRules rules{economy_rules()};
    test::FakeArt art;
    // Declared after the folder, rules and art, so it is destroyed before them, together with the
    // map it owns, which uses the art.
    SceneTree tree;
    GameMap* map = nullptr;
};

TEST_F(RivalJobs, GapsAndKeepsFollowTheOtherWorkers) {
    Rival& r = started();
    ASSERT_EQ(r.workers(), 6);
    r.stock = {{"food", 5000}, {"wood", 5000}, {"gold", 5000}, {"stone", 5000}};
    // The expected gaps are built from the rival's own shares, so the table holds whatever those
    // shares are.
    const auto shares = r.shares();
    // The other five villagers' jobs, and what the sixth, a wood gatherer, is told.
    const struct {
        std::array<const char*, 5> others;  // "food" farms, else the gathered kind; "" idle; "build"
        double wood_gap;
        bool keeps;
    } cases[] = {
        {{"", "", "", "", ""}, shares.at("wood"), true},
        {{"wood", "wood", "wood", "wood", "wood"}, shares.at("wood") - 1.0, false},
        {{"food", "food", "gold", "stone", "build"}, shares.at("wood"), true},
        {{"food", "wood", "wood", "wood", "gold"}, shares.at("wood") - 0.6, false},
        {{"food", "food", "wood", "gold", "stone"}, shares.at("wood") - 0.2, true},
    };
    FoeVillager& me = nth(r, 5);
    me.job = "gather";
    me.gather_kind = "wood";
    // The gap is the share less the fraction of the other five on that resource: three on wood
    // take off 3/5 = 0.6. The villager asked about is left out, which is why the first case shows
    // the full share although he gathers wood himself. He stays with one other on wood and leaves
    // with three.
    for (const auto& c : cases) {
        for (size_t i = 0; i < 5; ++i) {
            FoeVillager& v = nth(r, i);
            const std::string k = c.others[i];
            // A farmer is marked by its job and keeps "food" as its kind. A builder's kind becomes
            // "build", which names no resource.
            v.job = k.empty() ? "" : k == "build" ? "build" : k == "food" ? "farm" : "gather";
            v.gather_kind = k;
        }
        const Rival::Gaps g = r.gaps(me);
        EXPECT_NEAR(g.at("wood"), c.wood_gap, 1e-9) << c.others[1];
        EXPECT_EQ(r.keeps(me), c.keeps) << c.others[1];
    }
    // The crowd of the last case is still in place. A farmer stays at his work, while a builder is
    // free for a new job.
    me.job = "farm";
    EXPECT_TRUE(r.keeps(me));
    me.job = "build";
    EXPECT_FALSE(r.keeps(me));
}

TEST_F(RivalJobs, BuilderLimitsAndTheFarmHungerFollowTheWorkforce) {
    Rival& r = started();
    const struct {
        int workers;
        int site, wall;
    } limits[] = {{6, 4, 2}, {10, 6, 3}, {20, 8, 5}, {40, 8, 8}};
    // The rows must rise, because the loop can add workers but not remove them. The last row
    // leaves the 40 that the farm figures below rely on.
    for (const auto& c : limits) {
        while (r.workers() < c.workers) ASSERT_NE(r.spawn_villager(), nullptr);
        EXPECT_EQ(r.site_limit(false), c.site) << c.workers;
        EXPECT_EQ(r.site_limit(true), c.wall) << c.workers;
    }
    // 40 workers: 40 x (0.3 + 0.15 x hunger), less the food spots served.
    const int served = r.served("food");
    const struct {
        double food;
        int farms;
    } hunger[] = {{0, 18}, {150, 15}, {300, 12}, {5000, 12}};
    // Hunger falls from 1 at no food to 0 at 300: with 150 it is 0.5, so 40 x 0.375 = 15. At 5000
    // it stays 0 and does not turn negative.
    for (const auto& c : hunger) {
        r.stock["food"] = c.food;
        EXPECT_EQ(r.farms_wanted(), std::clamp(c.farms - served, 0, 12)) << c.food;
    }
    // A berry bush eaten up serves no more: one farm more is wanted.
    const CellSet<ResNode>* food = map->resources->res_set("food");
    ASSERT_NE(food, nullptr);
    ResNode* served_bush = nullptr;
    food->for_each([&](int, ResNode* n) {
        // The walk visits the whole set, so the null check keeps the first bush within 9 cells of
        // the Town Center.
        if (!served_bush && std::hypot(double(n->cell.x) - r.tc()->tp.x, double(n->cell.y) - r.tc()->tp.y) <= 9.0) {
            served_bush = n;
        }
    });
    ASSERT_NE(served_bush, nullptr);
    map->remove_res(served_bush);
    EXPECT_EQ(r.served("food"), served - 1);
    // Food is still 5000 from the last row, so the base figure is 12, and one spot less served
    // adds one farm.
    EXPECT_EQ(r.farms_wanted(), std::clamp(12 - served + 1, 0, 12));
}

TEST_F(RivalJobs, AssignMatchesThePlainScanAndSpreadsVillagersOverSpots) {
    Rival& r = started();
    const MapBuilding* tc = r.tc();
    ASSERT_NE(tc, nullptr);
    // Every villager in turn, each taking the job it is given, so crowds build up.
    std::map<const ResNode*, int> on;
    for (int i = 0; i < 30; ++i) {
        Mob* made = r.spawn_villager();
        ASSERT_NE(made, nullptr);
        auto& v = static_cast<FoeVillager&>(*made);
        const MapActor::Job plain = r.choose_job(v, Rival::Scan::Plain);
        // The windowed search must pick exactly what the plain scan picks. Both are asked before
        // the villager changes, so they see the same crowd.
        ASSERT_EQ(r.choose_job(v, Rival::Scan::Windows), plain) << i;
        const MapActor::Job job = r.assign(v);
        ASSERT_EQ(job, plain) << i;
        ASSERT_FALSE(job.empty());
        ASSERT_EQ(job.job, "gather");
        const ResNode* spot = job.res.get();
        // The reach is a square: each axis is limited on its own, so a corner spot may lie farther
        // off in a straight line.
        EXPECT_LE(std::abs(spot->cell.x - int(tc->tp.x)), Rival::GATHER_R);
        EXPECT_LE(std::abs(spot->cell.y - int(tc->tp.y)), Rival::GATHER_R);
        // Counts up to and including CROWD pass, so a spot takes at most that many of these
        // villagers.
        EXPECT_LT(++on[spot], Rival::CROWD + 1);
        // The job is written to the villager by hand so that the next round counts him at his
        // spot.
        v.job = job.job;
        v.gather_kind = job.kind;
        v.res = job.res;
    }
    // A spot it could not reach is left alone for 90 seconds of its clock.
    const MapActor::Job next = r.assign(nth(r, 0));
    ASSERT_FALSE(next.empty());
    r.mark_unreachable(*next.res);
    EXPECT_TRUE(r.spot_avoided(*next.res));
    EXPECT_NE(r.assign(nth(r, 0)).res.get(), next.res.get());
}

TEST_F(RivalJobs, ASiteGetsBuildersUnderItsLimitAndAnAvoidedOneNone) {
    Rival& r = started();
    const Vec2i at{r.base.x + 4, r.base.y + 4};
    Building* site = nullptr;
    // A null result means the house does not fit there, so up to eight cells in a row are tried.
    for (int d = 0; d < 8 && !site; ++d) site = map->place_foe_building("house", {at.x + d, at.y}, false, "x", 1);
    ASSERT_NE(site, nullptr);
    const MapActor::Job job = r.assign(nth(r, 0));
    EXPECT_EQ(job.job, "build");
    EXPECT_EQ(job.site.get(), site);
    r.mark_site_bad(*site);
    // The site still stands unfinished and the same villager asks, so the mark alone turns him
    // away.
    EXPECT_NE(r.assign(nth(r, 0)).job, "build");
}

TEST_F(RivalJobs, ItsVillagersGatherIntoTheStockAndTheBooksStayFair) {
    Rival& r = started();
    run(120.0);
    int delivered = 0;
    for (std::string_view res : Defs::RES_NAMES) delivered += int(r.gathered[std::string(res)]);
    EXPECT_GT(delivered, 100);
    int above_start = 0;
    // Each comparison adds 0 or 1, counting the resources that ended above their start. One is
    // enough, since the rival also spends while it gathers.
    for (std::string_view res : Defs::RES_NAMES)
        above_start += r.stock[std::string(res)] > r.start_stock[std::string(res)];
    EXPECT_GT(above_start, 0);
    const JsonValue books = r.audit();
    for (const auto& [res, row] : books.items()) EXPECT_EQ(row["unexplained"], 0) << res;
}

}  // namespace
}  // namespace quill
