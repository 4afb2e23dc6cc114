/*
 * Checks how holding a finished Wonder, or having every relic stored in a Monastery, counts down
 * to a win. The rules notice a change on the map only when they tick, so a frame must run between
 * a change and the check of its count. The tick that finds a condition newly met sets its count to
 * 400, and later ticks take game time off it. Messages are gathered as text, which shows how often
 * a count was announced. One test writes the counts directly, to check how they turn into years
 * and a name.
 */
#include "units/victory_rules.h"

#include <gtest/gtest.h>

#include "map_fixtures.h"
#include "units/relic.h"
#include "units/relic_registry.h"

namespace quill {
namespace {

using test::Log;
using test::RecBuilding;

class VictoryRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        map()
            .message
            .connect([&](const std::string& text, const GameMap::Args& args, const std::string& kind) {
                // The kind is joined on after a bar, so one comparison checks both the filled text
                // and the kind.
                said.push_back(Format::fill(text, args) + "|" + kind);
            })
            .release();
    }
    GameMap& map() { return *world.map; }
    VictoryRules& rules() { return *map().victory_rules; }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.tree.frame(dt);
    }
    RecBuilding* building(const std::string& kind, bool done = true) {
        return map().place(std::make_unique<RecBuilding>(log, kind, kind, done), map().buildings);
    }
    Relic* relic() {
        // The count of relics already there shifts the next one along, to x 4 and then 5, so the
        // two do not share a cell.
        Relic* r = map().relic_registry->add_relic({float(4 + map().relics().size()), 4});
        return r;
    }

    test::MapInTree world;
    Log log;
    std::vector<std::string> said;
};

TEST_F(VictoryRulesTest, AWonderHeldFor400GameSecondsWins) {
    // An unfinished Wonder starts nothing: a second of play leaves the count at its not running
    // value.
    building("wonder", false);
    frames(10);
    EXPECT_EQ(rules().wonder_left, VictoryRules::NOT_RUNNING);
    EXPECT_EQ(rules().years_left(), -1);
    EXPECT_EQ(rules().which(), "");

    RecBuilding* wonder = building("wonder");
    frames(1);
    EXPECT_EQ(said, (std::vector<std::string>{"Your Wonder stands: hold it for 200 years to win.|good"}));
    EXPECT_DOUBLE_EQ(rules().wonder_left, 400.0);  // the first tick only starts it
    EXPECT_EQ(rules().years_left(), 200);
    EXPECT_EQ(rules().which(), "Wonder");

    // A thousand frames of 0.1 take 100 seconds off the 400. The 300 left read as 150 years, two
    // seconds to a year.
    frames(1000);
    EXPECT_NEAR(rules().wonder_left, 300.0, 1e-6);
    EXPECT_EQ(rules().years_left(), 150);

    // Lost and another finished: the count starts again from the full length.
    wonder->alive = false;
    frames(1);
    EXPECT_EQ(rules().wonder_left, VictoryRules::NOT_RUNNING);
    building("wonder");
    frames(1);
    EXPECT_DOUBLE_EQ(rules().wonder_left, 400.0);
    EXPECT_EQ(said.size(), 2u);

    // From 400.0, these 3990 frames leave about 1 second. Ten more would use it up, and 20 leave
    // room for rounding.
    frames(3990);
    EXPECT_FALSE(map().finished);
    frames(20);
    EXPECT_TRUE(map().finished);
    EXPECT_EQ(map().victory_reason, "wonder");
    EXPECT_EQ(said.size(), 2u);
    double left = rules().wonder_left;
    frames(10);
    EXPECT_EQ(rules().wonder_left, left);  // a finished match counts no more
}

TEST_F(VictoryRulesTest, EveryRelicStoredWinsAndAnyOutsideBreaksTheCount) {
    RecBuilding* monastery = building("monastery");
    frames(5);
    EXPECT_EQ(rules().relic_left, VictoryRules::NOT_RUNNING);  // no relic on the map: never

    Relic* first = relic();
    Relic* second = relic();
    first->store(*monastery);
    frames(5);
    EXPECT_EQ(rules().relic_left, VictoryRules::NOT_RUNNING);
    second->store(*monastery);
    frames(1);
    EXPECT_EQ(said.back(), "Your Monasteries hold every relic: keep them for 200 years to win.|good");
    EXPECT_EQ(rules().which(), "Relics");
    frames(100);
    EXPECT_NEAR(rules().relic_left, 390.0, 1e-6);

    // Carried off by a monk: the count breaks, and starts again in full.
    Node monk;
    second->pick_up(monk);
    frames(1);
    EXPECT_EQ(rules().relic_left, VictoryRules::NOT_RUNNING);
    second->store(*monastery);
    frames(1);
    EXPECT_DOUBLE_EQ(rules().relic_left, 400.0);

    // A keeper that is gone keeps nothing.
    building("monastery");
    monastery->queue_free();
    frames(2);  // freed at the end of the first
    EXPECT_EQ(rules().relic_left, VictoryRules::NOT_RUNNING);

    RecBuilding* keep = building("monastery");
    first->store(*keep);
    second->store(*keep);
    // The first of these frames only starts the count, so 3994 ticks leave about 0.6 seconds and
    // the next ten frames carry it past zero.
    frames(3995);
    EXPECT_FALSE(map().finished);
    frames(10);
    EXPECT_EQ(map().victory_reason, "relics");
}

TEST_F(VictoryRulesTest, ConquestNeverCounts) {
    map().victory_kind = "conquest";
    building("wonder");
    relic()->store(*building("monastery"));
    // 500 seconds, well past the 400 a count lasts, with both conditions met.
    frames(5000);
    EXPECT_FALSE(map().finished);
    EXPECT_EQ(rules().years_left(), -1);
    EXPECT_TRUE(said.empty());
}

TEST_F(VictoryRulesTest, SpeedFourRunsOutInAHundredRealSecondsButNotOnline) {
    map().speed = 4.0;
    building("wonder");
    // At speed 4 a frame takes 0.4 off the count. After the starting frame, 989 of them take 395.6
    // and leave 4.4, which the next 20 use up.
    frames(990);
    EXPECT_FALSE(map().finished);
    frames(20);
    EXPECT_TRUE(map().finished);

    test::MapInTree online;
    Node link;
    online.map->mp = &link;
    online.map->speed = 4.0;
    online.map->place(std::make_unique<RecBuilding>(log, "wonder", "wonder"), online.map->buildings);
    // One starting frame and 1000 of 0.4 would make up the full 400 seconds if the count ran here.
    for (int i = 0; i < 1001; ++i) online.tree.frame(0.1);
    EXPECT_FALSE(online.map->finished);
    // Online the count never starts: each device holds its own relics and Wonder view.
    EXPECT_LT(online.map->victory_rules->wonder_left, 0.0);
}

// Years round up, so 0.5 seconds still show as 1. A count below zero is left out, and a tie, as
// with 100 and 100, goes to the Wonder.
TEST_F(VictoryRulesTest, TheShorterCountIsNamed) {
    const struct {
        double wonder, relic;
        int years;
        const char* which;
    } cases[] = {
        {400.0, -1.0, 200, "Wonder"}, {-1.0, 400.0, 200, "Relics"}, {100.0, 100.0, 50, "Wonder"},
        {100.0, 50.0, 25, "Relics"},  {10.0, 50.0, 5, "Wonder"},    {0.5, -1.0, 1, "Wonder"},
        {-1.0, -1.0, -1, ""},
    };
    for (const auto& c : cases) {
        rules().wonder_left = c.wonder;
        rules().relic_left = c.relic;
        EXPECT_EQ(rules().years_left(), c.years) << c.wonder << " " << c.relic;
        EXPECT_EQ(rules().which(), c.which) << c.wonder << " " << c.relic;
    }
}

}  // namespace
}  // namespace quill
