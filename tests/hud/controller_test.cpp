#include "hud/controller.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "units/relic.h"

namespace quill {
namespace {

using test::ControllerTest;
using test::OrderedSoldier;

Vec2 body(const Mob& m) { return ControllerTest::at_tile(m.tp, 6.0f); }

TEST_F(ControllerTest, TapsSelectOwnUnitsSendVillagersToWorkAndLeaveAlliesAlone) {
    Villager& v = villager({20.0f, 20.0f});
    ResNode& wood = tree({23, 20});
    int changes = 0;
    Connection c = ctl->selection_changed.connect([&] { ++changes; });

    ctl->on_tap(body(v));
    ASSERT_EQ(ctl->sel_units.size(), 1u);
    EXPECT_TRUE(v.selected);
    EXPECT_GT(changes, 0);

    // A tree: the villager goes to gather it and leaves the selection.
    ctl->on_tap(Iso::to_world(Vec2{23, 20}) + Vec2{0, -15});
    EXPECT_EQ(v.job, "gather");
    EXPECT_EQ(v.res.get(), &wood);
    EXPECT_TRUE(ctl->sel_units.empty());
    EXPECT_FALSE(v.selected);

    // Nothing selected: the tree itself is selected; open ground drops it at once.
    ctl->on_tap(Iso::to_world(Vec2{23, 20}) + Vec2{0, -15});
    EXPECT_EQ(ctl->sel_res.get(), &wood);
    ctl->on_tap(Iso::to_world(Vec2{12, 30}));
    EXPECT_FALSE(ctl->sel_res);
    EXPECT_FALSE(ctl->move_pending());

    // An enemy without soldiers selected; an ally is neither attacked nor selected.
    OrderedSoldier& enemy = soldier({15.0f, 25.0f}, 1);
    ctl->select_units({&v});
    ctl->on_tap(body(enemy));
    EXPECT_EQ(last(), "Select soldiers to attack");
    map.alliances.set_group(2, 0);
    OrderedSoldier& ally = soldier({15.0f, 30.0f}, 2);
    said.clear();
    ctl->on_tap(body(ally));
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(ctl->sel_units.size(), 1u);
    EXPECT_FALSE(ally.selected);

    // Soldiers attack and stay selected.
    OrderedSoldier& mine = soldier({18.0f, 26.0f});
    ctl->select_units({&mine});
    ctl->on_tap(body(enemy));
    EXPECT_EQ(mine.orders, (std::vector<std::string>{"attack"}));
    EXPECT_EQ(ctl->sel_units.size(), 1u);
}

TEST_F(ControllerTest, TheDelayedMoveWaitsAndIsDroppedByALoopOrANewSelection) {
    OrderedSoldier& s = soldier({20.0f, 20.0f});
    Villager& v = villager({22.0f, 22.0f});
    const Vec2 ground = Iso::to_world(Vec2{10, 12});

    ctl->select_units({&s});
    ctl->on_tap(ground);
    frames(0.3);
    EXPECT_TRUE(s.orders.empty());
    frames(0.1);
    ASSERT_EQ(s.orders.size(), 1u);
    EXPECT_EQ(s.orders[0], "move 10 12");

    // The first tap of a double tap that arms a loop.
    ctl->on_tap(ground);
    ctl->cancel_pending_move();
    frames(0.5);
    EXPECT_EQ(s.orders.size(), 1u);

    // A selection made meanwhile does not inherit the move.
    ctl->on_tap(ground);
    ctl->select_units({&v});
    frames(0.5);
    EXPECT_EQ(s.orders.size(), 1u);
    EXPECT_TRUE(v.path.empty());

    // Two units sent to one cell get cells of their own.
    ctl->select_units({&s, &v});
    ctl->on_tap(ground);
    frames(0.4);
    ASSERT_EQ(s.orders.size(), 2u);
    EXPECT_FALSE(v.path.empty());
    EXPECT_NE(s.orders[1], Format::of("move %d %d", v.path.back().x, v.path.back().y));
}

TEST_F(ControllerTest, ALoopSelectsTheOwnUnitsInsideAndSaysHowMany) {
    Villager& a = villager({20.0f, 20.0f});
    Villager& b = villager({21.0f, 20.0f});
    OrderedSoldier& c = soldier({20.0f, 21.0f});
    Villager& outside = villager({26.0f, 26.0f});
    OrderedSoldier& enemy = soldier({21.0f, 21.0f}, 1);
    const auto screen = [&](Vec2 tile) { return cam->world_to_screen(Iso::to_world(tile)); };

    // A loop round the four cells' picture middles.
    const Vec2 mid = screen({20.5f, 20.5f}) + Vec2{0, -22};
    const std::vector<Vec2> loop = {mid + Vec2{-140, -80}, mid + Vec2{140, -80}, mid + Vec2{140, 80},
                                    mid + Vec2{-140, 80}};
    ctl->select_in_lasso(loop);
    ASSERT_EQ(ctl->sel_units.size(), 3u);
    EXPECT_EQ(ctl->sel_units[0].get(), &a);
    EXPECT_EQ(ctl->sel_units[1].get(), &b);
    EXPECT_EQ(ctl->sel_units[2].get(), &c);
    EXPECT_FALSE(outside.selected);
    EXPECT_FALSE(enemy.selected);
    EXPECT_EQ(last(), "3 units selected");

    // An empty loop keeps the selection; a cancelled one does nothing.
    const Vec2 far = screen({30.0f, 10.0f});
    ctl->select_in_lasso({far, far + Vec2{60, 0}, far + Vec2{60, 60}, far + Vec2{0, 60}});
    EXPECT_EQ(last(), "No units there");
    EXPECT_EQ(ctl->sel_units.size(), 3u);
    said.clear();
    ctl->select_in_lasso({});
    EXPECT_TRUE(said.empty());

    // One unit.
    const Vec2 one = screen({26.0f, 26.0f}) + Vec2{0, -22};
    ctl->select_in_lasso({one + Vec2{-20, -20}, one + Vec2{20, -20}, one + Vec2{20, 20}, one + Vec2{-20, 20}});
    EXPECT_EQ(last(), "1 unit selected");
}

TEST_F(ControllerTest, BuildingTapsBuildRepairSelectAndAttack) {
    Villager& v1 = villager({14.0f, 14.0f});
    Villager& v2 = villager({15.0f, 14.0f});
    Building& site = *map.place_building("house", {16, 16}, false);
    Building& house = *map.place_building("house", {24, 16}, true);
    const auto on = [](const Building& b) { return Iso::to_world(b.tp); };

    ctl->select_units({&v1, &v2});
    ctl->on_tap(on(site));
    EXPECT_EQ(v1.job, "build");
    EXPECT_EQ(v2.job, "build");
    EXPECT_TRUE(ctl->sel_units.empty());

    house.hp = house.max_hp * 0.5;
    ctl->select_units({&v1});
    ctl->on_tap(on(house));
    EXPECT_EQ(v1.job, "repair");
    EXPECT_EQ(last(), "Repairing House");

    // Undamaged: the tap selects the building, dropping the units.
    house.hp = house.max_hp;
    ctl->select_units({&v2});
    ctl->on_tap(on(house));
    EXPECT_EQ(ctl->sel_b.get(), &house);
    EXPECT_TRUE(ctl->sel_units.empty());

    // A hostile building without soldiers tells what it is; with soldiers it is attacked.
    Building* camp = map.place_foe_building("house", {30, 30}, true, "x", 1);
    ASSERT_NE(camp, nullptr);
    camp->hp = 333.7;
    ctl->clear_selection();
    ctl->on_tap(Iso::to_world(camp->tp));
    EXPECT_EQ(last(), Format::of("%s: 333 of %d hit points. Select soldiers to attack it.", camp->title(),
                                 int64_t(camp->max_hp)));
    EXPECT_FALSE(ctl->sel_b);
    OrderedSoldier& s = soldier({28.0f, 28.0f});
    ctl->select_units({&s});
    ctl->on_tap(Iso::to_world(camp->tp));
    EXPECT_EQ(s.orders, (std::vector<std::string>{"attack building"}));
}

TEST_F(ControllerTest, QuickSelectsGroundAttackAndRelics) {
    EXPECT_TRUE(ctl->ground_capable().empty());
    ctl->select_idle_villager();
    EXPECT_EQ(last(), "No idle villagers");
    ctl->select_army();
    EXPECT_EQ(last(), "You have no soldiers: build a Barracks");

    Villager& a = villager({10.0f, 10.0f});
    Villager& b = villager({12.0f, 10.0f});
    OrderedSoldier& thrower = soldier({14.0f, 14.0f});
    thrower.ground = true;
    OrderedSoldier& monk = soldier({16.0f, 14.0f});
    monk.monk = true;

    // Idle cycles from the second villager and centres the view on it.
    ctl->select_idle_villager();
    EXPECT_EQ(ctl->sel_units[0].get(), &b);
    EXPECT_EQ(cam->position(), b.global_position());
    ctl->select_idle_villager();
    EXPECT_EQ(ctl->sel_units[0].get(), &a);
    ctl->select_all_villagers();
    EXPECT_EQ(ctl->sel_units.size(), 2u);
    ctl->select_army();
    EXPECT_EQ(ctl->sel_units.size(), 2u);

    // Ground mode takes the next tap, whatever lies under it.
    ASSERT_EQ(ctl->ground_capable().size(), 1u);
    ctl->start_ground_mode();
    EXPECT_TRUE(ctl->ground_mode);
    ctl->on_tap(body(a));
    EXPECT_FALSE(ctl->ground_mode);
    EXPECT_EQ(thrower.orders, (std::vector<std::string>{"ground"}));
    EXPECT_EQ(last(), "Attacking the ground: give another order to stop");
    EXPECT_EQ(ctl->sel_units.size(), 2u);
    ctl->stop_ground();
    EXPECT_EQ(thrower.orders.back(), "stop");

    // A relic goes to the free monk; without one the player is told what it is.
    Relic& relic = *map.add_relic({20.0f, 20.0f});
    ctl->on_tap(ControllerTest::at_tile(relic.tp, 4.0f));
    EXPECT_EQ(monk.orders, (std::vector<std::string>{"pickup"}));
    EXPECT_EQ(last(), "A monk goes for the relic");
    ctl->clear_selection();
    ctl->on_tap(ControllerTest::at_tile(relic.tp, 4.0f));
    EXPECT_EQ(last().rfind("A relic. Send a monk", 0), 0u);

    // A monk carrying a relic delivers it at the player's monastery.
    monk.relic = true;
    Building& monastery = *map.place_building("monastery", {30, 10}, true);
    ctl->select_units({&monk});
    ctl->on_tap(Iso::to_world(monastery.tp));
    EXPECT_EQ(monk.orders.back(), "deliver");
    EXPECT_EQ(last(), "The relic goes to the Monastery");
}

TEST_F(ControllerTest, PruneDropsWhatIsGone) {
    Villager& v = villager({10.0f, 10.0f});
    Building& house = *map.place_building("house", {20, 20}, true);
    ctl->select_units({&v});
    int changes = 0;
    Connection c = ctl->selection_changed.connect([&] { ++changes; });
    ctl->prune();
    EXPECT_EQ(changes, 0);
    v.hp = 0.0;
    v.die();
    ctl->prune();
    EXPECT_TRUE(ctl->sel_units.empty());
    EXPECT_EQ(changes, 1);
    ctl->select_building(house);
    map.on_building_destroyed(house, true);
    frames(0.05);
    ctl->prune();
    EXPECT_FALSE(ctl->sel_b);
    EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace quill
