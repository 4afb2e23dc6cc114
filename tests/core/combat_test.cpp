#include "core/combat.h"

#include <gtest/gtest.h>

#include "core/rules.h"
#include "rules_doc.h"

namespace quill {
namespace {

TEST(Combat, DamageOfOneBlow) {
    const struct {
        ClassTable atk, arm;
        double want;
    } cases[] = {
        {ClassTable({{4, 1}}), ClassTable({{4, 5}}), 1.0},
        {ClassTable({{4, 6}, {3, 2}}), ClassTable(), 1.0},
        {ClassTable(), ClassTable(), 1.0},
        {ClassTable(), ClassTable({{4, 2}}), 1.0},
        {ClassTable({{4, 6}, {3, 2}}), ClassTable({{4, 1}, {3, 0}}), 7.0},
        {ClassTable({{4, 6}}), ClassTable({{3, 1}}), 1.0},
        // Each class is floored at 0 before summing: a weak class does not eat a strong one.
        {ClassTable({{4, 10}, {3, 1}, {21, 8}}), ClassTable({{3, 5}, {4, 2}, {21, 0}, {30, 1}}), 16.0},
        {ClassTable({{4, 1.5}}), ClassTable({{4, -1}}), 2.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Combat::damage(c.atk, c.arm), c.want);
}

TEST(Combat, BaseRecordIsCachedAndFollowsAReload) {
    test::RulesDoc r;
    r.unit(4, "Archer",
           {{"hp", 30}, {"atk", {{3, 4}, {4, 1}, {3, 5}}}, {"arm", {{4, 0}}}, {"cost", {{1, 25}, {3, 45}}}});
    ASSERT_TRUE(Rules::instance().load_from(r.doc));

    const UnitRecord& a = Combat::base_stats(4);
    EXPECT_EQ(&a, &Combat::base_stats(4));
    EXPECT_EQ(a.hp, 30);
    EXPECT_EQ(a.atk.get(3), 5);  // a class listed twice keeps the later amount
    EXPECT_EQ(a.cost_list, (std::vector<std::pair<int, double>>{{1, 25}, {3, 45}}));
    EXPECT_TRUE(a.extra.empty());
    EXPECT_EQ(Combat::base_stats(999).id, -1);

    // A new import: the same record, now with the new numbers.
    r.unit(4, "Archer", {{"hp", 35}});
    ASSERT_TRUE(Rules::instance().load_from(r.doc));
    EXPECT_EQ(&Combat::base_stats(4), &a);
    EXPECT_EQ(a.hp, 35);
    Rules::instance().clear();
}

}  // namespace
}  // namespace quill
