#include "ai/rival_host.h"

#include <gtest/gtest.h>

#include "ai/ai_names.h"
#include "ai/rival.h"
#include "engine/files.h"
#include "seat_one_fixture.h"
#include "support/temp_dir.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/mob.h"

namespace quill {
namespace {

AiValue word(const char* w) { return AiValue::word(w); }

class RivalHostTest : public test::SeatOneFixture {
protected:
    void SetUp() override {
        test::SeatOneFixture::SetUp();
        host = std::make_unique<RivalHost>(*r);
    }

    std::optional<AiHost::Answer> fact(const char* name, std::vector<AiValue> args = {}) {
        return host->ai_fact(name, args);
    }
    std::optional<bool> act(const char* name, std::vector<AiValue> args = {}) { return host->ai_act(name, args); }
    void tick(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.25) r->tick(0.25);
    }

    std::unique_ptr<RivalHost> host;
};

TEST_F(RivalHostTest, AVillagerAtOnceThenNoneForNineSeconds) {
    r->stock["food"] = 500.0;
    for (int i = 0; i < 2; ++i) ASSERT_NE(place("house", true), nullptr);
    const int before = r->workers();
    EXPECT_EQ(act("train", {word("villager")}), true);
    EXPECT_EQ(r->workers(), before + 1);
    EXPECT_EQ(r->stock["food"], 450.0);
    EXPECT_EQ(act("train", {word("villager")}), false);
    EXPECT_EQ(fact("can-train", {word("villager")}), AiHost::Answer(false));
    tick(9.0);
    EXPECT_EQ(fact("can-train", {word("villager")}), AiHost::Answer(true));
}

TEST_F(RivalHostTest, ALineTrainsAtTheShortestQueueAndStopsWhenEveryTrainerIsFull) {
    r->stock = {{"food", 2000.0}, {"wood", 2000.0}, {"gold", 2000.0}, {"stone", 0.0}};
    for (int i = 0; i < 4; ++i) ASSERT_NE(place("house", true), nullptr);
    Building* a = place("barracks", true);
    Building* b = place("barracks", true);
    ASSERT_TRUE(a && b);
    a->queue = {"74"};
    EXPECT_EQ(act("train", {word("militiaman-line")}), true);
    EXPECT_EQ(b->queue, (std::vector<std::string>{"74"}));
    a->queue = {"74", "74"};
    b->queue = {"74", "74"};
    EXPECT_EQ(act("train", {word("militiaman-line")}), false);
    // Queued units count in the total, not in the plain count.
    EXPECT_EQ(fact("unit-type-count", {word("militiaman-line")}), AiHost::Answer(2.0));
    EXPECT_EQ(fact("unit-type-count-total", {word("militiaman-line")}), AiHost::Answer(6.0));
    // A unit the game has no pictures for is never trainable.
    EXPECT_EQ(fact("can-train", {word("archer-line")}), AiHost::Answer(false));
}

TEST_F(RivalHostTest, BuildRefusesASecondTownCenterASecondSiteAndWordsItCannotBuild) {
    r->stock = {{"food", 2000.0}, {"wood", 2000.0}, {"gold", 2000.0}, {"stone", 2000.0}};
    EXPECT_EQ(act("build", {word("town-center")}), false);
    EXPECT_EQ(fact("can-build", {word("town-center")}), AiHost::Answer(false));
    EXPECT_EQ(fact("can-build", {word("house")}), AiHost::Answer(true));
    ASSERT_NE(place("house", false), nullptr);
    EXPECT_EQ(fact("can-build", {word("house")}), AiHost::Answer(false));
    EXPECT_EQ(act("build", {word("house")}), false);
    for (const char* w : {"stone-wall", "gate", "dock", "wonder", "no-such-building"}) {
        EXPECT_EQ(act("build", {word(w)}), std::nullopt) << w;
    }
    EXPECT_EQ(act("build-wall"), true);
    EXPECT_EQ(fact("building-type-count", {word("guard-tower")}), AiHost::Answer(0.0));
}

TEST_F(RivalHostTest, TheFeudalAgeStartsAnAdvanceThatEndsInTheAge) {
    for (const char* res : {"food", "wood", "gold", "stone"}) {
        ASSERT_EQ(act("add-resource", {word(res), AiValue::integer(2000)}), true);
    }
    ASSERT_NE(place("mill", true), nullptr);
    ASSERT_NE(place("barracks", true), nullptr);
    ASSERT_EQ(fact("can-research", {word("feudal-age")}), AiHost::Answer(true));
    EXPECT_EQ(act("research", {word("feudal-age")}), true);
    EXPECT_GE(r->researching, 0.0);
    EXPECT_EQ(fact("can-research", {word("feudal-age")}), AiHost::Answer(false));
    EXPECT_EQ(fact("research-completed", {word("feudal-age")}), AiHost::Answer(false));
    EXPECT_EQ(act("research", {word("no-such-age")}), std::nullopt);
    tick(r->researching + 1.0);
    EXPECT_EQ(r->age, 1);
    EXPECT_EQ(fact("research-completed", {word("feudal-age")}), AiHost::Answer(true));
    EXPECT_EQ(fact("current-age"), AiHost::Answer(1.0));
    // What was paid stands in the books.
    const JsonValue books = r->audit();
    for (const auto& [res, row] : books.items()) EXPECT_EQ(row["unexplained"], 0) << res;
}

TEST_F(RivalHostTest, FixedAnswersAndTheWallsStone) {
    const struct {
        const char* fact;
        AiHost::Answer want;
    } cases[] = {
        {"difficulty", 2.0},           {"map-type", std::string("arabia")},
        {"starting-resources", 0.0},   {"hold-relics", false},
        {"warboat-count", 0.0},        {"wall-invisible-percentage", 0.0},
        {"population-headroom", 92.0},
    };
    for (const auto& c : cases) EXPECT_EQ(fact(c.fact), c.want) << c.fact;
    EXPECT_EQ(fact("enemy-civ"), AiHost::Answer(double(map.civ)));
    EXPECT_EQ(fact("no-such-fact"), std::nullopt);
    r->stock["stone"] = 619.0;
    EXPECT_EQ(fact("can-afford-complete-wall"), AiHost::Answer(false));
    r->stock["stone"] = 620.0;
    EXPECT_EQ(fact("can-afford-complete-wall"), AiHost::Answer(true));
    r->stock["stone"] = 29.0;
    EXPECT_EQ(fact("can-build-gate-with-escrow"), AiHost::Answer(false));
    EXPECT_EQ(fact("housing-headroom"), AiHost::Answer(double(r->pop_cap() - r->pop())));
}

TEST_F(RivalHostTest, GrantsAreBookedAndClampedAndGoldIsNeverSold) {
    const double gold = r->stock["gold"];
    EXPECT_EQ(act("add-resource", {word("gold"), AiValue::integer(100)}), true);
    EXPECT_EQ(r->stock["gold"], gold + 100.0);
    EXPECT_EQ(act("add-resource", {word("gold"), AiValue::integer(INT64_MAX)}), true);
    EXPECT_LE(r->stock["gold"], Rival::MAX_SAVED_STOCK);
    const JsonValue books = r->audit();
    for (const auto& [res, row] : books.items()) EXPECT_EQ(row["unexplained"], 0) << res;
    ASSERT_NE(place("market", true), nullptr);
    const auto stock = r->stock;
    EXPECT_EQ(act("sell-commodity", {word("gold")}), false);
    EXPECT_EQ(r->stock, stock);
}

}  // namespace
}  // namespace quill
