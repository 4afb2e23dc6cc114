/*
 * Builds small terrain stores in a temporary folder, loads them into a TerrainCatalog and checks
 * what its lookups return. One test reads terrain.json from disk; the other hands documents to
 * load_json, so records can be damaged in memory first. The colours the fixture paints show which
 * picture a lookup cut out.
 */
#include "core/terrain_catalog.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "support/temp_dir.h"
#include "terrain_fixture.h"

namespace quill {
namespace {

using test::TerrainFixture;

TEST(TerrainCatalogTest, ReadsTheStoreAndCachesPictures) {
    test::TempDir dir;
    JsonValue doc = TerrainFixture::write(dir.path(), {{0, 70, 2, {1, 2, 3, 255}}, {1, 110, 3, {9, 9, 9, 255}}},
                                          {{1, 1}});
    doc["tiles"]["1"]["colour"] = JsonValue::array({20, 40, 60});
    // The fixture writes only the pictures and returns the document, so load() needs terrain.json
    // written here.
    ASSERT_TRUE(Files::write_atomic(dir / "terrain.json", Json::dump(doc)));
    TerrainCatalog cat;
    ASSERT_TRUE(cat.load(dir.path()));
    EXPECT_EQ(cat.prio(1), 110);
    EXPECT_EQ(cat.mode(0), 2);
    EXPECT_EQ(cat.colour(1), Color::rgba8(20, 40, 60));
    EXPECT_EQ(cat.colour(0), TerrainCatalog::default_colour(0));
    std::shared_ptr<Texture> sheet = cat.sheet(0);
    ASSERT_TRUE(sheet);
    // Compares pointers, so the second call must return the same Texture object, not an equal
    // copy.
    EXPECT_EQ(sheet, cat.sheet(0));
    // Transparent pixels took their neighbours' colour; alpha stays 0.
    EXPECT_EQ(sheet->image().pixel(1 + 45, 1 + 1), (Pixel{1, 2, 3, 0}));
    const Image* tile = cat.tile(0, 27);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->pixel(48, 24).a, 255);
    const Image* ov = cat.overlay_tile(1, 1, 30, 3);
    ASSERT_TRUE(ov);
    // Pair (1, 1) is first in the combos list, hence combo 0; variant 3 and mask 30 give the
    // colour {240, 150, 50}.
    EXPECT_EQ(ov->pixel(48, 24), TerrainFixture::overlay_colour(0, 3, 30));
    EXPECT_EQ(cat.overlay_tile(1, 2, 30, 3), nullptr);  // no such pair
    // Masks run 0 to 30 and variants 0 to 3, so 31 here and 4 below are each one past the end.
    EXPECT_EQ(cat.overlay_tile(1, 1, 31, 0), nullptr);
    EXPECT_EQ(cat.overlay_tile(1, 1, 0, 4), nullptr);
}

// The catalogue is outside data: bad records go, names stay inside the store.
TEST(TerrainCatalogTest, DamagedCatalogue) {
    test::TempDir dir;
    JsonValue doc = TerrainFixture::write(dir / "store", {{0, 1, 0, {1, 1, 1, 255}}}, {});
    TerrainCatalog cat;
    EXPECT_FALSE(cat.load(dir / "store"));  // no terrain.json
    EXPECT_FALSE(cat.load_json(JsonValue::array(), dir / "store"));
    JsonValue good = doc["tiles"]["0"];
    // Copies the good record and changes one field, so a rejection can come only from that field.
    auto with = [&](const char* key, JsonValue v) {
        JsonValue r = good;
        r[key] = std::move(v);
        return r;
    };
    doc["tiles"]["abc"] = good;
    doc["tiles"]["300"] = good;
    doc["tiles"]["-1"] = good;
    doc["tiles"]["7x"] = good;
    doc["tiles"]["2"] = with("mode", 9);
    doc["tiles"]["3"] = with("tw", 0);
    doc["tiles"]["4"] = with("cw", 1 << 20);
    // Both this path and the absolute one below lead to a sheet that exists, so a null sheet can't
    // be put down to a missing file.
    doc["tiles"]["5"] = with("file", "../store/terrain/t0.png");
    doc["tiles"]["6"] = with("file", (dir / "store/terrain/t0.png").string());
    doc["tiles"]["7"] = "not a record";
    doc["tiles"]["8"] = with("prio", "high");  // wrong type: the default, 0
    doc["overlay"] = {{"file", "terrain/overlay.png"}, {"combos", {{1, 2, 3}, "x"}}, {"variants", {0}}};
    ASSERT_TRUE(cat.load_json(doc, dir / "store"));
    for (int t : {2, 3, 4, 7}) EXPECT_FALSE(cat.has(t)) << t;
    EXPECT_TRUE(cat.has(0));
    EXPECT_TRUE(cat.has(8));
    EXPECT_EQ(cat.prio(8), 0);
    // Names that leave the store load nothing.
    EXPECT_EQ(cat.sheet(5), nullptr);
    EXPECT_EQ(cat.sheet(6), nullptr);
    EXPECT_NE(cat.sheet(0), nullptr);
    EXPECT_EQ(cat.tile(0, 100 * 100), nullptr);
    // Frame 99 is column 9, row 9: its pixels end at y = 9 * 51 + 1 + 48 = 508, inside the
    // 510-pixel sheet. Frame 100 would start at y = 511.
    EXPECT_EQ(cat.tile(0, 99)->size(), (Vec2i{97, 49}));
    EXPECT_EQ(cat.tile(0, 100), nullptr);  // past the sheet
    EXPECT_EQ(cat.overlay_tile(1, 2, 0, 0), nullptr);
}

}  // namespace
}  // namespace quill
