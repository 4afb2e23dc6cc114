/*
 * Checks what a RivalHost answers when a script word asks it for a fact or an action on behalf of
 * one computer player. The fixture starts the rival, then wraps it in a host, so a test sets the
 * rival's stock, queues and buildings directly and reads the effect through the host. Answers have
 * two layers: nullopt means the host does not serve that word, while a contained value, even
 * false, is a real reply. The rival's clock moves just where a test calls tick, so the calls
 * between two ticks happen at one moment.
 */
#include "ai/rival_host.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "ai/ai_names.h"
#include "ai/rival.h"
#include "core/tech_state.h"
#include "rival_fixture.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {
namespace {

AiValue word(const char* w) { return AiValue::word(w); }

// The town rules with a technology of the market that lowers its fee.
test::RulesDoc host_rules() {
    test::RulesDoc rules = test::town();
    // The technology refers to effect 15, which the next statement defines, so the two numbers
    // must stay in step. The trade test researches it by this number.
    rules.tech(15, "Guilds", {{"loc", 84}, {"effect", 15}});
    rules.effect(15, {{1, 78, 0, -1, 0.15}});
    return rules;
}

// One rival of civilization 1 on a 128 map, and a host of its own.
class RivalHostTest : public test::RivalFixture {
protected:
    // The rules go through the base constructor because the fixture loads them there, before SetUp
    // generates a map that reads them.
    RivalHostTest() : RivalFixture(host_rules()) {}
    void SetUp() override {
        RivalFixture::SetUp();
        // The militiaman line trains unit 74 here. Without a picture for it the host would refuse
        // the line, as it does the archer line.
        art.add_anim("u74_stand", 8, 1, 1.0);
        started("medium", 1, 128, 7, 1);
        // The host needs the started rival, so this must follow started(), which sets r.
        host = std::make_unique<RivalHost>(*r);
    }

    // An Answer is a variant, so the alternative must match as well as the value: counts compare
    // as 2.0, flags as bool.
    std::optional<AiHost::Answer> fact(const char* name, std::vector<AiValue> args = {}) {
        return host->ai_fact(name, args);
    }
    std::optional<bool> act(const char* name, std::vector<AiValue> args = {}) { return host->ai_act(name, args); }
    void tick(double seconds) {
        // Steps are whole quarters, so a length between them is rounded up: 40.1 seconds takes 161
        // steps, or 40.25 seconds.
        for (double t = 0.0; t < seconds; t += 0.25) r->tick(0.25);
    }

    std::unique_ptr<RivalHost> host;
};

TEST_F(RivalHostTest, AVillagerAtOnceThenNoneForNineSeconds) {
    r->stock["food"] = 500.0;
    // The houses make room for more people, so the refusal further down cannot come from a full
    // town.
    for (int i = 0; i < 2; ++i) ASSERT_NE(place_near(*r, "house", true), nullptr);
    const int before = r->workers();
    EXPECT_EQ(act("train", {word("villager")}), true);
    EXPECT_EQ(r->workers(), before + 1);
    EXPECT_EQ(r->stock["food"], 450.0);
    // 450 food and free room remain, so the wait since the last villager is what refuses this one.
    EXPECT_EQ(act("train", {word("villager")}), false);
    EXPECT_EQ(fact("can-train", {word("villager")}), AiHost::Answer(false));
    tick(9.0);
    EXPECT_EQ(fact("can-train", {word("villager")}), AiHost::Answer(true));
}

TEST_F(RivalHostTest, ALineTrainsAtTheShortestQueueAndStopsWhenEveryTrainerIsFull) {
    r->stock = {{"food", 2000.0}, {"wood", 2000.0}, {"gold", 2000.0}, {"stone", 0.0}};
    for (int i = 0; i < 4; ++i) ASSERT_NE(place_near(*r, "house", true), nullptr);
    Building* a = place_near(*r, "barracks", true);
    Building* b = place_near(*r, "barracks", true);
    ASSERT_TRUE(a && b);
    // One unit waits at the first barracks and none at the second, so the next must go to the
    // second.
    a->queue = {"74"};
    EXPECT_EQ(act("train", {word("militiaman-line")}), true);
    EXPECT_EQ(b->queue, (std::vector<std::string>{"74"}));
    a->queue = {"74", "74"};
    b->queue = {"74", "74"};
    EXPECT_EQ(act("train", {word("militiaman-line")}), false);
    // Queued units count in the total, not in the plain count.
    EXPECT_EQ(fact("unit-type-count", {word("militiaman-line")}), AiHost::Answer(2.0));
    // The plain count of 2 plus two queues of two makes 6.
    EXPECT_EQ(fact("unit-type-count-total", {word("militiaman-line")}), AiHost::Answer(6.0));
    // A unit the game has no pictures for is never trainable.
    EXPECT_EQ(fact("can-train", {word("archer-line")}), AiHost::Answer(false));
}

TEST_F(RivalHostTest, BuildRefusesASecondTownCenterASecondSiteAndWordsItCannotBuild) {
    r->stock = {{"food", 2000.0}, {"wood", 2000.0}, {"gold", 2000.0}, {"stone", 2000.0}};
    EXPECT_EQ(act("build", {word("town-center")}), false);
    EXPECT_EQ(fact("can-build", {word("town-center")}), AiHost::Answer(false));
    EXPECT_EQ(fact("can-build", {word("house")}), AiHost::Answer(true));
    ASSERT_NE(place_near(*r, "house", false), nullptr);
    // A site still going up is enough to refuse another house, though the stock would pay for it.
    EXPECT_EQ(fact("can-build", {word("house")}), AiHost::Answer(false));
    EXPECT_EQ(act("build", {word("house")}), false);
    // These words give nullopt rather than false: the host does not take them as buildings at all,
    // whatever the stock or age.
    for (const char* w : {"stone-wall", "gate", "dock", "wonder", "no-such-building"}) {
        EXPECT_EQ(act("build", {word(w)}), std::nullopt) << w;
    }
    EXPECT_EQ(act("build-wall"), true);
    EXPECT_EQ(fact("building-type-count", {word("guard-tower")}), AiHost::Answer(0.0));
}

TEST_F(RivalHostTest, TheFeudalAgeStartsAnAdvanceThatEndsInTheAge) {
    for (const char* res : {"food", "wood", "gold", "stone"}) {
        // Granting through the host books the amounts. Writing to the stock directly would leave
        // them unexplained when expect_fair runs at the end.
        ASSERT_EQ(act("add-resource", {word(res), AiValue::integer(2000)}), true);
    }
    ASSERT_NE(place_near(*r, "mill", true), nullptr);
    ASSERT_NE(place_near(*r, "barracks", true), nullptr);
    ASSERT_EQ(fact("can-research", {word("feudal-age")}), AiHost::Answer(true));
    EXPECT_EQ(act("research", {word("feudal-age")}), true);
    EXPECT_GE(r->researching, 0.0);
    EXPECT_EQ(fact("can-research", {word("feudal-age")}), AiHost::Answer(false));
    EXPECT_EQ(fact("research-completed", {word("feudal-age")}), AiHost::Answer(false));
    EXPECT_EQ(act("research", {word("no-such-age")}), std::nullopt);
    // The seconds left are read once, when tick is called, so the countdown does not shorten the
    // loop. The extra second carries it past the end.
    tick(r->researching + 1.0);
    EXPECT_EQ(r->age, 1);
    EXPECT_EQ(fact("research-completed", {word("feudal-age")}), AiHost::Answer(true));
    EXPECT_EQ(fact("current-age"), AiHost::Answer(1.0));
    // What was paid stands in the books.
    expect_fair(*r);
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
    EXPECT_EQ(fact("enemy-civ"), AiHost::Answer(double(map().civ)));
    EXPECT_EQ(fact("no-such-fact"), std::nullopt);
    // The limit is inclusive: 619 stone is one too few for the whole wall and 620 is enough.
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
    // The largest integer tests the clamp: the grant still succeeds, the stock stays within its
    // limit, and the books must record what was really added, not what was asked.
    EXPECT_EQ(act("add-resource", {word("gold"), AiValue::integer(INT64_MAX)}), true);
    EXPECT_LE(r->stock["gold"], Rival::MAX_SAVED_STOCK);
    expect_fair(*r);
    ASSERT_NE(place_near(*r, "market", true), nullptr);
    // A copy of the whole stock shows that the refused sale moved no resource. The market stands
    // already, so its absence is not the reason.
    const auto stock = r->stock;
    EXPECT_EQ(act("sell-commodity", {word("gold")}), false);
    EXPECT_EQ(r->stock, stock);
}

// The rival trades at its own market at its own fee, which a technology of
// its own lowered and the player's did not: the prices its facts give are
// what each trade then brings or costs.
TEST_F(RivalHostTest, TradesAtItsOwnMarketAtTheFeeItsPricesQuote) {
    r->stock = {{"food", 0.0}, {"wood", 250.0}, {"gold", 0.0}, {"stone", 0.0}};
    // The audit starts from these figures, so they must match the stock set by hand.
    r->start_stock = {{"food", 0}, {"wood", 250}, {"gold", 0}, {"stone", 0}};
    EXPECT_EQ(fact("can-sell-commodity", {word("wood")}), AiHost::Answer(false));  // no market yet
    EXPECT_EQ(act("sell-commodity", {word("wood")}), false);
    ASSERT_NE(place_near(*r, "market", true), nullptr);
    r->tech_state()->research(15);
    const auto& table = r->tech_state()->res_table();
    ASSERT_TRUE(table.contains(TechState::RES_MARKET_FEE));
    // If both fees were equal, a host quoting the player's fee would pass unnoticed.
    ASSERT_NE(table.at(TechState::RES_MARKET_FEE), map().barter_fee());
    const struct {
        const char* act;
        const char* res;
        // Order matters: two sales take wood from 250 to 50 and earn the gold that buys the food.
        // The third sale fails because 50 is less than the 100 a trade moves.
        bool can;
    } trades[] = {{"sell-commodity", "wood", true},
                  {"sell-commodity", "wood", true},
                  {"buy-commodity", "food", true},
                  {"sell-commodity", "wood", false},
                  {"sell-commodity", "gold", false}};
    for (const auto& t : trades) {
        SCOPED_TRACE(std::string(t.act) + " " + t.res);
        const bool sell = std::string_view(t.act) == "sell-commodity";
        // The price is read before the trade, since the quote must equal the gold that this very
        // trade moves.
        const auto price = fact(sell ? "commodity-selling-price" : "commodity-buying-price", {word(t.res)});
        ASSERT_TRUE(price && std::holds_alternative<double>(*price));
        EXPECT_EQ(fact(sell ? "can-sell-commodity" : "can-buy-commodity", {word(t.res)}), AiHost::Answer(t.can));
        const double gold = r->stock["gold"], amount = r->stock[t.res];
        EXPECT_EQ(act(t.act, {word(t.res)}), t.can);
        if (!t.can) continue;
        EXPECT_EQ(r->stock["gold"] - gold, sell ? std::get<double>(*price) : -std::get<double>(*price));
        EXPECT_EQ(r->stock[t.res] - amount, sell ? -100.0 : 100.0);
    }
    // Barter is kept as a net amount: two sales of 100 give -200, one purchase gives +100.
    EXPECT_EQ(r->bartered["wood"], -200);
    EXPECT_EQ(r->bartered["food"], 100);
    expect_fair(*r);
}

}  // namespace
}  // namespace quill
