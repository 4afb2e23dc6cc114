#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_tree.h"
#include "engine/shape.h"
#include "units/game_map.h"
#include "units/map_actor.h"
#include "units/map_building.h"
#include "units/map_object.h"
#include "units/mob.h"

namespace quill::test {

// What the instrumented objects did, in order.
using Log = std::vector<std::string>;

// Hooks a test hangs on an object's tick to look at the world mid-step.
using Probe = std::function<void()>;

class RecThing : public MapObject {
public:
    RecThing(Log& log, std::string label, int life = 1000) : log(log), label(std::move(label)), life(life) {}
    bool tick(double) override {
        log.push_back(label);
        if (probe) probe();
        return --life > 0;
    }
    Log& log;
    std::string label;
    int life;
    Probe probe;
};

class RecMob : public Mob {
public:
    RecMob(Log& log, std::string label) : log(log), label(std::move(label)) {}
    bool tick(double) override {
        log.push_back(label);
        if (probe) probe();
        return true;
    }
    void ghost_tick(double) override { log.push_back("ghost " + label); }
    bool tick_corpse(double) override {
        log.push_back("corpse " + label);
        if (corpse_probe) corpse_probe();
        return --corpse_life > 0;
    }
    bool leaves_tombstone() const override { return grave; }
    Log& log;
    std::string label;
    int corpse_life = 1000;
    bool grave = false;
    Probe probe;
    Probe corpse_probe;
};

class RecBuilding : public MapBuilding {
public:
    RecBuilding(Log& log, std::string label, std::string kind_ = "house", bool finished = true)
        : log(log), label(std::move(label)) {
        kind = std::move(kind_);
        done = finished;
    }
    bool tick(double) override {
        log.push_back(label);
        if (probe) probe();
        return true;
    }
    void set_see_through(bool on) override { see_through = on; }
    Log& log;
    std::string label;
    bool see_through = false;
    Probe probe;
};

class RecActor : public MapActor {
public:
    RecActor(Log& log, std::string label) : log(log), label(std::move(label)) {}
    void tick(double) override {
        log.push_back(label);
        if (probe) probe();
    }
    Log& log;
    std::string label;
    Probe probe;
};

// A map in a scene tree, so frees queued by the step really happen at the
// end of the frame.
// The map is generated (a small all-grass middle) so resources and relics
// have cells to stand on.
struct MapInTree {
    explicit MapInTree(int size = 32) {
        auto m = std::make_unique<GameMap>();
        map = m.get();
        map->generate(size, 5);
        tree.change_scene(std::move(m));
        tree.frame(0.0);  // the scene joins the tree at the end of this frame
        map->game_time = 0.0;
    }
    SceneTree tree;
    GameMap* map = nullptr;
};

// A box of the given world rectangle, for the see-through rule.
inline void give_box(MapObject& o, Rect2 r) {
    auto* s = o.emplace_child<Shape>();
    s->add_rect({r.x - o.position().x, r.y - o.position().y, r.w, r.h}, {});
}

}  // namespace quill::test
