/*
 * Applies cheats by id to a small map and checks both the message that comes back and the state
 * left on the map: stock, fog, the aegis flag, the match's end, and who is still alive.
 * Cheats::apply does the work, while entry, caption and is_on supply what a menu would show. A
 * refused cheat still answers with a message, so the refusals are checked by their text.
 */
#include "ui/cheats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/fake_building_art.h"
#include "../units/map_fixtures.h"
#include "core/fog.h"
#include "units/building.h"
#include "units/game_map.h"

namespace quill {
namespace {

// Puts the arguments into the message's text, so the tests compare the finished sentence.
std::string said(const Cheats::Said& s) { return Format::fill(s.text, s.args); }

struct CheatsTest : ::testing::Test {
    test::MapInTree world{40};
    // Bound to the map inside world, which therefore has to be declared first.
    GameMap& map = *world.map;
    test::FakeBuildingArt art;
    test::Log log;
    void SetUp() override { map.set_building_art(&art); }
    // Replaces whatever fog the map had with a fresh one of the map's size, so nothing explored
    // earlier carries over.
    void fog(std::string_view reveal) {
        map.fog = std::make_unique<Fog>();
        map.fog->setup(map.size, reveal);
    }
    // The map takes ownership and the returned pointer only borrows. Full health of 10 means that
    // a unit found dead later was killed by the cheat under test.
    Mob* unit(int seat) {
        auto* m = map.place(std::make_unique<test::RecMob>(log, "m"), map.mobs);
        m->team = seat;
        m->hp = m->max_hp = 10.0;
        return m;
    }
};

TEST_F(CheatsTest, TheTableKeepsItsOrderAndOnlyTheThreeWithAReasonAreDisabled) {
    std::vector<std::string> ids, missing;
    for (const Cheats::Entry& e : Cheats::LIST) {
        ids.emplace_back(e.id);
        if (!e.missing.empty()) missing.emplace_back(e.id);
    }
    // Vectors are compared, so a new, dropped or moved entry fails here.
    EXPECT_EQ(ids, (std::vector<std::string>{"food", "wood", "gold", "stone", "marco", "polo", "aegis", "winner",
                                             "wimpy", "blackdeath", "cobra", "smithereens", "nature"}));
    EXPECT_EQ(missing, (std::vector<std::string>{"cobra", "smithereens", "nature"}));
    EXPECT_EQ(Cheats::caption(map, Cheats::entry("cobra")),
              "how do you turn this on\nA Cobra Car (not in the game's data)");
    EXPECT_EQ(Cheats::caption(map, Cheats::entry("food")), "cheese steak jimmy's\n+1000 food");
    // An unknown id yields an entry with an empty id, and apply answers it just as it answers a
    // disabled cheat.
    EXPECT_TRUE(Cheats::entry("nothing").id.empty());
    for (const char* id : {"cobra", "nothing"}) EXPECT_EQ(said(Cheats::apply(map, id)), "That cheat is not available");
}

TEST_F(CheatsTest, EachResourceCheatAddsExactlyAThousand) {
    for (const char* res : {"food", "wood", "gold", "stone"}) {
        // Measured against the stock before the call, so the starting amount does not matter: 200
        // has to become 1200.
        const int before = map.stock[res];
        EXPECT_EQ(said(Cheats::apply(map, res)), std::string("+1000 ") + res);
        EXPECT_EQ(map.stock[res], before + 1000) << res;
    }
}

TEST_F(CheatsTest, MarcoExploresAndPoloSwitchesTheSightBothWays) {
    fog("normal");
    // The last cell of the 40 by 40 map; no unit has been placed that could see it.
    const Vec2i corner{39, 39};
    ASSERT_EQ(map.fog->state_at(corner), Fog::UNSEEN);
    EXPECT_EQ(said(Cheats::apply(map, "marco")), "The whole map is explored");
    EXPECT_EQ(map.fog->state_at(corner), Fog::EXPLORED);
    EXPECT_EQ(said(Cheats::apply(map, "polo")), "Everything is in sight");
    EXPECT_EQ(map.fog->state_at(corner), Fog::SEEN);
    EXPECT_TRUE(Cheats::is_on(map, "polo"));
    EXPECT_EQ(Cheats::caption(map, Cheats::entry("polo")), "polo\nSee everything (no fog)  [ON]");
    EXPECT_EQ(said(Cheats::apply(map, "polo")), "The fog is back");
    // Marco ran first, so switching polo off has to give back the explored state and not the
    // unseen one.
    EXPECT_EQ(map.fog->state_at(corner), Fog::EXPLORED);
    EXPECT_FALSE(Cheats::is_on(map, "polo"));
}

TEST_F(CheatsTest, WithoutAFogMarcoAndPoloSayNothingChanged) {
    for (const char* reveal : {"", "all"}) {
        // With "all" a Fog object does exist, yet the cheats must still answer that there is none,
        // so a check for the pointer alone would not do.
        if (*reveal) fog(reveal);
        for (const char* id : {"marco", "polo"})
            EXPECT_EQ(said(Cheats::apply(map, id)), "There is no fog in this game") << reveal << id;
        EXPECT_FALSE(Cheats::is_on(map, "polo"));
        EXPECT_EQ(Cheats::caption(map, Cheats::entry("polo")), "polo\nSee everything (no fog)  [OFF]");
    }
}

TEST_F(CheatsTest, AegisIsASwitchOfTheMap) {
    EXPECT_EQ(said(Cheats::apply(map, "aegis")), "Aegis: everything at once");
    EXPECT_TRUE(map.aegis);
    EXPECT_TRUE(Cheats::is_on(map, "aegis"));
    EXPECT_EQ(said(Cheats::apply(map, "aegis")), "Aegis off");
    EXPECT_FALSE(map.aegis);
}

TEST_F(CheatsTest, WinnerAndResignEndTheMatchOnceAndThenSayItIsOver) {
    const struct {
        const char* id;
        const char* text;
    } cases[] = {{"winner", "You win"}, {"wimpy", "You resigned"}};
    for (const auto& c : cases) {
        // A finished match refuses further cheats, so each case needs a map of its own.
        test::MapInTree fresh{40};
        GameMap& m = *fresh.map;
        int wins = 0, losses = 0;
        auto w = m.victory.connect([&] { ++wins; });
        auto l = m.game_over.connect([&] { ++losses; });
        EXPECT_EQ(said(Cheats::apply(m, c.id)), c.text);
        EXPECT_TRUE(m.finished);
        for (const char* again : {"winner", "wimpy", "blackdeath"})
            EXPECT_EQ(said(Cheats::apply(m, again)), "The game is already over") << c.id << again;
        // Four cheats were applied, but one signal in total may have fired. The sum does not tell
        // which; the message and the victory reason tell the two endings apart.
        EXPECT_EQ(wins + losses, 1) << c.id;
        EXPECT_EQ(m.victory_reason, std::string(c.id) == "winner" ? "cheat" : "");
    }
}

TEST_F(CheatsTest, BlackDeathTakesEveryHostileSeatAndLeavesAlliesAndAnimals) {
    map.alliances.set_group(2, 0);  // seat 2 plays on the player's side
    // The last argument is the seat. Seats 1 and 3 are both hostile, which shows that the cheat
    // goes beyond the first enemy.
    Building* foe = map.place_foe_building("barracks", {5, 5}, true, "x", 1);
    Building* other = map.place_foe_building("barracks", {15, 5}, true, "x", 3);
    Building* ally = map.place_foe_building("barracks", {25, 5}, true, "x", 2);
    ASSERT_TRUE(foe && other && ally);
    Mob* raider = unit(1);
    Mob* far_foe = unit(3);
    Mob* friend_unit = unit(2);
    Mob* wolf = unit(GameMap::WILD);
    Mob* mine = unit(0);
    // Taken before the cheat, since a building may be gone after the frame below. A Ref can be
    // tested for that, where a plain pointer cannot.
    const Ref<Building> foe_ref(foe), other_ref(other), ally_ref(ally);
    EXPECT_EQ(said(Cheats::apply(map, "blackdeath")), "The enemy is gone");
    world.tree.frame(0.0);
    // Either outcome counts as destroyed: the building has been removed, or it is still there but
    // no longer alive.
    EXPECT_TRUE(!foe_ref || !foe_ref->alive);
    EXPECT_TRUE(!other_ref || !other_ref->alive);
    ASSERT_TRUE(ally_ref);
    EXPECT_TRUE(ally_ref->alive);
    EXPECT_FALSE(raider->alive);
    EXPECT_FALSE(far_foe->alive);
    EXPECT_TRUE(friend_unit->alive);
    EXPECT_TRUE(wolf->alive);
    EXPECT_TRUE(mine->alive);
}

}  // namespace
}  // namespace quill
