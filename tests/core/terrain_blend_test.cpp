#include "core/terrain_blend.h"

#include <gtest/gtest.h>

#include <vector>

#include "../engine/fake_renderer.h"
#include "core/iso.h"
#include "core/terrain_catalog.h"
#include "core/terrain_layer.h"
#include "engine/camera_2d.h"
#include "engine/canvas_renderer.h"
#include "support/temp_dir.h"
#include "terrain_fixture.h"

namespace quill {
namespace {

using test::TerrainFixture;
using TB = TerrainBlend;

constexpr int LOW = 0, HIGH = 1, HIGHER = 2, SAME = 3, ALSO_HIGH = 4;

// LOW has the lowest priority; HIGH and ALSO_HIGH share one.
TerrainCatalog records_only() {
    TerrainCatalog cat;
    cat.load_json(TerrainFixture::records(
                      {{LOW, 1, 0, {}}, {HIGH, 5, 7, {}}, {HIGHER, 9, 1, {}}, {SAME, 1, 0, {}}, {ALSO_HIGH, 5, 2, {}}}),
                  "");
    return cat;
}

// One frame of a layer through a camera on a fake backend.
struct View {
    test::FakeRenderer fake;
    CanvasRenderer canvas{fake};
    Camera2D cam;
    View(Vec2 size, float zoom, Vec2 tile) {
        fake.output = {int(size.x), int(size.y)};
        cam.set_viewport_size(size);
        cam.set_zoom(zoom);
        cam.set_position(Iso::to_world(tile));
    }
    void draw(const TerrainLayer& layer) {
        fake.begin_frame({});
        canvas.draw(layer, &cam);
        fake.end_frame();
    }
};

struct Grid {
    int n;
    std::vector<uint8_t> cells;
    explicit Grid(int n_, uint8_t fill = LOW) : n(n_), cells(size_t(n_) * n_, fill) {}
    void set(int x, int y, uint8_t t) { cells[size_t(y) * n + x] = t; }
};

TEST(TerrainBlendTest, EdgeAndCornerMasks) {
    const TerrainCatalog cat = records_only();
    struct Case {
        const char* what;
        std::vector<Vec2i> high;  // offsets from the cell that hold HIGH
        int x;                    // the cell's column (row 3)
        std::vector<int> masks;
    };
    const Case cases[] = {
        {"x+1 varies by column", {{1, 0}}, 4, {0}},
        {"x+1 at column 5", {{1, 0}}, 5, {1}},
        {"x+1 at column 6", {{1, 0}}, 6, {2}},
        {"x+1 at column 3", {{1, 0}}, 3, {3}},
        {"y-1 whatever the column", {{0, -1}}, 5, {4}},
        {"y-1 at column 6", {{0, -1}}, 6, {4}},
        {"y+1", {{0, 1}}, 5, {8}},
        {"x-1", {{-1, 0}}, 5, {12}},
        {"y-1 y+1", {{0, -1}, {0, 1}}, 5, {20}},
        {"x+1 x-1", {{1, 0}, {-1, 0}}, 5, {21}},
        {"y+1 x-1", {{0, 1}, {-1, 0}}, 5, {22}},
        {"y-1 x-1", {{0, -1}, {-1, 0}}, 5, {23}},
        {"x+1 y+1", {{1, 0}, {0, 1}}, 5, {24}},
        {"y-1 x+1", {{0, -1}, {1, 0}}, 5, {25}},
        {"three without x-1", {{0, -1}, {1, 0}, {0, 1}}, 5, {26}},
        {"three without y-1", {{1, 0}, {0, 1}, {-1, 0}}, 5, {27}},
        {"three without x+1", {{0, -1}, {0, 1}, {-1, 0}}, 5, {28}},
        {"three without y+1", {{0, -1}, {1, 0}, {-1, 0}}, 5, {29}},
        {"all four edges (corners covered)", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, 1}, {-1, -1}}, 5, {30}},
        {"corner x+1 y-1", {{1, -1}}, 5, {16}},
        {"corner x+1 y+1", {{1, 1}}, 5, {17}},
        {"corner x-1 y-1", {{-1, -1}}, 5, {18}},
        {"corner x-1 y+1", {{-1, 1}}, 5, {19}},
        {"all corners in test order", {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}}, 5, {16, 17, 18, 19}},
        {"corner beside its edge is covered", {{1, -1}, {1, 0}}, 5, {1}},
        {"corner beside the other edge too", {{1, -1}, {0, -1}}, 5, {4}},
        {"edge then a free corner", {{1, 0}, {-1, -1}}, 4, {0, 18}},
    };
    for (const Case& c : cases) {
        Grid g(10);
        for (Vec2i d : c.high) g.set(c.x + d.x, 3 + d.y, HIGH);
        std::vector<Influence> inf = TB::influences(cat, g.cells, g.n, c.x, 3);
        ASSERT_EQ(inf.size(), 1u) << c.what;
        EXPECT_EQ(inf[0].t, HIGH) << c.what;
        EXPECT_EQ(inf[0].masks, c.masks) << c.what;
    }
}

TEST(TerrainBlendTest, PriorityModeAndOrder) {
    const TerrainCatalog cat = records_only();
    Grid g(10);
    // Equal or lower priority never reaches in.
    g.set(5, 2, SAME);
    EXPECT_TRUE(TB::influences(cat, g.cells, g.n, 5, 3).empty());
    Grid hi(10, HIGH);
    hi.set(5, 3, HIGH);
    hi.set(6, 3, LOW);
    EXPECT_TRUE(TB::influences(cat, hi.cells, hi.n, 5, 3).empty());

    // Lowest priority first; equal priorities in the order met (NB order:
    // y-1 is met before x+1).
    g.set(4, 3, HIGHER);     // x-1
    g.set(6, 3, ALSO_HIGH);  // x+1
    g.set(5, 2, HIGH);       // y-1
    std::vector<Influence> inf = TB::influences(cat, g.cells, g.n, 5, 3);
    ASSERT_EQ(inf.size(), 3u);
    EXPECT_EQ(inf[0].t, HIGH);
    EXPECT_EQ(inf[1].t, ALSO_HIGH);
    EXPECT_EQ(inf[2].t, HIGHER);
    // LOOK by own mode (row) and the neighbour's (column): LOW is mode 0.
    EXPECT_EQ(inf[0].mode, TB::LOOK[0][7]);
    EXPECT_EQ(inf[2].mode, TB::LOOK[0][1]);

    // The table is not symmetric; the row is the cell's own mode.
    TerrainCatalog flipped;
    flipped.load_json(TerrainFixture::records({{LOW, 1, 1, {}}, {HIGH, 5, 7, {}}}), "");
    Grid f(10);
    f.set(5, 2, HIGH);
    EXPECT_EQ(TB::influences(flipped, f.cells, f.n, 5, 3)[0].mode, 4);  // LOOK[1][7]
    TerrainCatalog back;
    back.load_json(TerrainFixture::records({{LOW, 1, 7, {}}, {HIGH, 5, 1, {}}}), "");
    EXPECT_EQ(TB::influences(back, f.cells, f.n, 5, 3)[0].mode, 3);  // LOOK[7][1]
}

TEST(TerrainBlendTest, MapEdgeBlendsOnlyWithCellsInside) {
    const TerrainCatalog cat = records_only();
    Grid g(6);
    g.set(1, 1, HIGH);
    // (0, 0): its only higher neighbour is the corner (1, 1); nothing outside counts.
    std::vector<Influence> inf = TB::influences(cat, g.cells, g.n, 0, 0);
    ASSERT_EQ(inf.size(), 1u);
    EXPECT_EQ(inf[0].masks, (std::vector<int>{17}));
    // Out of the grid, or a grid of the wrong size: nothing.
    EXPECT_TRUE(TB::influences(cat, g.cells, g.n, 6, 0).empty());
    EXPECT_TRUE(TB::influences(cat, g.cells, 5, 0, 0).empty());
}

TEST(TerrainBlendTest, PatternCellAndVariant) {
    struct Case {
        int x, y;
        Vec2i frame;
        int variant;
    };
    const Case cases[] = {{0, 0, {0, 0}, 0},   {3, 1, {9, 3}, 1},   {25, 13, {7, 5}, 3},
                          {10, 10, {0, 0}, 2}, {239, 0, {0, 9}, 3}, {1, 2, {8, 1}, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TB::pattern_cell(c.x, c.y), c.frame) << c.x << "," << c.y;
        EXPECT_EQ(TB::variant(c.x, c.y), c.variant) << c.x << "," << c.y;
    }
}

struct Store : ::testing::Test {
    test::TempDir dir;
    TerrainCatalog cat;
    void SetUp() override {
        // Overlays exist for HIGH (combo 0) and HIGHER (combo 1) in the
        // modes LOW meets them with; frame 27 of LOW is opaque only above.
        JsonValue doc = TerrainFixture::write(dir.path(),
                                              {{LOW, 1, 0, {10, 200, 10, 255}},
                                               {HIGH, 5, 7, {10, 10, 200, 255}},
                                               {HIGHER, 9, 1, {200, 200, 10, 255}}},
                                              {{HIGH, TB::LOOK[0][7]}, {HIGHER, TB::LOOK[0][1]}}, 27);
        ASSERT_TRUE(cat.load_json(doc, dir.path()));
    }
};

using TerrainComposeTest = Store;

TEST_F(TerrainComposeTest, OverlaysInOrderInsideTheShape) {
    const std::vector<Influence> list = {{HIGH, {4, 16}, TB::LOOK[0][7]},
                                         {HIGHER, {8}, TB::LOOK[0][1]},
                                         {HIGHER, {9}, 6}};  // no such pair: skipped
    Image img = TB::compose(cat, LOW, 0, list);
    ASSERT_EQ(img.size(), (Vec2i{97, 49}));
    EXPECT_EQ(img.pixel(48, 24), TerrainFixture::overlay_colour(1, 0, 8));  // the last laid
    EXPECT_EQ(img.pixel(0, 0).a, 0);                                        // outside the diamond
    // Only the first record: its last mask is on top.
    EXPECT_EQ(TB::compose(cat, LOW, 2, {list[0]}).pixel(48, 24), TerrainFixture::overlay_colour(0, 2, 16));
    // Variant 1 is cut by frame 27, opaque only in its upper half.
    Image half = TB::compose(cat, LOW, 1, list);
    EXPECT_EQ(half.pixel(48, 10), TerrainFixture::overlay_colour(1, 1, 8));
    EXPECT_EQ(half.pixel(48, 30), (Pixel{}));
}

TEST_F(TerrainComposeTest, ApplySharesEqualTilesAndNumbersThemInScanOrder) {
    // Two HIGH islands 8 columns apart: same column mod 4, same variant.
    Grid g(20);
    for (int ox : {3, 11})
        for (int y = 3; y <= 4; ++y)
            for (int x = ox; x <= ox + 1; ++x) g.set(x, y, HIGH);
    TerrainLayer base;
    const int count = TB::apply(base, cat, g.cells, g.n);
    // A 2x2 island gives 12 distinct neighbours' blends (4 corners, 8 sides).
    EXPECT_EQ(count, 12);
    auto* under = dynamic_cast<TerrainLayer*>(base.find_child(TB::UNDER_NAME));
    auto* trans = dynamic_cast<TerrainLayer*>(base.find_child(TB::TRANSITION_NAME));
    ASSERT_TRUE(under && trans);
    EXPECT_TRUE(under->show_behind_parent());
    EXPECT_EQ(base.child_count(), 2u);
    ASSERT_EQ(trans->tile_set(), base.tile_set());
    const int atlas = trans->cell(2, 2).source;
    ASSERT_GE(atlas, 0);
    const TileSet::Source& src = trans->tile_set()->source(atlas);
    EXPECT_EQ(src.texture->size(), (Vec2i{48 * 99, 51}));
    // The first cell the scan needs, (2, 2), takes tile 0.
    EXPECT_EQ(trans->cell(2, 2).column, 0);
    EXPECT_EQ(trans->cell(2, 2).row, 0);
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x) {
            const TerrainLayer::Cell a = trans->cell(x, y), b = trans->cell(x + 8, y);
            EXPECT_EQ(a.source, b.source);
            EXPECT_EQ(a.column, b.column);
        }
    EXPECT_EQ(trans->cell(3, 3).source, -1);  // HIGH is not influenced by LOW
    // Base tiles in both layers: the sheet's pattern frame.
    const TerrainLayer::Cell c = base.cell(7, 12);
    EXPECT_EQ((Vec2i{c.column, c.row}), TB::pattern_cell(7, 12));
    EXPECT_EQ(under->cell(7, 12).source, c.source);
    EXPECT_TRUE(base.tile_set()->source(c.source).texture != nullptr);
}

TEST_F(TerrainComposeTest, UniformGridComposesNothing) {
    Grid g(12, HIGH);
    TerrainLayer base;
    EXPECT_EQ(TB::apply(base, cat, g.cells, g.n), 0);
    EXPECT_EQ(base.find_child(TB::TRANSITION_NAME), nullptr);
    EXPECT_NE(base.find_child(TB::UNDER_NAME), nullptr);
    // Grass always has a source, and a second apply replaces the layers.
    EXPECT_EQ(base.tile_set()->source_count(), 2);
    EXPECT_EQ(TB::apply(base, cat, g.cells, g.n), 0);
    EXPECT_EQ(base.child_count(), 1u);
    EXPECT_EQ(TB::apply(base, cat, g.cells, 11), -1);
}

TEST_F(TerrainComposeTest, DrawsOneRunPerSourceAndLayer) {
    Grid g(20);
    g.set(5, 5, HIGH);
    TerrainLayer base;
    ASSERT_GT(TB::apply(base, cat, g.cells, g.n), 0);
    View v({800, 600}, 0.5f, {10, 10});
    v.draw(base);
    // Under layer (LOW, HIGH), base layer (LOW, HIGH), transitions (atlas).
    EXPECT_EQ(v.fake.draw_calls(), 5);
}

// Without sheets the ground is flat diamonds of the terrain colours, and the
// layers draw exactly the cells that meet the view.
TEST(TerrainDrawTest, FlatColoursCulledToTheView) {
    Grid g(64, TB::GRASS);
    for (int x = 0; x < 64; ++x) g.set(x, 40, TB::WATER);
    TerrainCatalog none;
    TerrainLayer base;
    EXPECT_EQ(TB::apply(base, none, g.cells, g.n), 0);
    ASSERT_EQ(base.tile_set()->source_count(), 2);
    EXPECT_EQ(base.tile_set()->source(1).texture, nullptr);
    EXPECT_EQ(base.tile_set()->source(1).flat, TerrainCatalog::default_colour(TB::WATER));

    View v({640, 360}, 0.8f, {30.3f, 37.1f});
    v.draw(base);
    const Rect2 view = v.cam.visible_rect();
    int expect = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Vec2 c = Iso::to_world(Vec2i{x, y});
            expect += Rect2{c.x - 48, c.y - 24, 97, 49}.intersects(view);
        }
    EXPECT_EQ(base.drawn_cells(), expect);
    EXPECT_LT(expect, 64 * 64 / 4);
    // Both base layers, each one run of untextured triangles.
    EXPECT_EQ(v.fake.draw_calls(), 1);
    ASSERT_EQ(v.fake.calls.size(), 1u);
    EXPECT_EQ(v.fake.calls[0].indices.size(), size_t(expect) * 2 * 6);
}

}  // namespace
}  // namespace quill
