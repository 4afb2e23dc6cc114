// The import stages' sheets drawn from the tests' own fixtures, for people
// to look at: build/screens/base_*, sheets_*, terrain_* and units_*.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../importer/media_fixture.h"
#include "../importer/sprite_art_fixture.h"
#include "../importer/unit_scene_fixture.h"
#include "engine/image.h"
#include "importer/base_sprites.h"
#include "importer/sheets.h"
#include "importer/terrain_extract.h"
#include "importer/unit_extract.h"
#include "screen_file.h"
#include "support/log_capture.h"
#include "support/sprite_fixtures.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// A missing picture is recorded as a failure and an empty image is returned, so the caller goes
// on. The function returns a value, so it can't use ASSERT, which needs a void function.
Image load(const fs::path& p) {
    std::optional<Image> img = Image::load_png(p.string());
    EXPECT_TRUE(img) << p;
    return img.value_or(Image());
}

// Small sheets enlarged four times, so the pixels can be seen.
void save_enlarged(const fs::path& sheet, const std::string& name) {
    const Image img = load(sheet);
    Image big(img.width() * 4, img.height() * 4);
    // Whole-number division picks the source pixel: x from 0 to 3 reads column 0 and 4 to 7 reads
    // column 1, so edges stay hard and no colours are mixed.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.set_pixel(x, y, img.pixel(x / 4, y / 4));
    EXPECT_TRUE(big.save_png(test::screen_file(name).string())) << name;
}

TEST(ImportScreens, BaseSheets) {
    test::TempDir dir;
    test::SpriteArt::base().write(dir / "game");
    // The stage reads the written fixture and fills the store. The two sheets below are then taken
    // from the store and not from the stage's result.
    BaseSprites stage(dir / "game", dir / "store", [](const std::string&) {});
    const Result<JsonValue> man = stage.run();
    ASSERT_TRUE(man) << man.error();
    save_enlarged(dir / "store" / "a_vm_walk.png", "base_villager_walk.png");
    save_enlarged(dir / "store" / "b_tc.png", "base_town_center.png");
}

TEST(ImportScreens, WalkSheet) {
    // The sheet is written straight to its place among the screens, so this test needs no store of
    // its own.
    ASSERT_TRUE(Sheets::animation(test::walking_figure(), 5, test::screen_file("sheets_walk.png")));
}

TEST(ImportScreens, TerrainSheetAndOverlays) {
    test::TempDir dir;
    test::write_terrain_inputs(dir / "game", test::terrain_rows());
    // The rules are made from the same rows as the inputs above; the two have to describe the same
    // terrains.
    const JsonValue rules = test::terrain_rules(test::terrain_rows());
    const Result<JsonValue> r = TerrainExtract(dir / "game", dir / "store", rules, [](const std::string&) {}).run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(load(dir / "store" / "terrain/t0.png").save_png(test::screen_file("terrain_sheet_grass.png").string()));
    // Only the top left part is kept, 31 * 99 = 3069 pixels wide and 4 * 51 = 204 high.
    EXPECT_TRUE(load(dir / "store" / "terrain/overlay.png")
                    .crop({0, 0, 31 * 99, 4 * 51})
                    .save_png(test::screen_file("terrain_overlay_grass.png").string()));
}

TEST(ImportScreens, TownCenterLayeredFromItsParts) {
    test::LogCapture quiet;
    test::TempDir dir;
    // The art, the rules and the graphics come from one scene, so what the rules refer to matches
    // what was written to disk.
    const test::UnitScene scene = test::UnitScene::standard();
    scene.art.write(dir / "game");
    Result<std::unique_ptr<UnitExtract>> job = UnitExtract::make(dir / "game", dir / "store", scene.rules,
                                                                 scene.graphics);
    ASSERT_TRUE(job) << job.error();
    // The tasks run one after the other in index order. A failed one is reported with its
    // description and the rest still run, so one run shows all the failures.
    for (std::size_t i = 0; i < (*job)->task_count(); ++i) {
        const Status task = (*job)->run_task(i);
        EXPECT_TRUE(task) << (*job)->describe(i) << ": " << task.error();
    }
    EXPECT_TRUE(load(dir / "store" / "bld_109.png").save_png(test::screen_file("units_town_center.png").string()));
}

}  // namespace
}  // namespace quill
