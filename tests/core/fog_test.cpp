/*
 * Feeds lists of viewers to a fog of war, then checks what it answers for cells, units and
 * buildings and what its veil paints over the map. Sight reaches the fog through refresh, either
 * passed in directly or fetched from a source callback, which set-up and ticks use. A refresh
 * turns cells in view to SEEN and leaves those that drop out EXPLORED; the veil follows with its
 * texture and version number. The veil is built on an existing fog, before or after that fog is
 * set up.
 */
#include "core/fog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../engine/fake_renderer.h"
#include "core/fog_veil.h"
#include "core/rules.h"
#include "engine/camera_2d.h"
#include "engine/canvas_renderer.h"
#include "engine/image.h"
#include "engine/json.h"
#include "engine/shape.h"
#include "engine/texture.h"
#include "lang/lang.h"

namespace quill {
namespace {

FogSight one_viewer(float x, float y, double radius) {
    FogSight s;
    s.units.push_back({{x, y}, radius});
    return s;
}

// A fog and the veil that paints it.
struct MadeFog {
    // The variant is static state of FogVeil, so it is set before setup, where the veil gets its
    // texture, and put back to cheap afterwards. Without the reset a full veil would leak into
    // tests that make a FogVeil by hand and count on one texel per cell.
    explicit MadeFog(int n, const char* reveal = "normal", const char* variant = "cheap") {
        FogVeil::set_variant(variant);
        fog.setup(n, reveal);
        FogVeil::set_variant("cheap");
    }
    Fog fog;
    // Declared after the fog because its initialiser takes that fog; members are destroyed in
    // reverse, so the veil also goes first.
    FogVeil veil{fog};
};

uint8_t veil_alpha(const MadeFog& s, int x, int y) {
    const Image& img = s.veil.veil_texture()->image();
    // Texels per cell along one side: 1 for a cheap veil, FULL_SUB for a full one. Adding sub / 2
    // samples the middle of the cell.
    int sub = img.width() / s.fog.size();
    return img.pixel(x * sub + sub / 2, y * sub + sub / 2).a;
}

TEST(Fog, RevealModes) {
    struct Case {
        const char* reveal;
        bool enabled;
        uint8_t near, far;
    };
    const Case cases[] = {
        {"normal", true, Fog::SEEN, Fog::UNSEEN},
        {"explored", true, Fog::SEEN, Fog::EXPLORED},
        {"all", false, Fog::SEEN, Fog::SEEN},
        {"bogus", true, Fog::SEEN, Fog::UNSEEN},  // an unknown mode is normal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reveal);
        Fog fog;
        FogVeil veil(fog);
        FogSight town;
        // The 4-cell building at (10, 10) looks out from (12, 12), the near cell. The far cell is
        // 27 cells off on both axes, past the radius of 8, so its state comes from the reveal mode
        // alone.
        town.buildings.push_back({{10, 10}, 4, 8.0, true});
        // The source has to be in place before setup, which refreshes from it at once; set later,
        // the near cell would still be unseen in normal mode.
        fog.set_sight_source([&](FogSight& s) { s = town; });
        fog.setup(40, c.reveal);
        EXPECT_EQ(fog.enabled(), c.enabled);
        EXPECT_EQ(veil.veil() != nullptr, c.enabled);
        EXPECT_EQ(fog.state_at({12, 12}), c.near);
        EXPECT_EQ(fog.state_at({39, 39}), c.far);
        EXPECT_EQ(fog.is_explored({39, 39}), c.far != Fog::UNSEEN);
        EXPECT_EQ(fog.unit_shown({39.0f, 39.0f}), c.far == Fog::SEEN);
    }
}

TEST(Fog, AllVisibleHidesNothingEvenAfterExploring) {
    MadeFog s(20, "all");
    s.fog.explore_all();
    s.fog.set_see_all(true);  // only while enabled
    EXPECT_FALSE(s.fog.see_all());
    // With the fog disabled, even cells off the 20-cell map answer SEEN; an enabled fog calls such
    // cells UNSEEN.
    for (Vec2i c : {Vec2i{0, 0}, Vec2i{19, 19}, Vec2i{-3, 5}, Vec2i{40, 2}}) {
        EXPECT_EQ(s.fog.state_at(c), Fog::SEEN);
    }
    EXPECT_TRUE(s.fog.unit_shown({7.0f, 7.0f}));
    EXPECT_TRUE(s.fog.building_shown({15, 15}, 3));
}

TEST(Fog, OutsideTheMapIsUnseen) {
    MadeFog s(16, "explored");
    s.fog.explore_all();
    // Everything inside is explored, so UNSEEN can only come from the bounds check. In a
    // row-by-row layout of 16 cells a row, (16, 0) would otherwise share its index with (0, 1).
    for (Vec2i c : {Vec2i{-1, 0}, Vec2i{0, -1}, Vec2i{16, 0}, Vec2i{0, 16}, Vec2i{-100000, 100000}}) {
        EXPECT_EQ(s.fog.state_at(c), Fog::UNSEEN) << c.x << "," << c.y;
    }
    EXPECT_EQ(s.fog.state_at({15, 15}), Fog::EXPLORED);
}

TEST(Fog, SightIsADiscRoundTheRoundedCell) {
    MadeFog s(30);
    s.fog.refresh(one_viewer(10.4f, 9.6f, 2.0));  // cell (10, 10)
    struct Case {
        int dx, dy;
        uint8_t state;
    };
    // A cell is in sight when dx * dx + dy * dy <= radius * radius, here 4: (1, 1) gives 2 and (2,
    // 0) gives 4, while (2, 1) gives 5 and stays out. The rows of the disc hold 1 + 3 + 5 + 3 + 1
    // = 13 cells.
    const Case cases[] = {{0, 0, Fog::SEEN},   {2, 0, Fog::SEEN},   {0, -2, Fog::SEEN},   {1, 1, Fog::SEEN},
                          {2, 1, Fog::UNSEEN}, {3, 0, Fog::UNSEEN}, {-2, -1, Fog::UNSEEN}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.fog.state_at({10 + c.dx, 10 + c.dy}), c.state) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(s.fog.seen_count(), 13u);

    s.fog.refresh(one_viewer(5.0f, 5.0f, 0.0));
    EXPECT_EQ(s.fog.seen_count(), 1u);
    // The sign must be checked before squaring: -3 would become 9 and light a disc of radius 3.
    // Radius 0 still covers the viewer's own cell.
    s.fog.refresh(one_viewer(5.0f, 5.0f, -3.0));
    EXPECT_EQ(s.fog.seen_count(), 0u);
    s.fog.refresh(one_viewer(5.0f, 5.0f, std::nan("")));
    EXPECT_EQ(s.fog.seen_count(), 0u);
}

// The viewer that covers the map comes first: every viewer after it marks
// cells that are already listed, with every cell of the map in the list.
TEST(Fog, ViewersAtAndBeyondTheEdgeStayInside) {
    MadeFog s(12);
    FogSight sight;
    sight.units.push_back({{6.0f, 6.0f}, 1e12});  // covers the map, no more
    sight.units.push_back({{0.0f, 0.0f}, 3.0});
    sight.units.push_back({{-2.0f, 11.0f}, 3.0});
    // Far or infinite positions must be limited before they become cell indices, as converting an
    // infinite float to int is undefined.
    sight.units.push_back({{1e9f, -1e9f}, 5.0});
    sight.units.push_back({{INFINITY, 3.0f}, 5.0});
    sight.units.push_back({{11.0f, 11.0f}, 2.0});
    sight.buildings.push_back({{2000000000, -2000000000}, 5, 9.0, true});
    sight.buildings.push_back({{9, 9}, 4, 6.0, true});
    // The second round starts with all 144 cells already in sight and must neither count them
    // twice nor lose any.
    for (int round = 0; round < 2; ++round) {
        s.fog.refresh(sight);
        EXPECT_EQ(s.fog.seen_count(), 144u);
        EXPECT_EQ(s.fog.state_at({11, 11}), Fog::SEEN);
        EXPECT_EQ(s.fog.state_at({-1, -1}), Fog::UNSEEN);
    }
    EXPECT_EQ(veil_alpha(s, 11, 11), 0);
    // A small map with a few viewers sees all of it the same way.
    MadeFog tiny(3);
    tiny.fog.refresh(FogSight{{{{1.0f, 1.0f}, 2.0}, {{0.0f, 0.0f}, 1.0}, {{2.0f, 2.0f}, 1.0}}, {}});
    EXPECT_EQ(tiny.fog.seen_count(), 9u);
}

TEST(Fog, BuildingsSeeFromTheirMiddleAndLessWhileBuilt) {
    MadeFog s(40);
    FogSight sight;
    // The middle is the corner plus half the size, rounded down: 10 + 3 / 2 = 11. With radius 6
    // the last cell in sight on that row is x = 17.
    sight.buildings.push_back({{10, 10}, 3, 6.0, true});   // centre (11, 11)
    // An unfinished building sees half as far, so sight along its row ends at x = 32 + 3 = 35.
    sight.buildings.push_back({{30, 30}, 4, 6.0, false});  // centre (32, 32), radius 3
    s.fog.refresh(sight);
    EXPECT_EQ(s.fog.state_at({17, 11}), Fog::SEEN);
    EXPECT_EQ(s.fog.state_at({18, 11}), Fog::UNSEEN);
    EXPECT_EQ(s.fog.state_at({35, 32}), Fog::SEEN);
    EXPECT_EQ(s.fog.state_at({36, 32}), Fog::UNSEEN);
}

TEST(Fog, SeenGroundStaysExploredAndVersionFollowsChanges) {
    MadeFog s(30);
    FogSight villager = one_viewer(5.0f, 5.0f, 4.0);
    s.fog.refresh(villager);
    const uint64_t v = s.veil.version();
    s.fog.refresh(villager);  // nothing changes
    EXPECT_EQ(s.veil.version(), v);
    EXPECT_EQ(veil_alpha(s, 5, 5), 0);

    s.fog.refresh(FogSight{});  // the villager is gone
    // A whole disc of cells drops from SEEN to EXPLORED here, yet the version rises by one: it
    // counts changing refreshes, not cells.
    EXPECT_EQ(s.veil.version(), v + 1);
    EXPECT_EQ(s.fog.state_at({5, 5}), Fog::EXPLORED);
    EXPECT_EQ(veil_alpha(s, 5, 5), FogVeil::EXPLORED_ALPHA);
    EXPECT_EQ(veil_alpha(s, 20, 20), FogVeil::UNSEEN_ALPHA);
    for (int i = 0; i < 3; ++i) s.fog.refresh(FogSight{});
    EXPECT_EQ(s.fog.state_at({5, 5}), Fog::EXPLORED);
    EXPECT_EQ(s.veil.version(), v + 1);
}

TEST(Fog, HidesEnemiesOutOfSightAndKeepsFoundBuildings) {
    MadeFog s(60);
    s.fog.refresh(one_viewer(10.0f, 10.0f, 5.0));
    EXPECT_TRUE(s.fog.unit_shown({12.3f, 11.6f}));
    EXPECT_FALSE(s.fog.unit_shown({40.0f, 40.0f}));
    EXPECT_TRUE(s.fog.building_shown({8, 8}, 4));  // middle (10, 10)
    EXPECT_FALSE(s.fog.building_shown({40, 40}, 2));

    // Moving the viewer away leaves the old disc EXPLORED. A unit needs ground in sight now,
    // whereas a building needs its middle cell explored.
    s.fog.refresh(one_viewer(0.0f, 30.0f, 3.0));
    EXPECT_FALSE(s.fog.unit_shown({12.3f, 11.6f}));
    EXPECT_TRUE(s.fog.building_shown({8, 8}, 4));   // found once, shown since
    // x = -4 is held at 0 and 30.2 rounds to 30, which is the viewer's own cell. state_at does no
    // such clamping.
    EXPECT_TRUE(s.fog.unit_shown({-4.0f, 30.2f}));  // held inside the map
}

TEST(Fog, SeeAllOffBringsTheFogBackAtTheNextRefresh) {
    for (const char* variant : {"cheap", "full"}) {
        SCOPED_TRACE(variant);
        MadeFog s(24, "normal", variant);
        FogSight scout = one_viewer(3.0f, 3.0f, 2.0);
        s.fog.refresh(scout);
        s.fog.set_see_all(true);
        s.fog.refresh(scout);
        EXPECT_EQ(s.fog.state_at({20, 20}), Fog::SEEN);
        EXPECT_TRUE(s.fog.unit_shown({20.0f, 20.0f}));
        EXPECT_EQ(veil_alpha(s, 20, 20), 0);

        s.fog.set_see_all(false);
        EXPECT_EQ(s.fog.state_at({20, 20}), Fog::SEEN);  // until the refresh
        s.fog.refresh(scout);
        // See-all also marked the cells as explored, so ground the scout never reached comes back
        // EXPLORED, not UNSEEN.
        EXPECT_EQ(s.fog.state_at({20, 20}), Fog::EXPLORED);
        EXPECT_EQ(s.fog.state_at({3, 3}), Fog::SEEN);
        EXPECT_FALSE(s.fog.unit_shown({20.0f, 20.0f}));
        EXPECT_EQ(s.fog.seen_count(), 13u);
        EXPECT_NE(veil_alpha(s, 20, 20), 0);
    }
}

TEST(Fog, TicksRefreshEveryQuarterSecondOfGameTime) {
    Fog fog;
    int asked = 0, refreshed = 0;
    fog.set_sight_source([&](FogSight& s) {
        ++asked;
        s.units.push_back({{4.0f, 4.0f}, 2.0});
    });
    // Connected before setup, so the refresh made there is counted too and the total matches
    // asked.
    auto c = fog.refreshed.connect([&] { ++refreshed; });
    fog.setup(16, "normal");
    EXPECT_EQ(asked, 1);  // set-up refreshes once
    EXPECT_EQ(fog.state_at({4, 4}), Fog::SEEN);
    // The first tick after set-up refreshes; the next refresh waits until 0.25 has gone by, which
    // with steps of 0.1 is every third tick. Four refreshes plus the one at set-up make 5.
    for (int i = 0; i < 10; ++i) fog.tick(0.1);  // at 0.1, 0.4, 0.7, 1.0
    EXPECT_EQ(asked, 5);
    for (int i = 0; i < 10; ++i) fog.tick(0.0);  // paused
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(refreshed, 5);
}

TEST(Fog, SnapshotRoundTripsIntoAMapOfTheSameSize) {
    MadeFog a(30);
    a.fog.refresh(one_viewer(7.0f, 20.0f, 4.0));
    a.fog.refresh(one_viewer(25.0f, 2.0f, 3.0));
    const std::string text = a.fog.snapshot();
    // One byte a cell, written as base64: 900 / 3 * 4 = 1200 characters, with no padding.
    EXPECT_EQ(text.size(), 1200u);  // 900 bytes

    MadeFog b(30);
    EXPECT_TRUE(b.fog.restore(text).ok());
    EXPECT_EQ(b.fog.snapshot(), text);
    EXPECT_EQ(b.fog.state_at({7, 20}), Fog::EXPLORED);
    // This cell was SEEN in the saved fog. The snapshot carries the explored memory and not
    // current sight, so it returns as EXPLORED.
    EXPECT_EQ(b.fog.state_at({25, 2}), Fog::EXPLORED);
    EXPECT_EQ(b.fog.state_at({15, 15}), Fog::UNSEEN);
    EXPECT_EQ(veil_alpha(b, 7, 20), FogVeil::EXPLORED_ALPHA);

    MadeFog other(31);
    EXPECT_FALSE(other.fog.restore(text).ok());
    EXPECT_EQ(other.fog.state_at({7, 20}), Fog::UNSEEN);
}

TEST(Fog, BadSnapshotsAreRefusedAndChangeNothing) {
    MadeFog s(4);
    // Radius 0 explores a single cell, so the saved state is not blank and a refused text that
    // still cleared the map would show.
    s.fog.refresh(one_viewer(1.0f, 1.0f, 0.0));
    const std::string before = s.fog.snapshot();
    std::string ones = std::string(16, '\1');
    std::string twos(16, '\2');
    // A 4 by 4 map needs exactly 16 bytes, which base64 writes as 24 characters ending in two
    // padding signs. The rows break the length, the alphabet, the padding or the range of cell
    // values.
    const std::string cases[] = {
        "AAAA",                      // 3 cells
        "not base64 at all!!!!!!!",  // outside the alphabet
        "AAAAAAAAAAAAAAAAAAAAAA=",   // length not a multiple of four
        "AAAAAAAAAAAAAAAAAAAAAA=A",  // padding in the middle
        "AAAAAAAAAAAAAAAAAAAAAB==",  // stray low bits
        "AgICAgICAgICAgICAgICAg==",  // cells of value 2
        std::string(1 << 20, 'A'),   // far too long
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 30));
        const Status st = s.fog.restore(text);
        EXPECT_FALSE(st.ok());
        EXPECT_FALSE(st.error().empty());
        EXPECT_EQ(s.fog.snapshot(), before);
    }
    EXPECT_TRUE(s.fog.restore("AQEBAQEBAQEBAQEBAQEBAQ==").ok());
    EXPECT_EQ(s.fog.state_at({3, 3}), Fog::EXPLORED);
}

TEST(Fog, ExploreAllMarksEveryCellAndRepaints) {
    MadeFog s(10);
    s.fog.set_sight_source([](FogSight& sight) { sight = one_viewer(2.0f, 2.0f, 1.0); });
    s.fog.refresh();
    const uint64_t v = s.veil.version();
    s.fog.explore_all();
    EXPECT_GT(s.veil.version(), v);
    EXPECT_EQ(s.fog.state_at({9, 0}), Fog::EXPLORED);
    // Exploring adds memory and leaves current sight alone.
    EXPECT_EQ(s.fog.state_at({2, 2}), Fog::SEEN);
    EXPECT_EQ(veil_alpha(s, 9, 0), FogVeil::EXPLORED_ALPHA);
}

TEST(Fog, VeilCoversTheMapDiamondAtItsDrawOrder) {
    for (const char* variant : {"cheap", "full"}) {
        SCOPED_TRACE(variant);
        MadeFog s(50, "normal", variant);
        ASSERT_NE(s.veil.veil(), nullptr);
        EXPECT_EQ(s.veil.veil()->effective_z(), FogVeil::Z);
        const int side = s.veil.veil_texture()->width();
        EXPECT_EQ(side, std::string(variant) == "full" ? 50 * FogVeil::FULL_SUB : 50);
        const Mesh& m = s.veil.veil()->mesh();
        ASSERT_EQ(m.vertices.size(), 4u);
        // Top, right, bottom and left corners of the map's diamond.
        const Vec2 corners[] = {{0, -24}, {2400, 1176}, {0, 2376}, {-2400, 1176}};
        // A cell step moves 48 across and 24 down, and cells are centred on whole coordinates, so
        // the map runs from -0.5 to 49.5. The right corner (49.5, -0.5) lands at x = 50 * 48 =
        // 2400 and y = 49 * 24 = 1176.
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(m.vertices[i].pos.x, corners[i].x);
            EXPECT_FLOAT_EQ(m.vertices[i].pos.y, corners[i].y);
        }
        // Texture coordinates are in texels, not 0 to 1.
        EXPECT_FLOAT_EQ(m.vertices[2].uv.x, static_cast<float>(side));
    }
}

// The veil is one textured quad streamed to the backend only after a
// refresh that changed a cell.
TEST(Fog, VeilIsOneQuadUploadedOnlyWhenItChanges) {
    test::FakeRenderer backend;
    CanvasRenderer renderer(backend);
    Fog fog;
    FogVeil veil(fog);
    fog.setup(64, "normal");
    Camera2D camera;
    camera.set_viewport_size({800, 600});
    camera.set_position({0, 1500});
    camera.set_zoom(0.35f);
    auto frame = [&] {
        backend.begin_frame({});
        renderer.draw(veil, &camera);
        backend.end_frame();
    };
    // The first frame creates the texture, which the backend counts as created and not as updated.
    frame();
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].indices.size(), 6u);
    EXPECT_EQ(backend.live.at(backend.calls[0].texture), (Vec2i{64, 64}));
    const FogSight sight = one_viewer(30.0f, 30.0f, 5.0);
    fog.refresh(sight);
    frame();
    EXPECT_EQ(backend.updated, 1);
    fog.refresh(sight);
    frame();
    frame();
    EXPECT_EQ(backend.updated, 1);
    EXPECT_EQ(backend.created, 1);
}

TEST(Fog, FullVeilFadesBetweenStates) {
    MadeFog s(40, "normal", "full");
    s.fog.refresh(one_viewer(20.0f, 20.0f, 6.0));
    const Image& img = s.veil.veil_texture()->image();
    const int sub = FogVeil::FULL_SUB;
    EXPECT_EQ(img.pixel(20 * sub, 20 * sub).a, 0);
    EXPECT_EQ(img.pixel(2 * sub, 2 * sub).a, FogVeil::UNSEEN_ALPHA);
    // Along a row out of sight the alpha climbs without a jump of a full step.
    int prev = 0, steps = 0;
    // The row starts at the viewer's cell and ends well past its radius of 6. A hard edge would
    // change the alpha once, in one jump; a fade changes it more than three times, by less than
    // 160 each.
    for (int px = 20 * sub; px < 32 * sub; ++px) {
        int a = img.pixel(px, 20 * sub + 1).a;
        EXPECT_LT(std::abs(a - prev), 160);
        steps += a != prev;
        prev = a;
    }
    EXPECT_GT(steps, 3);
    EXPECT_GE(prev, 230);
}

// Moving viewers over many refreshes: the incremental sight, the explored
// memory and the veil agree with a recompute from scratch.
TEST(Fog, IncrementalRefreshMatchesARecompute) {
    for (const char* variant : {"cheap", "full"}) {
        SCOPED_TRACE(variant);
        const int n = 48;
        MadeFog s(n, "normal", variant);
        MadeFog fresh_veil(n, "normal", variant);
        std::vector<uint8_t> explored(n * n, 0);
        uint32_t seed = 12345;
        auto next = [&](int mod) {
            // Unsigned overflow wraps by definition. The low 8 bits are dropped because in a
            // generator modulo a power of two they repeat after few steps.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(mod));
        };
        FogSight sight;
        for (int i = 0; i < 12; ++i) {
            sight.units.push_back({{float(next(n)), float(next(n))}, 1.0 + next(6)});
        }
        for (int round = 0; round < 30; ++round) {
            for (auto& v : sight.units) {
                // A viewer moves by -2 to 2 on each axis, so discs overlap, part and may leave the
                // map, the cases where an incremental update could drift.
                v.tile.x += float(next(5) - 2);
                v.tile.y += float(next(5) - 2);
            }
            s.fog.refresh(sight);
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    bool seen = false;
                    for (const auto& v : sight.units) {
                        int cx = int(std::lround(v.tile.x)), cy = int(std::lround(v.tile.y));
                        double dx = x - cx, dy = y - cy;
                        seen |= dx * dx + dy * dy <= v.radius * v.radius;
                    }
                    explored[y * n + x] |= seen;
                    uint8_t want = seen ? Fog::SEEN : explored[y * n + x] ? Fog::EXPLORED : Fog::UNSEEN;
                    ASSERT_EQ(s.fog.state_at({x, y}), want) << x << "," << y << " round " << round;
                }
            }
        }
        // A veil painted once from the final state equals the incremental one.
        ASSERT_TRUE(fresh_veil.fog.restore(s.fog.snapshot()).ok());
        // restore brings back the explored memory and this refresh puts current sight on top, so
        // the result must match 30 partial repaints pixel for pixel.
        fresh_veil.fog.refresh(sight);
        EXPECT_TRUE(fresh_veil.veil.veil_texture()->image() == s.veil.veil_texture()->image());
    }
}

// The state answers without any veil; a veil made later paints what the
// fog already knows, and follows a new set-up of its fog.
TEST(Fog, TheStateNeedsNoVeilAndAVeilFollowsItsFog) {
    Fog fog;
    fog.set_sight_source([](FogSight& s) { s = one_viewer(4.0f, 4.0f, 2.0); });
    fog.setup(20, "normal");
    fog.refresh(one_viewer(15.0f, 15.0f, 1.0));
    EXPECT_EQ(fog.state_at({4, 4}), Fog::EXPLORED);
    EXPECT_EQ(fog.state_at({15, 15}), Fog::SEEN);

    FogVeil veil(fog);
    ASSERT_NE(veil.veil(), nullptr);
    const Image& first = veil.veil_texture()->image();
    EXPECT_EQ(first.pixel(4, 4).a, FogVeil::EXPLORED_ALPHA);
    EXPECT_EQ(first.pixel(15, 15).a, 0);
    EXPECT_EQ(first.pixel(10, 10).a, FogVeil::UNSEEN_ALPHA);

    // A new set-up starts from fresh cells and refreshes from the source again, so (4, 4) is in
    // sight while (30, 30) has the starting state of the explored mode.
    fog.setup(32, "explored");
    ASSERT_NE(veil.veil(), nullptr);
    EXPECT_EQ(veil.veil_texture()->width(), 32);
    EXPECT_EQ(veil.veil_texture()->image().pixel(30, 30).a, FogVeil::EXPLORED_ALPHA);
    EXPECT_EQ(veil.veil_texture()->image().pixel(4, 4).a, 0);
    fog.setup(32, "all");
    EXPECT_EQ(veil.veil(), nullptr);
    EXPECT_EQ(veil.child_count(), 0u);
}

TEST(Fog, LineOfSightComesFromTheRulesRow) {
    Rules rules(Lang::instance());
    ASSERT_TRUE(rules.load_from(JsonValue::parse(R"({"units": {
        "83": {"name": "Villager", "los": 4},
        "4": {"name": "Archer", "los": 6.5},
        "70": {"name": "House"},
        "13": {"name": "Broken", "los": -2},
        "14": {"name": "Text", "los": "far"}
    }})")));
    struct Case {
        int id;
        double want;
    };
    // The fallback 9.0 is used when the row is missing, has no los, or has one that is negative or
    // not a number.
    const Case cases[] = {{83, 4.0}, {4, 6.5}, {70, 9.0}, {13, 9.0}, {14, 9.0}, {999, 9.0}};
    for (const Case& c : cases) EXPECT_EQ(Fog::los_of(rules, c.id, 9.0), c.want) << c.id;
}

}  // namespace
}  // namespace quill
