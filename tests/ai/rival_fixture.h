#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../core/town_rules.h"
#include "../units/generated_maps.h"
#include "../units/loaded_rules.h"
#include "ai/ai_names.h"
#include "ai/rival.h"
#include "engine/format.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/match_start.h"
#include "units/soldier.h"

namespace quill::test {

// The town rules with a technology of a military building and one of an
// economy building, so the plan's lists have something to choose.
inline RulesDoc rival_rules() {
    RulesDoc r = town();
    r.tech(222, "Man-at-Arms", {{"loc", 12}, {"cost", {{0, 100}, {3, 40}}}, {"time", 40}, {"button", 1}});
    r.unit(93, "Spearman", {{"class", 6}, {"hp", 45}, {"loc", 12}, {"time", 22}});
    r.tech(14, "Horse Collar", {{"loc", 68}, {"cost", {{0, 75}}}, {"time", 20}, {"button", 1}});
    return r;
}

// Generated maps whose rivals a test starts, the script words of their rules
// set up, and what the maps tell the player. `r` is the last started rival
// on seat 1.
class RivalFixture : public GeneratedMaps {
protected:
    explicit RivalFixture(const RulesDoc& doc = rival_rules()) : rules(doc) {}
    void SetUp() override {
        GeneratedMaps::SetUp();
        AiNames::setup(Rules::instance());
    }
    void TearDown() override {
        GeneratedMaps::TearDown();
        AiNames::reset();
    }

    // A new map whose rivals are this game's computer players.
    GameMap& rival_map(int size, int64_t seed) {
        GameMap& m = generated(size, seed);
        m.make_rival = [](GameMap& g, int, int civ) { return std::make_unique<Rival>(g, civ); };
        said.push_back(m.message.connect([this](const std::string& t, const GameMap::Args& a, const std::string&) {
            told.push_back(Format::fill(t, a));
        }));
        return m;
    }
    // A new map with its rivals started, all of the civilization given (0
    // for a random one each).
    Rival& started(std::string_view difficulty = "medium", int rivals = 1, int size = 128, int64_t seed = 7,
                   int civ = 0) {
        GameMap& m = rival_map(size, seed);
        m.difficulty = std::string(difficulty);
        const std::vector<GameSetup::AiEntry> entries(size_t(rivals), GameSetup::AiEntry{civ, 0});
        EXPECT_TRUE(m.start_rivals(MatchStart::centre_of(m), entries));
        r = &rival(1);
        return *r;
    }
    Rival& rival(int seat) { return static_cast<Rival&>(*map().rival_of(seat)); }
    static void run(Rival& r, double seconds, double step = 0.5) {
        for (int i = 0; i < int(std::lround(seconds / step)); ++i) r.tick(step);
    }
    // Every resource of its books balances.
    static void expect_fair(const Rival& r) {
        const JsonValue books = r.audit();
        for (const auto& [res, row] : books.items()) EXPECT_EQ(row["unexplained"], 0) << res;
    }
    bool was_told(std::string_view text) const { return std::find(told.begin(), told.end(), text) != told.end(); }
    // A civilization without houses, so room never runs short.
    static void roomy(Rival& r) {
        for (const auto& [civ, start] : Defs::CIV_START) {
            if (start.no_houses) r.civ = civ;
        }
    }
    Building* place(Rival& r, std::string_view kind, Vec2i off, bool done = true) {
        return map().place_foe_building(kind, {r.base.x + off.x, r.base.y + off.y}, done, "x", r.seat);
    }
    // A building of the rival's seat on the first free spot round its base.
    Building* place_near(Rival& r, std::string_view kind, bool done = true) {
        for (int d = 5; d < 30; ++d) {
            for (Vec2i o : {Vec2i{d, 0}, Vec2i{-d, 0}, Vec2i{0, d}, Vec2i{0, -d}}) {
                if (Building* b = place(r, kind, o, done)) return b;
            }
        }
        return nullptr;
    }
    // A soldier of the rival's seat trained at its Town Center.
    Soldier* train(Rival& r, std::string_view kind = "74") { return dynamic_cast<Soldier*>(r.spawn(*r.tc(), kind)); }

    LoadedRules rules;
    Rival* r = nullptr;
    std::vector<std::string> told;
    std::vector<Connection> said;
};

}  // namespace quill::test
