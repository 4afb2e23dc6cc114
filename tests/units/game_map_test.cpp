/*
 * Runs a GameMap inside a small scene tree and checks what one step does to its lists, prices,
 * relics, fog and outcome. The recording objects write their name to a shared log when they tick
 * and then run an optional probe, which can look at or change the map in the middle of the step.
 * Tests place objects in the map's lists, set fields such as speed or paused, and call frame with
 * real seconds; the map turns those into game seconds. Results are read from the log, from
 * signals, or through a Ref that turns invalid once its object is freed.
 */
#include "units/game_map.h"

#include <gtest/gtest.h>

#include "core/fog.h"
#include "core/fog_veil.h"
#include "engine/console_out.h"
#include "engine/manual_clock.h"
#include "fake_art.h"
#include "map_fixtures.h"
#include "units/carcass.h"
#include "units/fish_node.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"
#include "units/tombstone.h"
#include "units/victory_rules.h"

namespace quill {
namespace {

using test::Log;
using test::MapInTree;
using test::RecActor;
using test::RecBuilding;
using test::RecMob;
using test::RecThing;

template <class T, class... A>
std::unique_ptr<T> make(A&&... a) {
    // Forwarding passes the log on as a reference, so the objects record into the fixture's own
    // log and not into a copy.
    return std::make_unique<T>(std::forward<A>(a)...);
}

class GameMapTest : public ::testing::Test {
protected:
    GameMap& map() { return *world.map; }
    void frame(double dt) { world.tree.frame(dt); }

    MapInTree world;
    Log log;
};

TEST_F(GameMapTest, OneStepTicksEveryListInItsFixedOrder) {
    GameMap& m = map();
    test::FakeArt art;
    // The fish needs an animation to show: a changed frame number is how the log tells that the
    // fish have ticked.
    art.add_anim(FishNode::anim_key(455), 1, 4, 3.0);
    m.set_art(&art);
    FishNode* fish = m.resources->spawn_fish(455, {3, 3}, 100);
    Carcass* carcass = m.resources->spawn_carcass({Vec2{5, 5}, 50, 0, ""});
    Tombstone* tomb = Tombstone::spawn(*m.entities, {});
    m.tombs.emplace_back(tomb);
    const int fish_frame = fish->frame();
    // What the objects that cannot record see of the world at a probe.
    auto world = [&](const std::string& who) {
        // Each flag is 0 until its list has ticked in this step and 1 afterwards, so a probe's
        // line shows how far the step has come.
        log.push_back("  " + who + ": fish " + (fish->frame() != fish_frame ? "1" : "0") + " carcass " +
                      (carcass->life < Carcass::LIFE ? "1" : "0") + " price " +
                      std::to_string(static_cast<int>(m.prices["food"])) + " gold " + std::to_string(m.stock["gold"]) +
                      " tomb " + (tomb->t > 0.0 ? "1" : "0"));
    };

    m.place(make<RecMob>(log, "mob"), m.mobs)->probe = [&] { world("mob"); };
    // A dead mob leaves no line in the log, while the ghost beside it is stepped in its own way
    // and writes "ghost peer".
    m.place(make<RecMob>(log, "dead mob"), m.mobs)->alive = false;
    m.place(make<RecMob>(log, "peer"), m.mobs)->ghost = true;
    m.place(make<RecBuilding>(log, "building"), m.buildings)->probe = [&] { world("building"); };
    m.place(make<RecBuilding>(log, "wonder", "wonder"), m.buildings);
    m.place(make<RecBuilding>(log, "foe"), m.foes);
    RecBuilding* monastery = m.place(make<RecBuilding>(log, "monastery", "monastery"), m.buildings);
    // Two stored relics serve two checks: the gold they pay within the step and the message about
    // the monasteries.
    m.relic_registry->add_relic({8, 8})->store(*monastery);
    m.relic_registry->add_relic({9, 8})->store(*monastery);
    RecActor* rival = m.emplace_child<RecActor>(log, "rival");
    rival->probe = [&] { world("rival"); };
    m.rivals.emplace_back(rival);
    m.place(make<RecThing>(log, "projectile"), m.projectiles);
    m.place(make<RecMob>(log, "body"), m.corpses)->corpse_probe = [&] { world("body"); };
    RecActor* director = m.emplace_child<RecActor>(log, "director");
    director->probe = [&] { world("director"); };
    m.director = director;
    m.start_fog();
    // Connected after start_fog, so the refresh made at the start is not logged and the single
    // "fog" line belongs to the step.
    m.fog->refreshed.connect([&] { log.push_back("fog"); }).release();
    m.message
        .connect([&](const std::string& text, const GameMap::Args&, const std::string&) {
            // Eighteen characters are enough to tell the messages apart: "Your Wonder stands" is
            // exactly that long.
            log.push_back("message " + text.substr(0, 18));
        })
        .release();

    m.prices["food"] = 90.0;
    m.speed = 100.0;  // one step of 10 game seconds moves the prices once
    frame(0.1);

    // Read down the flags: fish, carcasses and prices move after the mobs and before the
    // buildings, relic gold arrives before the rivals, and tombs tick between the corpses and the
    // director.
    const Log want = {
        "mob",
        "  mob: fish 0 carcass 0 price 90 gold 100 tomb 0",
        "ghost peer",
        "building",
        "  building: fish 1 carcass 1 price 91 gold 100 tomb 0",
        "wonder",
        "monastery",
        "foe",
        "message Your Wonder stands",
        "message Your Monasteries h",
        "fog",
        "rival",
        "  rival: fish 1 carcass 1 price 91 gold 115 tomb 0",  // 2 relics x 0.75 gold x 10 s
        "projectile",
        "corpse body",
        "  body: fish 1 carcass 1 price 91 gold 115 tomb 0",
        "director",
        "  director: fish 1 carcass 1 price 91 gold 115 tomb 1",
    };
    EXPECT_EQ(log, want);
    EXPECT_DOUBLE_EQ(m.game_time, 10.0);
}

TEST_F(GameMapTest, StepLengthFollowsPauseSpeedAndTheCap) {
    GameMap& m = map();
    Node link;
    // The frame is capped at 0.1 seconds before the speed is applied: 0.3 at speed 4 gives 0.1 x 4
    // = 0.4. Capping the product would give 0.1. A negative frame counts as zero.
    const struct {
        bool online, paused;
        double speed, frame, want;
    } cases[] = {
        {false, false, 1.0, 0.016, 0.016}, {false, false, 1.0, 0.5, 0.1},  // a long frame never makes units jump
        {false, false, 4.0, 0.05, 0.2},    {false, false, 4.0, 0.3, 0.4},
        {false, true, 4.0, 0.05, 0.0},     {true, true, 4.0, 0.05, 0.05},  // online ignores pause and speed
        {true, false, 2.0, 0.3, 0.1},      {false, false, 1.0, -1.0, 0.0},
    };
    for (const auto& c : cases) {
        // The map only refers to the link, which is no child of it; whether mp is set decides
        // between online and offline.
        m.mp = c.online ? Ref<Node>(&link) : Ref<Node>();
        m.paused = c.paused;
        m.speed = c.speed;
        EXPECT_DOUBLE_EQ(m.step_length(c.frame), c.want) << c.online << c.paused << c.speed << " " << c.frame;
    }

    m.mp.reset();
    m.paused = true;
    m.place(make<RecMob>(log, "mob"), m.mobs);
    frame(0.05);
    EXPECT_EQ(m.game_time, 0.0);
    m.mp = &link;
    frame(0.05);
    EXPECT_DOUBLE_EQ(m.game_time, 0.05);
    EXPECT_EQ(log.size(), 2u);  // units still tick, with dt 0, while paused
}

TEST_F(GameMapTest, ShrinkingListsDropWhatIsDoneAndFreeIt) {
    GameMap& m = map();
    // The number is how many ticks the object lasts: bolt is gone after the second frame, while
    // stone would last five.
    RecThing* bolt = m.place(make<RecThing>(log, "bolt", 2), m.projectiles);
    Ref<MapObject> bolt_ref(bolt);
    m.place(make<RecThing>(log, "stone", 5), m.projectiles);
    // A burst that ends its neighbour: the map frees it, the walk passes it.
    RecThing* first = m.place(make<RecThing>(log, "first"), m.projectiles);
    RecThing* burst = m.place(make<RecThing>(log, "burst"), m.projectiles);
    Ref<MapObject> first_ref(first);
    // This runs on every tick of burst. From the second tick on, first is no longer in the list
    // and the search ends early.
    burst->probe = [&] {
        auto it = std::find(m.projectiles.begin(), m.projectiles.end(), first_ref);
        if (it == m.projectiles.end()) return;
        (*it)->queue_free();
        // Erasing here shifts the entries while the map is still walking the same list, which the
        // walk has to survive.
        m.projectiles.erase(it);
    };
    RecMob* soldier = m.place(make<RecMob>(log, "soldier"), m.corpses);
    soldier->corpse_life = 1;
    soldier->grave = true;
    soldier->set_position({40, 60});
    Ref<MapObject> soldier_ref(soldier);
    m.place(make<RecMob>(log, "wolf"), m.corpses)->corpse_life = 1;
    Carcass* carcass = m.resources->spawn_carcass({Vec2{5, 5}, 50, 0, ""});
    Ref<Carcass> carcass_ref(carcass);

    frame(0.1);
    EXPECT_FALSE(soldier_ref.valid());
    EXPECT_TRUE(m.corpses.empty());
    ASSERT_EQ(m.tombs.size(), 1u);  // the soldier's grave; the wolf leaves none
    EXPECT_EQ(m.tombs[0]->position(), (Vec2{40, 60}));
    EXPECT_FALSE(first_ref.valid());
    // first stands before burst in the list and yet never ticks, so the walk goes from the back
    // and burst removes it before its turn.
    EXPECT_EQ(std::count(log.begin(), log.end(), "first"), 0);
    EXPECT_TRUE(bolt_ref.valid());
    frame(0.1);
    EXPECT_FALSE(bolt_ref.valid());
    ASSERT_EQ(m.projectiles.size(), 2u);

    // An entry freed behind the map's back is skipped and dropped.
    m.projectiles[0]->queue_free();
    frame(0.1);
    frame(0.1);
    EXPECT_EQ(m.projectiles.size(), 1u);

    // Graves fade out after 11.5 game seconds; spent carcasses leave their registry.
    m.speed = 20.0;
    // Each frame is now 2 game seconds, so six make 12, enough for the grave but not for the
    // carcass. The 75 frames after that add another 150.
    for (int i = 0; i < 6; ++i) frame(0.1);
    EXPECT_TRUE(m.tombs.empty());
    EXPECT_TRUE(carcass_ref.valid());
    for (int i = 0; i < 75; ++i) frame(0.1);
    EXPECT_FALSE(carcass_ref.valid());
    EXPECT_TRUE(m.carcasses().empty());

    // The switch is shared by all tombstones, so it has to be set back to true or later tests
    // would find no graves.
    Tombstone::enabled = false;
    RecMob* villager = m.place(make<RecMob>(log, "villager"), m.corpses);
    villager->corpse_life = 1;
    villager->grave = true;
    frame(0.1);
    Tombstone::enabled = true;
    EXPECT_TRUE(m.tombs.empty());
}

TEST_F(GameMapTest, UnitsAddedOrKilledDuringThePassWaitForTheNextStep) {
    GameMap& m = map();
    RecMob* a = m.place(make<RecMob>(log, "a"), m.mobs);
    RecMob* b = m.place(make<RecMob>(log, "b"), m.mobs);
    a->probe = [&] {
        // The name is logged before the probe runs, so a size of 1 means the first tick of a, and
        // only one unit is trained.
        if (log.size() == 1) m.place(make<RecMob>(log, "trained"), m.mobs);
        b->alive = false;
    };
    frame(0.1);
    // b comes after a in the list and is dead by its turn, so it is skipped in the same step. The
    // trained unit has joined the list but does not tick until the next one.
    EXPECT_EQ(log, (Log{"a"}));
    frame(0.1);
    EXPECT_EQ(log, (Log{"a", "a", "trained"}));
}

TEST_F(GameMapTest, SlowStepsWriteOneLine) {
    // Time moves only when a probe advances this clock, so the measured milliseconds are exact.
    ManualClock clock(1'000'000);
    Clock::set_current(&clock);
    std::vector<std::string> lines;
    ConsoleOut::set_capture([&](std::string_view l) { lines.emplace_back(l); });
    GameMap& m = map();
    int64_t step_us = 290'000;
    m.place(make<RecMob>(log, "slow"), m.mobs)->probe = [&] { clock.advance_us(step_us); };
    // The rival is in the tree but not yet in rivals, so the first two frames do not step it and
    // the line reports 0 ms for it.
    RecActor* rival = m.emplace_child<RecActor>(log, "rival");
    rival->probe = [&] { clock.advance_us(40'000); };
    // At speed 2 each frame adds 0.2 seconds, so the clock passes 61.9, 62.1 and 62.3. The line
    // cuts the fraction off: 61 s, then 62 s.
    m.game_time = 61.7;
    m.speed = 2.0;

    frame(0.1);
    step_us = 250'000;
    frame(0.1);  // 250 ms: not more than the limit
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[slow] frame 290 ms at 61 s (x2): mobs 1, foes 0, buildings 0, rival 0 ms");

    m.rivals.emplace_back(rival);
    step_us = 300'000;
    frame(0.1);
    ASSERT_EQ(lines.size(), 2u);
    // The rival's 40 ms are part of the total, 300 + 40, and are named again on their own.
    EXPECT_EQ(lines[1], "[slow] frame 340 ms at 62 s (x2): mobs 1, foes 0, buildings 0, rival 40 ms");
    EXPECT_EQ(m.rival_ms(), 40);

    // Both settings are global and point at locals of this test, so they have to be cleared before
    // it ends.
    ConsoleOut::set_capture({});
    Clock::set_current(nullptr);
}

TEST_F(GameMapTest, PricesDriftBackEveryTenGameSeconds) {
    GameMap& m = map();
    m.prices = {{"food", 98.5}, {"wood", 100.0}, {"stone", 103.0}, {"gold", 100.5}};
    for (int i = 0; i < 99; ++i) frame(0.1);  // 9.9 s
    EXPECT_DOUBLE_EQ(m.prices["food"], 98.5);
    // A hundred additions of 0.1 end slightly below 10, so a second frame makes sure the limit is
    // passed. Prices then move by one toward 100 from either side.
    frame(0.1);
    frame(0.1);
    EXPECT_DOUBLE_EQ(m.prices["food"], 99.5);
    EXPECT_DOUBLE_EQ(m.prices["stone"], 102.0);
    EXPECT_DOUBLE_EQ(m.prices["gold"], 100.0);  // never past 100
    EXPECT_DOUBLE_EQ(m.prices["wood"], 100.0);
}

TEST_F(GameMapTest, RelicsInThePlayersFinishedBuildingsPayGold) {
    GameMap& m = map();
    RecBuilding* monastery = m.place(make<RecBuilding>(log, "monastery", "monastery"), m.buildings);
    RecBuilding* site = m.place(make<RecBuilding>(log, "site", "monastery", false), m.buildings);
    RecBuilding* foreign = m.place(make<RecBuilding>(log, "foreign", "monastery"), m.foes);
    // The foreign monastery differs in both its list and its team.
    foreign->team = 2;
    for (int i = 0; i < 3; ++i) m.relic_registry->add_relic({float(4 + i), 4})->store(*monastery);
    m.relic_registry->add_relic({4, 8})->store(*site);  // not finished: brings nothing
    m.relic_registry->add_relic({5, 8})->store(*foreign);
    m.relic_registry->add_relic({6, 8});  // on the ground
    // Six relics are on the map, but only the three in the player's finished monastery count.
    EXPECT_EQ(m.relics_held(), 3);
    for (int i = 0; i < 100; ++i) frame(0.1);
    // Ten seconds at 2.25 make 22.5, of which 22 are paid. Two more frames bring 22.95, still 22;
    // the third reaches 23.175 and pays one more.
    EXPECT_EQ(m.stock["gold"], 100 + 22);  // 2.25 a second; the fraction waits
    frame(0.1);
    frame(0.1);
    EXPECT_EQ(m.stock["gold"], 100 + 22);
    frame(0.1);
    EXPECT_EQ(m.stock["gold"], 100 + 23);
    m.paused = true;
    for (int i = 0; i < 50; ++i) frame(0.1);
    EXPECT_EQ(m.stock["gold"], 123);
}

TEST_F(GameMapTest, BuildingsTurnSeeThroughOverThePlayersUnitsBehindThem) {
    GameMap& m = map();
    auto building = [&](const std::string& kind, Vec2 at) {
        RecBuilding* b = m.place(make<RecBuilding>(log, kind, kind), m.buildings);
        b->set_position(at);
        // The box reaches from 100 above the position to 10 below it, so a unit standing slightly
        // in front still overlaps the picture.
        test::give_box(*b, {at.x - 50, at.y - 100, 100, 110});
        return b;
    };
    auto unit = [&](int team, Vec2 at) {
        RecMob* u = m.place(make<RecMob>(log, "unit"), m.mobs);
        u->team = team;
        u->set_position(at);
        test::give_box(*u, {at.x - 10, at.y - 40, 20, 40});
        return u;
    };
    RecBuilding* house = building("house", {0, 0});
    RecBuilding* farm = building("farm", {300, 0});
    RecBuilding* barracks = building("barracks", {600, 0});
    RecBuilding* tower = building("tower", {900, 0});
    unit(0, {0, -30});    // behind the house
    unit(0, {300, -30});  // behind a farm: farms stay solid
    // At y 5 this unit's box overlaps the barracks, but its feet are lower on the screen than the
    // building's position. Overlap alone must not make a building see-through.
    unit(0, {600, 5});    // in front of the barracks
    unit(1, {900, -30});  // someone else's unit behind the tower

    m.paused = true;  // the rule runs on real time, also while paused
    frame(0.016);
    EXPECT_TRUE(house->see_through);
    EXPECT_FALSE(farm->see_through);
    EXPECT_FALSE(barracks->see_through);
    EXPECT_FALSE(tower->see_through);

    // The front mob is the unit behind the house. At y 50 it stands clear in front, so the house
    // should turn solid at the next run of the rule.
    m.mobs.front()->set_position({0, 50});
    frame(0.1);  // 0.1 s since the last run: not yet
    EXPECT_TRUE(house->see_through);
    // Together 0.13 seconds since the last run, so the pause between runs lies between 0.1 and
    // that.
    frame(0.03);
    EXPECT_FALSE(house->see_through);
}

TEST_F(GameMapTest, MessagesWinAndDefeat) {
    GameMap& m = map();
    std::vector<std::string> got;
    int wins = 0, losses = 0;
    m.message
        .connect([&](const std::string& text, const GameMap::Args& args, const std::string& kind) {
            // The signal carries the text and its values apart, and the listener fills them in. A
            // post without a kind ends in a bare bar.
            got.push_back(Format::fill(text, args) + "|" + kind);
        })
        .release();
    m.victory.connect([&] { ++wins; }).release();
    m.game_over.connect([&] { ++losses; }).release();

    m.post("Raid! The rival's army of %d is marching on you.", {int64_t{12}}, "danger");
    m.post("A new %s was found somewhere on the map", {std::string("gold mine")});
    EXPECT_EQ(got, (std::vector<std::string>{"Raid! The rival's army of 12 is marching on you.|danger",
                                             "A new gold mine was found somewhere on the map|"}));

    // The first result stands: the later win neither counts again nor changes the reason, and the
    // defeat after it is ignored.
    m.win("cheat");
    m.win("wonder");
    m.lose();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(m.victory_reason, "cheat");
    EXPECT_TRUE(m.finished);
    EXPECT_TRUE(m.attacks_paused);

    // A finished map takes no other result, so defeat needs a fresh one. Unlike a win, it leaves
    // the reason empty and the attacks running.
    MapInTree other;
    GameMap& lost = *other.map;
    lost.game_over.connect([&] { ++losses; }).release();
    lost.lose();
    lost.win("relics");
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(lost.finished);
    EXPECT_EQ(lost.victory_reason, "");
    EXPECT_FALSE(lost.attacks_paused);
}

TEST_F(GameMapTest, TheFogRefreshesEveryQuarterGameSecondFromThePlayersSight) {
    GameMap& m = map();
    auto unit = [&](int team, Vec2 tp) {
        RecMob* u = m.place(make<RecMob>(log, "unit"), m.mobs);
        u->team = team;
        u->tp = tp;
        return u;
    };
    unit(0, {10, 10});
    RecMob* near_enemy = unit(1, {12, 10});
    RecMob* far_enemy = unit(1, {25, 25});
    RecMob* wolf = unit(GameMap::WILD, {26, 25});
    RecBuilding* far_foe = m.place(make<RecBuilding>(log, "foe"), m.foes);
    far_foe->origin = {26, 2};
    far_foe->bsize = 2;
    int refreshes = 0;
    // start_fog has already refreshed once before the counter is connected, so the count starts at
    // zero.
    m.start_fog().refreshed.connect([&] { ++refreshes; }).release();
    EXPECT_EQ(refreshes, 0);

    // Four frames of 0.0625 make exactly one quarter second, so 40 frames give 10 refreshes
    // without rounding drift.
    for (int i = 0; i < 40; ++i) frame(0.0625);  // 2.5 game seconds
    EXPECT_EQ(refreshes, 10);
    EXPECT_EQ(m.fog->state_at({10, 10}), Fog::SEEN);
    EXPECT_EQ(m.fog->state_at({28, 28}), Fog::UNSEEN);
    EXPECT_TRUE(near_enemy->visible());
    EXPECT_FALSE(far_enemy->visible());
    EXPECT_FALSE(wolf->visible());
    EXPECT_FALSE(far_foe->visible());

    m.paused = true;
    for (int i = 0; i < 40; ++i) frame(0.0625);
    EXPECT_EQ(refreshes, 10);  // game time stands still, and so does the fog

    // The setting takes effect when the fog is started again, and hidden units show at once,
    // without another frame.
    m.reveal = "all";
    m.start_fog();
    EXPECT_TRUE(far_enemy->visible());
    EXPECT_EQ(m.fog->state_at({28, 28}), Fog::SEEN);
    EXPECT_EQ(m.child_count(), 4u);  // the earlier fog is gone
    ASSERT_NE(m.veil, nullptr);
    EXPECT_EQ(m.veil->veil(), nullptr);  // nothing to paint with the fog off
}

TEST_F(GameMapTest, TheFoesVersionFollowsEveryChangeOfTheirList) {
    GameMap& m = map();
    // The starting value does not matter; the test relies only on how far the version moves from
    // it.
    const int64_t v0 = m.foes_version;
    RecBuilding* mine = m.place(make<RecBuilding>(log, "mine"), m.buildings);
    EXPECT_EQ(m.foes_version, v0);
    RecBuilding* a = m.place(make<RecBuilding>(log, "a"), m.foes);
    RecBuilding* b = m.place(make<RecBuilding>(log, "b"), m.foes);
    EXPECT_EQ(m.foes_version, v0 + 2);

    // The building leaves the list but the object can still be used right after, so the same one
    // can be offered again below. The second call finds nothing and must not raise the version.
    EXPECT_TRUE(m.remove_building(*a));
    EXPECT_EQ(m.foes_version, v0 + 3);
    EXPECT_EQ(m.foes.size(), 1u);
    EXPECT_EQ(m.foes[0].get(), b);
    EXPECT_FALSE(m.remove_building(*a));  // already off
    EXPECT_EQ(m.foes_version, v0 + 3);
    // One of the player's own buildings is removed through the same call, but the version stays,
    // as the foes have not changed.
    EXPECT_TRUE(m.remove_building(*mine));
    EXPECT_TRUE(m.buildings.empty());
    EXPECT_EQ(m.foes_version, v0 + 3);
}

TEST_F(GameMapTest, GenerateSetsTheWorldFromSizeAndSeed) {
    GameMap& m = map();
    m.generate(120, 77);
    EXPECT_EQ(m.size, 120);
    EXPECT_EQ(m.world_seed, 77);
    EXPECT_EQ(m.tgrid.size(), 120u * 120u);
    EXPECT_EQ(m.occ.size(), 120);
    EXPECT_EQ(m.grids.size(), 120);
    EXPECT_EQ(m.inland.size(), 120u * 120u);
    // Equal numbers mean that the map's generator stands at the very start of its seed once
    // generate returns.
    EXPECT_EQ(m.rng.next_u32(), Rng(77).next_u32());
    // A size below the smallest allowed, even a negative one, is raised to MIN_SIZE.
    m.generate(-5, 1);
    EXPECT_EQ(m.size, GameMap::MIN_SIZE);
}

}  // namespace
}  // namespace quill
