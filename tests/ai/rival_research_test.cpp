/*
 * Drives one rival through the fixture and checks when it researches, what it pays, what it trains
 * and how relics bring it gold. Most tests set the stock by hand, add buildings near the base, let
 * the rival take its turns, then read building queues, running research and stock. The stock links
 * them all: an age being saved for or a research held back reserves resources, and the army may
 * spend only what is left. Several tests end by checking that the books explain the stock.
 */
#include <gtest/gtest.h>

#include "ai/rival_fixture.h"
#include "units/relic.h"

namespace quill {
namespace {

using RivalResearch = test::RivalFixture;

TEST_F(RivalResearch, AgeTimesMonkCapsAndWaveNeedsByDifficulty) {
    struct Case {
        const char* key;
        double ages[3];
        int monks;
        int waves[3];
    };
    const Case cases[] = {
        {"easy", {585.0, 1170.0, 1875.0}, 4, {8, 11, 14}},
        {"medium", {450.0, 900.0, 1425.0}, 6, {12, 16, 20}},
        {"hard", {337.5, 675.0, 1050.0}, 8, {16, 21, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameMap m;
        m.difficulty = c.key;
        Rival r(m);
        for (int age = 0; age < 3; ++age) {
            // Both answers follow the rival's current state, so age and wave are set by hand and
            // no time has to pass.
            r.age = age;
            EXPECT_DOUBLE_EQ(r.age_time(), c.ages[age]);
            r.wave = age;
            EXPECT_EQ(r.wave_need(), c.waves[age]);
        }
        EXPECT_EQ(r.monk_cap(), c.monks);
    }
}

TEST_F(RivalResearch, PaysForTheFeudalAgeAtItsTimeAndReachesItLater) {
    Rival& r = started();
    r.stock["food"] = 1000.0;
    // The books count from the starting stock, so it moves together with the stock; otherwise the
    // added food would be unexplained in the check at the end.
    r.start_stock["food"] = 1000;
    double paid_at = -1.0, reached_at = -1.0;
    // 6000 ticks give 600 s, enough for payment at about 450 s plus some 87 s of research.
    for (int i = 0; i < 6000 && reached_at < 0.0; ++i) {
        r.tick(0.1);
        // A negative value means that no age is being researched, so the first tick that shows
        // zero or more is the one that paid.
        if (paid_at < 0.0 && r.researching >= 0.0) paid_at = r.clock();
        if (r.age == 1) reached_at = r.clock();
    }
    EXPECT_GE(paid_at, 450.0);
    // Payment happens on a turn, so it can come up to one turn after 450 s; the 0.2 allows for two
    // ticks.
    EXPECT_LT(paid_at, 450.0 + Rival::TURN + 0.2);
    // 130 / 1.5 is about 86.7 s of game time, and the tolerance is a little more than one tick of
    // 0.1 s.
    EXPECT_NEAR(reached_at - paid_at, 130.0 / 1.5, 0.15);
    EXPECT_TRUE(r.tech_state()->is_researched(101));
    EXPECT_DOUBLE_EQ(r.age_started(), reached_at);
    EXPECT_TRUE(was_told("The rival has reached the Feudal Age."));
    EXPECT_EQ(r.snapshot()["age"], 1);
    expect_fair(r);
    EXPECT_EQ(r.tech_state()->current(74), 75);  // its militia are men-at-arms now
}

TEST_F(RivalResearch, SavingUpForAnAgeStartsNothingElse) {
    Rival& r = started();
    roomy(r);
    Building* barracks = place(r, "barracks", {-8, 4});
    ASSERT_NE(barracks, nullptr);
    r.stock = {{"food", 0.0}, {"wood", 500.0}, {"gold", 500.0}, {"stone", 0.0}};
    // Runs past 450 s, when the first age falls due, with too little food to pay for it.
    run(r, 455.0);
    ASSERT_TRUE(r.saving());
    // 400 food would buy a villager at 50 or a militia at 60, so if nothing is bought the cause is
    // the saving and not an empty store.
    r.stock["food"] = 400.0;
    barracks->queue.clear();
    r.tc()->res_tech = -1;  // its Loom: nothing here finishes it
    const int workers = r.workers();
    // A copy of the whole stock, so that spending of any resource in the next 30 s shows up.
    const Rival::Stock stock = r.stock;
    run(r, 30.0);
    EXPECT_EQ(r.workers(), workers);
    EXPECT_TRUE(barracks->queue.empty());
    EXPECT_EQ(r.stock, stock);
    EXPECT_EQ(r.tc()->res_tech, -1);
    EXPECT_LT(r.researching, 0.0);
}

TEST_F(RivalResearch, OnlyEconomyResearchOnEasyAndTheRestWaitsForFourSoldiers) {
    struct Case {
        const char* key;
        int soldiers;
        bool military;
    };
    // Easy gets six soldiers, more than the threshold, to show that its difficulty alone rules out
    // military research. Medium is tried on both sides of the threshold, with three and with four.
    const Case cases[] = {{"easy", 6, false}, {"medium", 3, false}, {"medium", 4, true}, {"hard", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.soldiers));
        Rival& r = started(c.key);
        roomy(r);
        Building* barracks = place(r, "barracks", {-8, 4});
        Building* mill = place(r, "mill", {6, -7});
        ASSERT_TRUE(barracks && mill);
        while (int(r.soldiers().size()) < c.soldiers) ASSERT_NE(train(r), nullptr);
        r.stock = {{"food", 1000.0}, {"wood", 1000.0}, {"gold", 1000.0}, {"stone", 0.0}};
        run(r, 2.0);
        EXPECT_EQ(r.tc()->res_tech, 22);
        // Research is held per building, so the mill's does not have to wait for the Town
        // Center's.
        EXPECT_EQ(mill->res_tech, 14);
        EXPECT_EQ(barracks->res_tech, c.military ? 222 : -1);
        EXPECT_EQ(r.being_researched(22), true);
    }
}

TEST_F(RivalResearch, AResearchHeldBackKeepsItsCostFromTheArmy) {
    struct Case {
        double gold;
        bool loom, militia;
    };
    // Loom costs 50 gold; a militia 60 food and 20 gold.
    const Case cases[] = {{40.0, false, false}, {60.0, true, false}, {80.0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        Rival& r = started();
        roomy(r);
        Building* barracks = place(r, "barracks", {-8, 4});
        ASSERT_NE(barracks, nullptr);
        // With 40 gold the Loom is out of reach, yet its 50 stay reserved, so not even a militia
        // at 20 is bought. With 60 the Loom leaves 10, too little. With 80 it leaves 30, the
        // militia takes 20 and 10 remain.
        r.stock = {{"food", 1000.0}, {"wood", 0.0}, {"gold", c.gold}, {"stone", 0.0}};
        run(r, 1.0);
        EXPECT_EQ(r.tc()->res_tech, c.loom ? 22 : -1);
        EXPECT_EQ(barracks->queue.size(), c.militia ? 1u : 0u);
        EXPECT_EQ(r.stock["gold"], c.gold - (c.loom ? 50 : 0) - (c.militia ? 20 : 0));
        if (!c.loom) {
            EXPECT_EQ(r.reserve().at("gold"), 50.0);
        }
    }
}

TEST_F(RivalResearch, AQueueHoldsTwoAtMostAndNeverMoreThanTheRoom) {
    struct Case {
        bool roomy;
        size_t queued;
    };
    // With the Town Center alone the room is 5 less 8 live: none.
    const Case cases[] = {{true, 2}, {false, 0}};
    for (const Case& c : cases) {
        Rival& r = started();
        if (c.roomy) roomy(r);
        Building* barracks = place(r, "barracks", {-8, 4});
        ASSERT_NE(barracks, nullptr);
        r.stock = {{"food", 5000.0}, {"wood", 0.0}, {"gold", 5000.0}, {"stone", 0.0}};
        // 30 s hold about twenty turns and the money is ample, so a queue of two is a limit and
        // not a lack of time or means.
        run(r, 30.0);
        EXPECT_EQ(barracks->queue.size(), c.queued);
        for (const std::string& k : barracks->queue) EXPECT_EQ(k, "74");
    }
}

TEST_F(RivalResearch, ATrainedSoldierCarriesTheDifficultyAndWalksToItsPost) {
    for (std::string_view key : Defs::DIFFICULTY_ORDER) {
        SCOPED_TRACE(key);
        Rival& r = started(key);
        const Defs::Difficulty& d = *Defs::difficulty(key);
        // A row without a time, or none at all, trains in the least time.
        EXPECT_DOUBLE_EQ(r.train_time("93"), 22.0 / 1.5);
        EXPECT_DOUBLE_EQ(r.train_time("74"), Building::MIN_TRAIN_TIME);
        EXPECT_DOUBLE_EQ(r.train_time("9999"), Building::MIN_TRAIN_TIME);
        Soldier* s = train(r);
        ASSERT_NE(s, nullptr);
        EXPECT_DOUBLE_EQ(s->max_hp, r.tech_state()->stats(74).hp * d.hp);
        EXPECT_DOUBLE_EQ(s->hp, s->max_hp);
        EXPECT_DOUBLE_EQ(s->dmg_mult, d.atk);
        EXPECT_EQ(s->foe_mode, "guard");
        EXPECT_EQ(s->guard_pos, r.rally);
        ASSERT_FALSE(s->path.empty());
        // The post itself is exactly the rally point, but the walk may end beside it: the bound is
        // 3√2 + 5√2 + 1, about 12.3 cells.
        const Vec2i end = s->path.back();
        EXPECT_LE(std::hypot(double(end.x) - r.rally.x, double(end.y) - r.rally.y),
                  3.0 * std::sqrt(2.0) + 5.0 * std::sqrt(2.0) + 1.0);
        // An upgrade keeps the factor.
        r.finish_research(*r.tc(), 101);
        EXPECT_EQ(s->uid, 75);
        // The factor is kept apart from the hit points, so an upgrade multiplies the new unit's
        // full value by it instead of scaling an already scaled number.
        EXPECT_DOUBLE_EQ(s->hp_mult, d.hp);
        EXPECT_DOUBLE_EQ(s->max_hp, r.tech_state()->stats(75).hp * d.hp);
    }
}

TEST_F(RivalResearch, TwoStoredRelicsPayFifteenGoldInTenSecondsBookedAsGathered) {
    Rival& r = started();
    Building* monastery = place(r, "monastery", {-8, 4});
    if (!monastery) GTEST_SKIP() << "the rules hold no monastery";
    map().scatter_relics(2, r.base);
    ASSERT_EQ(map().relics().size(), 2u);
    // The relics go straight into the monastery, so no monk is needed and the income starts from a
    // known moment.
    for (const Ref<Relic>& relic : map().relics()) monastery->store_relic(*relic);
    map().attacks_paused = true;  // the clock alone: no turn spends the gold
    const int64_t before = r.gathered["gold"];
    const double gold = r.stock["gold"];
    // 40 ticks of 0.25 s make 10 s; 15 gold from two relics is 0.75 a second for each.
    for (int i = 0; i < 40; ++i) r.tick(0.25);
    EXPECT_EQ(r.gathered["gold"] - before, 15);
    EXPECT_EQ(r.stock["gold"] - gold, 15.0);
    expect_fair(r);
}

TEST_F(RivalResearch, AGuardingMonkFetchesARelicNearTheBaseToTheMonastery) {
    Rival& r = started();
    Building* monastery = place(r, "monastery", {-8, 4});
    if (!monastery) GTEST_SKIP() << "the rules hold no monastery";
    Soldier* monk = train(r);
    ASSERT_NE(monk, nullptr);
    // The trained unit is a militia; this flag is what makes it act as a monk here.
    monk->healer = true;
    // Guarding the spot where it stands replaces the post it was given in training.
    monk->guard(monk->tp);
    const Vec2i c = map().free_cell_near({r.base.x + 6, r.base.y - 6}, 6);
    Relic* relic = map().add_relic({float(c.x), float(c.y)});
    ASSERT_NE(relic, nullptr);
    const Ref<Relic> watched(relic);
    bool fetched = false;
    for (int i = 0; i < 600 && monastery->relics.empty(); ++i) {
        // The whole map is stepped, not just the rival, because the monk has to walk, pick up and
        // deliver.
        map().step(0.1);
        // Remembered across steps, since by the time the relic is stored the monk may neither seek
        // nor carry it.
        fetched = fetched || monk->relic_target.get() == relic || monk->relic.get() == relic;
    }
    EXPECT_TRUE(fetched);
    ASSERT_EQ(monastery->relics.size(), 1u);
    EXPECT_EQ(monastery->relics.front().get(), watched.get());
}

}  // namespace
}  // namespace quill
