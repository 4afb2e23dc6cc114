/*
 * Writes a tiny store into a temporary folder, loads it into Assets and reads it back through
 * AssetsArt: strip lengths, item kinds, sprite regions and animations, including lookups that
 * miss. The folders are set on GameData and Files through static calls, so they outlive the
 * objects of the test and are reset at its end.
 */
#include "core/assets_art.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "../engine/temp_dir.h"
#include "core/game_data.h"
#include "engine/files.h"
#include "engine/sprite.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

TEST(AssetsArt, ReadsTheCataloguesResourceStripsAndAnimations) {
    test::TempDir dir;
    const fs::path store = dir.path() / "stc";
    fs::create_directories(store / "data");
    std::ofstream(store / "data/rules.json") << R"({"units":{}})";
    // The third item of the strip is a bare 7 instead of a record. It still counts towards the
    // length of 3, but its kind reads as empty.
    std::ofstream(store / "manifest.json") << R"({
      "resources": {"trees": {"file": "t.png", "items": [
          {"x": 0, "y": 0, "w": 4, "h": 6, "hx": 2, "hy": 5, "kind": "oak"},
          {"x": 4, "y": 0, "w": 4, "h": 6, "hx": 2, "hy": 5, "kind": "pine"}, 7]}},
      "anims": {"u455_idle_blue": {"file": "t.png", "fpa": 2, "cw": 4, "ch": 6, "pad": 0, "dur": 0.25,
                                   "frames": [[[4, 6, 2, 5], [4, 6, 2, 5]]]}}
    })";
    Image(8, 6, {10, 200, 10, 255}).save_png((store / "t.png").string());
    ::unsetenv("STC_DATA");
    Files::set_private_root(dir.path() / "home");
    GameData::set_packed_dir_for_test(store);
    // The store must be in place before the rescan, and the rescan comes before load_all(), which
    // reads the catalogues.
    GameData::rescan();
    Assets assets;
    assets.load_all();
    AssetsArt art(assets);

    EXPECT_EQ(art.strip_count("trees"), 3);
    EXPECT_EQ(art.strip_count("gold"), 0);
    EXPECT_EQ(art.item_kind("trees", 0), "oak");
    EXPECT_EQ(art.item_kind("trees", 1), "pine");
    EXPECT_EQ(art.item_kind("trees", 2), "");  // not a record
    EXPECT_EQ(art.item_kind("trees", 3), "");
    EXPECT_EQ(art.item_kind("trees", -1), "");
    Sprite s;
    ASSERT_TRUE(art.apply_resource(s, "trees", 1));
    EXPECT_EQ(s.region()->x, 4.0f);
    // An index past the three items is refused, not brought back to the last one.
    EXPECT_FALSE(art.apply_resource(s, "trees", 9));
    const ResourceArt::Anim* a = art.anim("u455_idle_blue");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frames.size(), 1u);
    EXPECT_EQ(art.anim("u53_idle_blue"), nullptr);

    GameData::set_packed_dir_for_test({});
    Files::set_private_root({});
    GameData::rescan();
}

}  // namespace
}  // namespace quill
