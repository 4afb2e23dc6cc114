// A whole match started on a generated map, with no menus and no window.
#include "units/match_start.h"

#include <gtest/gtest.h>

#include "core/defs.h"
#include "core/fog.h"
#include "core/game_setup.h"
#include "engine/files.h"
#include "generated_maps.h"
#include "loaded_rules.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"
#include "units/soldier.h"

namespace quill {
namespace {

class MatchStartTest : public test::GeneratedMaps {
protected:
    // Where the resources stand, as one text.
    static std::string resource_cells(const GameMap& map) {
        std::string out;
        map.resources->res_by_cell().for_each(
            [&](int cell, ResNode* n) { out += std::to_string(cell) + n->rname + ","; });
        return out;
    }
};

TEST_F(MatchStartTest, TakesTheMatchsChoicesFromTheSettings) {
    GameSetup::save_mode("deathmatch");
    GameSetup::save_resources("high");
    GameSetup::save_victory("conquest");
    GameSetup::save_reveal("explored");
    GameSetup::save_ai({});
    GameMap& map = generated(120, 7);
    const Vec2i centre = MatchStart::centre_of(map);
    EXPECT_EQ(centre, (Vec2i{60, 60}));
    MatchStart::offline(map, centre);

    EXPECT_EQ(map.mode, "deathmatch");
    EXPECT_EQ(map.victory_kind, "conquest");
    EXPECT_EQ(map.reveal, "explored");
    EXPECT_EQ(map.opponent, "raids");  // no computer players
    EXPECT_EQ(map.player_base, centre);
    // Deathmatch gives 20000 of each, whatever the level, and then the
    // civilization's own start.
    GameSetup::Stock want = GameSetup::stock("high", "deathmatch");
    EXPECT_EQ(want.at("gold"), 20000);
    Defs::apply_civ_start(map.civ, want);
    EXPECT_EQ(map.stock, want);

    EXPECT_FALSE(map.resources->res_set("gold")->empty());
    EXPECT_FALSE(map.resources->res_set("wood")->empty());
    EXPECT_EQ(map.relics().size(), size_t(5));
    ASSERT_TRUE(map.fog);
    EXPECT_TRUE(map.fog->enabled());
    EXPECT_EQ(map.fog->state_at({0, 0}), Fog::EXPLORED);
    ASSERT_NE(map.veil, nullptr);
}

// The Town Center up and left of the start, the five villagers below it and
// the civilization's extra ones a row further, all counted.
TEST_F(MatchStartTest, TheTownCenterAndTheVillagersOfTheCivilization) {
    GameSetup::save_ai({});
    for (const auto& [civ, extra] : {std::pair{1, 0}, std::pair{6, 3}}) {
        SCOPED_TRACE(civ);
        maps.push_back(std::make_unique<GameMap>());
        GameMap& map = *maps.back();
        map.set_art(&art);
        map.civ = civ;
        map.generate(120, 7);
        MatchStart::offline(map, MatchStart::centre_of(map));
        ASSERT_EQ(map.buildings.size(), 1u);
        const MapBuilding& tc = *map.buildings[0].get();
        EXPECT_EQ(tc.kind, "tc");
        EXPECT_EQ(tc.origin, (Vec2i{58, 58}));
        EXPECT_TRUE(tc.done);
        std::vector<Vec2> at;
        for (const Ref<Mob>& m : map.mobs) {
            if (m && m->kind == "villager" && m->team == 0) at.push_back(m->tp);
        }
        ASSERT_EQ(at.size(), size_t(5 + extra));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(at[size_t(i)], (Vec2{float(58 + i), 63.0f}));
        for (int i = 0; i < extra; ++i) EXPECT_EQ(at[size_t(5 + i)], (Vec2{float(56 + i), 64.5f}));
        EXPECT_EQ(map.pop, int(map.mobs.size()));
    }
}

// Two Militia right of the villagers, soldiers of the player's own with the
// hit points of the player's record, counted in the population.
TEST_F(MatchStartTest, TwoStartSoldiersStandRightOfTheVillagers) {
    GameSetup::save_ai({});
    const test::LoadedRules rules;
    GameMap& map = generated(120, 7);
    MatchStart::offline(map, MatchStart::centre_of(map));
    std::vector<const Soldier*> squad;
    for (const Ref<Mob>& m : map.mobs) {
        if (const auto* s = dynamic_cast<const Soldier*>(m.get())) squad.push_back(s);
    }
    ASSERT_EQ(squad.size(), size_t(MatchStart::START_SOLDIERS));
    for (size_t i = 0; i < squad.size(); ++i) {
        EXPECT_EQ(squad[i]->kind, "74");
        EXPECT_EQ(squad[i]->team, 0);
        EXPECT_EQ(squad[i]->tp, (Vec2{float(63 + i), 63.0f}));
        EXPECT_DOUBLE_EQ(squad[i]->hp, map.tech.stats(74).hp);
        EXPECT_EQ(squad[i]->order, "idle");
    }
    EXPECT_EQ(map.pop, int(map.mobs.size()));
}

TEST_F(MatchStartTest, OverridesWinAndARivalThatCannotStartGivesRaids) {
    struct Case {
        std::vector<GameSetup::AiEntry> players;
        MatchStart::Overrides overrides;
        const char* reveal;
        bool fog_on;
    };
    const Case cases[] = {
        {{{0, 0}}, {}, "normal", true},                 // a rival asked for, none can found a base
        {{}, {"rival", ""}, "normal", true},            // the override asks for one
        {{{3, 1}, {0, 2}}, {"", "all"}, "all", false},  // the reveal override turns the fog off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reveal);
        GameSetup::save_reveal("normal");
        GameSetup::save_ai(c.players);
        GameMap& map = generated(64, 3);
        MatchStart::offline(map, MatchStart::centre_of(map), c.overrides);
        EXPECT_EQ(map.opponent, "raids");
        EXPECT_EQ(map.reveal, c.reveal);
        ASSERT_TRUE(map.fog);
        EXPECT_EQ(map.fog->enabled(), c.fog_on);
    }
}

TEST_F(MatchStartTest, OneSeedGivesOneWorldAndTheStartDrawsFromTheMapsStream) {
    GameSetup::save_ai({});
    GameMap& a = generated(120, 99);
    GameMap& b = generated(120, 99);
    const uint64_t fresh = a.rng.state();
    MatchStart::offline(a, MatchStart::centre_of(a));
    MatchStart::offline(b, MatchStart::centre_of(b));
    EXPECT_NE(a.rng.state(), fresh);
    EXPECT_EQ(a.rng.state(), b.rng.state());
    EXPECT_EQ(resource_cells(a), resource_cells(b));
    EXPECT_FALSE(resource_cells(a).empty());
}

}  // namespace
}  // namespace quill
