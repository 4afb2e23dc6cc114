/*
 * Checks how match settings become the words that scripts test for, and how script texts become an
 * engine or nothing at all. The first two tests feed in settings and texts written by hand. The
 * last one reads the scripts of a shared sample through GameData, whose static state the fixture
 * sets up before the test and clears after it.
 */
#include "ai/ai_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "ai/ai_engine.h"
#include "ai/ai_parser.h"
#include "core/game_data.h"
#include "engine/manual_clock.h"
#include "engine/rng.h"
#include "fake_host.h"
#include "support/log_capture.h"
#include "support/sample_copy.h"

namespace quill {
namespace {

TEST(AiLoader, DefinesForTheMatch) {
    using Set = std::set<std::string, std::less<>>;
    // The whole set is compared, so a surplus word fails as much as a missing one. Here 13 gives
    // CELTIC-CIV and side 120 gives TINY-MAP; below, "deathmatch" adds DEATH-MATCH beside the
    // victory word instead of replacing it.
    EXPECT_EQ(AiLoader::defines("easy", 13, 120, "standard"),
              (Set{"DIFFICULTY-EASY", "CELTIC-CIV", "POPULATION-CAP-100", "ARABIA-MAP", "VICTORY-CONQUEST",
                   "TINY-MAP"}));
    EXPECT_EQ(AiLoader::defines("hard", 0, 240, "deathmatch"),
              (Set{"DIFFICULTY-HARD", "BRITON-CIV", "POPULATION-CAP-100", "ARABIA-MAP", "VICTORY-CONQUEST",
                   "DEATH-MATCH", "LARGE-MAP"}));
    const std::pair<int, const char*> sizes[] = {{128, "TINY-MAP"},   {144, "SMALL-MAP"},  {168, "MEDIUM-MAP"},
                                                 {200, "NORMAL-MAP"}, {208, "NORMAL-MAP"}, {220, "LARGE-MAP"}};
    for (const auto& [side, word] : sizes) EXPECT_TRUE(AiLoader::defines("?", 18, side, "standard").count(word));
    // A difficulty that is not known, here "?", falls back to the moderate word.
    EXPECT_TRUE(AiLoader::defines("?", 18, 144, "standard").count("DIFFICULTY-MODERATE"));
}

TEST(AiLoader, FewerThanAHundredRulesGiveNoInterpreterAndAWarning) {
    test::FakeHost host;
    ManualClock clock;
    std::string rules;
    // One rule short of the hundred needed. Script 60027 is read before 60026, so its stray
    // bracket comes first in the warning, and the two errors are joined by "; ".
    for (int k = 0; k < 99; ++k) rules += "(defrule (true) => (x))";
    test::LogCapture log;
    EXPECT_FALSE(AiLoader::make_from(
        {{60001, rules}, {60026, "(load \"ai vorlaund rules\")(load \"wonder rush\")"}, {60027, ")"}}, host, "medium",
        1, 144, 5, "standard", clock));
    EXPECT_TRUE(log.has("computer player scripts: unbalanced ); script 60028 is not available"));
    // An empty (defrule) counts as well: 99 + 1 = 100 is just enough. The "wonder kill" load adds
    // nothing to loaded_scripts, yet it does not prevent the engine.
    auto engine = AiLoader::make_from({{60001, rules + "(defrule)"},
                                       {60026, "(load \"ai vorlaund rules\")"},
                                       {60027, "(load \"wonder kill\")"}},
                                      host, "medium", 1, 144, 5, "standard", clock);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->rules().size(), 100u);
    EXPECT_EQ(engine->loaded_scripts, (std::vector<int>{60027, 60026, 60001}));
    EXPECT_EQ(engine->seed, 5u);
}

class SampleScripts : public ::testing::Test {
protected:
    void SetUp() override {
        const test::SampleCopy& sample = test::SampleCopy::shared();
        // A fatal failure here ends SetUp before GameData is touched, and gtest then skips the
        // test body.
        ASSERT_TRUE(sample.ok()) << sample.error();
        ::unsetenv("STC_DATA");
        GameData::set_packed_dir_for_test(sample.store());
        GameData::rescan();
    }
    void TearDown() override {
        GameData::set_packed_dir_for_test({});
        GameData::rescan();
    }
};

TEST_F(SampleScripts, LoadWithAHundredRulesAndTheSameListForTheSameSeed) {
    ASSERT_TRUE(AiLoader::available());
    const std::map<int, std::string> texts = AiLoader::texts();
    EXPECT_GE(texts.size(), 25u);
    test::FakeHost host;
    ManualClock clock;
    std::set<std::string> lists;
    for (const char* difficulty : {"easy", "medium", "hard"})
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            auto a = AiLoader::make_from(texts, host, difficulty, 5, 144, seed, "standard", clock);
            auto b = AiLoader::make_from(texts, host, difficulty, 5, 144, seed, "standard", clock);
            ASSERT_TRUE(a && b) << difficulty << " " << seed;
            EXPECT_GE(a->rules().size(), 100u);
            EXPECT_EQ(a->digest(), b->digest());
            EXPECT_EQ(a->loaded_scripts, b->loaded_scripts);
            lists.insert(a->digest());
        }
    // If the difficulty alone decided the list, three difficulties could give at most three
    // digests; a fourth proves that the seed matters too.
    EXPECT_GT(lists.size(), 3u);  // difficulties and random loads differ
    // Every rule of the sample's own scripts is something the interpreter knows.
    Rng rng(1);
    AiParser parser(texts, AiLoader::defines("hard", 1, 200, "standard"), rng);
    parser.load_all();
    // The message is built only on failure, so errors()[0] is not evaluated on an empty list.
    EXPECT_TRUE(parser.errors().empty()) << parser.errors()[0];
}

}  // namespace
}  // namespace quill
