// The raids director's tables: wild caps, wave sizes with their lake waves,
// the kind pools and the compass words.
#include "units/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/defs.h"

namespace quill {
namespace {

// The key must name a difficulty that Defs holds, since the result is dereferenced at once.
const Defs::Difficulty& level(const char* key) { return *Defs::difficulty(key); }

TEST(DirectorTables, WildCapFollowsTheMapSizeAndDifficulty) {
    struct Row {
        int size, easy, medium, hard;
    };
    // The cap follows the area, not the side: from 120 to 240 the medium cap goes from 9 to 36,
    // four times as many for twice the side.
    const Row rows[] = {{120, 5, 9, 13},   {144, 7, 13, 18},  {168, 10, 18, 25},
                        {200, 14, 25, 36}, {220, 18, 31, 44}, {240, 21, 36, 52}};
    for (const Row& r : rows) {
        EXPECT_EQ(Director::wild_cap(r.size, level("easy").wild), r.easy) << r.size;
        EXPECT_EQ(Director::wild_cap(r.size, level("medium").wild), r.medium) << r.size;
        EXPECT_EQ(Director::wild_cap(r.size, level("hard").wild), r.hard) << r.size;
    }
    EXPECT_EQ(Director::wild_cap(40, 0.1), 3);  // never below three
}

TEST(DirectorTables, WavesGrowToTheirLargestWithLakeWavesEverySecondRaid) {
    // Land soldiers, then warships when the map has a lake spot.
    struct Row {
        const char* level;
        std::vector<int> land, ships;
    };
    // Entry 0 is wave 1. Medium gains one and a half soldiers a wave, rounded up, until it stops
    // at 22: wave 2 is 4 + 1.5 = 5.5, so 6. Its ships start at wave 5 and those of hard at wave 3,
    // on odd waves alone; easy sends none.
    const Row rows[] = {
        {"easy", {3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10}, std::vector<int>(16, 0)},
        {"medium",
         {4, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19, 21, 22, 22, 22, 22},
         {0, 0, 0, 0, 2, 0, 2, 0, 3, 0, 4, 0, 4, 0, 5, 0}},
        {"hard",
         {6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36},
         {0, 0, 2, 0, 2, 0, 3, 0, 4, 0, 4, 0, 5, 0, 6, 0}},
    };
    for (const Row& r : rows) {
        for (int wave = 1; wave <= 16; ++wave) {
            EXPECT_EQ(Director::land_size(level(r.level), wave), r.land[size_t(wave - 1)]) << r.level << " " << wave;
            EXPECT_EQ(Director::lake_ships(level(r.level), wave), r.ships[size_t(wave - 1)]) << r.level << " " << wave;
        }
    }
}

TEST(DirectorTables, KindPoolsWeighTheirKindsAndOpenWithTheWaves) {
    // A kind's weight is the number of times it stands in the pool. At wave 1 a single kind fills
    // it; at wave 9 the same three entries are 3 of 12.
    const std::vector<std::string> first = Director::land_pool(level("medium"), 1);
    EXPECT_EQ(first, (std::vector<std::string>{"74", "74", "74"}));
    const std::vector<std::string> later = Director::land_pool(level("medium"), 9);
    EXPECT_EQ(std::count(later.begin(), later.end(), "74"), 3);
    EXPECT_EQ(std::count(later.begin(), later.end(), "35"), 1);
    EXPECT_EQ(std::count(later.begin(), later.end(), "93"), 2);
    EXPECT_EQ(std::count(later.begin(), later.end(), "280"), 0);  // from wave 12
    EXPECT_EQ(later.size(), 3u + 2u + 2u + 2u + 2u + 1u);
}

TEST(DirectorTables, CompassNamesTheDirectionAsTheScreenShowsIt) {
    // Cell offsets: +x runs down-right on the screen, +y down-left.
    struct Row {
        Vec2 d;
        const char* word;
    };
    // One step along both axes cancels the sideways parts and leaves straight down, so (1, 1) is
    // south. An offset off the exact line takes the nearest of the eight words: (30, 31) is still
    // south.
    const Row rows[] = {{{-1, -1}, "north"},    {{0, -1}, "north-east"}, {{1, -1}, "east"},
                        {{1, 0}, "south-east"}, {{1, 1}, "south"},       {{0, 1}, "south-west"},
                        {{-1, 1}, "west"},      {{-1, 0}, "north-west"}, {{30, 31}, "south"}};
    for (const Row& r : rows) EXPECT_EQ(Director::compass(r.d), r.word) << r.d.x << "," << r.d.y;
}

}  // namespace
}  // namespace quill
