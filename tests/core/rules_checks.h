#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/defs.h"
#include "core/rules.h"
#include "core/tech_state.h"

// Checks that any rules table of the classic game's shape passes, whatever
// its size: the hand-made tree of the core tests and the sample copy's.
namespace quill::test {

// A fresh state of every civilization: the first age, the Dark Age, and
// each free technology of that civilization, and nothing that costs.
inline void check_fresh_states(const Rules& rules) {
    ASSERT_GE(rules.civs().size(), 2u);
    for (int c = 1; c < static_cast<int>(rules.civs().size()); ++c) {
        SCOPED_TRACE("civilization " + std::to_string(c));
        TechState s(rules, c);
        EXPECT_EQ(s.civ(), c);
        EXPECT_EQ(s.age(), 0);
        ASSERT_FALSE(s.researched().empty());
        EXPECT_EQ(s.researched().front(), Rules::TECH_DARK_AGE);
        EXPECT_GE(s.generation(), 1);
        for (const TechRow& t : rules.techs()) {
            const bool free = t.civ == c && t.loc < 0 && t.cost.empty() && t.effect >= 0 && t.req.empty() &&
                              t.req_count <= 0 && !s.disabled_techs().contains(t.id);
            if (free) {
                EXPECT_TRUE(s.is_researched(t.id)) << "free technology " << t.id;
            }
        }
        for (int id : s.researched()) {
            const TechRow* t = rules.tech(id);
            ASSERT_NE(t, nullptr) << id;
            EXPECT_TRUE(t->cost.empty()) << id;
            EXPECT_TRUE(t->civ < 0 || t->civ == c) << id;
        }
    }
}

// Finishing the buildings the Feudal Age names, then researching it, moves
// every civilization to age 1 and upgrades its Town Center as the age's
// effects say.
inline void check_feudal_age(const Rules& rules) {
    const TechRow* feudal = rules.tech(Rules::AGE_TECHS[0]);
    ASSERT_NE(feudal, nullptr);
    const std::vector<RulesTables::Effect>* effects = rules.effects(feudal->effect);
    ASSERT_NE(effects, nullptr);
    int tc = 109;
    for (const RulesTables::Effect& e : *effects) {
        if (e.type == 3 && e.a == 109) tc = e.b;
    }
    EXPECT_NE(tc, 109) << "the Feudal Age upgrades the Town Center";
    for (int c = 1; c < static_cast<int>(rules.civs().size()); ++c) {
        SCOPED_TRACE("civilization " + std::to_string(c));
        TechState s(rules, c);
        for (const UnitRow& u : rules.units()) {
            if (s.can_research(feudal->id)) break;
            if (std::find(feudal->req.begin(), feudal->req.end(), u.research_id) != feudal->req.end()) {
                s.building_done(u.id);
            }
        }
        ASSERT_TRUE(s.can_research(feudal->id));
        s.research(feudal->id);
        EXPECT_EQ(s.age(), 1);
        EXPECT_EQ(s.current(109), tc);
        EXPECT_TRUE(s.is_researched(feudal->id));
    }
}

// CIV_START on each civilization's own start stock.
inline void check_civ_starts(const Rules& rules) {
    struct Want {
        int villagers, wood, food;
        bool no_houses;
    };
    const std::map<int, Want> changes = {{6, {3, -50, -200, false}},
                                         {8, {0, 50, 50, false}},
                                         {16, {1, 0, -50, false}},
                                         {17, {0, -100, 0, true}}};
    for (int c = 1; c < static_cast<int>(rules.civs().size()); ++c) {
        SCOPED_TRACE("civilization " + std::to_string(c));
        const std::vector<double>& start = rules.civs()[static_cast<std::size_t>(c)].start;
        Defs::ResCost stock;
        for (std::size_t r = 0; r < Rules::RES_NAMES.size() && r < start.size(); ++r) {
            stock[std::string(Rules::RES_NAMES[r])] = static_cast<int>(start[r]);
        }
        const Defs::ResCost before = stock;
        auto it = changes.find(c);
        const Want want = it == changes.end() ? Want{0, 0, 0, false} : it->second;
        EXPECT_EQ(Defs::apply_civ_start(c, stock), want.villagers);
        auto had = [&](const char* res) { return before.contains(res) ? before.at(res) : 0; };
        EXPECT_EQ(stock.at("wood"), std::max(0, had("wood") + want.wood));
        EXPECT_EQ(stock.at("food"), std::max(0, had("food") + want.food));
        EXPECT_EQ(stock.at("gold"), had("gold"));
        EXPECT_EQ(stock.at("stone"), had("stone"));
        EXPECT_EQ(Defs::civ_start(c).no_houses, want.no_houses);
    }
}

// The classic game's own numbers and unlocks, which the sample copy keeps.
inline void check_classic_unlocks(const Rules& rules) {
    TechState s(rules, 1);
    EXPECT_EQ(s.stats(83).hp, 25);
    EXPECT_EQ(s.stats(83).cost, (std::map<int, double>{{0, 50}}));
    s.building_done(70);
    EXPECT_FALSE(s.can_research(101));
    EXPECT_FALSE(s.enabled(50));
    s.building_done(68);
    EXPECT_TRUE(s.enabled(50));
    s.building_done(12);
    EXPECT_TRUE(s.can_research(101));
    EXPECT_EQ(s.cost_of(101), (TechState::Cost{{0, 500}}));
    s.research(101);
    EXPECT_EQ(s.current(109), 71);
    EXPECT_EQ(s.current(12), 498);
}

}  // namespace quill::test
