// What a finished building does in its step: training, research, volleys
// and gates, on a small map with the town rules and a catalogue stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/combat.h"
#include "engine/format.h"
#include "engine/manual_clock.h"
#include "engine/sprite.h"
#include "fake_building_art.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/building.h"
#include "units/deco.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {
namespace {

using test::MapInTree;

// A step whose sums are exact, so no count hangs on rounding.
constexpr double DT = 0.0625;

constexpr int TECH_LOOM = 22;
constexpr int TECH_QUICK = 500;  // no research time in the rules
constexpr int TECH_KEEP = 501;   // the tower becomes a keep

// The town rules with what training and shooting need: a militia time of
// 21 (14 game seconds), towers and castles with range and reload, a dock
// with ships and units it must not offer, and units never trained.
test::RulesDoc production_rules() {
    test::RulesDoc r = test::town();
    r.doc["units"]["74"]["time"] = 21;
    r.unit(79, "Watch Tower", {{"type", 80}, {"hp", 1020}, {"range", 8}, {"reload", 3}, {"atk", {{3, 5}}}});
    r.unit(235, "Keep",
           {{"type", 80}, {"hp", 2250}, {"range", 8}, {"reload", 3}, {"atk", {{3, 7}}}, {"enabled", false}});
    r.unit(82, "Castle", {{"type", 80}, {"hp", 4800}, {"range", 8}, {"reload", 3}, {"atk", {{3, 11}}}});
    r.unit(45, "Dock", {{"type", 80}});
    r.unit(13, "Fishing Ship", {{"loc", 45}, {"hp", 60}});
    r.unit(21, "War Galley", {{"loc", 45}, {"hp", 120}});
    r.unit(128, "Trade Cart", {{"loc", 45}});    // never trained
    r.unit(5, "Hand Cannoneer", {{"loc", 45}});  // not a ship
    r.unit(42, "Trebuchet (packed)", {{"loc", 12}});
    r.tech(TECH_QUICK, "Quick Fix", {{"loc", 109}});
    r.tech(TECH_KEEP, "Keep", {{"effect", TECH_KEEP}});
    r.effect(TECH_KEEP, {{3, 79, 235, -1, 0}});
    return r;
}

// A unit that is no threat, as a deer is.
class Harmless : public Mob {
public:
    bool is_threat() const override { return false; }
};

class Production : public ::testing::Test {
protected:
    void SetUp() override {
        map.set_building_art(&art);
        map.stock = {{"wood", 5000}, {"food", 5000}, {"gold", 5000}, {"stone", 5000}};
        map.launch = [this](GameMap&, const Shot& s) {
            shots.push_back(s);
            return std::unique_ptr<MapObject>();
        };
    }
    void TearDown() override {
        Building::speak = nullptr;
        Clock::set_current(nullptr);
    }
    Building* place(std::string_view kind, Vec2i at, bool finished = true, std::string_view axis = "x") {
        Building* b = map.place_building(kind, at, finished, axis);
        EXPECT_NE(b, nullptr) << kind;
        return b;
    }
    size_t units_of(std::string_view kind) const {
        size_t n = 0;
        for (const Ref<Mob>& m : map.mobs) n += m && m->kind == kind && m->team == 0;
        return n;
    }

    test::LoadedRules rules{production_rules()};
    MapInTree world{48};
    GameMap& map = *world.map;
    test::FakeBuildingArt art;
    std::vector<Shot> shots;
};

TEST_F(Production, TrainListsFollowTheKindAndTheTechnologyState) {
    Building* tc = place("tc", {4, 4});
    Building* barracks = place("barracks", {12, 4});
    Building* dock = place("dock", {20, 4});
    Building* house = place("house", {28, 4});
    Building* tower = place("tower", {32, 4});
    EXPECT_EQ(tc->train_list(), std::vector<std::string>{"villager"});
    EXPECT_EQ(barracks->train_list(), std::vector<std::string>{"74"});      // 42 is never trained, 75 not yet
    EXPECT_EQ(dock->train_list(), (std::vector<std::string>{"13", "21"}));  // ships only
    EXPECT_TRUE(house->train_list().empty());
    EXPECT_TRUE(tower->train_list().empty());
    // Another seat without a technology state of its own trains nothing here.
    Building* foe = map.place_foe_building("barracks", {36, 12}, true);
    ASSERT_NE(foe, nullptr);
    EXPECT_TRUE(foe->train_list().empty());
    // The Feudal Age turns the militia into men-at-arms.
    map.tech.research(101);
    EXPECT_EQ(barracks->train_list(), std::vector<std::string>{"75"});
    EXPECT_EQ(map.try_train(*barracks, "74"), Refusal::because("%s cannot be trained here yet", {"Militia"}));
}

// The head of the queue takes its unit time; what a step carries past it
// is not kept for the next unit. Rules without a unit time train in the
// shortest time, never one unit a step.
TEST_F(Production, UnitsComeOutOneUnitTimeApartWhateverTheStep) {
    const struct {
        const char* kind;
        double dt;
        int steps_each;  // steps from one unit to the next
    } cases[] = {
        {"74", DT, 224},                                       // 14 game seconds
        {"74", 0.3, 47},                                       // 14.1: a step's slack is not carried
        {"74", 4.5, 4},                                        // 18: a carry-over of 4 would make the second 3 steps
        {"74", 10.0, 2},                                       // 20: a carry-over of 6 would make the second 1 step
        {"villager", DT, int(Building::MIN_TRAIN_TIME / DT)},  // no time in the rules
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " dt " << c.dt);
        MapInTree fresh{48};
        GameMap& m = *fresh.map;
        m.set_building_art(&art);
        Building* b = m.place_building(std::string_view(c.kind) == "villager" ? "tc" : "barracks", {10, 10}, true);
        ASSERT_NE(b, nullptr);
        b->queue = {c.kind, c.kind, c.kind};
        std::vector<int> out_at;
        for (int step = 1; step <= 3 * c.steps_each + 5 && out_at.size() < 3; ++step) {
            const size_t before = b->queue.size();
            b->tick(c.dt);
            if (b->queue.size() < before) out_at.push_back(step);
        }
        ASSERT_EQ(out_at.size(), 3u);
        EXPECT_EQ(out_at[0], c.steps_each);
        EXPECT_EQ(out_at[1] - out_at[0], c.steps_each);
        EXPECT_EQ(out_at[2] - out_at[1], c.steps_each);
        EXPECT_DOUBLE_EQ(b->qt, 0.0);
        size_t made = 0;
        for (const Ref<Mob>& u : m.mobs) made += u && u->kind == c.kind;
        EXPECT_EQ(made, 3u);
    }
}

TEST_F(Production, InstantBuildEmptiesAQueueOfFiveInFiveSteps) {
    place("tc", {4, 4});
    for (int i = 0; i < 3; ++i) place("house", {4 + 3 * i, 12});
    Building* barracks = place("barracks", {14, 4});
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(map.try_train(*barracks, "74").refused()) << i;
    EXPECT_EQ(map.try_train(*barracks, "74").reason(), "Queue is full");
    map.recalc_pop();
    EXPECT_EQ(map.pop, 5);  // queued units count
    map.aegis = true;
    for (int step = 1; step <= 5; ++step) {
        map.step(DT);
        EXPECT_EQ(units_of("74"), size_t(step));
    }
    EXPECT_TRUE(barracks->queue.empty());
    EXPECT_EQ(map.pop, 5);
    // None stands on the building.
    const Recti r = barracks->rect();
    for (const Ref<Mob>& u : map.mobs) {
        const Vec2i at = PathGrids::cell_of(u->tp);
        EXPECT_FALSE(at.x >= r.x && at.y >= r.y && at.x < r.x + r.w && at.y < r.y + r.h);
    }
}

TEST_F(Production, AResearchRunsWithItsBarAndEndsInTheMap) {
    Building* tc = place("tc", {10, 10});
    std::vector<std::string> said;
    auto c = map.message.connect(
        [&](const std::string& t, const GameMap::Args& a, const std::string&) { said.push_back(Format::fill(t, a)); });
    ASSERT_FALSE(map.try_research(*tc, TECH_LOOM).refused());
    EXPECT_EQ(tc->res_tech, TECH_LOOM);
    EXPECT_DOUBLE_EQ(tc->research_time(), 25.0 / 1.5);
    const Deco* bar = tc->research_bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->position().y, -tc->top() - Building::RESEARCH_BAR_RISE);
    EXPECT_FLOAT_EQ(bar->frac(), 0.0f);
    EXPECT_EQ(map.try_research(*tc, TECH_QUICK), Refusal::because("%s is busy researching", {"Town Center"}));

    int steps = 0;
    while (tc->res_tech >= 0 && steps < 1000) {
        tc->tick(0.5);
        ++steps;
        if (steps == 10) {
            EXPECT_NEAR(tc->research_bar()->frac(), 5.0 / (25.0 / 1.5), 1e-6);
        }
    }
    EXPECT_EQ(steps, 34);  // 17 >= 16.67
    EXPECT_EQ(tc->research_bar(), nullptr);
    EXPECT_DOUBLE_EQ(tc->res_t, 0.0);
    EXPECT_TRUE(map.tech.is_researched(TECH_LOOM));
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Loom researched");

    // No time in the rules: the shortest research, with a bar of numbers.
    ASSERT_FALSE(map.try_research(*tc, TECH_QUICK).refused());
    EXPECT_DOUBLE_EQ(tc->research_time(), Building::MIN_RESEARCH_TIME);
    tc->tick(DT);
    EXPECT_TRUE(std::isfinite(tc->research_bar()->frac()));
    EXPECT_EQ(tc->res_tech, TECH_QUICK);
    for (int i = 0; i < 14; ++i) tc->tick(DT);
    EXPECT_EQ(tc->res_tech, TECH_QUICK);
    tc->tick(DT);
    EXPECT_TRUE(map.tech.is_researched(TECH_QUICK));
}

// Who opens a gate: a live unit of its alliance group within 2.8 tiles of
// its centre, while it is finished and unlocked; never a wild animal.
TEST_F(Production, AGateOpensForItsSideAndStaysShutWhenLocked) {
    map.alliances.set_group(2, 0);  // seat 2 stands with the player
    const struct {
        const char* what;
        int seat;  // GameMap::WILD: a wolf
        double away;
        bool locked;
        bool open;
    } cases[] = {
        {"own unit near", 0, 2.0, false, true},
        {"own unit just inside", 0, 2.79, false, true},
        {"own unit just beyond", 0, 2.81, false, false},
        {"allied unit", 2, 2.5, false, true},
        {"enemy unit", 1, 0.5, false, false},
        {"wild animal", GameMap::WILD, 0.5, false, false},
        {"locked, own unit", 0, 0.5, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapInTree fresh{48};
        GameMap& m = *fresh.map;
        m.set_building_art(&art);
        m.alliances.set_group(2, 0);
        Building* gate = m.place_building("gate", {20, 20}, true, "y");
        ASSERT_NE(gate, nullptr);
        ASSERT_EQ(gate->tp, (Vec2{20.0f, 21.0f}));
        if (c.locked) m.set_gate_locked(*gate, true);
        const Vec2 at{gate->tp.x + float(c.away), gate->tp.y};
        Mob* u = c.seat == GameMap::WILD ? m.make_animal("wolf", at) : m.make_unit("74", c.seat, at);
        ASSERT_NE(u, nullptr);
        m.step(DT);  // the first check comes on the first step
        EXPECT_EQ(gate->gate_open, c.open);
        EXPECT_FLOAT_EQ(gate->body().self_modulate().a, c.open ? 0.5f : 1.0f);
    }

    // A gate looks every quarter second, and locking shuts it at once.
    Building* gate = place("gate", {10, 30});
    map.step(DT);
    EXPECT_FALSE(gate->gate_open);
    Mob* u = map.make_unit("74", 0, {12.0f, 31.0f});
    ASSERT_NE(u, nullptr);
    for (int i = 0; i < 3; ++i) {
        map.step(DT);
        EXPECT_FALSE(gate->gate_open) << i;
    }
    map.step(DT);  // 0.25 after the first check
    EXPECT_TRUE(gate->gate_open);
    map.set_gate_locked(*gate, true);
    EXPECT_FALSE(gate->gate_open);
    map.set_gate_locked(*gate, false);
    EXPECT_TRUE(gate->gate_open);
    // An unfinished gate stays shut.
    Building* site = place("gate", {30, 30}, false);
    map.make_unit("74", 0, {31.0f, 30.5f});
    for (int i = 0; i < 10; ++i) map.step(DT);
    site->refresh_gate();
    EXPECT_FALSE(site->gate_open);
}

// A tower shoots threats strictly within its range, nearest first, once
// reloaded; a unit at the range's edge, a harmless one or a friend is
// left be.
TEST_F(Production, ATowerShootsTheNearestThreatsInRangeOnceReloaded) {
    Building* tower = place("tower", {20, 20});
    ASSERT_DOUBLE_EQ(tower->range_t, 8.0);
    EXPECT_EQ(tower->tower_shots(), 1);
    const Vec2 c = tower->tp;
    Mob* edge = map.make_unit("74", 1, {c.x + 8.0f, c.y});
    Mob* far = map.make_unit("74", 1, {c.x, c.y + 5.0f});
    Mob* near = map.make_unit("74", 1, {c.x + 3.0f, c.y});
    auto* deer = map.place(std::make_unique<Harmless>(), map.mobs);
    deer->init_mob(map, "74", {}, GameMap::WILD);
    deer->place({c.x - 1.0f, c.y});
    map.make_unit("74", 0, {c.x + 1.0f, c.y + 1.0f});
    ASSERT_TRUE(edge && far && near);
    // Its words come with a volley, at most every 7 wall-clock seconds.
    ManualClock clock{1'000'000};
    Clock::set_current(&clock);
    std::vector<std::pair<std::string, double>> words;
    Building::speak = [&](Building& b, std::string_view what, double chance) {
        if (&b == tower) words.emplace_back(what, chance);
    };

    tower->tick(DT);  // the volley: its arrow leaves on the next step
    EXPECT_EQ(words, (std::vector<std::pair<std::string, double>>{{"tower", 0.3}}));
    EXPECT_TRUE(shots.empty());
    ASSERT_EQ(tower->volley().pending(), 1u);
    EXPECT_EQ(tower->volley().arrows()[0].target.get(), near);
    EXPECT_DOUBLE_EQ(tower->reload_left(), 3.0 / 1.5);
    tower->tick(DT);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].target.get(), near);
    EXPECT_EQ(shots[0].shooter.get(), tower);
    EXPECT_EQ(shots[0].kind, "arrow");
    EXPECT_EQ(shots[0].from, c);
    EXPECT_DOUBLE_EQ(shots[0].dmg, Combat::damage(tower->stats().atk, near->armor()));
    // Nothing more until reloaded: 2 game seconds after the volley.
    for (int i = 0; i < 30; ++i) tower->tick(DT);
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(tower->volley().pending(), 0u);
    tower->tick(DT);
    EXPECT_EQ(tower->volley().pending(), 1u);
    EXPECT_EQ(words.size(), 1u);
    clock.advance(7.5);
    for (int i = 0; i < 33; ++i) tower->tick(DT);
    EXPECT_EQ(words.size(), 2u);

    // With no candidate the reload stays run out: a unit that walks into
    // range is shot on the step it arrives.
    MapInTree fresh{48};
    GameMap& m = *fresh.map;
    m.set_building_art(&art);
    std::vector<Shot> fired;
    m.launch = [&](GameMap&, const Shot& s) {
        fired.push_back(s);
        return std::unique_ptr<MapObject>();
    };
    Building* t2 = m.place_building("tower", {20, 20}, true);
    Mob* walker = m.make_unit("74", 1, {t2->tp.x + 12.0f, t2->tp.y});
    for (int i = 0; i < 50; ++i) t2->tick(DT);
    EXPECT_LE(t2->reload_left(), 0.0);
    EXPECT_EQ(t2->volley().pending(), 0u);
    walker->place({t2->tp.x + 7.5f, t2->tp.y});
    t2->tick(DT);
    EXPECT_EQ(t2->volley().pending(), 1u);
}

// Who a tower aims at: the player's shoots every threat against it, ships
// and wolves too, but no deer; another seat's shoots what is hostile to
// it but ships, and never the wild.
TEST_F(Production, ThePlayersTowersShootShipsAndWolvesAndTheRivalsNeither) {
    const struct {
        const char* what;
        int tower_seat;
        const char* kind;
        int seat;  // GameMap::WILD: an animal
        bool harmless;
        bool shot;
    } cases[] = {
        {"enemy militia", 0, "74", 1, false, true},      {"enemy warship", 0, "21", 1, false, true},
        {"wolf", 0, "wolf", GameMap::WILD, false, true}, {"deer", 0, "74", GameMap::WILD, true, false},
        {"own militia", 0, "74", 0, false, false},       {"player's militia", 1, "74", 0, false, true},
        {"player's warship", 1, "21", 0, false, false},  {"wolf, at a rival", 1, "wolf", GameMap::WILD, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapInTree fresh{48};
        GameMap& m = *fresh.map;
        m.set_building_art(&art);
        Building* tower = c.tower_seat == 0 ? m.place_building("tower", {20, 20}, true)
                                            : m.place_foe_building("tower", {20, 20}, true, "x", c.tower_seat);
        ASSERT_NE(tower, nullptr);
        const Vec2 at{tower->tp.x + 3.0f, tower->tp.y};
        Mob* u = nullptr;
        if (c.harmless) {
            u = m.place(std::make_unique<Harmless>(), m.mobs);
            u->init_mob(m, c.kind, {}, c.seat);
            u->place(at);
        } else {
            u = std::string_view(c.kind) == "wolf" ? m.make_animal(c.kind, at) : m.make_unit(c.kind, c.seat, at);
        }
        ASSERT_NE(u, nullptr);
        m.refresh_targets();
        const std::vector<Mob*> aimed = tower->tower_candidates();
        EXPECT_EQ(aimed.size(), c.shot ? 1u : 0u);
    }
}

TEST_F(Production, AThreeArrowVolleyGoesRoundTwoTargetsAtItsSpacing) {
    Building* castle = place("castle", {20, 20});
    EXPECT_EQ(castle->tower_shots(), 3);
    const Vec2 c = castle->tp;
    Mob* second = map.make_unit("74", 1, {c.x + 5.0f, c.y});
    Mob* first = map.make_unit("74", 1, {c.x + 4.0f, c.y});
    constexpr double FINE = 1.0 / 64.0;
    castle->tick(FINE);
    ASSERT_EQ(castle->volley().pending(), 3u);
    // Released at 0, 0.14 and 0.28 game seconds after the volley step.
    std::vector<std::pair<int, Mob*>> released;
    for (int step = 1; step <= 40; ++step) {
        const size_t before = shots.size();
        castle->tick(FINE);
        for (size_t i = before; i < shots.size(); ++i)
            released.emplace_back(step, static_cast<Mob*>(shots[i].target.get()));
    }
    const std::vector<std::pair<int, Mob*>> want = {{1, first}, {9, second}, {18, first}};  // 0.14 / FINE = 8.96
    EXPECT_EQ(released, want);

    // The tower's upgrade shoots the keep's arrows.
    Building* tower = place("tower", {30, 30});
    EXPECT_EQ(tower->tower_shots(), 1);
    map.finish_research(TECH_KEEP);
    EXPECT_EQ(tower->current_uid(), 235);
    EXPECT_EQ(tower->tower_shots(), 3);
}

// Arrows aimed at a unit that changes sides, or dies, never leave.
TEST_F(Production, ArrowsForgetAUnitWonOverOrKilled) {
    Building* castle = place("castle", {20, 20});
    Mob* foe = map.make_unit("74", 1, {castle->tp.x + 4.0f, castle->tp.y});
    castle->tick(DT);
    ASSERT_EQ(castle->volley().pending(), 3u);
    map.convert_mob(*foe, 0);
    EXPECT_EQ(castle->volley().pending(), 0u);

    Mob* other = map.make_unit("74", 1, {castle->tp.x + 3.0f, castle->tp.y});
    for (int i = 0; i < 100 && castle->volley().pending() == 0; ++i) castle->tick(DT);
    ASSERT_EQ(castle->volley().pending(), 3u);
    other->die();
    for (int i = 0; i < 10; ++i) castle->tick(DT);
    EXPECT_TRUE(shots.empty());
}

}  // namespace
}  // namespace quill
