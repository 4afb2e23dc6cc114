#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "../units/fake_art.h"
#include "../units/loaded_rules.h"
#include "ai/ai_names.h"
#include "ai/rival.h"
#include "engine/files.h"
#include "support/temp_dir.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/match_start.h"

namespace quill::test {

// A generated 128 map with one started rival on seat 1 and the script
// words set up.
class SeatOneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_private_root(dir.path());
        AiNames::setup(Rules::instance());
        art.add_anim("u74_stand", 8, 1, 1.0);
        map.set_art(&art);
        map.generate(128, 7);
        map.make_rival = [](GameMap& m, int, int civ) { return std::make_unique<Rival>(m, civ); };
        const GameSetup::AiEntry one{1, 0};
        ASSERT_TRUE(map.start_rivals(MatchStart::centre_of(map), std::span(&one, 1)));
        r = static_cast<Rival*>(map.rival_of(1));
    }
    void TearDown() override {
        AiNames::reset();
        Files::set_private_root({});
    }

    // A building of the rival's seat on the first free spot round its base.
    Building* place(const char* kind, bool finished) {
        for (int d = 5; d < 30; ++d) {
            for (Vec2i o : {Vec2i{r->base.x + d, r->base.y}, Vec2i{r->base.x - d, r->base.y},
                            Vec2i{r->base.x, r->base.y + d}, Vec2i{r->base.x, r->base.y - d}}) {
                if (Building* b = map.place_foe_building(kind, o, finished, "x", r->seat)) return b;
            }
        }
        return nullptr;
    }

    TempDir dir;
    LoadedRules rules;
    FakeArt art;
    GameMap map;
    Rival* r = nullptr;
};

}  // namespace quill::test
