/*
 * Checks soldiers against a small rules document written in the test itself, so hit points, ranges
 * and damage can be traced back to its rows. The fixture loads those rules, makes a 40 by 40 map
 * with a lake in one corner and gives it fake art. The tests place units by kind and seat, then
 * read their derived values or step the scene tree and look at targets, orders and hit points.
 * Seat 0 is the player and the higher seats are its rivals.
 */
#include "units/soldier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/rules_doc.h"
#include "core/combat.h"
#include "fake_art.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/building.h"
#include "units/foe_building.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/projectile.h"

namespace quill {
namespace {

constexpr int TECH_TOUGH = 501;  // +20 hit points for the Militia

// Each row brings a case the tests tell apart: melee and ranged units, a stone thrower with a
// least range and a blast, a ram, a healer, two ships and a building. Changing a number here
// changes the expected values further down.
test::RulesDoc army() {
    test::RulesDoc r;
    r.civ(1, "Britons", -1);
    r.unit(74, "Militia",
           {{"class", 6}, {"hp", 60}, {"speed", 0.9}, {"reload", 2.0}, {"atk", {{4, 6}}}, {"arm", {{4, 0}}}});
    r.unit(75, "Man-at-Arms", {{"class", 6}, {"hp", 70}, {"speed", 0.9}, {"atk", {{4, 8}}}});
    r.unit(4, "Archer", {{"class", 0}, {"hp", 30}, {"range", 4}, {"projectile", 5}, {"atk", {{3, 4}}}});
    r.unit(280, "Mangonel",
           {{"class", 13},
            {"hp", 50},
            {"speed", 0.6},
            {"range", 7},
            {"min_range", 3},
            {"blast", 0.5},
            {"projectile", 656},
            {"reload", 6},
            {"atk", {{4, 40}}}});
    r.unit(279, "Scorpion", {{"class", 13}, {"hp", 40}, {"range", 7}, {"projectile", 367}, {"atk", {{3, 12}}}});
    r.unit(35, "Battering Ram", {{"class", 13}, {"hp", 175}, {"range", 0}, {"min_range", 1}, {"atk", {{4, 2}}}});
    r.unit(125, "Monk", {{"class", 18}, {"hp", 30}, {"range", 9}});
    r.unit(527, "Demolition Ship", {{"class", 22}, {"hp", 50}, {"range", 0.5}, {"blast", 3}, {"atk", {{4, 110}}}});
    r.unit(250, "Longboat", {{"class", 22}, {"hp", 130}, {"range", 6}, {"atk", {{3, 7}}}, {"arm", {{4, 0}, {3, 0}}}});
    r.unit(12, "Barracks", {{"type", 80}, {"hp", 1200}});
    r.tech(TECH_TOUGH, "Tough", {{"effect", TECH_TOUGH}});
    // Adds 20 to the hit points of unit 74, from 60 to 80. It names 74 alone, so unit 75 keeps its
    // own 70.
    r.effect(TECH_TOUGH, {{4, 74, -1, 0, 20}});
    r.tech(502, "Upgrade", {{"effect", 502}});
    // Turns unit 74 into unit 75.
    r.effect(502, {{3, 74, 75, -1, 0}});
    r.tech(503, "Upgrade to nothing", {{"effect", 503}});
    // No row declares unit 9999, so this upgrade leads from 75 to a unit the rules do not hold.
    r.effect(503, {{3, 75, 9999, -1, 0}});
    return r;
}

// The rules first: the map's technology state is made from them.
struct ArmyWorld {
    test::LoadedRules rules{army()};
    test::MapInTree world{40};
};

class SoldierTest : public ::testing::Test {
protected:
    // In the terrain grid 0 is grass and 1 is water. The lake covers cells 0 to 11 both ways, and
    // the path grids are built after it is written so that they know about it.
    SoldierTest() {
        GameMap& m = map();
        // Open grass, with a lake in the top left corner for the ships.
        m.tgrid.assign(size_t(m.size * m.size), 0);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) m.tgrid[size_t(y * m.size + x)] = 1;
        }
        m.grids.build(m.size, m.tgrid);
        m.set_art(&art);
    }
    GameMap& map() { return *w.world.map; }
    // Uses EXPECT because a fatal assertion needs a function returning void. Callers check for
    // null before they use the unit.
    Soldier* soldier(std::string_view kind, int seat, Vec2 at) {
        auto* s = dynamic_cast<Soldier*>(map().make_unit(kind, seat, at));
        EXPECT_NE(s, nullptr) << kind;
        return s;
    }
    // Advances by fixed frames and checks nothing in between, so a test sees just the state at the
    // end.
    void step(double seconds, double dt = 0.05) {
        for (double t = 0.0; t < seconds; t += dt) w.world.tree.frame(dt);
    }

    ArmyWorld w;
    test::FakeArt art;
};

TEST_F(SoldierTest, FlagsRangesAndGroundAttackByKind) {
    const struct {
        const char* kind;
        bool siege, healer, kamikaze, naval, ground;
        // `least` and `reach` are what the unit reports, not always what its row says. The Militia
        // has no range and the ram has 0, yet both reach 0.9. The ram's least range of 1 comes out
        // as 0, and the Demolition Ship's range of 0.5 becomes 1.2.
        double least, reach;
    } cases[] = {
        {"74", false, false, false, false, false, 0.0, 0.9}, {"4", false, false, false, false, false, 0.0, 4.0},
        {"280", false, false, false, false, true, 3.0, 7.0}, {"279", false, false, false, false, false, 0.0, 7.0},
        {"35", true, false, false, false, false, 0.0, 0.9},  {"125", false, true, false, false, false, 0.0, 9.0},
        {"527", false, false, true, true, false, 0.0, 1.2},  {"250", false, false, false, true, false, 0.0, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Soldier* s = soldier(c.kind, 0, {20.0f, 20.0f});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->siege, c.siege);
        EXPECT_EQ(s->healer, c.healer);
        EXPECT_EQ(s->kamikaze, c.kamikaze);
        EXPECT_EQ(s->naval, c.naval);
        EXPECT_EQ(s->can_attack_ground(), c.ground);
        EXPECT_DOUBLE_EQ(s->min_range(), c.least);
        EXPECT_DOUBLE_EQ(s->atk_range(), c.reach);
        EXPECT_EQ(s->base_uid, std::stoi(c.kind));
    }
    // The factory and the map both refuse a number without a row; the map also refuses a number
    // with trailing letters and the row of a building.
    EXPECT_EQ(Soldier::make(map(), "98765", 0), nullptr);
    EXPECT_EQ(map().make_unit("98765", 0, {5.0f, 5.0f}), nullptr);
    EXPECT_EQ(map().make_unit("74x", 1, {5.0f, 5.0f}), nullptr);
    EXPECT_EQ(map().make_unit("12", 1, {5.0f, 5.0f}), nullptr);  // a building's row
}

TEST_F(SoldierTest, ATechnologyKeepsTheDamageTakenAndTheFactor) {
    Soldier* s = soldier("74", 0, {20.0f, 20.0f});
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->max_hp, 60.0);
    s->hp = 40.0;
    map().tech.research(TECH_TOUGH);
    // The damage taken stays the same, not the share of health: 60 - 40 = 20 was lost, so 40 of 60
    // becomes 60 of 80.
    s->on_tech_changed();
    EXPECT_DOUBLE_EQ(s->max_hp, 80.0);
    EXPECT_DOUBLE_EQ(s->hp, 60.0);

    // An upgrade changes the form, not the kind, and keeps the factor.
    s->hp_mult = 1.5;
    s->max_hp = 80.0 * 1.5;
    s->hp = 100.0;
    map().tech.research(502);
    // The factor applies to the new form's base: 70 * 1.5 = 105. The 20 lost from 120 carry over,
    // so 100 becomes 85. The 20 extra hit points belong to unit 74 and do not come along.
    s->on_tech_changed();
    EXPECT_EQ(s->kind, "74");
    EXPECT_EQ(s->uid, 75);
    EXPECT_DOUBLE_EQ(s->max_hp, 70.0 * 1.5);
    EXPECT_DOUBLE_EQ(s->hp, 100.0 - (120.0 - 105.0));

    // An upgrade to a unit the rules lack leaves the form and its numbers.
    map().tech.research(503);
    s->on_tech_changed();
    EXPECT_EQ(s->uid, 75);
    EXPECT_DOUBLE_EQ(s->max_hp, 70.0 * 1.5);
    Soldier* later = soldier("74", 0, {24.0f, 20.0f});
    ASSERT_NE(later, nullptr);
    // A unit made now starts at its base, 74. The upgrades lead from there to 75 and on to 9999,
    // which the rules lack, so it stays 74, while the older soldier keeps the 75 it had already
    // reached.
    EXPECT_EQ(later->uid, 74);

    // A seat without a technology state keeps the base numbers.
    Soldier* raider = soldier("74", 1, {22.0f, 20.0f});
    ASSERT_NE(raider, nullptr);
    raider->on_tech_changed();
    EXPECT_EQ(raider->uid, 74);
    // Still 60, although the player has researched the 20 extra hit points for the same unit.
    EXPECT_DOUBLE_EQ(raider->max_hp, 60.0);
}

TEST_F(SoldierTest, AnimationKeysFallBackAndTheSeatTintFollowsThem) {
    // Idle exists in blue only and walk in blue and red, so the cases below cover an exact match,
    // a fallback to another action and a fallback to another colour.
    art.add_anim("u74_idle_blue", 1, 1, 0.1);
    art.add_anim("u74_walk_blue", 1, 4, 0.1);
    art.add_anim("u74_walk_red", 1, 4, 0.1);
    // Gives the material a tint number stands for, with null for -1. The tests compare addresses,
    // so a seat's material has to be the same object on each call.
    const auto material = [](int seat) { return seat >= 0 ? &FoeBuilding::team_material(seat) : nullptr; };
    const struct {
        int seat;
        const char* action;
        const char* key;
        int tint;
    } cases[] = {
        {0, "stand", "u74_idle_blue", -1}, {0, "walk", "u74_walk_blue", -1}, {0, "die", "u74_idle_blue", -1},
        {1, "stand", "u74_idle_blue", 1},  {1, "walk", "u74_walk_red", -1},  {2, "walk", "u74_walk_blue", 2},
        {3, "attack", "u74_idle_blue", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seat) + " " + c.action);
        Soldier* s = soldier("74", c.seat, {20.0f, 20.0f});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->colour(), c.seat == 1 ? "red" : "blue");
        // The key is asked for before the tint is read, because the tint depends on the picture
        // chosen. A seat 1 unit gets no tint on red art but tint 1 on blue. Seat 2 is tinted even
        // on a blue walk, since blue is not its own colour.
        EXPECT_EQ(s->anim(c.action), c.key);
        // The qualified call reaches the base class's material, which the soldier's own numeric
        // `tint` hides.
        EXPECT_EQ(s->tint(), c.tint);
        // The picture carries it: a seat-1 unit tinted standing loses it on its red walk.
        EXPECT_EQ(s->Unit::tint(), material(c.tint));
    }
    // An online mirror keeps the tint its link gave it, whatever key it picks.
    Soldier* mirror = soldier("74", 1, {22.0f, 20.0f});
    ASSERT_NE(mirror, nullptr);
    // With this flag set, choosing a key must leave the tint alone. Without it, the red walk would
    // clear the tint, as it does for seat 1 above.
    mirror->ghost = true;
    mirror->set_tint(material(1));
    EXPECT_EQ(mirror->anim("walk"), "u74_walk_red");
    EXPECT_EQ(mirror->Unit::tint(), material(1));
}

TEST_F(SoldierTest, AnIdleSoldierEngagesThreatsAndRivalBuildingsButNoDeerOrWall) {
    Soldier* s = soldier("74", 0, {25.0f, 25.0f});
    ASSERT_NE(s, nullptr);
    // The targets are added one at a time, from ignored to wanted, so each check shows the effect
    // of the newest one alone.
    Mob* deer = map().make_animal("deer", {27.0f, 25.0f});
    ASSERT_NE(deer, nullptr);
    step(1.0);
    EXPECT_FALSE(s->target.valid());

    Building* wall = map().place_foe_building("wall", {28, 28}, true);
    ASSERT_NE(wall, nullptr);
    step(1.0);
    EXPECT_FALSE(s->target.valid());

    Building* house = map().place_foe_building("house", {22, 27}, true);
    ASSERT_NE(house, nullptr);
    step(0.6);
    EXPECT_EQ(s->target.get(), house);

    Mob* wolf = map().make_animal("wolf", {30.0f, 25.0f});
    ASSERT_NE(wolf, nullptr);
    // Its chase towards the house ended: a threat comes before a building.
    s->target.reset();
    // Target and path are both cleared so that the soldier is idle again and picks anew, now with
    // the house and the wolf to choose from.
    s->path.clear();
    step(0.6);
    EXPECT_EQ(s->target.get(), wolf);
}

TEST_F(SoldierTest, WithAttacksPausedOnlyThePlayersUnitsAct) {
    Soldier* own = soldier("74", 0, {20.0f, 20.0f});
    Soldier* raider = soldier("74", 1, {21.0f, 20.0f});
    ASSERT_TRUE(own && raider);
    map().attacks_paused = true;
    own->order_attack(*raider);
    // The raider gets an explicit order too, so the pause has to override orders and not just the
    // search for targets.
    raider->order_attack(*own);
    step(3.0);
    EXPECT_FALSE(raider->target.valid());
    EXPECT_DOUBLE_EQ(own->hp, 60.0);
    EXPECT_LT(raider->hp, 60.0);
}

TEST_F(SoldierTest, OrdersMoveShipsToWaterAndLeaveAnUnreachableOrderIdle) {
    Soldier* ship = soldier("250", 0, {5.0f, 5.0f});
    ASSERT_NE(ship, nullptr);
    ship->order_move({14, 5});  // dry land next to the lake
    EXPECT_EQ(ship->order, "move");
    ASSERT_FALSE(ship->path.empty());
    // The ship is sent to the water instead of refusing the order. A soldier on foot gets no such
    // help: told to go into the lake, it stays idle without a path.
    EXPECT_TRUE(map().is_water(ship->path.back()));
    EXPECT_LE(ship->path.back().x, 11);

    Soldier* s = soldier("74", 0, {20.0f, 20.0f});
    ASSERT_NE(s, nullptr);
    s->order_move({3, 3});  // the lake
    EXPECT_EQ(s->order, "idle");
    EXPECT_TRUE(s->path.empty());
    s->order_move({24, 20});
    step(4.0);
    EXPECT_EQ(s->order, "idle");
    EXPECT_EQ(s->cell(), (Vec2i{24, 20}));

    // One just trained is under a move order clear of the door.
    Building* barracks = map().place_building("barracks", {28, 28}, true);
    ASSERT_NE(barracks, nullptr);
    auto* fresh = dynamic_cast<Soldier*>(map().spawn_unit("74", *barracks));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->order, "move");
    EXPECT_FALSE(fresh->path.empty());
}

TEST_F(SoldierTest, ADemolitionShipBlowsUpOnHostileUnitsAndBuildingsAlike) {
    map().attacks_paused = true;  // the other seats hold still
    Soldier* ship = soldier("527", 0, {10.0f, 5.0f});
    // One tile away, inside the ship's reach of 1.2. `far` is more than 7 tiles off, well outside
    // the blast of 3.
    Soldier* foe = soldier("250", 1, {11.0f, 5.0f});
    Soldier* far = soldier("250", 1, {3.0f, 3.0f});
    // It stands about 2.2 tiles from the ship, within the blast, and must come out unhurt because
    // it shares the ship's seat.
    Soldier* friendly = soldier("125", 0, {11.0f, 7.0f});                // a monk: it never attacks
    Building* shore = map().place_foe_building("house", {12, 4}, true);  // its edge half a tile away
    Building* inland = map().place_foe_building("house", {12, 14}, true);
    ASSERT_TRUE(ship && foe && far && friendly && shore && inland);
    const double shore_hp = shore->hp, inland_hp = inland->hp;
    ship->order_attack(*foe);
    step(3.0);
    EXPECT_FALSE(ship->alive);
    // The foe's armour against this attack is 0, so the full 110 comes off and 20 are left.
    EXPECT_DOUBLE_EQ(foe->hp, 130.0 - 110.0);
    EXPECT_DOUBLE_EQ(far->hp, 130.0);
    EXPECT_DOUBLE_EQ(friendly->hp, 30.0);
    EXPECT_LT(shore->hp, shore_hp);
    EXPECT_DOUBLE_EQ(inland->hp, inland_hp);
}

TEST_F(SoldierTest, SavedRowsKeepAComputerLedUnitsStanceAndPost) {
    Soldier* s = soldier("74", 2, {20.0f, 20.0f});
    ASSERT_NE(s, nullptr);
    s->foe_mode = "guard";
    // Both coordinates are exact in binary, so they survive the way through the saved row and can
    // be compared for equality.
    s->guard_pos = {18.5f, 19.25f};
    JsonValue row;
    s->save_row(row);
    EXPECT_EQ(row["fm"], "guard");
    EXPECT_EQ(row["gp"], JsonValue::array({18.5, 19.25}));
    Mob* back = Mob::restore(map(), row);
    auto* again = dynamic_cast<Soldier*>(back);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->foe_mode, "guard");
    EXPECT_EQ(again->guard_pos, (Vec2{18.5f, 19.25f}));

    JsonValue own;
    soldier("74", 0, {21.0f, 20.0f})->save_row(own);
    // The player's own units have no such stance, so the key is left out of their rows altogether.
    EXPECT_FALSE(own.contains("fm"));
}

}  // namespace
}  // namespace quill
