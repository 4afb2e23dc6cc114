// A computer player's economy on a match made from the store the sample
// copy imports to, stepped headless with a fixed frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/map_fixtures.h"
#include "../units/sample_store.h"
#include "ai/ai_engine.h"
#include "ai/rival.h"
#include "core/defs.h"
#include "engine/files.h"
#include "engine/manual_clock.h"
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
// minutes, in frames of 0.05 (steps of 0.2 game seconds). Every one's books,
// read from its saved record, balance to the last unit. The players fight
// each other, so which of them still stands at the end is not fixed. How
// long the steps take is rival_match_bench's business.
TEST_F(RivalSampleMatch, FourRivalsPlayTwentyMinutesAtFourTimesSpeedAndPlayFair) {
    world = std::make_unique<test::MapInTree>(240);
    GameMap& map = *world->map;
    map.make_rival = [](GameMap& m, int, int civ) { return std::make_unique<Rival>(m, civ); };
    const std::vector<GameSetup::AiEntry> four(4, GameSetup::AiEntry{0, 0});
    ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), four));
    ASSERT_EQ(map.rivals.size(), 4u);
    map.speed = 4.0;
    while (map.game_time < 1200.0) world->tree.frame(DT);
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

// The sample copy's own scripts play a rival for 20 minutes at x4. The
// clock that cuts passes into slices stands still, so a pass is one slice.
class ScriptedSampleMatch : public RivalSampleMatch {
protected:
    void SetUp() override {
        RivalSampleMatch::SetUp();
        Clock::set_current(&clock);
        Rival::script_maker = &Rival::load_scripts;
    }
    void TearDown() override {
        Rival::script_maker = nullptr;
        Clock::set_current(nullptr);
        RivalSampleMatch::TearDown();
    }
    Rival& start() {
        GameMap& map = *world->map;
        map.make_rival = [](GameMap& m, int, int civ) { return std::make_unique<Rival>(m, civ); };
        map.speed = 4.0;
        const GameSetup::AiEntry one{0, 0};
        EXPECT_TRUE(map.start_rivals(MatchStart::centre_of(map), std::span(&one, 1)));
        return static_cast<Rival&>(*map.rival_of(1));
    }
    void play(double game_seconds) {
        while (world->map->game_time < game_seconds) world->tree.frame(DT);
    }

    ManualClock clock;
};

TEST_F(ScriptedSampleMatch, TheSampleScriptsPlayTwentyMinutesFairlyAndSaveWhatTheyLoad) {
    Rival& r = start();
    ASSERT_NE(r.scripts(), nullptr);
    EXPECT_GE(r.scripts()->rules().size(), 100u);
    EXPECT_EQ(r.served_r, Rival::SCRIPT_SERVED_R);
    play(1200.0);
    ASSERT_NE(r.scripts(), nullptr);
    int fired = 0;
    for (int n : r.scripts()->fired) fired += n > 0;
    EXPECT_GT(fired, 0);
    EXPECT_GT(r.workers(), 0);
    const JsonValue books = r.audit();
    for (const auto& [res, row] : books.items()) EXPECT_EQ(row["unexplained"], 0) << res;
    const JsonValue first = r.snapshot();

    // The same seed gives the same rule list.
    world = std::make_unique<test::MapInTree>(200);
    const JsonValue twin = start().snapshot()["ai"];
    for (const char* key : {"seed", "rules", "digest"}) EXPECT_EQ(twin[key], first["ai"][key]) << key;

    // Saved and loaded, it saves the same scripts' record.
    test::MapInTree again(200);
    Rival* back = Rival::remake(*again.map, first, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->snapshot()["ai"], first["ai"]);
}

}  // namespace
}  // namespace quill
