#pragma once
// A generated map as the scene of its own tree, stepped the way a match
// steps it: one tree frame per step, which frees what the step queued.
#include <cstdint>
#include <memory>

#include "bench_timing.h"
#include "engine/scene_tree.h"
#include "units/game_map.h"

namespace quill::bench {

class BenchMap {
public:
    BenchMap(int size, int64_t seed) {
        auto made = std::make_unique<GameMap>();
        map = made.get();
        map->generate(size, seed);
        tree.change_scene(std::move(made));
        tree.frame(0.0);
    }

    SceneTree tree;
    GameMap* map = nullptr;

    // One frame's time in microseconds: the whole tree, once, as the match
    // runs it (a second frame of 0 s would step the map and its rivals again).
    double step(double dt) {
        const auto t = Clock::now();
        tree.frame(dt);
        return micros_since(t);
    }
};

}  // namespace quill::bench
