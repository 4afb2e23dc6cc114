/*
 * Runs the BaseSprites stage on a made-up game folder and checks the catalogue it returns against
 * the sheets it leaves in the store. The fixture writes the SpriteArt to disk, lets a test damage
 * the files, and only then runs the stage, collecting its progress texts. One test walks through a
 * full run down to single pixels, using palette entries as expected colours. The other spoils one
 * input at a time and expects an error that names the sprite or file concerned.
 */
#include "importer/base_sprites.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/image.h"
#include "formats/slp.h"
#include "game_folder_fixture.h"
#include "sprite_art_fixture.h"
#include "support/sprite_fixtures.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Entries are three bytes each, so entry 70 is read from bytes 210 to 212. Alpha is set to 255
// because the sheets are compared as opaque pixels.
Pixel palette_colour(int i) {
    const std::vector<uint8_t> p = test::test_palette();
    return {p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 255};
}

class BaseSpritesTest : public ::testing::Test {
protected:
    // The damage hook gets the root after the art is on disk, for faults that SpriteArt itself
    // cannot express, such as a patched byte in a finished archive. An empty hook is skipped.
    // Progress texts are appended to _steps and not cleared here, so a test that compares them
    // should run the stage once.
    Result<JsonValue> run(const test::SpriteArt& art, const std::function<void(const fs::path&)>& damage = {}) {
        art.write(_root);
        if (damage) damage(_root);
        BaseSprites stage(_root, _store, [this](const std::string& text) { _steps.push_back(text); });
        return stage.run();
    }

    // Must stay declared first: _root and _store are initialised from it, and members are
    // initialised in the order of their declaration.
    test::TempDir _tmp;
    fs::path _root = _tmp.path() / "game";
    fs::path _store = _tmp.path() / "store";
    std::vector<std::string> _steps;
};

TEST_F(BaseSpritesTest, WritesEveryBaseSheetAndItsCatalogue) {
    Result<JsonValue> man = run(test::SpriteArt::base());
    ASSERT_TRUE(man) << man.error();

    // Compared as whole lists, so a step that is renamed, repeated or moved fails here, and so
    // does a section out of order below.
    EXPECT_EQ(_steps, (std::vector<std::string>{"Terrain tiles", "Buildings", "Walls and markers",
                                                "Fire and construction sites", "Trees, stone, gold and berries",
                                                "Villagers", "Soldiers", "Animals"}));
    std::vector<std::string> sections;
    for (const auto& [key, value] : man->items()) sections.push_back(key);
    EXPECT_EQ(sections, (std::vector<std::string>{"terrain", "buildings", "resources", "anims", "walls", "markers",
                                                  "foundations", "missiles"}));

    // A set counts a sheet once even when several catalogue entries name it.
    std::set<std::string> files;
    test::catalogue_files(*man, files);
    EXPECT_EQ(files.size(), 122u);
    for (const std::string& f : files) EXPECT_TRUE(fs::is_regular_file(_store / f)) << f;
    // A name still ending in .part would be a sheet whose writing was not finished.
    for (const auto& e : fs::directory_iterator(_store)) EXPECT_NE(e.path().extension(), ".part") << e.path();

    // Farm tiles keep a three-by-three grid of their first nine frames; grass keeps all twelve.
    const JsonValue& farm = (*man)["terrain"]["farm_full"];
    EXPECT_EQ(farm["file"], "terrain_farm_full.png");
    EXPECT_EQ(farm["frames"], 9);
    EXPECT_EQ(farm["cols"], 3);
    std::optional<Image> farm_sheet = Image::load_png((_store / "terrain_farm_full.png").string());
    ASSERT_TRUE(farm_sheet.has_value());
    // Nine frames in three columns make three rows, so the sheet is 30 by 18 pixels with cells of
    // 10 by 6.
    EXPECT_EQ(farm_sheet->size(), (Vec2i{3 * 10, 3 * 6}));
    EXPECT_EQ((*man)["terrain"]["grass"]["frames"], 12);

    // Seven parts with different hotspots share one origin; the last is drawn on top.
    const JsonValue& tc = (*man)["buildings"]["tc"];
    EXPECT_EQ(tc, JsonValue({{"file", "b_tc.png"}, {"w", 24}, {"h", 21}, {"hx", 18}, {"hy", 8}}));
    std::optional<Image> tc_pic = Image::load_png((_store / "b_tc.png").string());
    ASSERT_TRUE(tc_pic.has_value());
    // The parts are told apart by palette entry: 112 for the last one and 70 for the first. The
    // shared origin (18, 8) must show the last part, while (12, 0) must still show the first,
    // which proves that later parts cover earlier ones only where they overlap.
    const int last_colour = 70 + 7 * 6, first_colour = 70;
    EXPECT_EQ(tc_pic->pixel(18, 8), palette_colour(last_colour));
    EXPECT_EQ(tc_pic->pixel(12, 0), palette_colour(first_colour));

    // The one-pixel marker frame is left out of both strips; "move" swaps red and green.
    const JsonValue& move = (*man)["markers"]["move"];
    const JsonValue& target = (*man)["markers"]["target"];
    EXPECT_EQ(move["items"].size(), 2u);
    EXPECT_EQ(target["items"].size(), 2u);
    EXPECT_EQ(move["spf"], 0.125);
    std::optional<Image> move_pic = Image::load_png((_store / "a_marker_move.png").string());
    std::optional<Image> target_pic = Image::load_png((_store / "a_marker_target.png").string());
    ASSERT_TRUE(move_pic && target_pic);
    // The same position is read from both strips, so the red and green swap can be checked against
    // the unswapped pixel instead of a fixed colour.
    const Pixel t = target_pic->pixel(1, 1), m = move_pic->pixel(1, 1);
    EXPECT_EQ(t, palette_colour(150));
    EXPECT_EQ(m, (Pixel{t.g, t.r, t.b, 255}));
    EXPECT_EQ((*man)["markers"]["cursor"]["items"].size(), 1u);
    EXPECT_EQ((*man)["markers"]["cursor"]["items"][0]["w"], 9);

    const JsonValue& trees = (*man)["resources"]["trees"]["items"];
    ASSERT_EQ(trees.size(), 14u);
    // Items 0 to 8 must be oaks and 9 to 13 pines, so the order of the strip matters as well as
    // its length of 14.
    for (std::size_t i = 0; i < trees.size(); ++i) EXPECT_EQ(trees[i]["kind"], i < 9 ? "oak" : "pine") << i;

    const JsonValue& anims = (*man)["anims"];
    // The sum is 79. A wrong total alone does not tell which group changed, so the lookups below
    // pick out single animations.
    EXPECT_EQ(anims.size(), 3u + 26u + 40u + 10u);
    EXPECT_EQ(anims["fire_m"]["angles"], 1);
    EXPECT_EQ(anims["fire_m"]["dur"], 0.05);
    const JsonValue& walk = anims["vm_walk"];
    EXPECT_EQ(walk["file"], "a_vm_walk.png");
    EXPECT_EQ(walk["angles"], 5);
    EXPECT_EQ(walk["fpa"], 6);
    EXPECT_EQ(walk["dur"], 0.07);
    EXPECT_EQ(anims["knight_blue_die"]["dur"], 0.185);
    // These two kinds are expected in blue only, unlike the crossbow below, which has a red
    // animation.
    for (const char* kind : {"spearman", "knight"}) {
        EXPECT_TRUE(anims.contains(std::string(kind) + "_blue_walk")) << kind;
        EXPECT_FALSE(anims.contains(std::string(kind) + "_red_walk")) << kind;
    }
    EXPECT_TRUE(anims.contains("crossbow_red_attack"));
    EXPECT_TRUE(anims.contains("boar_run"));
    EXPECT_EQ((*man)["foundations"]["3"]["file"], "found_3.png");
    EXPECT_EQ((*man)["missiles"]["burst"]["file"], "m_burst.png");
}

TEST_F(BaseSpritesTest, AMissingOrDamagedRequiredSpriteFailsTheStageByName) {
    using Art = test::SpriteArt;
    // Keeps the first half of the bytes, so the sprite is present but its data ends early, unlike
    // the erased ones.
    auto cut_half = [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); };
    // A case fills in either change, which edits the art before it is written, or damage, which
    // edits the files afterwards. The message needs to be only a part of the real error, so some
    // cases stop after the archive's name.
    const struct {
        const char* name;
        std::function<void(Art&)> change;
        std::function<void(const fs::path&)> damage;
        std::string message;
    } cases[] = {
        {"town center part",
         [](Art& a) { a.graphics.erase(3595); },
         {},
         "Sprite 3595 of Data/graphics.drs is missing or damaged"},
        {"female walk", [](Art& a) { a.graphics.erase(1392); }, {}, "Sprite 1392 of Data/graphics.drs"},
        {"cut sprite", [&](Art& a) { cut_half(a.graphics[1484]); }, {}, "Sprite 1484 of Data/graphics.drs"},
        {"farm tiles", [](Art& a) { a.terrain.erase(15021); }, {}, "Sprite 15021 of Data/terrain.drs"},
        {"short cursor",
         [](Art& a) { a.interfac[51000] = test::boxes(17, 3, 3); },
         {},
         "Sprite 51000 of Data/interfac.drs has fewer than 18 frames"},
        {"no palette",
         [](Art& a) { a.palette_text.clear(); },
         {},
         "The interface palette (resource 50500 of Data/interfac.drs) is missing or damaged"},
        {"tree palette",
         [](Art& a) { a.files.erase("Data/pal_4.pal"); },
         {},
         "The tree palette Data/pal_4.pal is missing or damaged"},
        {"short pine",
         [](Art& a) { a.files["Data/Slp/fpin_nn.slp"] = test::boxes(5, 3, 3); },
         {},
         "The tree sprite Data/Slp/fpin_nn.slp is damaged or has fewer than 8 frames"},
        {"flipped index",
         {},
         [](const fs::path& root) {
             // Read and written back as a whole, so apart from the one patched byte the archive is
             // intact. The count is little-endian in bytes 56 to 59, so a top byte of 0x7f claims
             // more than two billion tables.
             std::string b = test::read_file(root / "Data/graphics.drs");
             b[59] = '\x7f';  // the table count's top byte
             test::write_file(root / "Data/graphics.drs", b);
         },
         "Data/graphics.drs could not be read"},
    };
    for (const auto& c : cases) {
        // Starts again from complete art, so the edits made for one case do not carry over into
        // the next.
        Art art = Art::base();
        if (c.change) c.change(art);
        test::LogCapture quiet;
        Result<JsonValue> man = run(art, c.damage);
        EXPECT_FALSE(man) << c.name;
        EXPECT_NE(man.error().find(c.message), std::string::npos) << c.name << ": " << man.error();
    }
}

}  // namespace
}  // namespace quill
