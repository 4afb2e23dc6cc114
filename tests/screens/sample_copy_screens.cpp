// Pictures of the store imported from the sample copy, for people to look
// at: build/screens/sample_*.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/image.h"
#include "screen_file.h"
#include "support/sample_copy.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

TEST(SampleCopyScreens, SheetsOfTheImportedStore) {
    // The imported copy is shared and only read here, so this test must not write into its store.
    // If the import failed, its own message is shown.
    const test::SampleCopy& sample = test::SampleCopy::shared();
    ASSERT_TRUE(sample.ok()) << sample.error();
    // One entry for each picture: the path inside the store, the name to save it under and the
    // part to keep.
    const struct {
        const char* file;
        const char* screen;
        Recti crop;  // empty: the whole picture
    } shots[] = {
        {"a_vm_walk.png", "sample_villager_walk.png", {}},
        {"b_tc.png", "sample_town_center.png", {}},
        {"bld_109.png", "sample_town_center_units.png", {}},
        {"terrain/t2.png", "sample_terrain_beach.png", {}},
        {"terrain/blend.png", "sample_terrain_masks.png", {}},
        {"terrain/overlay.png", "sample_terrain_overlays.png", {0, 0, 31 * 99, 8 * 51}},
    };
    for (const auto& s : shots) {
        std::optional<Image> img = Image::load_png((sample.store() / s.file).string());
        ASSERT_TRUE(img) << s.file;
        // A crop left as {} has width 0 and means the whole picture. Only the overlays are cut, to
        // 3069 by 408 pixels from the top left.
        const Image out = s.crop.w > 0 ? img->crop(s.crop) : *img;
        EXPECT_TRUE(out.save_png(test::screen_file(s.screen).string())) << s.screen;
    }
}

}  // namespace
}  // namespace quill
