#pragma once
// A generated map as the scene of its own tree, stepped the way a match
// steps it: only the map's step is timed, and what it queued for freeing
// goes at the frame's end.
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

    // One step's time in microseconds.
    double step(double dt) {
        const auto t = Clock::now();
        map->step(dt);
        const double us = micros_since(t);
        tree.frame(0.0);
        return us;
    }
};

}  // namespace quill::bench
