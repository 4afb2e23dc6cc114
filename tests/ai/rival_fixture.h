#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../core/town_rules.h"
#include "../units/fake_art.h"
#include "../units/loaded_rules.h"
#include "ai/rival.h"
#include "engine/files.h"
#include "engine/format.h"
#include "support/temp_dir.h"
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
    r.tech(14, "Horse Collar", {{"loc", 68}, {"cost", {{1, 75}}}, {"time", 20}, {"button", 1}});
    return r;
}

// A generated map with one started rival on seat 1, and what the map tells
// the player.
class RivalFixture : public ::testing::Test {
protected:
    void SetUp() override { Files::set_private_root(dir.path()); }
    void TearDown() override { Files::set_private_root({}); }

    // A new map each call; `map()` is the last one.
    Rival& started(std::string_view difficulty = "medium", int rivals = 1, int size = 128, int64_t seed = 7) {
        maps.push_back(std::make_unique<GameMap>());
        GameMap& m = *maps.back();
        m.set_art(&art);
        m.difficulty = std::string(difficulty);
        m.generate(size, seed);
        m.make_rival = [](GameMap& g, int, int civ) { return std::make_unique<Rival>(g, civ); };
        said.push_back(m.message.connect([this](const std::string& t, const GameMap::Args& a, const std::string&) {
            told.push_back(Format::fill(t, a));
        }));
        const std::vector<GameSetup::AiEntry> entries(size_t(rivals), GameSetup::AiEntry{0, 0});
        EXPECT_TRUE(m.start_rivals(MatchStart::centre_of(m), entries));
        return rival(1);
    }
    GameMap& map() { return *maps.back(); }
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
    // A soldier of the rival's seat trained at its Town Center.
    Soldier* train(Rival& r, std::string_view kind = "74") { return dynamic_cast<Soldier*>(r.spawn(*r.tc(), kind)); }

    TempDir dir;
    LoadedRules rules{rival_rules()};
    FakeArt art;
    std::vector<std::unique_ptr<GameMap>> maps;
    std::vector<std::string> told;
    std::vector<Connection> said;
};

}  // namespace quill::test
