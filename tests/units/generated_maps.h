#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/files.h"
#include "fake_art.h"
#include "support/temp_dir.h"
#include "units/game_map.h"

namespace quill::test {

// Generated maps drawn with the test's fake art, in private storage of the
// test's own. They go before the test's other members, so a map never
// outlives the rules it was made under.
class GeneratedMaps : public ::testing::Test {
protected:
    void SetUp() override { Files::set_private_root(dir.path()); }
    void TearDown() override {
        maps.clear();
        Files::set_private_root({});
    }

    // A new map each call; `map()` is the last one.
    GameMap& generated(int size, int64_t seed) {
        maps.push_back(std::make_unique<GameMap>());
        GameMap& m = *maps.back();
        m.set_art(&art);
        m.generate(size, seed);
        return m;
    }
    GameMap& map() { return *maps.back(); }

    TempDir dir;
    FakeArt art;
    std::vector<std::unique_ptr<GameMap>> maps;
};

}  // namespace quill::test
