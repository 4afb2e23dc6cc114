#include "units/tower_volley.h"

#include <gtest/gtest.h>

#include <vector>

#include "units/mob.h"

namespace quill {
namespace {

// Targets and delays of a volley, nearest first, for 1 to 3 arrows over 1
// to 3 candidates: the arrows go round the nearest in turn.
TEST(TowerVolley, AVolleyGoesRoundTheNearestTargetsInTurn) {
    Mob a, b, c;
    Mob* const near[] = {&a, &b, &c};
    const struct {
        int candidates;
        int shots;
        std::vector<Mob*> targets;
    } cases[] = {
        {1, 1, {&a}},         {3, 1, {&a}},         {1, 2, {&a, &a}}, {2, 2, {&a, &b}}, {1, 3, {&a, &a, &a}},
        {2, 3, {&a, &b, &a}}, {3, 3, {&a, &b, &c}}, {0, 3, {}},       {2, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.candidates << " candidates, " << c.shots << " arrows");
        const std::vector<TowerVolley::Arrow> plan = TowerVolley::plan(std::span<Mob* const>(near,
                                                                                             size_t(c.candidates)),
                                                                       c.shots);
        ASSERT_EQ(plan.size(), c.targets.size());
        for (size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].target.get(), c.targets[i]) << i;
            EXPECT_DOUBLE_EQ(plan[i].delay, 0.14 * double(i)) << i;
        }
    }
}

TEST(TowerVolley, ArrowsLeaveWhenDueAndOnlyAtTargetsStillThere) {
    Mob a, b;
    auto gone = std::make_unique<Mob>();
    Mob* const near[] = {&a, &b, gone.get()};
    TowerVolley v;
    v.add(TowerVolley::plan(near, 3));  // 0, 0.14, 0.28
    std::vector<Mob*> shot;
    const auto release = [&](Mob& m) { shot.push_back(&m); };

    v.tick(0.05, release);  // the first leaves on the step after the volley
    EXPECT_EQ(shot, std::vector<Mob*>{&a});
    v.tick(0.05, release);
    EXPECT_EQ(shot.size(), 1u);
    b.alive = false;  // killed meanwhile: dropped unshot
    v.tick(0.05, release);
    EXPECT_EQ(shot.size(), 1u);
    EXPECT_EQ(v.pending(), 1u);
    gone.reset();  // freed meanwhile: dropped unshot
    v.tick(0.2, release);
    EXPECT_EQ(shot.size(), 1u);
    EXPECT_EQ(v.pending(), 0u);

    // A unit that changed sides is forgotten by every arrow aimed at it.
    v.add(TowerVolley::plan(near, 2));
    Mob* const only_b[] = {&b};
    v.add(TowerVolley::plan(only_b, 2));
    v.forget(a);
    ASSERT_EQ(v.pending(), 3u);
    for (const TowerVolley::Arrow& arrow : v.arrows()) EXPECT_EQ(arrow.target.get(), &b);
}

}  // namespace
}  // namespace quill
