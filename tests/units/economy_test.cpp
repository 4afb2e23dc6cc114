/*
 * Checks the player's economy on a small map: paying, gathering rates, the market, training,
 * research, population, farm reseeding and where new units appear. Rules built in memory are
 * loaded into the shared Rules object before a map is made, because the map and its technology
 * state read them. Stub buildings, mobs and rivals stand on the map and record what the economy
 * calls on them. Refused actions are compared by the text the player would see, and the stock is
 * checked to be unchanged.
 */
#include "units/economy.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "../core/rules_doc.h"
#include "../core/town_rules.h"
#include "core/defs.h"
#include "core/rules.h"
#include "lang/lang.h"
#include "map_fixtures.h"
#include "units/fish_node.h"
#include "units/game_map.h"

namespace quill {
namespace {

using test::MapInTree;

// A Refusal that refuses nothing comes out as an empty text, which the training and research tests
// use for success.
std::string shown(const Refusal& r) { return Lang::instance().text(r); }

// The town tree with the units the rates read, a farm that costs wood and a
// technology that lowers the market fee.
test::RulesDoc economy_rules() {
    test::RulesDoc r = test::town();
    r.doc["units"]["83"]["speed"] = 0.8;
    r.unit(123, "Lumberjack", {{"work_rate", 0.4}, {"capacity", 10}});
    // The fraction shows that a load is cut down to whole units: 10.9 carries 10.
    r.unit(214, "Farmer", {{"work_rate", 0.3}, {"capacity", 10.9}});
    r.unit(118, "Builder", {{"work_rate", 1.0}});
    r.unit(21, "War Galley", {{"speed", 1.0}});
    r.unit(13, "Fishing Ship", {{"speed", 1.0}});
    // Sixty wood is the price a reseed takes in the farm test.
    r.doc["units"]["50"]["cost"] = JsonValue::array({JsonValue::array({1, 60})});
    r.tech(17, "Wheelbarrow", {{"loc", 68}, {"effect", 17}});
    // The first entry makes villagers walk 1.1 times as fast; the second adds 3 to the
    // lumberjack's load, 10 + 3 = 13.
    r.effect(17, {{5, 83, -1, 5, 1.1}, {4, 123, -1, 14, 3}});
    r.tech(15, "Guilds", {{"loc", 84}, {"effect", 15}});
    r.effect(15, {{1, 78, 0, -1, 0.15}});
    return r;
}

// Loads the rules before the map is made, as the app does.
struct LoadedRules {
    LoadedRules() {
        // Rules and Defs are shared by the whole process, so each load starts from the defaults,
        // whatever ran before.
        Defs::restore_defaults();
        EXPECT_TRUE(Rules::instance().load_from(economy_rules().doc));
    }
    ~LoadedRules() {
        Rules::instance().clear();
        Defs::restore_defaults();
    }
};

// A building without behaviour of its own. It offers what trains holds, keeps the age level it was
// given and counts how often its look was refreshed.
class TestBuilding : public MapBuilding {
public:
    TestBuilding(std::string kind_, Vec2i at, int n, bool finished = true) {
        kind = std::move(kind_);
        origin = at;
        bsize = n;
        // The centre of the footprint in cell coordinates: three cells from (20, 0) give (21, 1),
        // two cells from (0, 0) give (0.5, 0.5).
        tp = {at.x + (n - 1) / 2.0f, at.y + (n - 1) / 2.0f};
        done = finished;
    }
    std::vector<std::string> train_list() const override { return trains; }
    void set_age_level(int level_) override { level = level_; }
    void refresh_look() override { ++looks; }
    std::vector<std::string> trains;
    int level = 1;
    int looks = 0;
};

// A mob that notes its orders instead of carrying them out. A walked_to of (-1, -1) means that it
// was not sent anywhere, and is_idle lets a test make it busy.
class TestMob : public Mob {
public:
    TestMob(int seat, std::string kind_, Vec2 at = {}) {
        team = seat;
        kind = std::move(kind_);
        tp = at;
    }
    bool idle() const override { return is_idle; }
    void on_tech_changed() override { ++tech_changes; }
    bool go_to(Vec2i cell) override {
        walked_to = cell;
        return true;
    }
    void order_fish(FishNode& school) override { fishing = &school; }
    bool is_idle = true;
    int tech_changes = 0;
    Vec2i walked_to{-1, -1};
    FishNode* fishing = nullptr;
};

class TestRival : public MapActor {
public:
    TestRival(int seat_, TechState state) : state(std::move(state)) { seat = seat_; }
    void tick(double) override {}
    // Hands out the address of its own member, so a change to that state is seen by the map at the
    // next lookup.
    TechState* tech_state() override { return &state; }
    TechState state;
};

class EconomyTest : public ::testing::Test {
protected:
    GameMap& map() { return *world.map; }
    TestBuilding* building(std::string kind, Vec2i at = {4, 4}, int n = 2, bool finished = true) {
        // The map takes ownership through the unique_ptr; the plain pointer returned is good while
        // the map keeps the building.
        return map().place(std::make_unique<TestBuilding>(std::move(kind), at, n, finished), map().buildings);
    }
    TestMob* mob(int seat, std::string kind = "74", Vec2 at = {}) {
        return map().place(std::make_unique<TestMob>(seat, std::move(kind), at), map().mobs);
    }

    // Must stand before the world: members are built in this order and destroyed in reverse, so
    // the map lives wholly within the time the rules are loaded.
    LoadedRules rules;
    MapInTree world;
};

TEST_F(EconomyTest, PayNeverTakesTheStockBelowZero) {
    const struct {
        Economy::Cost cost;
        bool affordable;
    } cases[] = {
        {{}, true},
        {{{"wood", 200}, {"gold", 100}}, true},
        {{{"wood", 201}}, false},
        {{{"food", 50}, {"stone", 101}}, false},
        {{{"ore", 1}}, false},  // a resource the stock lacks
        {{{"ore", 0}, {"food", 0}}, true},
    };
    for (const auto& c : cases) {
        map().stock = {{"wood", 200}, {"food", 200}, {"gold", 100}, {"stone", 100}};
        const GameMap::Stock before = map().stock;
        EXPECT_EQ(map().can_afford(c.cost), c.affordable);
        EXPECT_EQ(map().pay(c.cost), c.affordable);
        for (const auto& [res, amount] : before) {
            auto it = c.cost.find(res);
            // A refused payment must leave even the affordable part alone: 50 food and 101 stone
            // against 100 stone takes no food.
            const int taken = c.affordable && it != c.cost.end() ? it->second : 0;
            EXPECT_EQ(map().stock[res], amount - taken) << res;
        }
        // Asking for a resource the stock lacks must not create an entry for it, not even when the
        // cost is zero and the payment goes through.
        EXPECT_FALSE(map().stock.contains("ore"));
    }
    map().add_resource("gold", 25);
    // The last case paid nothing, so gold still stands at its 100 before the 25 are added.
    EXPECT_EQ(map().stock["gold"], 125);
}

TEST_F(EconomyTest, RatesComeFromThePlayersTechnologies) {
    GameMap& m = map();
    // Work rates are per clock second and the game runs one and a half of them a second: 0.4 * 1.5
    // = 0.6 wood.
    EXPECT_DOUBLE_EQ(m.gather_rate("wood"), 0.4 * 1.5);
    EXPECT_DOUBLE_EQ(m.gather_rate("farm"), 0.3 * 1.5);
    EXPECT_EQ(m.carry_cap("wood"), 10);
    EXPECT_EQ(m.carry_cap("farm"), 10);  // whole units only
    EXPECT_EQ(m.gather_rate("juggling"), 0.0);
    EXPECT_EQ(m.carry_cap("juggling"), 0);
    EXPECT_DOUBLE_EQ(m.walk_factor(), 1.0);
    EXPECT_DOUBLE_EQ(m.build_rate(), 1.0);  // not scaled: build times are game seconds
    m.tech.research(17);
    EXPECT_NEAR(m.walk_factor(), 1.1, 1e-12);
    EXPECT_EQ(m.carry_cap("wood"), 13);

    // The farm's crop plus the seat's bonus (the free technology adds 50).
    EXPECT_DOUBLE_EQ(m.farm_food(0), 175 + 50);
    EXPECT_DOUBLE_EQ(m.farm_food(2), 175);  // nobody plays seat 2
    // Copied into the rival below, so later checks must go through rival->state; a change to this
    // local would no longer reach the map.
    TechState theirs(Rules::instance(), 2);
    theirs.research(94);
    auto* rival = m.emplace_child<TestRival>(2, theirs);
    m.rivals.emplace_back(rival);
    EXPECT_EQ(m.tech_of(2), &rival->state);
    EXPECT_EQ(m.tech_of(0), &m.tech);
    EXPECT_EQ(m.tech_of(GameMap::WILD), nullptr);
    EXPECT_DOUBLE_EQ(m.farm_food(2), 175 + rival->state.res(TechState::RES_FARM_FOOD));
}

// One batch at a time, from a fresh market: the gold each trade moves and
// the prices after it.
TEST_F(EconomyTest, BarterAtBothFeesMovesStockAndPrices) {
    // Gains round down and costs round up. At a fee of 0.3 the first sale gives 100 * 0.7 = 70 and
    // moves food to 97 and gold to 103. Buying wood then costs 100 * 100 / 103 * 1.3 = 126.2, so
    // 127, and moves wood to 103 and gold back to 100. Selling it again gives 103 * 0.7 = 72.1, so
    // 72.
    struct Trade {
        const char* res;
        bool sell;
        int gold;  // change of the stock's gold
        double price;
        double gold_price;
    };
    const struct {
        double fee;
        std::vector<Trade> trades;
    } runs[] = {
        {0.3, {{"food", true, 70, 97, 103}, {"wood", false, -127, 103, 100}, {"wood", true, 72, 100, 103}}},
        {0.15, {{"stone", true, 85, 97, 103}, {"food", false, -112, 103, 100}, {"stone", false, -112, 100, 97}}},
    };
    // A fee stored in single precision or summed from parts trades like the fee it means.
    for (const double fee : {double(0.3f), 0.1 + 0.2}) {
        Market market;
        EXPECT_EQ(market.sell_gain("food", fee), 70) << fee;
        EXPECT_EQ(market.buy_cost("food", fee), 130) << fee;
    }
    for (const auto& run : runs) {
        Market market;
        GameMap::Stock stock{{"wood", 500}, {"food", 500}, {"gold", 1000}, {"stone", 500}};
        EXPECT_EQ(market.sell_gain("food", run.fee), run.fee == 0.3 ? 70 : 85);
        EXPECT_EQ(market.buy_cost("food", run.fee), run.fee == 0.3 ? 130 : 115);
        for (const Trade& t : run.trades) {
            const GameMap::Stock before = stock;
            EXPECT_TRUE(market.barter_with(stock, t.res, t.sell, run.fee).ok());
            EXPECT_EQ(stock["gold"] - before.at("gold"), t.gold) << t.res << " at " << run.fee;
            EXPECT_EQ(stock[t.res] - before.at(t.res), t.sell ? -100 : 100);
            EXPECT_DOUBLE_EQ(market.prices[t.res], t.price);
            EXPECT_DOUBLE_EQ(market.prices["gold"], t.gold_price);
        }
    }

    // The player trades at the fee of its technology state.
    GameMap& m = map();
    EXPECT_DOUBLE_EQ(m.barter_fee(), 0.3);
    EXPECT_TRUE(m.barter("food", true).ok());
    EXPECT_EQ(m.stock["gold"], 170);
    // Gold is at 103 after the sale above: 100 / 103 * 70 = 67.96 gives 67, and 100 / 103 * 130 =
    // 126.2 gives 127.
    EXPECT_EQ(m.barter_sell_gain("wood"), 67);
    EXPECT_EQ(m.barter_buy_cost("wood"), 127);
    m.tech.research(15);
    EXPECT_DOUBLE_EQ(m.barter_fee(), 0.15);
    // Puts the prices back to even, so the gain of 85 below shows the new fee alone.
    m.prices = {{"food", 100}, {"wood", 100}, {"stone", 100}, {"gold", 100}};
    EXPECT_EQ(m.barter_sell_gain("wood"), 85);
}

TEST_F(EconomyTest, PricesStayWithinTheirBoundsAndDriftHome) {
    Market market;
    GameMap::Stock stock{{"food", 100000}, {"gold", 1000000}};
    // Each sale moves both prices by 3. Food needs 27 sales to fall from 100 to 20 and gold 67 to
    // climb from 100 to 300, so 80 sales push both against their bounds.
    for (int i = 0; i < 80; ++i) {
        ASSERT_TRUE(market.barter_with(stock, "food", true, 0.3).ok());
        ASSERT_GE(market.prices["food"], Market::PRICE_MIN);
        ASSERT_LE(market.prices["gold"], Market::PRICE_MAX);
    }
    EXPECT_DOUBLE_EQ(market.prices["food"], 20);
    EXPECT_DOUBLE_EQ(market.prices["gold"], 300);
    // At the bounds a batch is worth 100 * 20 / 300 = 6.67 gold: 4.67 after the fee, so 4, and
    // 8.67 with it, so 9.
    EXPECT_EQ(market.sell_gain("food", 0.3), 4);
    EXPECT_EQ(market.buy_cost("food", 0.3), 9);
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(market.barter_with(stock, "food", false, 0.3).ok());
        ASSERT_LE(market.prices["food"], Market::PRICE_MAX);
        ASSERT_GE(market.prices["gold"], Market::PRICE_MIN);
    }
    EXPECT_DOUBLE_EQ(market.prices["food"], 300);
    EXPECT_DOUBLE_EQ(market.prices["gold"], 20);
    // The bounds are now the other way round: 100 * 300 / 20 * 1.3 = 1950.
    EXPECT_EQ(market.buy_cost("food", 0.3), 1950);

    market.prices = {{"food", 97}, {"wood", 100}, {"stone", 300}, {"gold", 20}};
    // Drift gathers time until ten seconds are full. 9.99 moves nothing; the next 0.01 completes
    // the span and brings each price one step nearer to 100, and one already there stays.
    market.drift(9.99);
    EXPECT_DOUBLE_EQ(market.prices["food"], 97);
    market.drift(0.01);
    EXPECT_DOUBLE_EQ(market.prices["food"], 98);
    EXPECT_DOUBLE_EQ(market.prices["wood"], 100);
    EXPECT_DOUBLE_EQ(market.prices["stone"], 299);
    EXPECT_DOUBLE_EQ(market.prices["gold"], 21);
}

TEST_F(EconomyTest, RefusedTradesChangeNothing) {
    const struct {
        GameMap::Stock stock;
        const char* res;
        bool sell;
        double fee;
        const char* want;
    } cases[] = {
        {{{"gold", 500}}, "gold", true, 0.3, "Gold is the money"},
        {{{"gold", 500}}, "gold", false, 0.3, "Gold is the money"},
        {{{"gold", 500}, {"ore", 500}}, "ore", true, 0.3, "Gold is the money"},  // no price
        {{{"gold", 500}}, "wood", false, 0.3, "Gold is the money"},              // not in this stock
        {{{"gold", 500}, {"wood", 99}}, "wood", true, 0.3, "You need 100 wood to sell"},
        {{{"gold", 129}, {"wood", 0}}, "wood", false, 0.3, "You need 130 gold"},
        {{{"wood", 0}}, "wood", false, 0.3, "You need 130 gold"},
        {{{"gold", 114}, {"stone", 0}}, "stone", false, 0.15, "You need 115 gold"},
    };
    for (const auto& c : cases) {
        Market market;
        GameMap::Stock stock = c.stock;
        EXPECT_EQ(shown(market.barter_with(stock, c.res, c.sell, c.fee)), c.want);
        // Whole maps are compared, so a refusal may not add an entry either, such as gold in the
        // case whose stock holds just wood.
        EXPECT_EQ(stock, c.stock);
        EXPECT_EQ(market.prices, Market().prices);
    }
}

TEST_F(EconomyTest, AFeeOutsideAShareNeverMakesASaleCostGold) {
    Market market;
    // A fee above one counts as one, so the sale brings nothing; one below zero counts as none, so
    // buying costs the bare 100. NaN falls back to the 0.3 of a fresh market.
    EXPECT_EQ(market.sell_gain("food", 1.5), 0);
    EXPECT_EQ(market.buy_cost("food", -2.0), 100);
    EXPECT_EQ(market.sell_gain("food", std::numeric_limits<double>::quiet_NaN()), 70);
    GameMap::Stock stock{{"food", 100}, {"gold", 0}};
    EXPECT_TRUE(market.barter_with(stock, "food", true, 4.0).ok());
    EXPECT_EQ(stock["gold"], 0);
}

// Each condition failing alone gives its own text; several failing give the
// first in the fixed order; none gives the queue one more unit, paid for.
TEST_F(EconomyTest, TrainingChecksInTheirOrder) {
    const char* const texts[] = {"Not finished yet", "Queue is full", "Archer cannot be trained here yet",
                                 "Population limit reached: build Houses", "Not enough resources (60 food, 20 gold)"};
    // Each bit of the mask breaks one check, in the order of texts, so the 32 passes cover every
    // mix of failures. The lowest set bit is the first check to fail: mask 20 breaks the third and
    // the fifth, and the third text must come back.
    for (int mask = 0; mask < 32; ++mask) {
        // New rules and a new map for each pass. At its end this object clears the shared rules,
        // which the fixture's map also reads, so a check that needs them belongs inside the loop.
        LoadedRules loaded;
        MapInTree fresh;
        GameMap& m = *fresh.map;
        auto add = [&](std::string kind, bool finished = true) {
            return m.place(std::make_unique<TestBuilding>(std::move(kind), Vec2i{4, 4}, 3, finished), m.buildings);
        };
        TestBuilding* barracks = add("barracks");
        barracks->trains = {"74"};
        add("house");
        add("house");
        // The two finished houses hold five each, ten in all. The ten mobs of bit 8 fill them; if
        // this third house counted there would still be room.
        add("house", false);  // houses nobody finished yet
        if (mask & 1) barracks->done = false;
        if (mask & 2) barracks->queue.assign(5, "74");
        const std::string kind = mask & 4 ? "4" : "74";
        if (mask & 8) {
            for (int i = 0; i < 10; ++i) m.place(std::make_unique<TestMob>(0, "74"), m.mobs);
        }
        // One food short is the smallest failure. The other amount is the exact price, which must
        // be enough.
        m.stock = {{"wood", 0}, {"food", mask & 16 ? 59 : 60}, {"gold", 20}, {"stone", 0}};
        const GameMap::Stock before = m.stock;
        const std::vector<std::string> queue = barracks->queue;

        const Refusal r = m.try_train(*barracks, kind);
        const int first = mask ? std::countr_zero(unsigned(mask)) : -1;
        EXPECT_EQ(shown(r), first < 0 ? "" : texts[first]) << "mask " << mask;
        if (r.refused()) {
            EXPECT_EQ(m.stock, before);
            EXPECT_EQ(barracks->queue, queue);
        } else {
            EXPECT_EQ(m.stock["food"], 0);
            EXPECT_EQ(m.stock["gold"], 0);
            EXPECT_EQ(barracks->queue, std::vector<std::string>{"74"});
            EXPECT_EQ(m.pop, 0);  // counted before the unit joined
            // Paying and queueing leave pop as it was; a recount then includes the queue, so the
            // one waiting unit makes 1.
            m.recalc_pop();
            EXPECT_EQ(m.pop, 1);
        }
    }
    TestBuilding* gone = building("barracks");
    gone->trains = {"74"};
    // A dead building gets the same answer as an unfinished one, though its done flag is still
    // set.
    gone->alive = false;
    EXPECT_EQ(shown(map().try_train(*gone, "74")), "Not finished yet");
}

TEST_F(EconomyTest, ResearchChecksInTheirOrder) {
    const char* const texts[] = {"Not finished yet",           "Town Center is busy researching",
                                 "Already researched",         "Already being researched",
                                 "Needs 2 Dark Age buildings", "Not enough resources (500 food)"};
    // As in the training test, one bit breaks one check, here six of them in 64 mixes.
    for (int mask = 0; mask < 64; ++mask) {
        LoadedRules loaded;
        MapInTree fresh;
        GameMap& m = *fresh.map;
        auto* tc = m.place(std::make_unique<TestBuilding>("tc", Vec2i{4, 4}, 4), m.buildings);
        // A second town center is needed because a technology under research in another building
        // must be refused in this one too.
        auto* other = m.place(std::make_unique<TestBuilding>("tc", Vec2i{20, 20}, 4), m.buildings);
        if (mask & 1) tc->done = false;
        if (mask & 2) tc->res_tech = 22;
        // Marks the technology as known directly, past the need for buildings, so this bit can be
        // mixed with the missing buildings of bit 16.
        if (mask & 4) m.tech.research(101);
        if (mask & 8) other->res_tech = 101;
        // This bit works the other way round: two Dark Age buildings are recorded when it is
        // clear, and left out when it is set.
        if (!(mask & 16)) {
            m.tech.building_done(68);
            m.tech.building_done(12);
        }
        m.stock["food"] = mask & 32 ? 499 : 500;
        const GameMap::Stock before = m.stock;
        // Kept so that a refusal is seen to leave the research alone, be it none or the 22 that
        // bit 2 set.
        const int running = tc->res_tech;

        const Refusal r = m.try_research(*tc, 101);
        const int first = mask ? std::countr_zero(unsigned(mask)) : -1;
        EXPECT_EQ(shown(r), first < 0 ? "" : texts[first]) << "mask " << mask;
        if (r.refused()) {
            EXPECT_EQ(m.stock, before);
            EXPECT_EQ(tc->res_tech, running);
        } else {
            EXPECT_EQ(m.stock["food"], 0);
            EXPECT_EQ(tc->res_tech, 101);
        }
    }
    TestBuilding* ruin = building("tc");
    ruin->alive = false;
    EXPECT_EQ(shown(map().try_research(*ruin, 22)), "Not finished yet");
}

TEST_F(EconomyTest, FinishingResearchRefreshesAndTells) {
    GameMap& m = map();
    TestBuilding* tc = building("tc", {4, 4}, 4);
    TestBuilding* house = building("house", {10, 4});
    TestMob* mine = mob(0, "villager");
    TestMob* theirs = mob(1, "villager");
    std::vector<std::string> told;
    // The handler has to outlast this statement, so the connection is released from the handle
    // that connect returns.
    m.message
        .connect([&](const std::string& text, const GameMap::Args& args, const std::string&) {
            told.push_back(Format::fill(text, args));
        })
        .release();
    int changed = 0;
    m.tech_changed.connect([&] { ++changed; }).release();

    m.finish_research(22);
    EXPECT_TRUE(m.tech.is_researched(22));
    EXPECT_EQ(tc->level, 1);  // still the Dark Age: level 0 + 1
    // An age needs two buildings of the one before it; with them recorded, finishing 101 brings
    // age 1, and the town center shows level 1 + 1 = 2.
    m.tech.building_done(68);
    m.tech.building_done(12);
    m.finish_research(101);
    EXPECT_EQ(m.tech.age(), 1);
    EXPECT_EQ(tc->level, 2);
    EXPECT_EQ(house->level, 1);  // a house has no ages
    // Both finished technologies refresh the look of the house as well, though its level does not
    // change.
    EXPECT_EQ(tc->looks, 2);
    EXPECT_EQ(house->looks, 2);
    // Mobs of the seat that did the research are told, once for each technology; those of seat 1
    // hear nothing.
    EXPECT_EQ(mine->tech_changes, 2);
    EXPECT_EQ(theirs->tech_changes, 0);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(told, (std::vector<std::string>{"Loom researched",
                                              "Feudal Age reached! New buildings and technologies are open."}));
    m.finish_research(4242);  // the rules do not hold it
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(EconomyTest, TheTownCenterOffersTheNextAgeFirstEvenWhileLocked) {
    GameMap& m = map();
    TestBuilding* tc = building("tc", {4, 4}, 4);
    // Loom could be researched now and the age could not, yet the age leads. An unfinished town
    // center offers nothing, and neither does a house.
    EXPECT_EQ(m.tech_cards(*tc), (std::vector<int>{101, 22}));
    EXPECT_FALSE(m.tech.can_research(101));
    tc->done = false;
    EXPECT_TRUE(m.tech_cards(*tc).empty());
    EXPECT_TRUE(m.tech_cards(*building("house")).empty());
}

TEST_F(EconomyTest, PopulationCountsUnitsAndQueuesAgainstHousing) {
    GameMap& m = map();
    for (int i = 0; i < 5; ++i) mob(0);
    mob(0)->alive = false;
    mob(1);
    mob(GameMap::WILD, "wolf");
    TestBuilding* barracks = building("barracks");
    barracks->queue = {"74", "74", "4"};
    building("house");
    building("house", {8, 8}, 2, false);
    m.recalc_pop();
    // Five living mobs and three queued units make 8. The dead one, the one of seat 1 and the wolf
    // are left out, and the unfinished house adds no room.
    EXPECT_EQ(m.pop, 8);
    EXPECT_EQ(m.pop_cap, 5);
    for (int i = 0; i < 45; ++i) building("house");
    m.recalc_pop();
    // 46 finished houses would hold 230, but the limit stops at 200.
    EXPECT_EQ(m.pop_cap, 200);

    LoadedRules loaded;
    MapInTree fresh;
    fresh.map->civ = 17;  // builds no houses
    fresh.map->recalc_pop();
    EXPECT_EQ(fresh.map->pop_cap, 200);
    EXPECT_EQ(fresh.map->pop, 0);
}

TEST_F(EconomyTest, ReseedsAreQueuedPaidAndTakenByTheNearestKeeper) {
    GameMap& m = map();
    TestBuilding* mill = building("mill", {0, 0});
    // Wood for eleven reseeds at 60 each. Ten fill the queue, so the refusal that follows comes
    // from the full queue and not from the stock.
    m.stock["wood"] = 60 * 11;
    for (int i = 0; i < Economy::RESEED_QUEUE; ++i) ASSERT_TRUE(m.queue_reseed(*mill).ok());
    EXPECT_EQ(shown(m.queue_reseed(*mill)), "The reseed queue is full");
    EXPECT_EQ(mill->reseeds, 10);
    EXPECT_EQ(m.stock["wood"], 60);

    TestBuilding* farm = building("farm", {20, 0}, 3);  // centre (21, 1), 20.01 tiles from the mill's
    farm->food = 5;
    EXPECT_EQ(shown(m.reseed_farm(*farm)), "That farm still has food");
    farm->food = 0;
    // The mill's centre is (0.5, 0.5), so the farm at (21, 1) is about 20.5 away; moved to (20, 1)
    // it is about 19.5, inside the limit.
    EXPECT_FALSE(m.take_reseed(*farm));  // 20 tiles or more away
    farm->origin = {19, 0};
    farm->tp = {20, 1};
    EXPECT_TRUE(m.take_reseed(*farm));
    EXPECT_EQ(mill->reseeds, 9);
    EXPECT_FALSE(farm->done);
    EXPECT_TRUE(farm->reseeding);
    EXPECT_EQ(m.stock["wood"], 60);  // paid when queued

    // Now the farm is reseeded directly, without the mill's queue, and the 60 wood are due at
    // once. One wood short leaves it as it was.
    farm->done = true;
    m.stock["wood"] = 59;
    EXPECT_EQ(shown(m.reseed_farm(*farm)), "Not enough resources (60 wood)");
    EXPECT_TRUE(farm->done);
    m.stock["wood"] = 60;
    EXPECT_TRUE(m.reseed_farm(*farm).ok());
    EXPECT_EQ(m.stock["wood"], 0);
    EXPECT_FALSE(farm->done);

    TestMob* busy = mob(0, "villager", {5, 5});
    busy->is_idle = false;
    mob(0, "74", {5, 5});
    TestMob* near = mob(0, "villager", {6, 6});
    mob(0, "villager", {6, 6});  // as near, later in the list
    // The busy villager and the soldier stand on the spot but do not count. Of two as near as each
    // other the earlier in the list wins.
    EXPECT_EQ(m.idle_villager_near({5, 5}, 40), near);
    // The villager stands at (6, 6), exactly the root of 2 away, and is not found: the radius
    // itself lies outside.
    EXPECT_EQ(m.idle_villager_near({5, 5}, std::sqrt(2.0)), nullptr);
}

TEST_F(EconomyTest, TrainedUnitsComeOutBeyondTheFarCorner) {
    GameMap& m = map();
    struct Made {
        std::string kind;
        int seat;
        Vec2 tile;
    };
    std::vector<Made> made;
    // Stands in for the makers of real units: it notes what was asked and returns a TestMob, which
    // makes the casts below valid.
    const auto maker = [&](GameMap&, const GameMap::UnitAsk& ask) -> std::unique_ptr<Mob> {
        made.push_back({ask.kind, ask.seat, ask.tp});
        return std::make_unique<TestMob>(ask.seat, ask.kind, ask.tp);
    };
    m.unit_makers.soldier = maker;
    m.unit_makers.ship = maker;
    TestBuilding* barracks = building("barracks", {10, 10}, 3);
    building("house");
    auto* unit = static_cast<TestMob*>(m.spawn_unit("74", *barracks));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(made[0].seat, 0);
    // The barracks covers cells 10 to 12 both ways, so (13, 13) is the cell just past its far
    // corner. The unit is then sent two cells further on.
    EXPECT_EQ(made[0].tile, (Vec2{13, 13}));
    EXPECT_EQ(unit->walked_to, (Vec2i{15, 15}));
    EXPECT_EQ(m.pop, 1);

    m.set_solid({13, 13}, true);
    m.spawn_unit("74", *barracks);
    EXPECT_EQ(made[1].tile, (Vec2{12, 12}));  // the first open cell of the next ring

    // A ship comes out on the first open water beside its dock.
    std::vector<uint8_t> tiles = m.tgrid;
    // Turns the columns from 14 on into water in a copy of the tiles, from which the grids are
    // built anew.
    for (int y = 0; y < m.size; ++y) {
        for (int x = 14; x < m.size; ++x) tiles[size_t(m.index({x, y}))] = 1;
    }
    m.grids.build(m.size, tiles);
    TestBuilding* dock = building("dock", {11, 10}, 3);
    auto* warship = static_cast<TestMob*>(m.spawn_unit("21", *dock));
    ASSERT_NE(warship, nullptr);
    // The dock covers 11 to 13 across and 10 to 12 down. The ring around it begins with row 9,
    // where x = 14 is the first water.
    EXPECT_EQ(made[2].tile, (Vec2{14, 9}));
    EXPECT_EQ(warship->walked_to, (Vec2i{-1, -1}));  // ships stay where they come out
    // A fishing ship goes straight to the nearest school it can reach.
    FishNode* school = m.spawn_fish(455, {24, 12}, 100);
    ASSERT_NE(school, nullptr);
    auto* fisher = static_cast<TestMob*>(m.spawn_unit("13", *dock));
    ASSERT_NE(fisher, nullptr);
    EXPECT_EQ(fisher->fishing, school);
    EXPECT_EQ(m.pop, 4);
}

}  // namespace
}  // namespace quill
