/*
 * Looks up script words in a small rules document made by hand and checks the unit ids, technology
 * ids and building kinds that come back. AiNames keeps its look-ups in static state, so the
 * fixture resets it before and after each test. The look-ups come from setup(), which needs loaded
 * rules and has to be called again once the rules are read anew.
 */
#include "ai/ai_names.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/rules.h"
#include "lang/lang.h"

namespace quill {
namespace {

// Two names appear twice on purpose: Longbowman with loc -1 and 82, Forging with civ 5 and -1.
// Leaving out unit 4 gives a second document with a shorter archer line.
JsonValue rules_doc(bool with_archer) {
    JsonValue units = {{"24", {{"name", "Crossbowman"}, {"loc", 87}}},
                       {"492", {{"name", "Arbalest"}, {"loc", 87}}},
                       {"8", {{"name", "Longbowman"}, {"loc", -1}}},
                       {"530", {{"name", "Longbowman"}, {"loc", 82}}},
                       {"531", {{"name", "Elite Longbowman"}, {"loc", 82}}},
                       {"74", {{"name", "Militia"}, {"loc", 12}}}};
    if (with_archer) units["4"] = {{"name", "Archer"}, {"loc", 87}};
    JsonValue techs = {{"100", {{"name", "Crossbowman"}, {"civ", -1}}},
                       {"67", {{"name", "Forging"}, {"civ", 5}}},
                       {"68", {{"name", "Forging"}, {"civ", -1}}},
                       {"211", {{"name", "Chain Mail Armor"}, {"civ", -1}}}};
    return {{"units", units}, {"techs", techs}};
}

class AiNamesTest : public ::testing::Test {
protected:
    void SetUp() override { AiNames::reset(); }
    void TearDown() override { AiNames::reset(); }
    Rules rules{Lang::instance()};
};

TEST_F(AiNamesTest, WordsFindUnitsAndTechnologiesOfTheRules) {
    // Calling setup too early does no harm: nothing is built and a later call can still do it.
    AiNames::setup(rules);
    EXPECT_FALSE(AiNames::built());  // rules not loaded yet
    ASSERT_TRUE(rules.load_from(rules_doc(true)));
    AiNames::setup(rules);
    ASSERT_TRUE(AiNames::built());
    EXPECT_EQ(AiNames::norm("Man-at-Arms"), "manatarms");
    EXPECT_EQ(AiNames::unit_ids("archer-line", 1), (std::vector<int>{4, 24, 492}));
    EXPECT_EQ(AiNames::unit_ids("militiaman-line", 1), (std::vector<int>{74}));
    // The second argument picks the civilisation: 1 gives the Longbowman, "-line" adds its elite
    // form, and 99 has no unique unit and gives an empty list.
    EXPECT_EQ(AiNames::unit_ids("my-unique-unit", 1), (std::vector<int>{530}));
    EXPECT_EQ(AiNames::unit_ids("my-unique-unit-line", 1), (std::vector<int>{530, 531}));
    EXPECT_EQ(AiNames::unit_ids("my-unique-unit", 99), (std::vector<int>{}));
    EXPECT_EQ(AiNames::unit_ids("wonder", 1), (std::vector<int>{}));
    // Unit 8 has the same name, but its loc is -1, so 530 is the answer.
    EXPECT_EQ(AiNames::unit_named("Longbowman"), 530);
    EXPECT_EQ(AiNames::unit_named("Nobody"), -1);
    EXPECT_EQ(AiNames::tech_id("ri-crossbow", 1), 100);
    EXPECT_EQ(AiNames::tech_id("ri-chain-mail", 1), 211);
    // An entry for the asking civilisation comes first, so 5 gets 67. Civilisation 2 has none of
    // its own and gets 68, the entry with civ -1.
    EXPECT_EQ(AiNames::tech_id("ri-forging", 5), 67);
    EXPECT_EQ(AiNames::tech_id("ri-forging", 2), 68);
    EXPECT_EQ(AiNames::tech_id("ri-nothing", 2), -1);
    EXPECT_EQ(AiNames::building_kind("guard-tower"), "tower");
    EXPECT_EQ(AiNames::building_kind("wonder"), "");
    EXPECT_EQ(AiNames::UNITS.size(), 88u);
    EXPECT_EQ(AiNames::BUILDINGS.size(), 26u);
}

TEST_F(AiNamesTest, RulesReadAgainRebuildTheLookUps) {
    ASSERT_TRUE(rules.load_from(rules_doc(true)));
    AiNames::setup(rules);
    // Asked before the reload so that an old answer exists which could wrongly be kept.
    EXPECT_EQ(AiNames::tech_id("ri-forging", 2), 68);
    JsonValue doc = rules_doc(false);
    // With 68 renamed, the one Forging left is 67, which belongs to civilisation 5, so 2 must find
    // nothing.
    doc["techs"]["68"]["name"] = "Iron Casting";
    ASSERT_TRUE(rules.load_from(doc));
    AiNames::setup(rules);
    EXPECT_EQ(AiNames::unit_ids("archer-line", 1), (std::vector<int>{24, 492}));
    EXPECT_EQ(AiNames::tech_id("ri-forging", 2), -1);  // not the cached answer of the old rules
}

}  // namespace
}  // namespace quill
