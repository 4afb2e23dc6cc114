/*
 * Checks the speech bubbles units show: the tables of lines behind them, and the rules for who
 * speaks, for how long and in which language. The first two tests read the tables alone. The rest
 * use a fixture that loads the rules, puts a map into a node tree and steps that tree by hand, so
 * time passes when a test asks for it. The switch and the translation hook are static members of
 * Chatter, shared between tests, so the fixture resets them.
 */
#include "units/chatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fake_art.h"
#include "lang/lang.h"
#include "lang/lang_es_chatter.h"
#include "lang/lang_pt_chatter.h"
#include "lang/lang_table.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {
namespace {

TEST(ChatterLinesTest, SixteenCategoriesWithTheirCounts) {
    const std::map<std::string, size_t> want{{"move", 18},        {"wood", 15},         {"food", 11},
                                             {"gold", 11},        {"stone", 11},        {"build", 16},
                                             {"repair", 11},      {"farm", 11},         {"attack", 15},
                                             {"hurt", 15},        {"soldier_hurt", 10}, {"tower", 13},
                                             {"tower_kill", 15},  {"convert", 11},      {"relic", 8},
                                             {"soldier_move", 11}};
    size_t total = 0;
    EXPECT_EQ(Chatter::categories().size(), want.size());
    for (std::string_view c : Chatter::categories()) {
        SCOPED_TRACE(std::string(c));
        ASSERT_TRUE(want.contains(std::string(c)));
        EXPECT_EQ(Chatter::lines(c).size(), want.at(std::string(c)));
        for (const char* l : Chatter::lines(c)) {
            EXPECT_FALSE(std::string(l).empty());
            EXPECT_EQ(std::string(l).find('%'), std::string::npos);
        }
        total += Chatter::lines(c).size();
    }
    // Catches a name listed twice in place of another, which the size and contains checks both let
    // through: relic twice and no wood would give 202 - 15 + 8 = 195.
    EXPECT_EQ(total, 202u);
    EXPECT_TRUE(Chatter::lines("dance").empty());
}

// Each translated table speaks in every situation the English one does, with
// as many lines.
TEST(ChatterLinesTest, TranslationsHoldTheEnglishCategoriesAndCounts) {
    for (const auto& table : {LangEsChatter::LINES.categories(), LangPtChatter::LINES.categories()}) {
        // Names are compared index by index, so their order counts too, and the sizes must agree
        // before i is used on both lists.
        ASSERT_EQ(table.size(), Chatter::categories().size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].first, Chatter::categories()[i]);
            EXPECT_EQ(table[i].second.size(), Chatter::lines(table[i].first).size()) << table[i].first;
        }
    }
}

class ChatterTest : public ::testing::Test {
protected:
    ChatterTest() { Chatter::enabled = true; }
    // Runs after the test body, so a hook that captured a local of the test, as in the last one
    // here, is dropped before another test can call it.
    ~ChatterTest() override {
        Chatter::enabled = true;
        Chatter::translated = nullptr;
    }
    GameMap& map() { return *world.map; }
    Mob* villager(Vec2 at) { return map().make_unit("villager", 0, at); }
    // Steps the tree in tenths of a second. Rounding in the running sum can add a frame: ten steps
    // reach 0.9999999999999999, so a span of 1.0 takes eleven.
    void frames(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.1) world.tree.frame(0.1);
    }
    // Declared before the world, so the rules are loaded when the map is built and outlive it.
    test::LoadedRules rules;
    test::MapInTree world{32};
};

TEST_F(ChatterTest, OneBubbleASpeakerTheSwitchAndUnknownCategories) {
    Mob* v = villager({10.0f, 10.0f});
    Chatter::enabled = false;
    // The refused calls come first, while the villager has no bubble; later a null could just mean
    // that it is already speaking.
    EXPECT_EQ(Chatter::say(*v, "move"), nullptr);
    Chatter::enabled = true;
    EXPECT_EQ(Chatter::say(*v, "dance"), nullptr);
    EXPECT_EQ(Chatter::say(*v, "move", 0.0 - 1e-9), nullptr);
    Chatter* b = Chatter::say(*v, "move");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_parent(), v);
    EXPECT_EQ(b->name(), "Chatter");
    EXPECT_EQ(Chatter::say(*v, "wood"), nullptr);  // never a second one
    EXPECT_EQ(Chatter::bubble_of(*v), b);
}

TEST_F(ChatterTest, ABubbleFadesAndGoesOnRealTimeEvenPaused) {
    Mob* v = villager({10.0f, 10.0f});
    map().paused = true;
    ASSERT_NE(Chatter::say(*v, "hurt"), nullptr);
    // The samples fit a straight fall from 2.6 to 3.2 seconds: at 2.9 the rest is (3.2 - 2.9) /
    // 0.6 = 0.5.
    const struct { double at, alpha; } fades[] = {{0.0, 1.0}, {2.6, 1.0}, {2.9, 0.5}, {3.2, 0.0}};
    for (const auto& f : fades) EXPECT_NEAR(Chatter::alpha_at(f.at), f.alpha, 1e-9);
    frames(3.0);
    EXPECT_NE(Chatter::bubble_of(*v), nullptr);
    frames(0.5);
    EXPECT_EQ(Chatter::bubble_of(*v), nullptr);
    EXPECT_NE(Chatter::say(*v, "hurt"), nullptr);  // room for a new one
}

TEST_F(ChatterTest, ABubbleGoesWithItsSpeaker) {
    Mob* v = villager({10.0f, 10.0f});
    // A Ref turns false once its object is gone, where a plain pointer would dangle. The deletion
    // is queued, so frames must run before the check.
    Ref<Chatter> b(Chatter::say(*v, "move"));
    ASSERT_TRUE(b);
    map().remove_mob(*v);
    v->queue_free();
    frames(0.2);
    EXPECT_FALSE(b);
}

TEST_F(ChatterTest, SomeOfASelectionSpeakNeverThree) {
    for (int round = 0; round < 20; ++round) {
        std::vector<Mob*> three{villager({5.0f, 5.0f}), villager({6.0f, 5.0f}), villager({7.0f, 5.0f})};
        Chatter::say_some(three, "move");
        int speaking = 0;
        for (Mob* m : three) speaking += Chatter::bubble_of(*m) != nullptr;
        EXPECT_GE(speaking, 1);
        EXPECT_LE(speaking, 2);
        for (Mob* m : three) {
            map().remove_mob(*m);
            m->queue_free();
        }
        frames(0.1);
    }
}

TEST_F(ChatterTest, TranslatedLinesWinOverTheEnglish) {
    Chatter::translated = [](std::string_view c) {
        // An empty answer from the hook sends say back to the English lines, which the wood check
        // relies on.
        return c == "move" ? std::vector<std::string>{"Voy."} : std::vector<std::string>{};
    };
    Mob* a = villager({10.0f, 10.0f});
    Mob* b = villager({12.0f, 10.0f});
    ASSERT_NE(Chatter::say(*a, "move"), nullptr);
    EXPECT_EQ(Chatter::bubble_of(*a)->text(), "Voy.");
    ASSERT_NE(Chatter::say(*b, "wood"), nullptr);
    const auto wood = Chatter::lines("wood");
    EXPECT_NE(std::find(wood.begin(), wood.end(), Chatter::bubble_of(*b)->text()), wood.end());
}

// Installed, the lines come from the translation service in the language of
// the moment, and English where it has none.
TEST_F(ChatterTest, InstalledLinesFollowTheLanguage) {
    LangTable es;
    es.code = "es";
    es.chatter["move"] = {"Vamos."};
    Lang::instance().register_table(es);
    Chatter::install();
    Chatter::enabled = true;
    const auto move = Chatter::lines("move");
    const auto english = [&](const Chatter* b) {
        return b && std::find(move.begin(), move.end(), b->text()) != move.end();
    };
    struct Row {
        const char* code;
        const char* category;
        bool spanish;
    };
    // The Spanish table holds move alone, so wood falls back to English. The last row shows that a
    // change of language reaches the next bubble.
    const Row rows[] = {{"es", "move", true}, {"es", "wood", false}, {"en", "move", false}};
    for (const Row& r : rows) {
        Lang::instance().set_language(r.code, false);
        Mob* v = villager({10.0f, 10.0f});
        const Chatter* b = Chatter::say(*v, r.category);
        ASSERT_NE(b, nullptr) << r.code << " " << r.category;
        if (r.spanish) {
            EXPECT_EQ(b->text(), "Vamos.");
        } else if (std::string_view(r.category) == "move") {
            EXPECT_TRUE(english(b)) << b->text();
        } else {
            EXPECT_NE(b->text(), "Vamos.");
        }
        map().remove_mob(*v);
        v->queue_free();
        frames(0.1);
    }
    Lang::instance().set_language("en", false);
}

TEST_F(ChatterTest, EveryPortugueseRelicLineIsAsLikely) {
    Lang lang;
    lang.start();
    lang.set_language("pt", false);
    Chatter::translated = [&lang](std::string_view c) { return lang.chatter(c); };
    const std::vector<std::string> lines = lang.chatter("relic");
    ASSERT_EQ(lines.size(), 8u);
    std::map<std::string, int> seen;
    Mob* monk = villager({10.0f, 10.0f});
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        Chatter* b = Chatter::say(*monk, "relic");
        ASSERT_NE(b, nullptr);
        ++seen[b->text()];
        // Takes the bubble off without waiting for it to fade; left in place, it would make the
        // next say return null.
        auto gone = monk->remove_child(b);
    }
    ASSERT_EQ(seen.size(), lines.size());
    for (const std::string& l : lines) {
        // 4000 draws over eight lines average 500 each, with bounds at 375 and 625. An even choice
        // spreads by about 21 (the root of 4000 * 1/8 * 7/8), so it stays well inside.
        EXPECT_GT(seen[l], draws / 8 * 3 / 4) << l;
        EXPECT_LT(seen[l], draws / 8 * 5 / 4) << l;
    }
    // A situation the English lines do not know is never spoken, whatever
    // a translation holds.
    Chatter::translated = [](std::string_view) { return std::vector<std::string>{"Ol\u00e1"}; };
    EXPECT_EQ(Chatter::say(*monk, "dance"), nullptr);
}

}  // namespace
}  // namespace quill
