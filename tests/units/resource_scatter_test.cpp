#include "units/resource_scatter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../core/hand_map.h"
#include "core/map_gen.h"
#include "core/occupancy.h"
#include "core/path_grids.h"
#include "engine/rng.h"
#include "fake_art.h"
#include "units/relic_registry.h"
#include "units/resource_registry.h"

namespace quill {
namespace {

using test::HandMap;

// A 120 map with a large lake and a pond, grids, registries and a base of
// the player already placed (bases take their cells before any scatter).
struct World {
    HandMap map;
    PathGrids grids;
    Occupancy occ;
    Rng rng;
    test::FakeArt art;
    ResourceRegistry res{grids, occ, rng};
    RelicRegistry relics{grids, occ, rng};
    ResourceScatter scatter{res};

    explicit World(uint32_t seed, int size = 120)
        : map(HandMap::make(size, {{{size / 4, size / 4}, 14.0}, {{size * 3 / 4, size / 2 + 10}, 9.0}})), rng(seed) {
        bind();
    }
    // On a generated map instead, with its stream as the scatter's.
    explicit World(const MapGen& gen) : rng(gen.rng) {
        map.size = gen.size;
        map.tgrid = gen.tgrid;
        map.inland = gen.inland;
        bind();
    }
    void bind() {
        grids.build(map.size, map.tgrid);
        occ.build(map.size, map.tgrid, map.inland);
        res.set_art(&art);
        relics.set_art(&art);
        res.set_fish_amounts([](int uid) { return uid; });
    }
    void base(Vec2i centre) {
        for (int x = -2; x < 2; ++x)
            for (int y = -2; y < 2; ++y) {
                grids.set_solid({centre.x + x, centre.y + y}, true);
                occ.set_occ({centre.x + x, centre.y + y}, true);
            }
    }
    // FNV-1a over the registry in placement order and the relics.
    uint64_t hash() const {
        uint64_t h = 1469598103934665603ull;
        const auto mix = [&](int64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= uint64_t(v >> (8 * i)) & 0xff;
                h *= 1099511628211ull;
            }
        };
        res.res_by_cell().for_each([&](int cell, ResNode* n) {
            mix(cell);
            for (char ch : n->rname) mix(ch);
            mix(n->variant);
            mix(n->amount);
        });
        for (const auto& r : relics.relics()) {
            mix(r->cell().x);
            mix(r->cell().y);
        }
        return h;
    }
};

TEST(ResourceScatter, GoldenHashesOfTheStart) {
    struct Row {
        uint32_t seed;
        int size;
        uint64_t hash;
    };
    const Row rows[] = {
        {1, 120, 0x1b7dafb479094460ull},
        {42, 120, 0x74c2941a2fd0fd98ull},
        {3735928559u, 160, 0x6cccdb7acaba16e6ull},
    };
    for (const Row& r : rows) {
        World w(r.seed, r.size);
        const Vec2i start{r.size / 2, r.size / 2};
        w.base(start);
        w.scatter.start_resources(r.seed, std::span<const Vec2i>(&start, 1), w.relics);
        const uint64_t h = w.hash();
        World again(r.seed, r.size);
        again.base(start);
        again.scatter.start_resources(r.seed, std::span<const Vec2i>(&start, 1), again.relics);
        EXPECT_EQ(again.hash(), h) << r.seed;
        EXPECT_EQ(h, r.hash) << "seed " << r.seed << std::hex << " hash 0x" << h;
        EXPECT_EQ(w.relics.relics().size(), size_t(ResourceScatter::START_RELICS));
        // Everything standing is on an inland cell, clear of the base.
        w.res.res_by_cell().for_each([&](int, ResNode* n) {
            if (n->kind == "fish") return;
            EXPECT_TRUE(w.occ.is_inland(n->cell));
            if (n->kind == "wood") {
                EXPECT_GE(std::hypot(n->cell.x - start.x, n->cell.y - start.y), 10.0);
            }
        });
    }
}

TEST(ResourceScatter, GoldenHashesOnGeneratedMaps) {
    struct Row {
        int64_t seed;
        int size;
        uint64_t hash;
    };
    const Row rows[] = {
        {1, 120, 0xe065392c358be83eull}, {42, 120, 0x783ea0fc040e7017ull}, {777, 120, 0xb1c302800b50f105ull},
        {1, 200, 0x40b4041953fd7a6dull}, {42, 200, 0xbf8173a0ef7f93b9ull}, {777, 200, 0x67288893aa3245dcull},
    };
    for (const Row& r : rows) {
        MapGen gen;
        ASSERT_TRUE(gen.generate(r.size, r.seed));
        World w(gen);
        const Vec2i start{r.size / 2, r.size / 2};
        w.base(start);
        w.scatter.start_resources(r.seed, std::span<const Vec2i>(&start, 1), w.relics);
        EXPECT_EQ(w.hash(), r.hash) << "seed " << r.seed << " size " << r.size << std::hex << " hash 0x" << w.hash();
        EXPECT_GT(w.res.res_set("fish")->size(), 0u);
        EXPECT_EQ(w.relics.relics().size(), size_t(ResourceScatter::START_RELICS));
    }
}

TEST(ResourceScatter, TwoBasesGiveOneWorldWhateverTheSlot) {
    // Each device places its own base first and the other's second, then
    // both run the same calls with both start cells in index order.
    const Vec2i starts[] = {{30, 90}, {90, 30}};
    uint64_t hashes[2];
    for (int slot = 0; slot < 2; ++slot) {
        World w(99);
        w.base(starts[slot]);
        w.base(starts[1 - slot]);
        w.scatter.start_resources(99, starts, w.relics);
        hashes[slot] = w.hash();
        w.res.res_set("wood")->for_each([&](int, ResNode* n) {
            for (const Vec2i s : starts) EXPECT_GE(std::hypot(n->cell.x - s.x, n->cell.y - s.y), 10.0);
        });
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    // The start cells in the other order make another world: the order is
    // what both devices share, not the slot.
    World swapped(99);
    swapped.base(starts[0]);
    swapped.base(starts[1]);
    const Vec2i reversed[] = {starts[1], starts[0]};
    swapped.scatter.start_resources(99, reversed, swapped.relics);
    EXPECT_NE(swapped.hash(), hashes[0]);
}

// The start's clumps on open land of 200 by 200 cells, where every clump
// finds room for all its nodes: 15 gold, 12 stone and 18 berry clumps of 5
// over the map, and beside the base 6 gold, 5 stone and 6 berries.
TEST(ResourceScatter, StartClumpsOfA200Map) {
    for (uint32_t seed : {1u, 77u, 4096u}) {
        SCOPED_TRACE(seed);
        World w(seed, 200);
        w.map = HandMap::make(200, {});
        w.bind();
        const Vec2i start{100, 100};
        w.base(start);
        w.scatter.near_clumps(start);
        w.scatter.far_clumps(std::span<const Vec2i>(&start, 1));
        EXPECT_EQ(w.res.res_set("gold")->size(), size_t(6 + 15 * 5));
        EXPECT_EQ(w.res.res_set("stone")->size(), size_t(5 + 12 * 5));
        EXPECT_EQ(w.res.res_set("food")->size(), size_t(6 + 18 * 5));
        EXPECT_TRUE(w.res.res_set("wood")->empty());
    }
}

TEST(ResourceScatter, ShoreFishKeepApartOnReachableShallows) {
    World w(5, 240);
    w.scatter.scatter_shore_fish();
    const auto& fish = w.res.fish_nodes();
    ASSERT_FALSE(fish.empty());
    EXPECT_LE(fish.size(), 36u);  // 25 * (240 / 200)^2
    for (size_t i = 0; i < fish.size(); ++i) {
        EXPECT_EQ(fish[i]->uid, ResourceRegistry::SHORE_FISH);
        EXPECT_EQ(w.grids.terrain_at(fish[i]->cell), HandMap::SHALLOWS);
        EXPECT_TRUE(w.res.fish_reachable(*fish[i]));
        for (size_t j = 0; j < i; ++j) {
            const Vec2i a = fish[i]->cell, b = fish[j]->cell;
            EXPECT_GE(std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)), 3);
        }
    }
    // Deep-water schools only on deep water, of the listed kinds.
    w.scatter.scatter_fish();
    int deep = 0;
    for (const auto& f : w.res.fish_nodes()) {
        if (f->uid == ResourceRegistry::SHORE_FISH) continue;
        ++deep;
        EXPECT_TRUE(w.grids.is_water(f->cell));
        EXPECT_TRUE(f->uid == 450 || f->uid == 53 || (f->uid >= 455 && f->uid <= 458)) << f->uid;
        EXPECT_EQ(f->amount, f->uid);
    }
    EXPECT_GT(deep, 0);
}

TEST(ResourceScatter, AStandInALakePlacesNothingInTwelveTriesAnItem) {
    World w(11, 160);
    const uint64_t before = w.rng.state();
    EXPECT_EQ(w.scatter.scatter_stand({40, 40}, 16, 2.6), 0);
    // 192 tries of two normal draws each, and nothing else drawn.
    Rng expect(0);
    expect.set_state(before);
    for (int i = 0; i < 16 * ResourceScatter::TRIES_PER_ITEM * 2; ++i) expect.randfn(0.0, 2.6);
    EXPECT_EQ(w.rng.state(), expect.state());
    // On open land the stand is complete and round its centre.
    EXPECT_EQ(w.scatter.scatter_stand({100, 100}, 16, 2.6), 16);
    EXPECT_EQ(w.scatter.scatter_clump("gold", {100, 120}, 5, 1.6), 5);
    EXPECT_EQ(w.res.res_set("gold")->size(), 5u);
}

TEST(ResourceScatter, FarSpotsAndRelicsKeepTheirDistances) {
    World w(21, 160);
    const Vec2i start{80, 80};
    for (int i = 0; i < 50; ++i) {
        const Vec2i s = w.scatter.far_spot(std::span<const Vec2i>(&start, 1));
        EXPECT_GT(std::hypot(s.x - 80.0, s.y - 80.0), ResourceScatter::FAR_FROM_START);
        EXPECT_TRUE(s.x >= 6 && s.x <= 153 && s.y >= 6 && s.y <= 153);
    }
    // No cell is ever far enough from a start that covers the map.
    World tiny(21, 30);
    const Vec2i mid{15, 15};
    EXPECT_EQ(tiny.scatter.far_spot(std::span<const Vec2i>(&mid, 1)), ResourceScatter::FAR_FALLBACK);

    w.relics.scatter_relics(5, start);
    const auto& relics = w.relics.relics();
    ASSERT_EQ(relics.size(), 5u);
    for (size_t i = 0; i < relics.size(); ++i) {
        const Vec2i c = relics[i]->cell();
        EXPECT_GE(std::hypot(c.x - 80.0, c.y - 80.0), RelicRegistry::AVOID_RADIUS);
        EXPECT_TRUE(relics[i]->on_ground());
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(std::hypot(c.x - relics[j]->cell().x, c.y - relics[j]->cell().y), RelicRegistry::APART);
    }
    // A map too small gives fewer relics, quietly.
    World small(21, 40);
    small.relics.scatter_relics(5, {20, 20});
    EXPECT_LT(small.relics.relics().size(), 5u);
}

TEST(RelicRegistry, KeptRelicsPayGold) {
    World w(3);
    Node monastery;
    Node monk;
    for (int i = 0; i < 4; ++i) w.relics.add_relic({10.0f + i, 10.0f});
    w.relics.set_held_test([&](const Relic& r) { return r.holder.get() == &monastery; });
    EXPECT_EQ(w.relics.income(1.0), 0);
    for (int i = 0; i < 3; ++i) w.relics.relics()[i]->store(monastery);
    w.relics.relics()[3]->pick_up(monk);
    EXPECT_FALSE(w.relics.relics()[3]->visible());
    EXPECT_EQ(w.relics.held_count(), 3);
    // 2.25 gold a game second, the fraction carried over; none while paused.
    int gold = 0;
    for (int i = 0; i < 32; ++i) gold += w.relics.income(0.125);
    EXPECT_EQ(gold, 9);
    EXPECT_NEAR(w.relics.relic_gold, 0.0, 1e-9);
    EXPECT_EQ(w.relics.income(0.0), 0);
    gold += w.relics.income(1.0);
    EXPECT_EQ(gold, 11);
    EXPECT_NEAR(w.relics.relic_gold, 0.25, 1e-9);
    // A building that goes drops nothing here, but its handle reads as gone.
    w.relics.relics()[3]->drop({12.0f, 14.0f});
    EXPECT_TRUE(w.relics.relics()[3]->on_ground());
    EXPECT_EQ(w.relics.relics()[3]->cell(), (Vec2i{12, 14}));
}

}  // namespace
}  // namespace quill
