/*
 * Tests Assets and GameData against a small store that the fixture writes into a temporary folder:
 * JSON catalogues, and pictures whose pixels encode their own position. SetUp writes the files,
 * points GameData at the folder, rescans and then loads, in that order, because the later steps
 * read what the earlier ones left. The tests look up records, animations, textures, sprites,
 * terrain tiles and sounds, including missing keys, indexes out of range and files that cannot be
 * read.
 */
#include "core/assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "core/game_data.h"
#include "engine/files.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// A picture whose pixel (x, y) encodes its own coordinates, so a cut tile
// tells where it came from.
Image coord_image(int w, int h) {
    // A channel holds 0 to 255, so positions stay distinct up to 256 pixels a side; the widest
    // picture here is 200.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set_pixel(x, y, {uint8_t(x), uint8_t(y), 7, 255});
    return img;
}

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = dir.path() / "stc";
        fs::create_directories(store / "data");
        write("data/rules.json", R"({"units":{}})");
        // Some records name pictures that are not written below, such as manifest_u4.png. They
        // serve tests that compare the record itself and do not need its image.
        write("manifest.json", R"({
          "buildings": {"tc": {"file": "b_tc.png", "hx": 10, "hy": 20}},
          "anims": {"vm_walk": {"file": "vm.png", "fpa": 2, "cw": 8, "ch": 8, "pad": 1, "dur": 0.2,
                                "frames": [[[4, 5, 1, 2], [4, 5, 1, 3]]]},
                    "u4_idle_blue": {"file": "manifest_u4.png", "dur": 0.1}},
          "missiles": {"bolt": {"file": "m.png", "items": [
              {"x": 0, "y": 0, "w": 2, "h": 2, "hx": 1, "hy": 1},
              {"x": 2, "y": 0, "w": 3, "h": 2, "hx": 1, "hy": 0},
              {"x": 5, "y": 0, "w": 4, "h": 2, "hx": 2, "hy": 1}]},
                       "empty": {"file": "m.png", "items": []}},
          "resources": {"gold": {"file": "m.png", "items": [{"x": 1, "y": 1, "w": 3, "h": 3, "hx": 1, "hy": 2}]}},
          "foundations": {"1": {"file": "f1.png"}, "4": {"file": "f4.png"}}
        })");
        // u4_idle_blue repeats a key of the manifest with another file, to show which record wins.
        // In cons_of, 74 points to a construction record that exists, while 12 points to 901,
        // which has none.
        write("units.json", R"({
          "buildings": {"74": {"file": "b74.png", "hx": 1, "hy": 1}, "2_74": {"file": "b74s.png", "hx": 1, "hy": 1},
                        "12": {"file": "b12.png", "hx": 1, "hy": 1}},
          "anims": {"u4_idle_blue": {"file": "units_u4.png", "dur": 0.1},
                    "u4_walk_blue": {"file": "u4w.png", "dur": 0.1}},
          "units": ["4", "74"],
          "construction": {"900": {"file": "c900.png"}},
          "cons_of": {"74": "900", "12": 901}
        })");
        // A cell is the tile plus one pixel of padding on both sides: 4 + 2 = 6 wide and 3 + 2 = 5
        // high. The 60x50 ground sheet therefore holds 10 by 10 cells, and the overlay's 30 rows
        // of pixels hold 6 rows of cells.
        write("terrain.json", R"({
          "tiles": {"0": {"file": "terrain/t0.png", "cols": 10, "cw": 6, "ch": 5, "pad": 1, "tw": 4, "th": 3}},
          "overlay": {"file": "terrain/overlay.png", "combos": [[1, 3], [2, 4]], "variants": [0, 27, 41, 66],
                      "cw": 6, "ch": 5, "pad": 1, "tw": 4, "th": 3}
        })");
        coord_image(16, 16).save_png((store / "vm.png").string());
        coord_image(12, 4).save_png((store / "m.png").string());
        coord_image(40, 20).save_png((store / "b_tc.png").string());
        fs::create_directories(store / "terrain");
        coord_image(60, 50).save_png((store / "terrain/t0.png").string());
        coord_image(200, 30).save_png((store / "terrain/overlay.png").string());
        // Exists under a picture's name but cannot be decoded, which is a different failure from a
        // missing file.
        std::ofstream(store / "broken.png") << "not a picture";

        ::unsetenv("STC_DATA");
        Files::set_private_root(dir.path() / "home");
        GameData::set_packed_dir_for_test(store);
        GameData::rescan();
        assets.load_all();
    }
    void TearDown() override {
        GameData::set_packed_dir_for_test({});
        Files::set_private_root({});
        GameData::rescan();
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(store / rel, std::ios::binary) << text;
    }

    test::TempDir dir;
    fs::path store;
    Assets assets;
};

// Building keys from units.json gain the prefix bld_, so 74 becomes bld_74 and 2_74 becomes
// bld_2_74, while the manifest's tc keeps its name.
TEST_F(AssetsTest, LoadAllMergesTheUnitsCatalogueUnderTheManifest) {
    const JsonValue& man = assets.man();
    EXPECT_TRUE(man["buildings"].contains("tc"));
    EXPECT_TRUE(man["buildings"].contains("bld_74"));
    EXPECT_TRUE(man["buildings"].contains("bld_2_74"));
    // The manifest's own record wins; new keys join.
    EXPECT_EQ(man["anims"]["u4_idle_blue"]["file"], "manifest_u4.png");
    EXPECT_TRUE(assets.has_anim("u4_walk_blue"));
    EXPECT_EQ(man["units"], JsonValue::parse(R"(["4","74"])"));
    EXPECT_TRUE(man["construction"].contains("900"));
    EXPECT_TRUE(assets.terr().has(0));
}

TEST_F(AssetsTest, WithoutAStoreTheCatalogueStaysAsItWas) {
    // Fetched while the store is still there, so the null for the same name at the end shows that
    // the reload dropped the cached texture.
    auto before = assets.tex("vm.png");
    Assets fresh;
    // No rescan follows; the load_all() calls below are expected to notice by themselves that the
    // store is gone.
    GameData::set_packed_dir_for_test(dir.path() / "nowhere");
    fresh.load_all();
    EXPECT_TRUE(fresh.man().empty());
    EXPECT_EQ(fresh.look_key(74), "");
    EXPECT_EQ(fresh.anim("vm_walk"), nullptr);
    EXPECT_EQ(fresh.tex("vm.png"), nullptr);

    // An earlier catalogue survives a reload without a store; the caches go.
    assets.load_all();
    EXPECT_TRUE(assets.man()["buildings"].contains("bld_74"));
    EXPECT_EQ(assets.tex("vm.png"), nullptr);
    EXPECT_NE(before, nullptr);
}

// look_key() tries the styled key, then the plain one, then gives an empty string. For 74, style 2
// finds bld_2_74, style 3 has no record and falls back to bld_74; 99 has neither.
TEST_F(AssetsTest, LookKeyAndSite) {
    EXPECT_EQ(assets.look_key(74, 2), "bld_2_74");
    EXPECT_EQ(assets.look_key(74, 0), "bld_74");  // style 0 never asks for a styled key
    EXPECT_EQ(assets.look_key(74, 3), "bld_74");
    EXPECT_EQ(assets.look_key(12, 2), "bld_12");
    EXPECT_EQ(assets.look_key(99, 1), "");

    // Keeps three outcomes apart: the file name, "?" for a record without a file, and "none" for a
    // null record.
    auto file_of = [](const JsonValue* rec) { return rec ? Json::get_string(*rec, "file", "?") : "none"; };
    EXPECT_EQ(file_of(assets.site(74, 3)), "c900.png");
    EXPECT_EQ(file_of(assets.site(12, 1)), "f1.png");  // names a site the catalogue lacks
    // There is no foundation 5, so the largest one, 4, is used. A gap is not filled that way: 2
    // lies between 1 and 4 and gives nothing.
    EXPECT_EQ(file_of(assets.site(5, 5)), "f4.png");
    EXPECT_EQ(file_of(assets.site(5, 2)), "none");
}

TEST_F(AssetsTest, AnimationsAndTexturesAreLoadedOnceAndFailuresRemembered) {
    const Assets::Anim* a = assets.anim("vm_walk");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->fpa, 2);
    EXPECT_EQ(a->frames.size(), 1u);
    EXPECT_DOUBLE_EQ(a->dur, 0.2);
    ASSERT_EQ(a->frames.at(0).size(), 2u);
    // The last number of a frame is its hy, so [4, 5, 1, 3] gives 3.
    EXPECT_EQ(a->frames[0][1].hy, 3);
    ASSERT_NE(a->tex, nullptr);
    // Compares addresses, not contents: a second request must return the record already made.
    EXPECT_EQ(assets.anim("vm_walk"), a);
    EXPECT_EQ(assets.tex("vm.png"), a->tex);
    EXPECT_EQ(assets.anim("no_such_key"), nullptr);

    EXPECT_EQ(assets.tex("broken.png"), nullptr);
    EXPECT_EQ(assets.tex("late.png"), nullptr);
    // The file now exists, but the earlier miss still answers until load_all() forgets it.
    coord_image(2, 2).save_png((store / "late.png").string());
    EXPECT_EQ(assets.tex("late.png"), nullptr);  // remembered as missing
    assets.load_all();
    EXPECT_NE(assets.tex("late.png"), nullptr);
    // The path does lead to a real picture, because the store's own folder is named stc. It is
    // refused for climbing out of the store, not for being absent.
    EXPECT_EQ(assets.tex("../stc/vm.png"), nullptr);  // confined to the store
}

TEST_F(AssetsTest, SpritesTakeRegionAndAnchor) {
    Sprite s;
    ASSERT_TRUE(assets.apply_building(s, "tc"));
    EXPECT_FALSE(s.centered());
    // The offset is the negated anchor: hx 10, hy 20 gives (-10, -20). With centering off, this
    // puts the anchor pixel on the sprite's position.
    EXPECT_EQ(s.offset(), (Vec2{-10.0f, -20.0f}));
    EXPECT_FALSE(assets.apply_building(s, "bld_74"));  // its file is missing

    ASSERT_TRUE(assets.apply_missile(s, "bolt", 7));  // past the last: the last
    EXPECT_EQ(s.region(), (Rect2{5, 0, 4, 2}));
    EXPECT_EQ(s.offset(), (Vec2{-2.0f, -1.0f}));
    ASSERT_TRUE(assets.apply_missile(s, "bolt", -3));
    EXPECT_EQ(s.region(), (Rect2{0, 0, 2, 2}));
    // Clamping needs at least one item, so an empty strip fails instead.
    EXPECT_FALSE(assets.apply_missile(s, "empty", 0));
    EXPECT_FALSE(assets.apply_missile(s, "ball", 0));
    EXPECT_EQ(assets.missile_frames("bolt"), 3);

    ASSERT_TRUE(assets.apply_resource(s, "gold", 0));
    EXPECT_EQ(s.region(), (Rect2{1, 1, 3, 3}));
    // Unlike missiles, resources do not clamp: index 1 of a strip with one item is refused.
    EXPECT_FALSE(assets.apply_resource(s, "gold", 1));
    EXPECT_EQ(assets.strip_count("gold"), 1);
}

TEST_F(AssetsTest, TerrainPicturesComeFromTheStoresTerrainCatalogue) {
    // Frame 12: column 2, row 1 -> (2 * 6 + 1, 1 * 5 + 1).
    const Image* tile = assets.terrain_tile(0, 12);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->pixel(0, 0), (Pixel{13, 6, 7, 255}));
    // Pair [2, 4] is combination 1; variant 1 -> row 5, mask 3 -> (3 * 6 + 1, 5 * 5 + 1).
    const Image* mask = assets.overlay_tile(2, 4, 3, 1);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->pixel(0, 0), (Pixel{19, 26, 7, 255}));
    // The pair [2, 5] is in no combination, so there is no row to cut from.
    EXPECT_EQ(assets.overlay_tile(2, 5, 3, 1), nullptr);
    auto sheet = assets.terrain_sheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(assets.terrain_sheet(0), sheet);
}

TEST_F(AssetsTest, StoreSoundsAreClassifiedByTheirEnding) {
    fs::create_directories(store / "snd");
    fs::create_directories(store / "music");
    // Neither file holds a playable sound, yet audio() returns a record for both: it finds and
    // classifies a file without decoding it.
    write("snd/tree_fall.wav", "RIFF");
    write("music/m1.mp3", "ID3");
    auto effect = GameData::audio("snd/tree_fall.wav");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->kind, SoundFile::Kind::Wav);
    EXPECT_EQ(effect->path, store / "snd/tree_fall.wav");
    auto music = GameData::audio("music/m1.mp3");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->streamed());
    EXPECT_FALSE(GameData::audio("music/m2.mp3"));
    // Joining an absolute path to a folder with the filesystem's / operator discards the folder,
    // so this name would leave the store. The expected answer is nothing.
    EXPECT_FALSE(GameData::audio("/etc/passwd"));
    EXPECT_EQ(GameData::texture("broken.png"), nullptr);
    EXPECT_NE(GameData::texture("m.png"), nullptr);
}

}  // namespace
}  // namespace quill
