// A rival played by probe scripts of our own: its pass, its save record and
// what the scripts did, seen through its snapshot and books.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ai_engine.h"
#include "ai/ai_loader.h"
#include "ai/ai_names.h"
#include "ai/rival.h"
#include "ai/rival_host.h"
#include "engine/files.h"
#include "engine/manual_clock.h"
#include "rival_fixture.h"
#include "support/log_capture.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/match_start.h"

namespace quill {
namespace {

// Rules that never fire, so a probe of a few rules clears the loader's floor.
std::string padded(const std::string& probe) {
    std::string text = probe;
    // The filler goes after the probe, so the probe's rules keep the positions 0, 1, 2 and so on
    // that the tests use for fired counts and switched-off rules.
    for (int k = 0; k < AiLoader::MIN_RULES; ++k) text += "\n(defrule (false) => (do-nothing))";
    return text;
}

// One rival of civilization 1 on a 128 map of the town rules.
class RivalScripts : public test::RivalFixture {
protected:
    RivalScripts() : RivalFixture(test::town()) {}
    void SetUp() override {
        RivalFixture::SetUp();
        art.add_anim("u74_stand", 8, 1, 1.0);
        started("medium", 1, 128, 7, 1);
    }
    void TearDown() override {
        // The maker is shared by all rivals and captures this fixture, so it must be cleared
        // before the fixture is gone.
        Rival::script_maker = nullptr;
        RivalFixture::TearDown();
    }

    // The probe as this rival's scripts; every later set-up (a restore) makes
    // the same ones.
    void play(const std::string& probe) {
        texts = {{60026, padded(probe)}, {60027, ""}};
        // The texts are read when the maker is called, not when it is set, so a test can change
        // them before a restore and get other rules.
        Rival::script_maker = [this](Rival& p) {
            auto host = std::make_unique<RivalHost>(p);
            // The engine is built on the host, so both are handed to the rival together. The host
            // sits on the heap and keeps its address when its pointer is moved.
            auto engine = AiLoader::make_from(texts, *host, "medium", p.civ, 128, p.ai_seed, "standard", clock);
            if (!engine) return false;
            p.use_scripts(std::move(host), std::move(engine));
            return true;
        };
        // The rival was already started in SetUp, so the maker is called for it by hand.
        ASSERT_TRUE(Rival::script_maker(*r));
    }
    void tick(double seconds, double dt = 0.25) {
        for (int k = 0; k < int(seconds / dt + 0.5); ++k) r->tick(dt);
    }
    JsonValue ai() const { return r->snapshot()["ai"]; }
    Building* place(const char* kind) { return place_near(*r, kind); }

    ManualClock clock;
    std::map<int, std::string> texts;
};

// Stage -1 means that no pass is running; otherwise the number is the stage that the next frame
// will run.
TEST_F(RivalScripts, APassRunsItsFourStagesOneAFrameAndPassesNeverOverlap) {
    play("(defrule (true) => (set-goal 1 5) (disable-self))");
    EXPECT_EQ(r->served_r, Rival::SCRIPT_SERVED_R);
    tick(0.75);
    EXPECT_EQ(r->ai_stage(), -1);
    std::vector<int> stages;
    for (int k = 0; k < 6; ++k) {
        r->tick(0.25);
        stages.push_back(r->ai_stage());
    }
    // The turn at 1.0 s starts the pass and its first slice runs the whole
    // list, as the clock of the test never moves.
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, -1, -1, -1}));
    EXPECT_EQ(r->scripts()->goals, (std::map<int, int>{{1, 5}}));
    // A turn every (1.0 + 0.07 x seat) / 1.5 s, three frames of 0.25 s.
    const int before = r->turns();
    // At seat 1 a turn is due every 1.07 / 1.5, about 0.71 s, which frames of 0.25 s stretch to
    // 0.75 s, and 7.5 / 0.75 is 10. Turns are counted even when they find a pass still running: a
    // pass takes four frames, a turn comes every three.
    tick(7.5);
    EXPECT_EQ(r->turns() - before, 10);
}

TEST_F(RivalScripts, NoSliceRunsWhileTheMatchIsPausedOrAttacksAre) {
    // With an empty probe only the filler rules are left, and a pass still goes through its
    // stages.
    play("");
    tick(1.0);
    ASSERT_EQ(r->ai_stage(), 1);
    map().paused = true;
    for (int k = 0; k < 5; ++k) r->tick(0.0);
    EXPECT_EQ(r->ai_stage(), 1);
    map().paused = false;
    // A frame of no length still moves the pass on, so slices go by frames and not by game time;
    // it was the pause that held them back before.
    r->tick(0.0);
    EXPECT_EQ(r->ai_stage(), 2);
    // Paused attacks stop the pass where it stands and start no other.
    map().attacks_paused = true;
    const int turns = r->turns();
    tick(5.0);
    EXPECT_EQ(r->ai_stage(), 2);
    EXPECT_EQ(r->turns(), turns);
}

TEST_F(RivalScripts, WhatProbeRulesAskIsDoneByTheRivalsOwnRules) {
    // Three houses lift the room from 5 to 20 against eight live, so housing does not stop the
    // villager.
    for (int k = 0; k < 3; ++k) ASSERT_NE(place("house"), nullptr);
    // The rules have positions 0 to 5. Rules 2 and 4 switch themselves off, which is the list
    // expected in the record below; rule 3 asks for an unknown action, which is noted as missing
    // while the rules after it still run.
    play(R"((defrule (true) => (train villager))
            (defrule (true) => (build house))
            (defrule (true) => (cc-add-resource gold 100) (disable-self))
            (defrule (true) => (frobnicate-the-enemy))
            (defrule (true) => (enable-timer 7 30) (disable-self))
            (defrule (timer-triggered 7) => (set-goal 2 1) (disable-timer 7)))");
    const int villagers = r->workers();
    const int houses = r->count("house");
    tick(4.0);
    ASSERT_GE(r->scripts()->fired[0], 2);
    ASSERT_GE(r->scripts()->fired[1], 2);
    // One villager in 9 s however often it is asked, one site while it stands.
    EXPECT_EQ(r->workers(), villagers + 1);
    // The count includes a house still being built, so the repeated request adds one and no more.
    EXPECT_EQ(r->count("house"), houses + 1);
    // The rule disables itself, so the gift comes once; it is booked as granted, which lets the
    // books balance.
    EXPECT_EQ(r->granted["gold"], 100);
    expect_fair(*r);
    EXPECT_EQ(r->scripts()->missing.count("action:frobnicate-the-enemy"), 1u);
    const JsonValue rec = ai();
    EXPECT_EQ(rec["off"], JsonValue::array({2, 4}));
    ASSERT_TRUE(rec["timers"].contains("7"));
    EXPECT_FALSE(rec["goals"].contains("2"));
    // The timer starts in the pass at 1 s and so runs out at about 21 s, within the 24 s played by
    // the end of this run.
    tick(20.0);  // 30 script seconds are 20 game seconds
    EXPECT_EQ(ai()["goals"]["2"], 1);
    EXPECT_FALSE(ai()["timers"].contains("7"));
}

TEST_F(RivalScripts, TheFeudalAgeIsResearchedAtTheRulesCostAndReached) {
    ASSERT_NE(place("mill"), nullptr);
    ASSERT_NE(place("barracks"), nullptr);
    play(R"((defrule (true) => (cc-add-resource food 1000) (cc-add-resource gold 1000) (disable-self))
            (defrule (true) => (research feudal-age)))");
    tick(2.0);
    ASSERT_GE(r->researching, 0.0);
    // The field holds the seconds still to go and is read once, before the ticking begins; the two
    // extra seconds cover rounding to whole frames.
    tick(r->researching + 2.0);
    EXPECT_EQ(r->age, 1);
    const JsonValue rec = r->snapshot();
    bool has = false;
    for (const JsonValue& t : rec["techs"]) has = has || t == 101;
    EXPECT_TRUE(has) << rec["techs"].dump();
    expect_fair(*r);
}

TEST_F(RivalScripts, TheSavedRecordComesBackWholeAndAStaleOneDropsItsPositions) {
    play(R"((defrule (true) => (set-goal 3 -4) (set-strategic-number sn-percent-civilian-gatherers 70) (disable-self))
            (defrule (true) => (set-escrow-percentage food 20) (generate-random-number 50) (enable-timer 1 99)
                                (disable-self)))");
    tick(3.0);
    const JsonValue rec = r->snapshot();
    const JsonValue& saved = rec["ai"];
    EXPECT_EQ(saved["seed"], int64_t(r->ai_seed));
    EXPECT_EQ(saved["goals"]["3"], -4);
    EXPECT_EQ(saved["sn"]["sn-percent-civilian-gatherers"], 70);
    EXPECT_EQ(saved["pct"]["food"], 20);
    EXPECT_EQ(saved["off"], JsonValue::array({0, 1}));
    ASSERT_TRUE(saved["timers"].contains("1"));

    Rival* back = nullptr;
    {
        GameMap again;
        again.set_art(&art);
        // The same size and seed as in SetUp, so the record returns to the same land.
        again.generate(128, 7);
        ASSERT_TRUE(Rival::check_record(again, rec));
        back = Rival::remake(again, rec, 1);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->scripts(), nullptr);
        EXPECT_EQ(back->snapshot()["ai"], saved);
        EXPECT_EQ(back->age_started(), r->age_started());

        // Another import: the positions and timers belong to other rules.
        texts[60026] = padded("(defrule (true) => (do-nothing))");
        GameMap third;
        third.set_art(&art);
        third.generate(128, 7);
        test::LogCapture log;
        Rival* stale = Rival::remake(third, rec, 1);
        ASSERT_NE(stale, nullptr);
        const JsonValue kept = stale->snapshot()["ai"];
        EXPECT_EQ(kept["off"], JsonValue::array());
        EXPECT_EQ(kept["timers"], JsonValue::object());
        EXPECT_EQ(kept["goals"]["3"], -4);
        EXPECT_TRUE(log.has("saved game: computer player 1: "));
    }
}

TEST_F(RivalScripts, ARecordOfScriptsThatCannotBeSetUpGivesTheBuiltInPlan) {
    play("(defrule (true) => (set-goal 1 1) (disable-self))");
    tick(2.0);
    const JsonValue rec = r->snapshot();
    // Without a maker the restore cannot set up scripts. The rival then falls back to the built-in
    // plan and its serving radius, and its next save has an empty scripts record.
    Rival::script_maker = nullptr;
    GameMap again;
    again.set_art(&art);
    again.generate(128, 7);
    Rival* back = Rival::remake(again, rec, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->scripts(), nullptr);
    EXPECT_EQ(back->served_r, Rival::SERVED_R);
    EXPECT_EQ(back->snapshot()["ai"], JsonValue::object());
}

TEST_F(RivalScripts, APassEndsWithItsDiagnosticsInTheLogWhenAsked) {
    play("(defrule (true) => (frobnicate))\n(defrule (false) => (do-nothing))\n(defrule (true) => (set-goal 1 1))");
    r->log_passes = true;
    test::LogCapture log;
    tick(1.0);
    // The fired list reads position x count: rules 0 and 2 fired once each, and rule 1, whose
    // condition is false, is left out, as is the filler.
    EXPECT_TRUE(log.has("computer player 1 scripts at 1 s: missing [action:frobnicate x1] fired [0x1 2x1]"));
    r->log_passes = false;
    // A fresh capture, so the line logged above cannot count; the next 3 s hold at least one
    // further pass.
    test::LogCapture quiet;
    tick(3.0);
    EXPECT_FALSE(quiet.has("scripts at"));
}

}  // namespace
}  // namespace quill
