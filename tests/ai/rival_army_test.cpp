/*
 * Plays a computer rival on a map and checks how it runs its army: when a wave sets out and ends,
 * how many go, where guards stand, whom they answer and what the rival can see. The fixture starts
 * the rival and trains soldiers, and run() lets game time pass, in which the rival takes its own
 * decisions. A soldier's foe_mode, "guard" or "attack", tells whether it is still free to be sent,
 * so many checks count soldiers by that mode.
 */
#include <gtest/gtest.h>

#include "ai/rival_fixture.h"

namespace quill {
namespace {

class RivalArmy : public test::RivalFixture {
protected:
    // A failed training fails the test, but no null enters the list, so it may hold fewer than n.
    std::vector<Soldier*> guards(Rival& r, int n) {
        std::vector<Soldier*> out;
        for (int i = 0; i < n; ++i) {
            Soldier* s = train(r);
            EXPECT_NE(s, nullptr);
            if (s) out.push_back(s);
        }
        return out;
    }
    static int in_mode(Rival& r, std::string_view mode) {
        int n = 0;
        for (Mob* m : r.soldiers()) n += static_cast<Soldier*>(m)->foe_mode == mode;
        return n;
    }
};

TEST_F(RivalArmy, TheFirstWaveWaitsForItsTimeAndItsGuardsAndWarnsThePlayer) {
    struct Case {
        int extra;  // guards beside the two of the start
        bool goes;
    };
    // Medium: not before 600 s, and 12 guards.
    const Case cases[] = {{9, false}, {10, true}};
    // Each case has a fresh rival, so with the two guards of the start the totals are 11, one too
    // few, and 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        Rival& r = started();
        roomy(r);
        guards(r, c.extra);
        // With nothing in stock the rival cannot pay for more guards during the long run, which
        // would upset the count.
        r.stock = {{"food", 0.0}, {"wood", 0.0}, {"gold", 0.0}, {"stone", 0.0}};
        // Stops just short of the 600 s; the next run ends at 602 s.
        run(r, 598.0);
        EXPECT_EQ(r.wave, 0);
        EXPECT_FALSE(r.attacking);
        run(r, 4.0);
        EXPECT_EQ(r.wave, c.goes ? 1 : 0);
        EXPECT_EQ(r.attacking, c.goes);
        if (c.goes) {
            EXPECT_EQ(r.wave_size, 12);
            EXPECT_EQ(in_mode(r, "attack"), 12);
            // The next wave needs more guards than the first: 16 instead of 12.
            EXPECT_EQ(r.wave_need(), 16);
            EXPECT_TRUE(was_told("Raid! The rival's army of 12 is marching on you."));
        }
    }
}

TEST_F(RivalArmy, AWaveEndsWhenFewAreLeftOrAfterItsTimeLimit) {
    Rival& r = started();
    roomy(r);
    // The list leaves out the two guards of the start. Killing its first nine later on therefore
    // leaves one from the list and those two, three in all.
    std::vector<Soldier*> army = guards(r, 10);  // twelve with the start's
    // The pause does not stop attack_now(), which still launches the wave.
    map().attacks_paused = true;
    ASSERT_TRUE(r.attack_now());
    ASSERT_EQ(r.wave_size, 12);
    // Kill all but three: a quarter of twelve; the wave is over, they march on.
    for (size_t i = 0; i < 9; ++i) army[i]->take_damage(1e6, nullptr);
    map().attacks_paused = false;
    run(r, 1.5);
    EXPECT_FALSE(r.attacking);
    EXPECT_EQ(in_mode(r, "attack"), 3);

    // Four sent, none lost: over after 420 s, and they guard again.
    for (Mob* m : r.soldiers()) static_cast<Soldier*>(m)->guard(r.rally);
    // The three survivors, back on guard, and this one make up the wave of four.
    guards(r, 1);
    map().attacks_paused = true;
    ASSERT_TRUE(r.attack_now());
    ASSERT_EQ(r.wave_size, 4);
    map().attacks_paused = false;
    r.stock = {{"food", 0.0}, {"wood", 0.0}, {"gold", 0.0}, {"stone", 0.0}};
    // 418 s is still within the limit of 420 s, and 4 s more go past it.
    run(r, 418.0);
    EXPECT_TRUE(r.attacking);
    run(r, 4.0);
    EXPECT_FALSE(r.attacking);
    // Unlike the wave that ended through its losses, this one goes back to guarding.
    EXPECT_EQ(in_mode(r, "attack"), 0);
}

TEST_F(RivalArmy, LaunchingTakesAShareOfTheGuardsOrSaysThereIsNoArmy) {
    Rival& r = started();
    roomy(r);
    for (Mob* m : r.soldiers()) m->take_damage(1e6, nullptr);
    EXPECT_FALSE(r.attack_now());
    EXPECT_TRUE(was_told("The rival has no army yet."));
    // A launch that found nobody does not count as a wave.
    EXPECT_EQ(r.wave, 0);
    guards(r, 10);
    struct Case {
        int percent, sent;
    };
    // The share is taken from the guards still at home: half of ten is five, one percent of the
    // remaining five still sends one, and the last four all go.
    const Case cases[] = {{50, 5}, {1, 1}, {100, 4}};
    for (const Case& c : cases) {
        ASSERT_TRUE(r.attack_now(c.percent));
        EXPECT_EQ(r.wave_size, c.sent) << c.percent;
    }
    EXPECT_EQ(r.wave, 3);
    EXPECT_EQ(in_mode(r, "guard"), 0);
}

TEST_F(RivalArmy, NoRaidWarningForAWaveBoundForAnotherRival) {
    Rival& r = started("medium", 2, 200, 11);
    // The player and seat 1 side together: its nearest foe is seat 2.
    ASSERT_NE(map().rival_of(2), nullptr);
    map().alliances.set_group(1, 0);
    const Vec2 aim = map().enemy_base_for(1);
    ASSERT_EQ(aim, (Vec2{float(rival(2).base.x), float(rival(2).base.y)}));
    roomy(r);
    guards(r, 3);
    ASSERT_TRUE(r.attack_now());
    // The wave did set out, so the missing warning is not merely due to a launch that failed.
    EXPECT_EQ(r.wave, 1);
    for (const std::string& t : told) EXPECT_EQ(t.find("Raid!"), std::string::npos) << t;
}

TEST_F(RivalArmy, AnAttackOnABuildingCallsTheFreeGuardsOfHostileSeatsOnly) {
    Rival& r = started();
    roomy(r);
    guards(r, 8);  // ten with the start's
    const Vec2i c = map().free_cell_near({r.base.x + 6, r.base.y + 6}, 6);
    // This attacker belongs to the rival's own seat, 1; the next one belongs to seat 0, the
    // player.
    Mob* friendly = map().make_unit("74", 1, {float(c.x), float(c.y)});
    ASSERT_NE(friendly, nullptr);
    r.on_attacked(*r.tc(), *friendly);
    EXPECT_FALSE(r.is_alarmed());
    Mob* foe = map().make_unit("74", 0, {float(c.x), float(c.y)});
    ASSERT_NE(foe, nullptr);
    r.on_attacked(*r.tc(), *foe);
    EXPECT_TRUE(r.is_alarmed());
    int answering = 0;
    for (Mob* m : r.soldiers()) answering += m->target.get() == foe;
    EXPECT_EQ(answering, 10);  // the guards; the friend made without a post is no guard
    map().attacks_paused = true;
    run(r, 12.5);
    // Without another attack the alarm ends by itself, here within 12.5 s.
    EXPECT_FALSE(r.is_alarmed());
}

TEST_F(RivalArmy, NewSoldiersSpreadOverTheTownAndTheMiningCampsUntilTheArmyIsLarge) {
    Rival& r = started();
    roomy(r);
    Building* camp = place(r, "mining_camp", {6, 12});
    ASSERT_NE(camp, nullptr);
    const std::vector<Rival::Post> posts = r.posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].pos, r.rally);
    EXPECT_EQ(posts[0].w, 3.0);
    EXPECT_EQ(posts[1].w, 2.0);
    // Two guards at the town: the empty camp has the lowest load.
    EXPECT_EQ(r._post_for_new(), posts[1].pos);
    // Keeps the army's share of the people small. The total of 29 with nine soldiers means twenty
    // villagers, so five soldiers are 20 %, below the 30 % above which new ones go to the town.
    for (int i = 0; i < 14; ++i) ASSERT_NE(r.spawn_villager(), nullptr);
    for (Mob* m : r.soldiers()) m->take_damage(1e6, nullptr);
    for (int i = 0; i < 5; ++i) train(r);
    int town = 0, at_camp = 0;
    for (Mob* m : r.soldiers()) {
        const Vec2 p = static_cast<Soldier*>(m)->guard_pos;
        town += p == posts[0].pos;
        at_camp += p == posts[1].pos;
    }
    // Five guards split by the weights of the posts, 3 to 2.
    EXPECT_EQ(town, 3);
    EXPECT_EQ(at_camp, 2);
    // Nine soldiers of twenty-nine people are over 30 %: the town.
    for (int i = 0; i < 3; ++i) train(r);
    EXPECT_EQ(train(r)->guard_pos, r.rally);
    // The camp gone, its guards go back to the town at the next turn.
    camp->take_damage(1e6, nullptr);
    run(r, 1.5);
    for (Mob* m : r.soldiers()) EXPECT_EQ(static_cast<Soldier*>(m)->guard_pos, r.rally);
}

TEST_F(RivalArmy, ASoldierSentHomeGuardsNearTheMusterPoint) {
    Rival& r = started();
    Soldier* s = static_cast<Soldier*>(r.soldiers().front());
    s->foe_mode = "attack";
    r.send_home(*s);
    EXPECT_EQ(s->foe_mode, "guard");
    EXPECT_FALSE(MapObject::valid(s->target));
    const double half = map().size / 2.0;
    const double len = std::hypot(half - r.base.x, half - r.base.y);
    // The point lies 7 from the base on the line to the middle of the map. With size 120 and a
    // base at (20, 60), the middle is 40 away along x and the point is (27, 60).
    const Vec2 want{float(r.base.x + (half - r.base.x) / len * 7.0), float(r.base.y + (half - r.base.y) / len * 7.0)};
    // The allowed distance is about 8.8, so the guard has to be near the point, not on it.
    EXPECT_LE(std::hypot(double(s->guard_pos.x - want.x), double(s->guard_pos.y - want.y)), 2.0 * std::sqrt(2.0) + 6.0);
}

TEST_F(RivalArmy, ItSeesOnlyRoundItsOwnThingsAndLooksAgainAfterItsInterval) {
    Rival& r = started();
    const Vec2 home{float(r.base.x), float(r.base.y)};
    const Vec2 player{float(map().player_base.x), float(map().player_base.y)};
    EXPECT_TRUE(r.sees(home));
    EXPECT_FALSE(r.sees(player));
    // Places off the map or without a real coordinate have no cell to look up and must simply be
    // unseen.
    EXPECT_FALSE(r.sees(Vec2{-5.0f, 3.0f}));
    EXPECT_FALSE(r.sees(Vec2{std::nanf(""), 3.0f}));
    // A soldier walks over: seen once the sight is older than 1.5 s.
    Mob* scout = r.soldiers().front();
    scout->tp = player;
    // The stored sight still holds, although the scout already stands there.
    EXPECT_FALSE(r.sees(player));
    map().attacks_paused = true;
    run(r, 1.6, 0.1);
    EXPECT_TRUE(r.sees(player));
    size_t marked = 0;
    for (uint8_t b : r.sight()) marked += b;
    EXPECT_GT(marked, 0u);
    // The sight has one byte for each cell of the square map.
    EXPECT_EQ(r.sight().size(), size_t(map().size) * size_t(map().size));
}

}  // namespace
}  // namespace quill
