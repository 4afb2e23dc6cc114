/*
 * Runs AiEngine over small rule scripts against a fake host and checks the goals, counters and
 * host calls left behind. Most tests build a Rig, change its facts, load a script and run whole
 * passes; a rule that fires usually leaves its mark in a goal, which reads 0 until set. Facts
 * changed between passes stand for the game moving on, since the engine sees the game only through
 * the host. The slice tests call begin_pass and advance themselves, because there the division of
 * a pass is what matters.
 */
#include "ai/ai_engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_parser.h"
#include "engine/manual_clock.h"
#include "engine/rng.h"
#include "fake_host.h"

namespace quill {
namespace {

using test::FakeHost;

// Moves on by a fixed step every time it is read.
class StepClock : public Clock {
public:
    explicit StepClock(int64_t step) : _step(step) {}
    // Reading is what moves the time, hence the mutable count. A step of 0 freezes the clock, and
    // with a step of 1000 two reads in a row already lie further apart than a budget of 600.
    int64_t now_us() const override { return _t += _step; }

private:
    int64_t _step;
    mutable int64_t _t = 0;
};

// The text is entered under the same number that is loaded, and the two must stay equal. The first
// error is read only when the expectation fails, so an empty list is never indexed.
std::vector<AiRule> rules_of(const std::string& text) {
    Rng rng(1);
    AiParser p({{60027, text}}, {}, rng);
    p.load(60027);
    EXPECT_TRUE(p.errors().empty()) << p.errors()[0];
    return p.take_rules();
}

struct Rig {
    FakeHost host;
    ManualClock clock;
    // Declared last so that it is destroyed before the host and the clock it was given.
    std::unique_ptr<AiEngine> engine;

    Rig() {
        // Tests rely on what is absent here as much as on what is present: there is no entry for
        // knights, and the player facts describe an enemy but no ally.
        host.facts = {{"game-time", 100.0},
                      {"population", 10.0},
                      {"difficulty", 2.0},
                      {"unit-type-count villager", 5.0},
                      {"can-train villager", true},
                      {"civ", 1.0},
                      {"map-type", std::string("arabia")},
                      {"town-under-attack", false},
                      {"enemy-population", 12.0},
                      {"enemy-civ", 2.0},
                      {"enemy-buildings house", 3.0},
                      {"dropsite-min-distance wood", 4.0},
                      {"amount wood", 0.0},
                      {"amount food", 100.0},
                      {"amount gold", 0.0},
                      {"amount stone", 0.0}};
    }
    // A second load destroys the engine before it, so a reference returned earlier must not be
    // used afterwards.
    AiEngine& load(const std::string& text, uint64_t seed = 1) {
        engine = std::make_unique<AiEngine>(host, rules_of(text), Rng(seed), clock);
        return *engine;
    }
    // Drives one pass to its end over however many slices it takes, so callers look only at
    // finished passes.
    void pass() {
        engine->begin_pass();
        while (!engine->advance(AiEngine::SLICE_US)) {}
    }
};

TEST(AiEngine, ConditionsAgainstFixedFacts) {
    struct Case {
        const char* condition;
        bool holds;
    };
    // Several rows pin down edges of the language. Numbers compare with a small tolerance:
    // 10.00001 equals 10, while 10.1 does not. Neither inf nor 1e400 acts as infinity, since 10 is
    // greater than the first and not less than the second. Names stand for numbers, so moderate
    // matches the difficulty 2. With no ally in the facts, every-ally holds for a population above
    // 1000 and any-ally fails, yet the civ test fails for every-ally too.
    const Case cases[] = {
        {"true", true},
        {"yes", false},
        {"(true)", true},
        {"(false)", false},
        {"(and)", true},
        {"(or)", false},
        {"(and (true) (false))", false},
        {"(or (false) (true))", true},
        {"(not (false))", true},
        {"(nor (false) (false))", true},
        {"(nand (true) (false))", true},
        {"(xor (true) (true))", false},
        {"(xor (false) (true) (false))", true},
        {"(goal 3 0)", true},
        {"(goal 3 1)", false},
        {"(strategic-number sn-x == 0)", true},
        {"(strategic-number sn-x > 0)", false},
        {"(population == 10)", true},
        {"(population == 10.00001)", true},
        {"(population == 10.1)", false},
        {"(population != 10.1)", true},
        {"(population >= 9.5)", true},
        {"(population ~ 10)", false},
        {"(population)", false},
        {"(population > 0x5)", true},
        {"(population > inf)", true},
        {"(population < 1e2)", true},
        {"(population < 1e400)", false},
        {"(difficulty == moderate)", true},
        {"(unit-type-count villager == 5)", true},
        {"(unit-type-count knight == 0)", false},
        {"(can-train villager)", true},
        {"(can-train knight)", false},
        {"(civ-selected briton)", true},
        {"(civ-selected klingon)", false},
        {"(map-type arabia)", true},
        {"(town-under-attack)", false},
        {"(players-population every-ally > 1000)", true},
        {"(players-population any-ally > 0)", false},
        {"(players-population any-enemy == 12)", true},
        {"(players-civ any-enemy frankish)", true},
        {"(players-civ every-ally frankish)", false},
        {"(players-building-type-count any-enemy house == 3)", true},
        {"(player-in-game any-enemy)", true},
        {"(player-computer any-enemy)", false},
        {"(stance-toward any-enemy enemy)", true},
        {"(stance-toward any-enemy ally)", false},
        {"(dropsite-min-distance wood < 5)", true},
        {"(dropsite-min-distance wood)", false},
        {"(taunt-detected 1 2)", false},
        {"(frobnicate)", false},
        {"(random-number == 1)", true},
        {"((true))", false},
    };
    for (const Case& c : cases) {
        // A fresh rig per row keeps the goal set by one condition from passing for the result of
        // the next.
        Rig r;
        r.load(std::string("(defrule ") + c.condition + " => (set-goal 1 1))");
        r.pass();
        EXPECT_EQ(r.engine->goals[1], c.holds ? 1 : 0) << c.condition;
    }
}

TEST(AiEngine, WhatIsNotServedIsCountedUnderItsText) {
    Rig r;
    r.host.unserved_acts = {"train"};
    r.load("(defrule (unit-type-count knight == 0) => (x))(defrule (can-train knight) => (x))"
           "(defrule (frobnicate 1) => (x))(defrule (taunt-detected) => (x))"
           "(defrule (true) => (train knight) (make-tea) (set-goal 2 7) (chat-to-all \"hi\"))");
    r.pass();
    r.pass();
    // Two passes give each entry a count of 2. The text keeps the argument for a known fact or
    // action, as in "train knight", but an unknown one is entered by its name alone, so
    // (frobnicate 1) loses its 1. The taunt fact is absent because it is answered with false, not
    // left unserved.
    EXPECT_EQ(r.engine->missing, (std::map<std::string, int, std::less<>>{{"fact:unit-type-count knight", 2},
                                                                          {"fact:can-train knight", 2},
                                                                          {"fact:frobnicate", 2},
                                                                          {"action:train knight", 2},
                                                                          {"action:make-tea", 2},
                                                                          {"action:chat-to-all", 2}}));
    // The goal comes after two actions that could not be served, so it shows that the rest of the
    // rule still runs.
    EXPECT_EQ(r.engine->goals[2], 7);
    // The rule counts as fired in both passes although most of its actions went unserved. A
    // missing knight count does not pass for 0, so the first rule stays at 0.
    EXPECT_EQ(r.engine->fired, (std::vector<int>{0, 0, 0, 0, 2}));
}

TEST(AiEngine, ActionsSetStateAndClampTo32Bits) {
    Rig r;
    AiEngine& e = r.load("(defrule (true) => (set-goal 1 feudal-age) (set-goal 2 99999999999)"
                         " (set-goal 3 -99999999999999999999999) (set-goal 4 1e300) (set-goal 5 2.9)"
                         " (set-strategic-number sn-x 7) (set-strategic-number sn-y imperial-age)"
                         " (set-escrow-percentage food 20) (set-escrow-percentage gems 5)"
                         " (cc-add-resource gold 99999999999) (generate-random-number 0)"
                         " (set-difficulty-parameter x 1))");
    r.pass();
    // Age names become numbers, values outside 32 bits stop at the nearest limit, and fractions
    // are cut rather than rounded: 2.9 gives 2.
    EXPECT_EQ(e.goals, (std::map<int, int>{{1, 1}, {2, 2147483647}, {3, -2147483648}, {4, 2147483647}, {5, 2}}));
    EXPECT_EQ(e.sn.at("sn-x"), 7);
    EXPECT_EQ(e.sn.at("sn-y"), 3);
    // Food is the second slot; the unknown resource gems changes none of the four.
    EXPECT_EQ(e.escrow_pct, (std::array<int, 4>{0, 20, 0, 0}));
    // An upper bound of 0 still draws 1, the lowest number.
    EXPECT_EQ(e.rand, 1);
    // The host hears of strategic numbers as they change, and amounts reach it already clamped.
    EXPECT_EQ(r.host.script_acts(),
              (std::vector<std::string>{"sn-changed sn-x 7", "sn-changed sn-y 3", "add-resource gold 2147483647"}));
    EXPECT_TRUE(e.missing.empty());
}

TEST(AiEngine, RandomNumbersComeFromTheSeededGenerator) {
    Rig r;
    AiEngine& e = r.load("(defrule (true) => (generate-random-number 1000) (set-goal 1 1))", 42);
    // Replays the engine's draws from an equal seed. Both stay in step only while a pass draws
    // exactly once, so an additional draw anywhere in the engine would break the match.
    Rng same(42);
    for (int k = 0; k < 5; ++k) {
        r.pass();
        EXPECT_EQ(e.rand, same.randi_range(1, 1000));
    }
}

TEST(AiEngine, TimersFireAtTheirTime) {
    Rig r;
    // Goal 9 keeps the first rule from arming the timer again in later passes. The rule that
    // disables the timer must stand after the one that sets goal 1, or the timer would be gone
    // before that rule saw it.
    AiEngine& e = r.load("(defrule (goal 9 0) => (enable-timer 7 30) (set-goal 9 1))"
                         "(defrule (timer-triggered 7) => (set-goal 1 1))"
                         "(defrule (timer-triggered 7) (goal 2 0) => (disable-timer 7) (set-goal 2 1))");
    r.pass();
    EXPECT_DOUBLE_EQ(e.timers.at(7).at, 130.0);
    // Armed at 100 for 30 seconds, the timer is due at 130, so 129.9 is still too early and
    // exactly 130 is enough.
    for (double t : {100.0, 129.9}) {
        r.host.facts["game-time"] = t;
        r.pass();
        EXPECT_EQ(e.goals[1], 0) << t;
    }
    r.host.facts["game-time"] = 130.0;
    r.pass();
    EXPECT_EQ(e.goals[1], 1);
    EXPECT_EQ(e.goals[2], 1);
    EXPECT_FALSE(e.timers.count(7));
}

TEST(AiEngine, DisableSelfFiresOnceAndTheOtherActionsRun) {
    Rig r;
    // A rule without conditions holds in every pass, so the first one's count of 1 against 3 comes
    // from disable-self alone.
    AiEngine& e = r.load("(defrule => (disable-self) (cc-add-resource food 1))(defrule => (cc-add-resource wood 1))");
    for (int k = 0; k < 3; ++k) r.pass();
    EXPECT_EQ(e.fired, (std::vector<int>{1, 3}));
    EXPECT_EQ(e.active, (std::vector<uint8_t>{0, 1}));
}

TEST(AiEngine, EscrowBooksGainsBetweenPasses) {
    Rig r;
    AiEngine& e = r.load("(defrule => (set-escrow-percentage food 20))");
    r.host.facts["amount food"] = 100.0;
    r.pass();
    // The first pass sets the share and leaves 100 as the stock to compare with. The gain of 200
    // then books 20 percent, or 40, leaving 260 free outside the escrow.
    r.host.facts["amount food"] = 300.0;
    r.pass();
    EXPECT_DOUBLE_EQ(e.escrow[1], 40.0);
    EXPECT_DOUBLE_EQ(e.available("food", false), 260.0);
    EXPECT_DOUBLE_EQ(e.available("food", true), 300.0);
    // Escrow cannot exceed the stock: with 30 left, the booked 40 shrinks to 30 and nothing
    // remains free.
    r.host.facts["amount food"] = 30.0;
    r.pass();
    EXPECT_DOUBLE_EQ(e.escrow[1], 30.0);
    EXPECT_DOUBLE_EQ(e.available("food", false), 0.0);
}

TEST(AiEngine, SlicesKeepToTheirBudgetAndThePassEnds) {
    std::string text;
    for (int k = 0; k < 50; ++k) text += "(defrule (population > 1) => (set-goal 1 " + std::to_string(k) + "))";
    FakeHost host;
    host.facts = {{"population", 5.0}};
    struct Case {
        int64_t step;
        int64_t budget;
        int max_slices;
    };
    // The limit of 50 slices equals the number of rules, so a slice must finish at least one rule
    // even when its budget is gone at once. Without that, the step of 1000 against 600 would never
    // end the pass. The frozen clock and the wide budget must do it all in one slice.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 50}, Case{1, 600, 1}, Case{1000, 600, 50}}) {
        StepClock clock(c.step);
        AiEngine e(host, rules_of(text), Rng(1), clock);
        e.begin_pass();
        // Starts at 1 because the call that returns true is a slice too, and the loop does not
        // count it.
        int slices = 1;
        while (!e.advance(c.budget)) ++slices;
        EXPECT_LE(slices, c.max_slices) << c.step << " " << c.budget;
        EXPECT_EQ(e.pass_slices, slices);
        // The last of the 50 rules writes 49, so no rule was skipped or run out of order at a
        // slice boundary.
        EXPECT_EQ(e.goals[1], 49);
        EXPECT_TRUE(e.advance(c.budget));  // no pass running
    }
}

TEST(AiEngine, OneSliceAsksTheHostOnceForTheSameFact) {
    Rig r;
    // The first rule fires without any action, so the population it asked for still serves the
    // second rule. The set-goal there makes the third rule ask anew.
    r.load("(defrule (population > 1) (population > 2) => )(defrule (population > 3) => (set-goal 1 1))"
           "(defrule (population > 4) => )");
    r.engine->begin_pass();
    // Taken after begin_pass, so calls made while starting the pass are left out.
    const int before = r.host.fact_calls;
    EXPECT_TRUE(r.engine->advance(AiEngine::SLICE_US));
    // population once, again after the action, then the four stocks.
    EXPECT_EQ(r.host.fact_calls - before, 2 + 4);
}

TEST(AiEngine, EvaluationRefusesNestingPastTheCap) {
    // Built from values rather than text, so the parser's own handling of depth plays no part. The
    // 1000 nested "and" lists would come out true if evaluated, which is why a goal still at 0
    // proves the refusal.
    AiValue c = AiValue::word("true");
    for (int k = 0; k < 1000; ++k) {
        AiValue n;
        n.items.push_back(AiValue::word("and"));
        n.items.push_back(std::move(c));
        c = std::move(n);
    }
    AiRule rule;
    rule.conditions.push_back(std::move(c));
    rule.actions.push_back(rules_of("(defrule => (set-goal 1 1))")[0].actions[0]);
    FakeHost host;
    ManualClock clock;
    std::vector<AiRule> rules;
    rules.push_back(std::move(rule));
    AiEngine e(host, std::move(rules), Rng(1), clock);
    e.begin_pass();
    EXPECT_TRUE(e.advance(AiEngine::SLICE_US));
    EXPECT_EQ(e.goals[1], 0);
    EXPECT_EQ(e.missing.count("fact:nesting deeper than 128 levels"), 1u);
}

TEST(AiEngine, SavedStateRoundTripsAndAnotherRuleListDropsPositionsAndTimers) {
    const std::string text = "(defrule => (disable-self) (set-goal 3 4) (set-strategic-number sn-a 9)"
                             " (enable-timer 7 30) (set-escrow-percentage gold 15) (generate-random-number 50))"
                             "(defrule => (cc-add-resource gold 10))";
    Rig r;
    AiEngine& e = r.load(text);
    // The seed is set by hand here and on the reloaded engine below, so comparing the two saves
    // does not depend on from_json taking it over.
    e.seed = 77;
    r.pass();
    r.pass();
    const JsonValue saved = e.to_json();
    EXPECT_EQ(saved["seed"], 77);
    // The first pass switched rule 0 off, and the list holds positions, which mean something only
    // for the same rules in the same order.
    EXPECT_EQ(saved["off"], JsonValue::array({0}));
    EXPECT_EQ(saved["rules"], 2);

    Rig same;
    AiEngine& back = same.load(text);
    EXPECT_TRUE(back.from_json(saved).empty());
    back.seed = 77;
    EXPECT_EQ(back.to_json(), saved);

    Rig other;
    // One rule in front shifts the others, so saved position 0 would now switch off the wrong
    // rule. Positions and timers are dropped, while goals, strategic numbers and escrow shares
    // carry over.
    AiEngine& moved = other.load("(defrule => (set-goal 1 1))" + text);
    const std::vector<std::string> msg = moved.from_json(saved);
    ASSERT_EQ(msg.size(), 1u);
    EXPECT_NE(msg[0].find("another rule list"), std::string::npos);
    EXPECT_EQ(moved.active, (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_TRUE(moved.timers.empty());
    EXPECT_EQ(moved.goals, back.goals);
    EXPECT_EQ(moved.sn, back.sn);
    EXPECT_EQ(moved.escrow_pct, back.escrow_pct);

    // Damages single entries of a good save: the bad ones are counted in one message and the rest
    // still loads. The number 1e300 is clamped rather than refused, and the valid 0 in the list
    // still switches the first rule off.
    JsonValue bad = saved;
    bad["goals"]["x"] = 1;
    bad["goals"]["5"] = "q";
    bad["goals"]["6"] = 1e300;
    bad["off"] = JsonValue::array({0, -1, 99, 0.5});
    bad["sn"][std::string(500, 's')] = 1;
    Rig checked;
    AiEngine& c = checked.load(text);
    const std::vector<std::string> m = c.from_json(bad);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("5 bad entries"), std::string::npos) << m[0];
    EXPECT_EQ(c.goals.at(6), 2147483647);
    EXPECT_EQ(c.active, (std::vector<uint8_t>{0, 1}));
    // A save that is not an object at all must also be reported.
    EXPECT_FALSE(c.from_json(JsonValue::array()).empty());
}

}  // namespace
}  // namespace quill
