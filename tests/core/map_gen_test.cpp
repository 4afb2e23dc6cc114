#include "core/map_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/terrain_blend.h"
#include "engine/sha1.h"

namespace quill {
namespace {

using TB = TerrainBlend;

void put_u32(Sha1& h, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    h.update(std::span<const uint8_t>(b, 4));
}

// SHA-1 of the terrain grid, then inland, then the lakes (count, and each
// lake's length and cell indices, little-endian 32-bit).
std::string world_hash(const MapGen& g) {
    Sha1 h;
    h.update(std::span<const uint8_t>(g.tgrid));
    h.update(std::span<const uint8_t>(g.inland));
    put_u32(h, uint32_t(g.lakes.size()));
    for (const std::vector<int>& lake : g.lakes) {
        put_u32(h, uint32_t(lake.size()));
        for (int c : lake) put_u32(h, uint32_t(c));
    }
    return Sha1::to_hex(h.final());
}

struct Golden {
    int size;
    int64_t seed;
    const char* hash;
};

// Guards the draw order and every threshold: a change here changes the
// world both devices of an online match and every saved game build.
constexpr Golden GOLDEN[] = {
    {120, 1, "db8d706a4df2379537f513e06ed8884cff9e9c3e"},
    {120, 20240611, "e0892829671d517bd0ae461067b475415abda372"},
    {120, 4294967295, "c5d5fbea7e2886063ac5546694baa93946e5cd4b"},
    {240, 1, "a221b8f934876f997cfedd0b4307bf1f4c3c1066"},
    {240, 20240611, "fcd8461645947af592db6491619c63dea33b3335"},
    {240, 4294967295, "eebd1da610d7369b9115df8316f0954910c049f9"},
};

TEST(MapGenTest, GoldenWorlds) {
    for (const Golden& g : GOLDEN) {
        MapGen gen;
        ASSERT_TRUE(gen.generate(g.size, g.seed));
        EXPECT_EQ(world_hash(gen), g.hash) << "size " << g.size << " seed " << g.seed;
    }
}

TEST(MapGenTest, SameSeedSameWorldAndUntouchedStream) {
    MapGen a, b;
    ASSERT_TRUE(a.generate(144, 777));
    ASSERT_TRUE(b.generate(144, 777));
    EXPECT_EQ(a.tgrid, b.tgrid);
    EXPECT_EQ(a.inland, b.inland);
    EXPECT_EQ(a.lakes, b.lakes);
    // Nothing drew from the shared stream: the match start gets its first draw.
    EXPECT_EQ(a.rng.state(), Rng(777).state());
    MapGen c;
    ASSERT_TRUE(c.generate(144, 778));
    EXPECT_NE(a.tgrid, c.tgrid);
}

TEST(MapGenTest, SizeOutsideBoundsMakesNothing) {
    MapGen g;
    for (int size : {-5, 0, MapGen::MIN_SIZE - 1, MapGen::MAX_SIZE + 1}) {
        EXPECT_FALSE(g.generate(size, 1)) << size;
        EXPECT_EQ(g.size, 0);
        EXPECT_TRUE(g.tgrid.empty());
    }
    EXPECT_TRUE(g.generate(MapGen::MIN_SIZE, -3));  // a negative saved seed is fine too
    EXPECT_EQ(g.tgrid.size(), size_t(MapGen::MIN_SIZE * MapGen::MIN_SIZE));
}

// The 4-connected bodies of cells for which `pred` holds.
template <class P>
std::vector<std::vector<int>> bodies(const MapGen& g, P pred) {
    const int n = g.size;
    std::vector<uint8_t> seen(g.tgrid.size());
    std::vector<std::vector<int>> out;
    for (int i = 0; i < n * n; ++i) {
        if (seen[i] || !pred(g.tgrid[i])) continue;
        std::vector<int> body, stack{i};
        seen[i] = 1;
        while (!stack.empty()) {
            int c = stack.back();
            stack.pop_back();
            body.push_back(c);
            int x = c % n, y = c / n;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
                int j = ny * n + nx;
                if (!seen[j] && pred(g.tgrid[j])) seen[j] = 1, stack.push_back(j);
            }
        }
        out.push_back(body);
    }
    return out;
}

// The rules a finished map keeps, on several worlds.
TEST(MapGenTest, FinishedMapsKeepTheirRules) {
    int lakes_seen = 0, dirt_seen = 0;
    for (auto [size, seed] : {std::pair{120, int64_t(7)}, {200, 99}, {240, 31337}}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MapGen g;
        ASSERT_TRUE(g.generate(size, seed));
        const int n = g.size;
        const double c = n / 2.0;
        auto t = [&](int x, int y) { return g.tgrid[size_t(y) * n + x]; };
        auto wet = [](int k) { return k == TB::WATER || k == TB::SHALLOWS; };
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int k = t(x, y);
                ASSERT_TRUE(TB::is_grass(k) || k == TB::WATER || k == TB::SHALLOWS || k == TB::BEACH) << k;
                const double d2 = (x - c) * (x - c) + (y - c) * (y - c);
                if (d2 < 22.0 * 22.0) {
                    ASSERT_TRUE(k == TB::GRASS || k == TB::GRASS2 || k == TB::GRASS3);
                }
                const bool dirt = std::find(TB::DIRTS.begin(), TB::DIRTS.end(), k) != TB::DIRTS.end();
                dirt_seen += dirt;
                if (dirt) {
                    ASSERT_GE(d2, 26.0 * 26.0);
                }
                bool beside_water = false, beside_dry = false;
                for (const Vec2i& d : TB::NB) {
                    int nx = x + d.x, ny = y + d.y;
                    if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
                    beside_water |= wet(t(nx, ny));
                    beside_dry |= !wet(t(nx, ny));
                    if (dirt) {
                        ASSERT_TRUE(TB::is_grass(t(nx, ny)));
                    }
                }
                // Shallows always part deep water from dry ground.
                if (k == TB::WATER) {
                    ASSERT_FALSE(beside_dry) << x << "," << y;
                }
                if (!wet(k) && beside_water) {
                    ASSERT_EQ(k, TB::BEACH) << x << "," << y;
                }
                if (k == TB::SHALLOWS) {
                    ASSERT_TRUE(beside_dry);
                }
                // inland against the plain 7 by 7 test.
                bool all = true;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < n && ny < n) all = all && TB::is_grass(t(nx, ny));
                    }
                ASSERT_EQ(g.inland[size_t(y) * n + x], all) << x << "," << y;
            }
        }
        // Every body of water keeps 25 cells surrounded by water.
        for (const auto& body : bodies(g, wet)) {
            int deep = 0;
            for (int i : body) {
                int x = i % n, y = i / n;
                if (x == 0 || y == 0 || x == n - 1 || y == n - 1) continue;
                bool all = true;
                for (const Vec2i& d : TB::NB) all = all && wet(t(x + d.x, y + d.y));
                deep += all;
            }
            EXPECT_GE(deep, MapGen::MIN_DEEP);
        }
        // The lakes are exactly the deep-water bodies of 80 cells or more, in
        // order of their lowest cell.
        std::vector<std::vector<int>> expect;
        for (auto& body : bodies(g, [](int k) { return k == TB::WATER; }))
            if (body.size() >= size_t(MapGen::MIN_LAKE)) expect.push_back(body);
        ASSERT_EQ(g.lakes.size(), expect.size());
        for (size_t i = 0; i < expect.size(); ++i) {
            std::vector<int> a = g.lakes[i], b = expect[i];
            EXPECT_EQ(a.front(), *std::min_element(b.begin(), b.end()));
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b);
        }
        lakes_seen += int(g.lakes.size());
    }
    // The thresholds suit this noise: the worlds have lakes and dirt at all.
    EXPECT_GT(lakes_seen, 0);
    EXPECT_GT(dirt_seen, 0);
}

TEST(MapGenTest, NavalSpawn) {
    const int n = 100;
    // Two lakes: a column at x = 50 (y 0..59) and one at x = 10.
    std::vector<std::vector<int>> lakes(2);
    for (int y = 0; y < 60; ++y) lakes[0].push_back(y * n + 10);
    for (int y = 0; y < 60; ++y) lakes[1].push_back(y * n + 50);
    const std::vector<Vec2> none;
    EXPECT_EQ(MapGen::naval_spawn(lakes, n, none), (Vec2i{-1, -1}));
    const std::vector<Vec2> far{{80.0f, 90.0f}};
    EXPECT_EQ(MapGen::naval_spawn(lakes, n, far), (Vec2i{-1, -1}));
    // A base 12 cells from the second lake and 28 from the first: the second
    // is chosen. Of its every third cell (y 0, 3, ..., 57) the one nearest
    // 30 cells away is y 0 (30.46; y 54 gives 28.64, y 57 31.38).
    const std::vector<Vec2> base{{38.0f, 28.0f}};
    EXPECT_EQ(MapGen::naval_spawn(lakes, n, base), (Vec2i{50, 0}));
}

}  // namespace
}  // namespace quill
