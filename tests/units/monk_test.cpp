/*
 * Plays monks through whole frames of the scene tree, so orders, chanting, healing, resting and
 * carrying run in the units' own ticks. A small rules document supplies the units and
 * technologies, and seat 2 belongs to a computer player that does nothing but hold researched
 * technologies. Tests give an order, let time pass with step() or until_seat(), and then read
 * seats, auras, status texts and the recorded messages. Most expected times follow from a chant
 * that needs 10 points and gains 1.5 a second, about 6.67 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/rules_doc.h"
#include "core/path_grids.h"
#include "core/tech_state.h"
#include "fake_art.h"
#include "loaded_rules.h"
#include "map_fixtures.h"
#include "units/building.h"
#include "units/convert_aura.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/relic.h"
#include "units/soldier.h"

namespace quill {
namespace {

constexpr int ATONEMENT = 601, REDEMPTION = 602, FAST_FAITH = 603;

test::RulesDoc monks() {
    test::RulesDoc r;
    r.civ(1, "Britons", -1);
    r.unit(74, "Militia", {{"class", 6}, {"hp", 60}, {"speed", 0.9}, {"reload", 2.0}, {"atk", {{4, 6}}}});
    r.unit(280, "Mangonel", {{"class", 13}, {"hp", 50}, {"range", 7}, {"min_range", 3}, {"atk", {{4, 40}}}});
    r.unit(125, "Monk", {{"class", 18}, {"hp", 30}, {"speed", 0.7}, {"range", 9}});
    r.unit(250, "Longboat", {{"class", 22}, {"hp", 130}, {"range", 6}});
    // These three have no effect of their own; the tests turn them on merely by researching them.
    // Atonement and Redemption below go through an effect that names a Soldier slot.
    for (int t : {Soldier::FAITH, Soldier::HERESY, Soldier::THEOCRACY}) r.tech(t, "T" + std::to_string(t), {});
    r.tech(ATONEMENT, "Atonement", {{"effect", ATONEMENT}});
    r.effect(ATONEMENT, {{1, Soldier::ATONEMENT_SLOT, 0, -1, 1}});
    r.tech(REDEMPTION, "Redemption", {{"effect", REDEMPTION}});
    r.effect(REDEMPTION, {{1, Soldier::REDEMPTION_SLOT, 0, -1, 1}});
    r.tech(FAST_FAITH, "Fast faith", {{"effect", FAST_FAITH}});
    r.effect(FAST_FAITH, {{1, Soldier::FAITH_RATE_SLOT, 0, -1, 3}});
    return r;
}

// A computer player reduced to its technology state.
class TechRival : public MapActor {
public:
    explicit TechRival(int s) { seat = s; }
    // The rival gives no orders, so what a unit on its seat does comes from the unit itself.
    void tick(double) override {}
    TechState* tech_state() override { return &tech; }
    TechState tech{1};
};

// The order of the members matters: the rules are loaded before the map is built, and are let go
// after the map is torn down.
struct MonkWorld {
    test::LoadedRules rules{monks()};
    test::MapInTree world{40};
};

class MonkTest : public ::testing::Test {
protected:
    MonkTest() {
        GameMap& m = map();
        m.tgrid.assign(size_t(m.size * m.size), 0);
        m.grids.build(m.size, m.tgrid);
        m.set_art(&art);
        // Seat 2 has a technology state and seat 1 has no player object here, so tests of the
        // defender's technologies put the target on seat 2.
        rival = m.emplace_child<TechRival>(2);
        m.rivals.emplace_back(rival);
        // A line is kept as the untranslated text, a bar and the first argument, such as
        // "Converted: %s|Militia". Further arguments are left out, and the placeholder is not
        // filled in.
        conn = m.message.connect([this](const std::string& t, const GameMap::Args& a, const std::string&) {
            said.push_back(a.empty() ? t : t + "|" + Format::to_text(a[0]));
        });
    }
    GameMap& map() { return *w.world.map; }
    // A kind that does not make a Soldier fails the check and yields null. Villagers and animals
    // are therefore made through the map directly.
    Soldier* soldier(std::string_view kind, int seat, Vec2 at) {
        auto* s = dynamic_cast<Soldier*>(map().make_unit(kind, seat, at));
        EXPECT_NE(s, nullptr) << kind;
        return s;
    }
    // Game seconds until the unit is on the seat, at most `limit`.
    double until_seat(const Mob& u, int seat, double limit) {
        // The seat is looked at after each frame of 0.05 s, so the result may be up to a frame
        // late. When the seat does not change, the result is about `limit`; callers check the seat
        // as well.
        double t = 0.0;
        for (; t < limit && u.team != seat; t += 0.05) w.world.tree.frame(0.05);
        return t;
    }
    void step(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) w.world.tree.frame(0.05);
    }
    bool said_line(const std::string& line) const { return std::find(said.begin(), said.end(), line) != said.end(); }

    MonkWorld w;
    test::FakeArt art;
    TechRival* rival = nullptr;
    std::vector<std::string> said;
    Connection conn;
};

TEST_F(MonkTest, ConvertsAMilitiaWithARingThenRests) {
    Soldier* monk = soldier("125", 0, {10.0f, 10.0f});
    Soldier* foe = soldier("74", 1, {14.0f, 10.0f});
    // The share of health is kept across a conversion: 30 of 60 before, and 0.5 after.
    foe->hp = 30.0;
    monk->order_attack(*foe);
    step(0.1);
    ASSERT_NE(monk->aura(), nullptr);
    // The ring hangs on the target, not on the monk, though the monk is the one who keeps hold of
    // it.
    EXPECT_EQ(monk->aura()->get_parent(), foe);
    // 10 points at 1.5 a second take 6.67 s; the 0.1 allows for whole frames.
    EXPECT_LE(until_seat(*foe, 0, 7.0), 10.0 / 1.5 + 0.1);
    EXPECT_EQ(foe->team, 0);
    EXPECT_DOUBLE_EQ(foe->hp / foe->max_hp, 0.5);
    EXPECT_EQ(monk->aura(), nullptr);
    EXPECT_TRUE(said_line("Converted: %s|Militia"));
    EXPECT_GT(monk->recharge_left(), 20.0);
    // The card shows whole seconds. The 42 agree with the 30 + 12 s that the next test waits for
    // the rest to end.
    EXPECT_EQ(monk->status_text(), "recharging his faith (42 s)");
}

TEST_F(MonkTest, ARestingMonkLeavesAnEnemyAloneThenConvertsItByItself) {
    Soldier* monk = soldier("125", 0, {10.0f, 10.0f});
    Soldier* first = soldier("74", 1, {13.0f, 10.0f});
    monk->order_attack(*first);
    until_seat(*first, 0, 7.0);
    ASSERT_EQ(first->team, 0);
    first->take_damage(1000.0, nullptr);  // it would fight the next one
    map().make_unit("villager", 2, {10.0f, 13.0f});
    const auto converted = [&] { return std::count(said.begin(), said.end(), "Converted: %s|Villager"); };
    // 30 s lie well inside the rest of about 42, so the villager 3 tiles away is still left alone.
    step(30.0);
    EXPECT_EQ(converted(), 0);
    EXPECT_FALSE(monk->convert_target);
    step(12.0);  // rest over
    // Nobody gives an order here: the monk picks the villager himself, and 7.5 s cover the 6.67 s
    // chant.
    step(7.5);
    EXPECT_EQ(converted(), 1);
}

TEST_F(MonkTest, WhatAMonkMayConvert) {
    Soldier* monk = soldier("125", 0, {10.0f, 10.0f});
    Soldier* foe_monk = soldier("125", 1, {12.0f, 10.0f});
    Soldier* ram = soldier("280", 1, {12.0f, 11.0f});
    Soldier* boat = soldier("250", 1, {12.0f, 12.0f});
    Soldier* friend_unit = soldier("74", 0, {12.0f, 13.0f});
    Soldier* mirror = soldier("74", 2, {12.0f, 14.0f});
    mirror->ghost = true;
    Mob* wolf = map().make_animal("wolf", {12.0f, 15.0f});
    Mob* villager = map().make_unit("villager", 2, {12.0f, 16.0f});
    // Atonement opens the enemy monk and Redemption the unit of class 13. Ships, own units,
    // mirrored units and animals stay closed with both, and a villager needs neither.
    const struct {
        MapObject* thing;
        bool before, after;  // without and with Atonement and Redemption
    } cases[] = {{foe_monk, false, true}, {ram, false, true},   {boat, false, false},  {friend_unit, false, false},
                 {mirror, false, false},  {wolf, false, false}, {villager, true, true}};
    // The distance from the start of the table is the row number, which names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(monk->may_convert(*c.thing), c.before) << Format::to_text(int64_t(&c - cases));
    // The technologies go to the player's state, since the converting monk's side is the one that
    // needs them.
    map().tech.research(ATONEMENT);
    map().tech.research(REDEMPTION);
    for (const auto& c : cases) EXPECT_EQ(monk->may_convert(*c.thing), c.after) << Format::to_text(int64_t(&c - cases));
}

TEST_F(MonkTest, BuildingsNeedRedemptionAndNeverATownCenter) {
    Soldier* monk = soldier("125", 0, {10.0f, 10.0f});
    Building* house = map().place_foe_building("house", {13, 9}, true, "x", 2);
    Building* tc = map().place_foe_building("tc", {13, 16}, true, "x", 2);
    ASSERT_NE(house, nullptr);
    ASSERT_NE(tc, nullptr);
    // The order is refused at once and a message tells the player why; the monk is left with no
    // target to chant at.
    monk->order_attack(*house);
    EXPECT_FALSE(monk->convert_target);
    EXPECT_TRUE(said_line("Monks need Redemption to convert buildings"));
    map().tech.research(REDEMPTION);
    EXPECT_FALSE(monk->may_convert(*tc));
    monk->order_attack(*house);
    EXPECT_TRUE(monk->convert_target);
    // A converted building is made anew for its new seat: the old one goes.
    const Ref<MapObject> held(house);
    step(7.0);
    EXPECT_FALSE(held && held->team == 2);
    bool mine = false;
    // The new building is another object, so it is looked for by kind and origin among the
    // player's buildings.
    for (const Ref<MapBuilding>& b : map().buildings)
        mine = mine || (b && b->kind == "house" && b->origin == Vec2i{13, 9});
    EXPECT_TRUE(mine);
}

TEST_F(MonkTest, FaithSlowsTheChantAndTheCardAgreesWithTheRing) {
    // Faith works for the side under attack, so it is researched by the target's owner and not by
    // the monk's.
    rival->tech.research(Soldier::FAITH);
    Soldier* monk = soldier("125", 0, {10.0f, 10.0f});
    Soldier* foe = soldier("74", 2, {13.0f, 10.0f});
    monk->order_attack(*foe);
    step(3.6);
    EXPECT_EQ(foe->team, 2);
    ASSERT_NE(monk->aura(), nullptr);
    const int ring = int(monk->aura()->progress * 100.0);
    // Faith raises the need from 10 to 15 points: 3.6 s x 1.5 = 5.4, and 5.4 / 15 = 0.36. Without
    // it the ring would stand at 0.54.
    EXPECT_NEAR(monk->aura()->progress, 3.6 * 1.5 / 15.0, 0.02);
    EXPECT_EQ(monk->status_text(), "converting Militia " + std::to_string(ring) + "%");
    // 15 points take 10 s in all, of which 3.6 have passed.
    EXPECT_LE(until_seat(*foe, 0, 7.0), 10.0 - 3.6 + 0.1);
}

TEST_F(MonkTest, HeresyKillsTheUnitInsteadOfConvertingIt) {
    rival->tech.research(Soldier::HERESY);
    Soldier* monk = soldier("125", 0, {10.0f, 10.0f});
    Soldier* foe = soldier("74", 2, {13.0f, 10.0f});
    monk->order_attack(*foe);
    step(7.0);
    EXPECT_FALSE(foe->alive);
    // The unit dies on its own seat, so the monk's side gains nothing; the message still counts it
    // as converted, with the technology's name added.
    EXPECT_EQ(foe->team, 2);
    EXPECT_TRUE(said_line("Converted: %s|Militia (Heresy)"));
}

TEST_F(MonkTest, TwoMonksRestAfterOneConversionUnlessTheocracy) {
    // The technology stays researched on the shared map, so the row without it has to come first.
    for (bool theocracy : {false, true}) {
        SCOPED_TRACE(theocracy);
        if (theocracy) map().tech.research(Soldier::THEOCRACY);
        // The second row stands 8 tiles further down, away from the units left over from the
        // first.
        Soldier* a = soldier("125", 0, {10.0f, 20.0f + (theocracy ? 8.0f : 0.0f)});
        Soldier* b = soldier("125", 0, {10.0f, 21.0f + (theocracy ? 8.0f : 0.0f)});
        Soldier* foe = soldier("74", 1, {13.0f, 20.5f + (theocracy ? 8.0f : 0.0f)});
        a->order_attack(*foe);
        b->order_attack(*foe);
        until_seat(*foe, 0, 7.0);
        ASSERT_EQ(foe->team, 0);
        // Both monks chant at the same target and it changes seat once. Without Theocracy both
        // then rest; with it one pays and the other is free again. The ring is gone from both
        // either way.
        const int resting = int(a->recharge_left() > 0.0) + int(b->recharge_left() > 0.0);
        EXPECT_EQ(resting, theocracy ? 1 : 2);
        EXPECT_EQ(a->aura(), nullptr);
        EXPECT_EQ(b->aura(), nullptr);
    }
}

TEST_F(MonkTest, AMonkConvertedMidChantEndsItsChant) {
    Soldier* theirs = soldier("125", 2, {10.0f, 10.0f});
    Soldier* mine = soldier("74", 0, {13.0f, 10.0f});
    theirs->order_attack(*mine);
    step(1.0);
    ASSERT_NE(theirs->aura(), nullptr);
    EXPECT_TRUE(said_line("A monk is converting one of your units!"));
    // Changing the monk's seat has to clear the ring, the target and the chant time together, or a
    // monk now on the player's side would go on chanting at a unit of his own side.
    map().convert_mob(*theirs, 0);
    EXPECT_EQ(theirs->aura(), nullptr);
    EXPECT_FALSE(theirs->convert_target);
    EXPECT_DOUBLE_EQ(theirs->conversion().t, 0.0);
    step(8.0);
    EXPECT_EQ(mine->team, 0);
}

// A computer-led monk with nobody to heal follows its seat's attacker, or
// keeps to its post when it guards or has nobody to follow.
TEST_F(MonkTest, AComputerLedMonkEscortsAnAttackerOrKeepsToItsPost) {
    struct Row {
        const char* stance;
        bool attacker;
        Vec2 keeps_near;
        double slack;
    };
    // In the last row an attacker is there to follow, yet the guard stance wins and the monk stays
    // at his post.
    const Row rows[] = {
        {"attack", true, {30.0f, 30.0f}, Soldier::ESCORT_SLACK},
        {"attack", false, {10.0f, 30.0f}, Soldier::GUARD_SLACK},
        {"guard", true, {10.0f, 30.0f}, Soldier::GUARD_SLACK},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.stance) + (r.attacker ? " with an attacker" : " alone"));
        Soldier* monk = soldier("125", 2, {10.0f, 10.0f});
        Soldier* militia = r.attacker ? soldier("74", 2, {30.0f, 30.0f}) : nullptr;
        monk->foe_mode = r.stance;
        monk->guard_pos = {10.0f, 30.0f};
        step(40.0);
        // The slack is how far the unit may stray before it walks back; 1.5 tiles more allow for
        // where it happens to stop.
        EXPECT_LE(PathGrids::distance(monk->tp, r.keeps_near), r.slack + 1.5);
        if (militia) {
            militia->foe_mode = "guard";  // no longer an escort for the next row
            militia->die();
        }
        monk->die();
    }
}

TEST_F(MonkTest, HealsAWoundedFriendThreeTilesAway) {
    ASSERT_NE(soldier("125", 0, {10.0f, 10.0f}), nullptr);
    Soldier* hurt = soldier("74", 0, {13.0f, 10.0f});
    hurt->hp = 20.0;
    // No order is given: the monk finds the wounded unit and heals it by himself. More than 8
    // points come back in 12 s, and the maximum is not passed.
    step(12.0);
    EXPECT_GT(hurt->hp, 28.0);
    EXPECT_LE(hurt->hp, hurt->max_hp);
}

TEST_F(MonkTest, CarriesARelicToTheMonasteryWhereItPaysAndDropsItWhenItDies) {
    Soldier* monk = soldier("125", 0, {10.0f, 10.0f});
    Relic* relic = map().add_relic({12.0f, 10.0f});
    ASSERT_NE(relic, nullptr);
    Building* monastery = map().place_building("monastery", {20, 9}, true);
    ASSERT_NE(monastery, nullptr);
    monk->order_pickup(*relic);
    step(3.0);
    ASSERT_EQ(monk->relic.get(), relic);
    // While he carries a relic the monk is drawn from another set of animations, so the name
    // changes its prefix.
    EXPECT_EQ(monk->anim("stand").substr(0, 5), "u286_");
    EXPECT_EQ(monk->status_text(), "carrying a relic: tap your Monastery");
    monk->order_deliver(*monastery);
    step(15.0);
    EXPECT_FALSE(monk->relic);
    EXPECT_TRUE(said_line("Relic in the Monastery: +%.1f gold per second|0.75"));
    const int before = map().stock["gold"];
    step(20.0);
    // 0.75 gold a second for 20 s makes 15. The stock is in whole numbers, so one either way is
    // allowed.
    EXPECT_NEAR(map().stock["gold"] - before, 15, 1);

    Relic* second = map().add_relic({monk->tp.x, monk->tp.y + 1.0f});
    monk->order_pickup(*second);
    step(2.0);
    ASSERT_EQ(monk->relic.get(), second);
    // The place is noted before the blow, because the relic must lie where its carrier fell.
    const Vec2 fell = monk->tp;
    monk->take_damage(1000.0, nullptr);
    EXPECT_TRUE(second->on_ground());
    EXPECT_EQ(second->tp, fell);
}

TEST_F(MonkTest, ASavedMonkKeepsItsRelicAndItsRest) {
    Soldier* monk = soldier("125", 0, {10.0f, 10.0f});
    Relic* relic = map().add_relic({10.5f, 10.0f});
    monk->order_pickup(*relic);
    step(0.5);
    ASSERT_EQ(monk->relic.get(), relic);
    JsonValue row;
    monk->save_row(row);
    const struct {
        JsonValue rc;
        double rest;
    } cases[] = {{JsonValue(12.5), 12.5},
                 {JsonValue(-3.0), 0.0},
                 {JsonValue(1e9), monk->recharge_time()},
                 {JsonValue("soon"), 0.0}};
    for (const auto& c : cases) {
        row["rc"] = c.rc;
        // One saved row is used four times with a new rest in it. Each restored monk must come
        // back with a relic in hand and not on the ground.
        auto* back = dynamic_cast<Soldier*>(Mob::restore(map(), row));
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(back->relic) << row.dump();
        EXPECT_FALSE(back->relic->on_ground());
        EXPECT_DOUBLE_EQ(back->recharge_left(), c.rest);
    }
}

}  // namespace
}  // namespace quill
