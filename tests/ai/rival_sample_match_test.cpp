// A computer player's economy on a match made from the store the sample
// copy imports to, stepped headless with a fixed frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/map_fixtures.h"
#include "../units/sample_store.h"
#include "ai/rival.h"
#include "core/defs.h"
#include "engine/files.h"
#include "support/rival_doc.h"
#include "support/temp_dir.h"
#include "units/foe_villager.h"
#include "units/game_map.h"
#include "units/match_start.h"

namespace quill {
namespace {

constexpr double DT = 0.05;

class RivalSampleMatch : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_private_root(dir.path());
        ASSERT_TRUE(test::SampleStore::load());
        world = std::make_unique<test::MapInTree>(200);
    }
    void TearDown() override {
        world.reset();
        test::SampleStore::unload();
        Files::set_private_root({});
    }

    test::TempDir dir;
    std::unique_ptr<test::MapInTree> world;
};

TEST_F(RivalSampleMatch, ItsVillagersGatherIntoItsStockAndBooksAndItPlaysFair) {
    GameMap& map = *world->map;
    map.make_rival = [](GameMap& m, int, int civ) { return std::make_unique<Rival>(m, civ); };
    const GameSetup::AiEntry one{0, 0};
    ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), std::span(&one, 1)));
    auto& r = static_cast<Rival&>(*map.rival_of(1));
    ASSERT_EQ(r.workers(), 6);
    for (const Ref<Mob>& v : r.villagers) ASSERT_NE(dynamic_cast<FoeVillager*>(v.get()), nullptr);

    int64_t delivered_before = 0;
    double stock_before = 0.0;
    for (double t = 0.0; t < 180.0; t += DT) {
        world->tree.frame(DT);
        if (t < 60.0) continue;
        if (delivered_before == 0) {
            for (const auto& [res, n] : r.gathered) delivered_before += n;
            for (const auto& [res, n] : r.stock) stock_before += n;
        }
    }
    int64_t delivered = 0, kinds = 0;
    double stock = 0.0;
    for (const auto& [res, n] : r.gathered) {
        delivered += n;
        kinds += n > 0;
    }
    for (const auto& [res, n] : r.stock) stock += n;
    EXPECT_GT(delivered_before, 0);
    EXPECT_GT(delivered, delivered_before);  // still at it in the last two minutes
    EXPECT_GE(kinds, 2);
    EXPECT_GT(stock, stock_before);
    const JsonValue books = r.audit();
    for (const auto& [res, row] : books.items()) EXPECT_EQ(row["unexplained"], 0) << res;
}

// A whole match: four computer players on a giant map at x4 for 20 game
// minutes, in frames of 0.05 (steps of 0.2 game seconds). No step is slow
// enough to be reported, and every one's
// books, read from its saved record, balance to the last unit. The players
// fight each other, so which of them still stands at the end is not fixed.
TEST_F(RivalSampleMatch, FourRivalsPlayTwentyMinutesAtFourTimesSpeedAndPlayFair) {
    world = std::make_unique<test::MapInTree>(240);
    GameMap& map = *world->map;
    map.make_rival = [](GameMap& m, int, int civ) { return std::make_unique<Rival>(m, civ); };
    const std::vector<GameSetup::AiEntry> four(4, GameSetup::AiEntry{0, 0});
    ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), four));
    ASSERT_EQ(map.rivals.size(), 4u);
    map.speed = 4.0;
    int64_t slowest = 0;
    while (map.game_time < 1200.0) {
        world->tree.frame(DT);
        slowest = std::max(slowest, map.last_step_ms());
    }
    EXPECT_LE(slowest, GameMap::SLOW_MS);
    for (const Ref<MapActor>& a : map.rivals) {
        ASSERT_TRUE(a);
        const auto& r = static_cast<const Rival&>(*a);
        int64_t delivered = 0;
        for (const auto& [res, n] : r.gathered) delivered += n;
        EXPECT_GT(delivered, 0) << r.seat;  // it played, whatever the others did to it since
        const JsonValue record = r.snapshot();
        EXPECT_EQ(test::RivalDoc::unexplained(record), 0) << r.seat << " " << Json::dump(record["books"]);
    }
}

}  // namespace
}  // namespace quill
