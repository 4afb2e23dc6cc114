#include "importer/unit_extract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/image.h"
#include "formats/drs_writer.h"
#include "game_folder_fixture.h"
#include "support/sprite_fixtures.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "unit_scene_fixture.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Kind = UnitPlan::Kind;
using Task = UnitPlan::Task;

Pixel palette_colour(int i) {
    const std::vector<uint8_t> p = test::test_palette();
    return {p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 255};
}

std::vector<std::string> keys_of(const JsonValue& obj) {
    std::vector<std::string> out;
    for (const auto& [key, value] : obj.items()) out.push_back(key);
    return out;
}

class UnitExtractTest : public ::testing::Test {
protected:
    std::unique_ptr<UnitExtract> make(const test::UnitScene& scene) {
        scene.art.write(_root);
        Result<std::unique_ptr<UnitExtract>> job = UnitExtract::make(_root, _store, scene.rules, scene.graphics);
        EXPECT_TRUE(job) << job.error();
        return job ? std::move(*job) : nullptr;
    }
    // Runs every task; the catalogue afterwards.
    JsonValue run_all(UnitExtract& job) {
        for (std::size_t i = 0; i < job.task_count(); ++i) {
            std::string e = job.run_task(i).error();
            EXPECT_EQ(e, "") << job.describe(i);
        }
        return job.man();
    }

    test::LogCapture _quiet;  // the cycle hall warns on every walk
    test::TempDir _tmp;
    fs::path _root = _tmp.path() / "game";
    fs::path _store = _tmp.path() / "store";
};

TEST_F(UnitExtractTest, PlansWhatAnyCivilizationCanHaveInTheStagesOrder) {
    test::UnitScene scene = test::UnitScene::standard();
    auto job = make(scene);
    ASSERT_TRUE(job);

    UnitPlan::Catalog one = job->catalog(1), two = job->catalog(2);
    EXPECT_EQ(one.units, (std::vector<int64_t>{4, 5, 6, 7, 8, 21, 35, 42, 53, 300}));
    // Disabled technology 30 takes unit 6, unit 5 is disabled, and its own technology brings "Seal Hunter".
    EXPECT_EQ(two.units, (std::vector<int64_t>{4, 7, 8, 9, 21, 35, 42, 53, 300}));
    EXPECT_EQ(one.buildings, (std::vector<int64_t>{12, 68, 70, 71, 72, 109, 487, 500}));
    EXPECT_EQ(two.buildings, one.buildings);
    EXPECT_EQ(job->chain(7, 0), 7);
    EXPECT_EQ(job->chain(7, 1), 8);
    EXPECT_EQ(job->chain(109, 3), 71);

    std::vector<Task> want;
    for (int64_t id : {4, 5, 6, 7, 8, 9, 21, 35, 42, 53, 300, 53, 65, 285}) want.push_back({Kind::Unit, 0, id});
    for (int64_t id : one.buildings) want.push_back({Kind::Cons, 0, id});
    for (int style : {0, 1})
        for (int64_t id : one.buildings) want.push_back({Kind::Bld, style, id});
    EXPECT_EQ(job->tasks(), want);
    EXPECT_EQ(job->describe(0), "Unit: Archer");
    EXPECT_EQ(job->describe(14), "Building site: Barracks");
    EXPECT_EQ(job->describe(22), "Building: Barracks");

    // The same rules table plans the same tasks.
    auto again = UnitExtract::make(_root, _store, scene.rules, scene.graphics);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)->tasks(), job->tasks());
}

TEST(UnitPlan, ALongUpgradeChainListedBackwardsIsFollowedToItsEnd) {
    constexpr int N = 8000;
    JsonValue rules;
    rules["civs"] = {{{"id", 0}, {"tech_tree", -1}}, {{"id", 1}, {"tech_tree", -1}}};
    rules["civ_info"] = {{{"id", 1}, {"style", 0}}};
    rules["techs"] = {{"7", {{"civ", -1}, {"effect", 7}}}};
    JsonValue chain = JsonValue::array();
    for (int i = N - 1; i >= 1; --i) chain.push_back({3, 1000 + i - 1, 1000 + i, 0, 0});
    rules["effects"] = {{"7", chain}};
    JsonValue units = JsonValue::object();
    for (int i = 0; i < N; ++i)
        units[std::to_string(1000 + i)] = {{"name", "Rank " + std::to_string(i)}, {"type", 70}, {"enabled", i == 0}};
    rules["units"] = units;
    const UnitPlan plan(rules);
    EXPECT_EQ(plan.catalog(1).units.size(), static_cast<std::size_t>(N));
    EXPECT_EQ(plan.tasks().size(), static_cast<std::size_t>(N));
}

TEST_F(UnitExtractTest, UnitSheetsFollowTheirGraphics) {
    test::UnitScene scene = test::UnitScene::standard();
    auto job = make(scene);
    ASSERT_TRUE(job);
    const JsonValue man = run_all(*job);
    const JsonValue& anims = man["anims"];
    const JsonValue& units = man["units"];

    // 52 frames of 10 a facing keep 50 in 5 rows; attack has no sprite, die too few frames.
    const JsonValue& idle = anims["u4_idle_blue"];
    EXPECT_EQ(idle["file"], "u4_idle_blue.png");
    EXPECT_EQ(idle["angles"], 5);
    EXPECT_EQ(idle["fpa"], 10);
    EXPECT_EQ(idle["dur"], 0.2);
    EXPECT_EQ(idle["total_angles"], 8);
    EXPECT_EQ(anims["u4_walk_blue"]["dur"], 0.1);
    EXPECT_EQ(units["4"], JsonValue({{"name", "Archer"},
                                     {"anims", {{"idle", "u4_idle"}, {"walk", "u4_walk"}, {"corpse", "u4_corpse"}}},
                                     {"angles", 1}}));
    EXPECT_TRUE(anims.contains("u4_corpse_red"));

    const struct {
        const char* key;
        bool present;
    } sheets[] = {
        {"u4_attack_blue", false}, {"u4_die_blue", false},  {"u5_idle_blue", true},    {"u5_idle_red", false},
        {"u21_idle_red", true},    {"u6_idle_red", true},   {"u5_corpse_blue", false}, {"u285_idle_blue", true},
        {"u65_idle_blue", true},   {"u42_idle_red", false},
    };
    for (const auto& s : sheets) EXPECT_EQ(anims.contains(s.key), s.present) << s.key;
    EXPECT_EQ(units["300"], JsonValue({{"name", "Nothing"}, {"anims", JsonValue::object()}, {"angles", 8}}));

    // Class 13: own sprite and deltas layered into 5 rows of the most frames any part has.
    const JsonValue& treb = anims["u42_idle_blue"];
    EXPECT_EQ(treb["fpa"], 3);
    EXPECT_EQ(treb["angles"], 5);
    EXPECT_EQ(treb["dur"], 0.15);
    EXPECT_EQ(treb["cw"], 15);
    EXPECT_EQ(treb["ch"], 13);
    EXPECT_EQ(treb["frames"][0][0], JsonValue({13, 11, 4, 8}));
    std::optional<Image> sheet = Image::load_png((_store / "u42_idle_blue.png").string());
    ASSERT_TRUE(sheet.has_value());
    // The nine-facing delta shows facings 0, 2, 4, 6, 8 down the rows.
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(sheet->pixel(k * 15 + 1 + 9, r * 13 + 1 + 5), palette_colour(100 + 2 * r)) << r << "," << k;
    // The walk has no sprite of its own, so its delta alone makes it.
    EXPECT_EQ(anims["u42_walk_blue"]["fpa"], 2);
    EXPECT_EQ(anims["u42_walk_blue"]["frames"][0][0], JsonValue({4, 4, 0, 0}));
    // A corpse is never layered: the wreck's own frames, one row per stored facing.
    EXPECT_EQ(anims["u42_corpse_blue"]["angles"], 5);
    EXPECT_EQ(anims["u42_corpse_blue"]["fpa"], 2);
    // Not class 13 or 55: own frames win over deltas; without own frames the deltas make it.
    EXPECT_EQ(anims["u35_idle_blue"]["frames"][0][0], JsonValue({8, 9, 4, 8}));
    EXPECT_EQ(anims["u35_walk_blue"]["fpa"], 2);

    for (const auto& [key, rec] : anims.items())
        EXPECT_TRUE(fs::is_regular_file(_store / rec["file"].get<std::string>())) << key;

    // Units drawn from the same graphics get the same sheet and record, under their own names.
    EXPECT_EQ(test::read_file(_store / "u7_idle_blue.png"), test::read_file(_store / "u5_idle_blue.png"));
    JsonValue copy = anims["u7_idle_blue"];
    copy["file"] = "u5_idle_blue.png";
    EXPECT_EQ(copy, anims["u5_idle_blue"]);
}

TEST_F(UnitExtractTest, ConstructionSitesNeedThreeFramesAndNoDeltasUnlessAGate) {
    auto job = make(test::UnitScene::standard());
    ASSERT_TRUE(job);
    const JsonValue man = run_all(*job);
    EXPECT_EQ(keys_of(man["construction"]), (std::vector<std::string>{"300", "302"}));
    EXPECT_EQ(man["construction"]["300"]["file"], "cons_300.png");
    EXPECT_EQ(man["construction"]["300"]["items"].size(), 3u);
    // Barracks and mill share one strip; the house's site has four frames, the palisade's deltas.
    EXPECT_EQ(man["cons_of"], JsonValue({{"12", 300}, {"68", 300}, {"487", 302}}));
    EXPECT_TRUE(fs::is_regular_file(_store / "cons_300.png"));
    EXPECT_FALSE(fs::exists(_store / "cons_301.png"));
}

TEST_F(UnitExtractTest, BuildingLooksPerStyleLayersAndAnnexes) {
    test::LogCapture log;
    auto job = make(test::UnitScene::standard());
    ASSERT_TRUE(job);
    const JsonValue man = run_all(*job);
    const JsonValue& b = man["buildings"];
    // Only the barracks looks different in style 1; the rest fall back to their style-0 picture.
    EXPECT_EQ(keys_of(b), (std::vector<std::string>{"12", "68", "70", "71", "72", "109", "487", "500", "1_12"}));
    EXPECT_EQ(b["1_12"], JsonValue({{"file", "bld_1_12.png"},
                                    {"w", 18},
                                    {"h", 10},
                                    {"hx", 9},
                                    {"hy", 9},
                                    {"name", "Barracks"},
                                    {"style", 1}}));

    // The Town Center: its layered graphic and its annex parts, ordered by layer.
    const std::vector<UnitExtract::Piece> tc = job->building_pieces(109, 0);
    std::vector<int64_t> sprites;
    for (const auto& p : tc) sprites.push_back(p.slp);
    EXPECT_EQ(sprites, (std::vector<int64_t>{2102, 2101, 2100, 2103}));
    EXPECT_EQ(tc[1].offset, (Vec2i{0, 8}));
    EXPECT_EQ(b["109"], JsonValue({{"file", "bld_109.png"},
                                   {"w", 30},
                                   {"h", 20},
                                   {"hx", 15},
                                   {"hy", 11},
                                   {"name", "Town Center"},
                                   {"style", 0}}));
    std::optional<Image> pic = Image::load_png((_store / "bld_109.png").string());
    ASSERT_TRUE(pic.has_value());
    EXPECT_EQ(pic->pixel(15, 11), palette_colour(95));  // the top layer at the origin
    EXPECT_TRUE(UnitExtract::same_look(job->building_pieces(71, 0), tc));

    // With a head and a known age the head's look stands for the whole building.
    const std::vector<UnitExtract::Piece> tower = job->building_pieces(950, 0);
    ASSERT_EQ(tower.size(), 1u);
    EXPECT_EQ(tower[0].slp, 2300);

    // A cycle of deltas that moves one pixel a turn ends at the depth limit.
    EXPECT_EQ(job->building_pieces(500, 0).size(), static_cast<std::size_t>(UnitExtract::MAX_DELTA_DEPTH + 1));
    bool warned = false;
    for (const std::string& line : log.lines()) warned |= line.find("nest too deeply") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(UnitExtractTest, DamagedArchivesSkipSpritesOrRefuseClearly) {
    test::UnitScene scene = test::UnitScene::standard();
    scene.art.write(_root);
    const std::string good = test::read_file(_root / "Data/graphics.drs");
    test::LogCapture quiet;

    // An index that does not fit the file, or no palette: the stage cannot start.
    std::string flipped = good;
    flipped[59] = '\x40';
    test::write_file(_root / "Data/graphics.drs", flipped);
    auto refused = UnitExtract::make(_root, _store, scene.rules, scene.graphics);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().find("Data/graphics.drs could not be read"), std::string::npos) << refused.error();
    test::write_file(_root / "Data/graphics.drs", good);
    test::write_file(_root / "Data/interfac.drs", "");
    refused = UnitExtract::make(_root, _store, scene.rules, scene.graphics);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().find("Data/interfac.drs"), std::string::npos) << refused.error();
    scene.art.write(_root);

    // A frame header that claims 4000 by 4000 pixels is refused before decoding.
    test::UnitScene huge = test::UnitScene::standard();
    test::put32(huge.art.graphics[1000], 32 + 16, 4000);
    test::put32(huge.art.graphics[1000], 32 + 20, 4000);
    // Five facings of one frame, each small, that no sheet could hold together.
    huge.art.graphics[1004] = test::sprite({test::box(4096, 1, 0, 0, 9), test::box(1, 4096, 0, 0, 9),
                                            test::box(1, 4096, 0, 0, 9), test::box(1, 4096, 0, 0, 9),
                                            test::box(1, 4096, 0, 0, 9)});
    {
        auto job = make(huge);
        ASSERT_TRUE(job);
        const JsonValue man = run_all(*job);
        EXPECT_FALSE(man["anims"].contains("u4_idle_blue"));
        EXPECT_TRUE(man["anims"].contains("u4_walk_blue"));
        EXPECT_FALSE(man["anims"].contains("u285_idle_blue"));
        EXPECT_TRUE(man["units"].contains("285"));
    }
    fs::remove_all(_store);
    scene.art.write(_root);

    // Cut short or bit-flipped: every task ends, and every sheet named exists.
    std::mt19937 rng(4111);
    for (int round = 0; round < 24; ++round) {
        std::string bad = good;
        if (round % 3 == 0) {
            bad.resize(64 + rng() % (bad.size() - 64));
        } else {
            for (int k = 0; k < 6; ++k) bad[rng() % bad.size()] ^= static_cast<char>(1u << (rng() % 8));
        }
        test::write_file(_root / "Data/graphics.drs", bad);
        fs::remove_all(_store);
        auto job = UnitExtract::make(_root, _store, scene.rules, scene.graphics);
        if (!job) {
            EXPECT_FALSE(job.error().empty());
            continue;
        }
        const JsonValue man = run_all(**job);
        for (const char* section : {"anims", "buildings", "construction"})
            for (const auto& [key, rec] : man[section].items())
                EXPECT_TRUE(fs::is_regular_file(_store / rec["file"].get<std::string>())) << round << " " << key;
    }
}

TEST_F(UnitExtractTest, GraphicsWithoutFramesAreLeftOutWithAWarning) {
    // The rules file may state any frame count; the graphics table keeps 0 for a negative one.
    const struct {
        const char* graphic;
        int frames;
        const char* sheet;  // the sheet it is left out of
        bool drawn;         // whether the sheet is still drawn from its other parts
    } cases[] = {
        {"110", 0, "u42_idle_blue", true},  // layered with its own sprite (class 13)
        {"110", -3, "u42_idle_blue", true}, {"111", 0, "u42_walk_blue", false},  // the only part of a layered walk
        {"100", 0, "u4_idle_blue", false},                                       // a plain sheet
        {"100", -1, "u4_idle_blue", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.graphic) + " with " + std::to_string(c.frames) + " frames");
        test::UnitScene scene = test::UnitScene::standard();
        scene.graphics[c.graphic]["frames"] = c.frames;
        fs::remove_all(_store);
        test::LogCapture log;
        auto job = make(scene);
        ASSERT_TRUE(job);
        const JsonValue man = run_all(*job);
        EXPECT_EQ(man["anims"].contains(c.sheet), c.drawn);
        const std::string warning = std::string("graphic ") + c.graphic + " has no frames; it is left out of " +
                                    c.sheet;
        const std::vector<std::string> lines = log.lines();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(warning) != std::string::npos; }),
                  lines.end());
        EXPECT_TRUE(man["units"].contains("42"));
        EXPECT_TRUE(man["units"].contains("4"));
    }
}

TEST_F(UnitExtractTest, SheetsTheCatalogueDoesNotNameArePruned) {
    auto job = make(test::UnitScene::standard());
    ASSERT_TRUE(job);
    const JsonValue man = run_all(*job);
    // What an import of another copy left, beside files of other stages.
    for (const char* stale : {"u999_idle_blue.png", "bld_1_77.png", "cons_5.png"}) test::write_file(_store / stale);
    for (const char* other : {"a_vm_walk.png", "b_tc.png", "units.json", "u4_idle_blue.png.part", "ua.png"})
        test::write_file(_store / other);
    ASSERT_TRUE(UnitExtract::prune_sheets(_store, man).ok());
    for (const char* stale : {"u999_idle_blue.png", "bld_1_77.png", "cons_5.png"})
        EXPECT_FALSE(fs::exists(_store / stale)) << stale;
    for (const char* other : {"a_vm_walk.png", "b_tc.png", "units.json", "u4_idle_blue.png.part", "ua.png"})
        EXPECT_TRUE(fs::exists(_store / other)) << other;
    std::set<std::string> named;
    test::catalogue_files(man, named);
    ASSERT_GT(named.size(), 10u);
    for (const std::string& file : named) EXPECT_TRUE(fs::is_regular_file(_store / file)) << file;
}

TEST_F(UnitExtractTest, ASavedCatalogueOfAnyShapeIsRepairedNotTrusted) {
    auto job = make(test::UnitScene::standard());
    ASSERT_TRUE(job);
    for (JsonValue saved : {JsonValue(5), JsonValue({{"anims", 3}, {"units", JsonValue::array()}})}) {
        job->man() = saved;
        for (std::size_t i = 0; i < job->task_count(); ++i) EXPECT_EQ(job->run_task(i).error(), "");
        EXPECT_TRUE(job->man()["anims"].is_object());
        EXPECT_TRUE(job->man()["units"].contains("4"));
    }
    EXPECT_FALSE(job->run_task(job->task_count()).ok());
}

}  // namespace
}  // namespace quill
