#include "units/game_map.h"

#include <gtest/gtest.h>

#include "units/victory_rules.h"
#include "engine/console_out.h"
#include "engine/manual_clock.h"
#include "map_fixtures.h"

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
    auto gold = [&] { return std::to_string(m.stock["gold"]); };
    auto food = [&] { return std::to_string(static_cast<int>(m.prices["food"])); };

    RecMob* mob = m.place(make<RecMob>(log, "mob"), m.mobs);
    mob->probe = [&] { log.push_back("  price " + food()); };
    m.place(make<RecMob>(log, "dead mob"), m.mobs)->alive = false;
    m.place(make<RecMob>(log, "peer"), m.mobs)->ghost = true;
    m.place(make<RecThing>(log, "fish"), m.fish_nodes);
    m.place(make<RecThing>(log, "carcass"), m.carcasses);
    RecBuilding* house = m.place(make<RecBuilding>(log, "building"), m.buildings);
    house->probe = [&] { log.push_back("  price " + food() + " gold " + gold()); };
    m.place(make<RecBuilding>(log, "wonder", "wonder"), m.buildings);
    m.place(make<RecBuilding>(log, "foe"), m.foes);
    RecBuilding* monastery = m.place(make<RecBuilding>(log, "monastery", "monastery"), m.buildings);
    monastery->relics_in = 2;
    RecActor* rival = m.emplace_child<RecActor>(log, "rival");
    rival->probe = [&] { log.push_back("  gold " + gold()); };
    m.rivals.emplace_back(rival);
    m.place(make<RecThing>(log, "projectile"), m.projectiles);
    m.place(make<RecMob>(log, "body"), m.corpses);
    m.place(make<RecThing>(log, "grave"), m.tombs);
    m.director = m.emplace_child<RecActor>(log, "director");
    m.message.connect([&](const std::string& text, const GameMap::Args&, const std::string&) {
                log.push_back("message " + text.substr(0, 18));
            }).release();

    m.prices["food"] = 90.0;
    m.speed = 100.0;  // one step of 10 game seconds moves the prices once
    frame(0.1);

    const Log want = {
        "mob", "  price 90", "ghost peer", "fish", "carcass",
        "building", "  price 91 gold 100", "wonder", "monastery", "foe",
        "message Your Wonder stands",
        "rival", "  gold 115",  // 2 relics x 0.75 gold x 10 s
        "projectile", "corpse body", "grave", "director",
    };
    EXPECT_EQ(log, want);
    EXPECT_DOUBLE_EQ(m.game_time, 10.0);
}

TEST_F(GameMapTest, StepLengthFollowsPauseSpeedAndTheCap) {
    GameMap& m = map();
    Node link;
    const struct {
        bool online, paused;
        double speed, frame, want;
    } cases[] = {
        {false, false, 1.0, 0.016, 0.016},
        {false, false, 1.0, 0.5, 0.1},  // a long frame never makes units jump
        {false, false, 4.0, 0.05, 0.2},
        {false, false, 4.0, 0.3, 0.4},
        {false, true, 4.0, 0.05, 0.0},
        {true, true, 4.0, 0.05, 0.05},  // online ignores pause and speed
        {true, false, 2.0, 0.3, 0.1},
        {false, false, 1.0, -1.0, 0.0},
    };
    for (const auto& c : cases) {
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
    RecThing* bolt = m.place(make<RecThing>(log, "bolt", 2), m.projectiles);
    Ref<MapObject> bolt_ref(bolt);
    m.place(make<RecThing>(log, "stone", 5), m.projectiles);
    RecMob* body = m.place(make<RecMob>(log, "body"), m.corpses);
    body->corpse_life = 1;
    Ref<MapObject> body_ref(body);
    // A tombstone whose tick takes its neighbour off the map.
    RecThing* first = m.place(make<RecThing>(log, "first grave"), m.tombs);
    RecThing* second = m.place(make<RecThing>(log, "second grave"), m.tombs);
    second->probe = [&] {
        if (m.tombs.size() < 2) return;
        m.tombs.front()->queue_free();
        m.tombs.erase(m.tombs.begin());
    };
    Ref<MapObject> first_ref(first);

    frame(0.1);
    EXPECT_FALSE(body_ref.valid());
    EXPECT_TRUE(m.corpses.empty());
    EXPECT_TRUE(bolt_ref.valid());
    frame(0.1);
    EXPECT_FALSE(bolt_ref.valid());
    ASSERT_EQ(m.projectiles.size(), 1u);
    EXPECT_EQ(static_cast<RecThing*>(m.projectiles[0].get())->label, "stone");
    EXPECT_FALSE(first_ref.valid());
    EXPECT_EQ(std::count(log.begin(), log.end(), "first grave"), 0);
    EXPECT_EQ(m.tombs.size(), 1u);

    // An entry freed behind the map's back is skipped and dropped.
    m.tombs[0]->queue_free();
    frame(0.1);
    frame(0.1);
    EXPECT_TRUE(m.tombs.empty());
}

TEST_F(GameMapTest, UnitsAddedOrKilledDuringThePassWaitForTheNextStep) {
    GameMap& m = map();
    RecMob* a = m.place(make<RecMob>(log, "a"), m.mobs);
    RecMob* b = m.place(make<RecMob>(log, "b"), m.mobs);
    a->probe = [&] {
        if (log.size() == 1) m.place(make<RecMob>(log, "trained"), m.mobs);
        b->alive = false;
    };
    frame(0.1);
    EXPECT_EQ(log, (Log{"a"}));
    frame(0.1);
    EXPECT_EQ(log, (Log{"a", "a", "trained"}));
}

TEST_F(GameMapTest, SlowStepsWriteOneLine) {
    ManualClock clock(1'000'000);
    Clock::set_current(&clock);
    std::vector<std::string> lines;
    ConsoleOut::set_capture([&](std::string_view l) { lines.emplace_back(l); });
    GameMap& m = map();
    int64_t step_us = 290'000;
    m.place(make<RecMob>(log, "slow"), m.mobs)->probe = [&] { clock.advance_us(step_us); };
    RecActor* rival = m.emplace_child<RecActor>(log, "rival");
    rival->probe = [&] { clock.advance_us(40'000); };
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
    EXPECT_EQ(lines[1], "[slow] frame 340 ms at 62 s (x2): mobs 1, foes 0, buildings 0, rival 40 ms");
    EXPECT_EQ(m.rival_ms(), 40);

    ConsoleOut::set_capture({});
    Clock::set_current(nullptr);
}

TEST_F(GameMapTest, PricesDriftBackEveryTenGameSeconds) {
    GameMap& m = map();
    m.prices = {{"food", 98.5}, {"wood", 100.0}, {"stone", 103.0}, {"gold", 100.5}};
    for (int i = 0; i < 99; ++i) frame(0.1);  // 9.9 s
    EXPECT_DOUBLE_EQ(m.prices["food"], 98.5);
    frame(0.1);
    frame(0.1);
    EXPECT_DOUBLE_EQ(m.prices["food"], 99.5);
    EXPECT_DOUBLE_EQ(m.prices["stone"], 102.0);
    EXPECT_DOUBLE_EQ(m.prices["gold"], 100.0);  // never past 100
    EXPECT_DOUBLE_EQ(m.prices["wood"], 100.0);
}

TEST_F(GameMapTest, RelicsInFinishedBuildingsPayGold) {
    GameMap& m = map();
    RecBuilding* monastery = m.place(make<RecBuilding>(log, "monastery", "monastery"), m.buildings);
    monastery->relics_in = 3;
    RecBuilding* site = m.place(make<RecBuilding>(log, "site", "monastery", false), m.buildings);
    site->relics_in = 5;  // not finished: brings nothing
    for (int i = 0; i < 100; ++i) frame(0.1);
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
    unit(0, {0, -30});     // behind the house
    unit(0, {300, -30});   // behind a farm: farms stay solid
    unit(0, {600, 5});     // in front of the barracks
    unit(1, {900, -30});   // someone else's unit behind the tower

    m.paused = true;  // the rule runs on real time, also while paused
    frame(0.016);
    EXPECT_TRUE(house->see_through);
    EXPECT_FALSE(farm->see_through);
    EXPECT_FALSE(barracks->see_through);
    EXPECT_FALSE(tower->see_through);

    m.mobs.front()->set_position({0, 50});
    frame(0.1);  // 0.1 s since the last run: not yet
    EXPECT_TRUE(house->see_through);
    frame(0.03);
    EXPECT_FALSE(house->see_through);
}

TEST_F(GameMapTest, MessagesWinAndDefeat) {
    GameMap& m = map();
    std::vector<std::string> got;
    int wins = 0, losses = 0;
    m.message.connect([&](const std::string& text, const GameMap::Args& args, const std::string& kind) {
                got.push_back(Format::fill(text, args) + "|" + kind);
            }).release();
    m.victory.connect([&] { ++wins; }).release();
    m.game_over.connect([&] { ++losses; }).release();

    m.post("Raid! The rival's army of %d is marching on you.", {int64_t{12}}, "danger");
    m.post("A new %s was found somewhere on the map", {std::string("gold mine")});
    EXPECT_EQ(got, (std::vector<std::string>{"Raid! The rival's army of 12 is marching on you.|danger",
                                             "A new gold mine was found somewhere on the map|"}));

    m.win("cheat");
    m.win("wonder");
    m.lose();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(m.victory_reason, "cheat");
    EXPECT_TRUE(m.finished);
    EXPECT_TRUE(m.attacks_paused);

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

TEST_F(GameMapTest, GenerateSetsTheWorldFromSizeAndSeed) {
    GameMap& m = map();
    m.generate(120, 77);
    EXPECT_EQ(m.size, 120);
    EXPECT_EQ(m.world_seed, 77);
    EXPECT_EQ(m.tgrid.size(), 120u * 120u);
    EXPECT_EQ(m.occ.size(), 120u * 120u);
    EXPECT_EQ(m.inland.size(), 120u * 120u);
    EXPECT_EQ(m.rng.next_u32(), Rng(77).next_u32());
    m.generate(100000, 1);
    EXPECT_EQ(m.size, GameMap::MAX_SIZE);
    m.generate(-5, 1);
    EXPECT_EQ(m.size, GameMap::MIN_SIZE);
}

}  // namespace
}  // namespace quill
