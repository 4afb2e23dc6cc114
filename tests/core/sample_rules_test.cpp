#include <gtest/gtest.h>

#include "core/rules.h"
#include "lang/lang.h"
#include "rules_checks.h"
#include "town_rules.h"

namespace quill {
namespace {

// The hand-made tree has the shape of the imported rules: Gaia and 18
// civilizations, age technologies behind building markers, free bonuses.
class TownRulesTest : public ::testing::Test {
protected:
    TownRulesTest() : rules(Lang::instance()) { EXPECT_TRUE(rules.load_from(test::town().doc)); }
    Rules rules;
};

TEST_F(TownRulesTest, FreshStates) { test::check_fresh_states(rules); }
TEST_F(TownRulesTest, FeudalAge) { test::check_feudal_age(rules); }
TEST_F(TownRulesTest, CivilizationStarts) { test::check_civ_starts(rules); }
TEST_F(TownRulesTest, ClassicUnlocks) { test::check_classic_unlocks(rules); }

}  // namespace
}  // namespace quill
