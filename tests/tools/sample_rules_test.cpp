#include <gtest/gtest.h>

#include "../core/rules_checks.h"
#include "core/rules.h"
#include "importer/rules_builder.h"
#include "lang/lang.h"
#include "sample_art/sample_content.h"
#include "sample_art/sample_record.h"

namespace quill {
namespace {

// The sample copy's rules as the import makes them: its record tree and its
// language libraries' strings (later libraries winning) through the rules
// builder. The written files read back to the same record (the sample copy
// tool's own tests), so this skips the file round trip.
class SampleRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const SampleContent content = SampleContent::make(SampleContent::Scale::Small);
        std::map<int, std::string> strings = content.strings_base;
        for (const auto* more : {&content.strings_x1, &content.strings_p1}) {
            for (const auto& [id, text] : *more) strings[id] = text;
        }
        doc = new JsonValue(RulesBuilder::build(SampleRecord::make(content), strings)["rules"]);
    }
    static void TearDownTestSuite() {
        delete doc;
        doc = nullptr;
    }
    SampleRulesTest() : rules(Lang::instance()) { EXPECT_TRUE(rules.load_from(*doc)); }

    static JsonValue* doc;
    Rules rules;
};

JsonValue* SampleRulesTest::doc = nullptr;

TEST_F(SampleRulesTest, FreshStates) {
    EXPECT_EQ(rules.civs().size(), 19u);
    test::check_fresh_states(rules);
}
TEST_F(SampleRulesTest, FeudalAge) { test::check_feudal_age(rules); }
TEST_F(SampleRulesTest, CivilizationStarts) { test::check_civ_starts(rules); }
TEST_F(SampleRulesTest, ClassicUnlocks) { test::check_classic_unlocks(rules); }

}  // namespace
}  // namespace quill
