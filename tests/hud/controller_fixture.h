/*
 * Gives HUD tests a working map with a camera and a controller, so that a test can place units,
 * select, tap and read what was said. The constructor hooks up the fake art, a maker for recording
 * soldiers, the camera, the controller that uses it and then a listener for posted messages.
 * Camera and controller are handed over to the map through add_child, and the fixture keeps plain
 * pointers to them. Time moves when a test calls frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/fake_art.h"
#include "../units/fake_building_art.h"
#include "../units/loaded_rules.h"
#include "../units/map_fixtures.h"
#include "core/iso.h"
#include "engine/format.h"
#include "hud/controller.h"
#include "hud/rts_camera.h"
#include "units/building.h"
#include "units/game_map.h"
#include "units/mob.h"
#include "units/res_node.h"
#include "units/resource_registry.h"
#include "units/unit_orders.h"
#include "units/villager.h"

namespace quill::test {

// Every animation key plays one 10 by 12 frame, so every unit has a picture.
class AnyAnimArt : public FakeArt {
public:
    AnyAnimArt() { add_anim("any", 1, 1, 1.0); }
    // The key is ignored. at can't throw here, since the constructor has added the entry.
    const Anim* anim(std::string_view) const override { return &anims.at("any"); }
};

// The town rules with a house, a wall and a gate of the standard prices.
inline RulesDoc controller_rules() {
    RulesDoc r = town();
    r.unit(
        70, "House",
        {{"type", 80}, {"research_id", 1070}, {"hp", 550}, {"radius", {1.0, 1.0}}, {"cost", {{1, 30}}}, {"time", 25}});
    // Starts disabled, and the deck test finds its card among the locked ones. The half second in
    // its time tells rounding from cutting off.
    r.unit(50, "Farm", {{"type", 80}, {"enabled", false}, {"radius", {1.5, 1.5}}, {"cost", {{1, 60}}}, {"time", 22.5}});
    r.unit(117, "Stone Wall", {{"type", 80}, {"hp", 1800}, {"cost", {{2, 5}}}});
    r.unit(487, "Gate", {{"type", 80}, {"hp", 2750}, {"cost", {{2, 30}}}});
    return r;
}

// A soldier that records the orders it is given.
class OrderedSoldier : public Mob, public UnitOrders {
public:
    // Orders are recorded in the order given and not carried out, so a test compares strings.
    // ground, monk and relic are set by a test to turn an ability on; ground_on follows the ground
    // and stop orders.
    std::vector<std::string> orders;
    bool ground = false;
    bool monk = false;
    bool relic = false;
    bool ground_on = false;

    void order_move(Vec2i c) override { orders.push_back(Format::of("move %d %d", c.x, c.y)); }
    void order_attack(MapObject& t) override { orders.push_back(t.is_building() ? "attack building" : "attack"); }
    bool can_attack_ground() const override { return ground; }
    void order_attack_ground(Vec2) override {
        orders.push_back("ground");
        ground_on = true;
    }
    void stop_ground() override {
        orders.push_back("stop");
        ground_on = false;
    }
    bool attacking_ground() const override { return ground_on; }
    bool heals() const override { return monk; }
    bool carries_relic() const override { return relic; }
    void order_pickup(Relic&) override { orders.push_back("pickup"); }
    void order_deliver(MapBuilding&) override { orders.push_back("deliver"); }
};

// A 40-cell map in a tree with the town rules, pictures for everything, an
// 800 by 600 camera over cell (20, 20) and a controller; every message
// posted is kept filled in.
class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        map.set_art(&art);
        map.set_building_art(&bart);
        map.unit_makers.soldier = [](GameMap& m, const GameMap::UnitAsk& ask) -> std::unique_ptr<Mob> {
            auto s = std::make_unique<OrderedSoldier>();
            Mob::Def row;
            row.name = "Militia";
            row.hp = 40.0;
            row.speed = 1.0;
            s->init_mob(m, ask.kind, row, ask.seat);
            // The same number as the kind that soldier() passes to make_unit.
            s->uid = 74;
            s->pre = "u74_";
            return s;
        };
        auto c = std::make_unique<RtsCamera>();
        c->set_viewport_size({800, 600});
        c->set_position(Iso::to_world(Vec2{20, 20}));
        cam = map.add_child(std::move(c));
        auto made = std::make_unique<Controller>();
        // Map and camera are set before add_child, so the controller doesn't enter the tree
        // without them.
        made->map = &map;
        made->cam = cam;
        ctl = map.add_child(std::move(made));
        heard = map.message.connect([this](const std::string& t, const GameMap::Args& a, const std::string& k) {
            // said and kinds grow together: the text with its values put in, and the message's
            // kind at the same index.
            said.push_back(Format::fill(t, a));
            kinds.push_back(k);
        });
        map.stock = {{"wood", 1000}, {"food", 1000}, {"gold", 1000}, {"stone", 1000}};
    }

    // Makes a villager of seat 0 through the map, as the game's own code would be asked to; the
    // cast fails the test if the maker gives another type.
    Villager& villager(Vec2 at) {
        auto* v = dynamic_cast<Villager*>(map.make_unit("villager", 0, at));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    OrderedSoldier& soldier(Vec2 at, int seat = 0) {
        auto* s = dynamic_cast<OrderedSoldier*>(map.make_unit("74", seat, at));
        EXPECT_NE(s, nullptr);
        return *s;
    }
    ResNode& tree(Vec2i cell) {
        // Clears the cell first, so asking twice for the same cell replaces the tree, and the
        // earlier reference is to a node no longer on the map.
        if (ResNode* old = map.resources->at(cell)) map.remove_res(old);
        ResNode* r = map.spawn_res_node("trees", 0, cell);
        EXPECT_NE(r, nullptr);
        return *r;
    }

public:
    // The world point of a tile position, raised into the unit's picture.
    static Vec2 at_tile(Vec2 tile, float up = 0.0f) { return Iso::to_world(tile) + Vec2{0.0f, -up}; }

protected:
    void frames(double seconds, double dt = 0.05) {
        // Rounds up to whole steps: 0.12 runs three frames of 0.05. The 1e-9 keeps adding errors
        // from running one frame too many when seconds is an exact multiple of dt.
        for (double t = 0.0; t < seconds - 1e-9; t += dt) world.tree.frame(dt);
    }
    std::string last() const { return said.empty() ? std::string() : said.back(); }

    // Members are built from the top down and destroyed in reverse: the rules are loaded before
    // the map is made and outlive it, and world has to come before the reference taken from it.
    LoadedRules rules{controller_rules()};
    MapInTree world{40};
    GameMap& map = *world.map;
    AnyAnimArt art;
    FakeBuildingArt bart;
    RtsCamera* cam = nullptr;
    Controller* ctl = nullptr;
    std::vector<std::string> said, kinds;
    Connection heard;
};

}  // namespace quill::test
