/*
 * Checks the terrain extractor on generated game folders, comparing its catalogue, its sheets and
 * its error messages with values worked out from the fixture data. One group of tests shares a
 * single full run and only reads its output; another writes its own inputs for each test and
 * damages them before running. Both go through run_stage, which also collects the progress texts.
 * The choice of overlay combinations is tested by itself, without files.
 */
#include "importer/terrain_extract.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/image.h"
#include "formats/drs.h"
#include "formats/drs_writer.h"
#include "formats/slp.h"
#include "media_fixture.h"
#include "support/sprite_fixtures.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// What one run leaves behind: the catalogue or the failure, and the progress texts in the order
// they were reported.
struct StageRun {
    Result<JsonValue> result = JsonValue();
    std::vector<std::string> texts;
};

StageRun run_stage(const fs::path& root, const fs::path& store, const JsonValue& rules) {
    StageRun r;
    // The callback appends to r by reference, which works because the extractor is a temporary
    // that is gone before r is returned.
    r.result = TerrainExtract(root, store, rules, [&](const std::string& t) { r.texts.push_back(t); }).run();
    return r;
}

// A missing or unreadable picture is reported here and replaced by an empty image, so a caller
// that asserts the size next stops there instead of reading pixels.
Image load(const fs::path& p) {
    std::optional<Image> img = Image::load_png(p.string());
    EXPECT_TRUE(img) << p;
    return img.value_or(Image());
}

// One full run over the fixture game, shared by the checks of its output.
class TerrainExtractOutput : public ::testing::Test {
protected:
    // The folder has to exist first, since root() and store() are derived from _dir. The state is
    // static because GoogleTest makes a new fixture object for each test, while the full run
    // should happen only once.
    static void SetUpTestSuite() {
        _dir = new test::TempDir();
        test::write_terrain_inputs(root(), test::terrain_rows());
        _run = new StageRun(run_stage(root(), store(), test::terrain_rules(test::terrain_rows())));
    }
    static void TearDownTestSuite() {
        delete _run;
        delete _dir;
    }
    static fs::path root() { return _dir->path() / "game"; }
    static fs::path store() { return _dir->path() / "store"; }
    // Needs a run that succeeded; the catalogue test therefore asserts an empty error before its
    // first call.
    static const JsonValue& record() { return _run->result.value(); }

    static test::TempDir* _dir;
    static StageRun* _run;
};
test::TempDir* TerrainExtractOutput::_dir = nullptr;
StageRun* TerrainExtractOutput::_run = nullptr;

TEST_F(TerrainExtractOutput, CatalogueListsTheTerrainsInOrderWithTheirSheets) {
    ASSERT_EQ(_run->result.error(), "");
    EXPECT_EQ(_run->texts, (std::vector<std::string>{"Terrain tiles", "Blending masks", "Shoreline overlays"}));
    std::vector<std::string> keys;
    for (const auto& [k, v] : record().items()) keys.push_back(k);
    // The order of the keys is checked as well as their names, here and in the dumped strings
    // below.
    EXPECT_EQ(keys, (std::vector<std::string>{"tiles", "blend", "overlay"}));

    std::vector<std::string> ids;
    for (const auto& [k, v] : record()["tiles"].items()) ids.push_back(k);
    // The order is numeric, with 9 before 10, where sorting the identifiers as text would put 10
    // right after 1.
    EXPECT_EQ(ids, (std::vector<std::string>{"0", "1", "2", "3", "4", "6", "9", "10", "11", "12", "13", "22", "23"}));
    // More than 100 frames: the sheet holds the first 100, the count is whole.
    EXPECT_EQ(Json::dump(record()["tiles"]["0"]),
              R"({"file":"terrain/t0.png","name":"grass","cols":10,"frames":101,"tw":97,"th":49,"cw":99,)"
              R"("ch":51,"pad":1,"prio":70,"mode":0,"colour":16})");
    EXPECT_EQ(Json::dump(record()["tiles"]["23"]),
              R"({"file":"terrain/t23.png","name":"water3","cols":10,"frames":67,"tw":97,"th":49,"cw":99,)"
              R"("ch":51,"pad":1,"prio":9,"mode":7,"colour":22})");
    // A cell is the tile plus one pixel of padding on each side: 97 + 2 = 99 wide and 49 + 2 = 51
    // high.
    EXPECT_EQ(Json::dump(record()["blend"]),
              R"({"file":"terrain/blend.png","modes":9,"masks":31,"tw":97,"th":49,"cw":99,"ch":51,"pad":1})");
    // Equal priorities form nothing; the pair the three shore terrains
    // share is listed once.
    EXPECT_EQ(Json::dump(record()["overlay"]),
              R"({"file":"terrain/overlay.png","combos":[[0,2],[12,2],[9,2]],"variants":[0,27,41,66],)"
              R"("cw":99,"ch":51,"pad":1,"tw":97,"th":49})");
    for (const auto& [id, rec] : record()["tiles"].items())
        EXPECT_TRUE(fs::is_regular_file(store() / rec["file"].get<std::string>()));
    // A terrain left out of the catalogue must not leave a sheet in the store either.
    EXPECT_FALSE(fs::exists(store() / "terrain/t5.png"));
}

TEST_F(TerrainExtractOutput, TileSheetHoldsTheFramesInTheirCells) {
    const Image sheet = load(store() / "terrain/t0.png");
    // One hundred cells in ten columns and ten rows: 10 * 99 = 990 by 10 * 51 = 510.
    ASSERT_EQ(sheet.size(), (Vec2i{990, 510}));
    const Slp::Lut lut = Slp::lut(test::ramp_palette());
    // The first cell, one in the middle and the last. Frame 27 sits in column 7, row 2, so its
    // tile starts at (694, 103); frame 99 starts at (892, 460) and ends one pixel short of the
    // sheet's right and bottom edges.
    for (int f : {0, 27, 99}) {
        // The expected picture is rendered straight from the fixture's frame, so it doesn't depend
        // on the extractor's own output.
        const Image want = SlpWriter::render(test::terrain_frame(0, f), lut);
        const int x0 = f % 10 * 99 + 1, y0 = f / 10 * 51 + 1;
        EXPECT_EQ(sheet.crop({x0, y0, 97, 49}), want) << f;
        EXPECT_EQ(sheet.pixel(x0 - 1, y0 + 24).a, 0) << f;  // the margin stays clear
    }
}

TEST_F(TerrainExtractOutput, MasksAreWhiteWithTheFilesAlphaInTileOrder) {
    const Image blend = load(store() / "terrain/blend.png");
    // Masks run across and modes run down, 31 columns by 9 rows.
    ASSERT_EQ(blend.size(), (Vec2i{31 * 99, 9 * 51}));
    // Values 0 left of x = 20 + mask, 64 up to 60 + mode, 128 up to 80, 200 beyond.
    for (auto [mode, mask] : {std::pair{0, 0}, {2, 5}, {8, 30}}) {
        const int x0 = mask * 99 + 1, y0 = mode * 51 + 1;
        auto at = [&](int x, int y) { return blend.pixel(x0 + x, y0 + y); };
        // File values turn into falling alpha: 0 becomes 255, 64 becomes 127, and 128 and above
        // become 0. The edges move with mask and mode, so a cell in the wrong place fails: mode 2,
        // mask 5 changes at x = 25 and x = 62. Row 24 is the middle of the 49 rows, where the
        // diamond is widest.
        EXPECT_EQ(at(19 + mask, 24), (Pixel{255, 255, 255, 255})) << mode << "/" << mask;
        EXPECT_EQ(at(20 + mask, 24), (Pixel{255, 255, 255, 127})) << mode << "/" << mask;
        EXPECT_EQ(at(59 + mode, 24).a, 127);
        EXPECT_EQ(at(60 + mode, 24).a, 0);
        EXPECT_EQ(at(90, 24).a, 0);
        EXPECT_EQ(at(10, 2), (Pixel{})) << "outside the diamond";
    }
}

TEST_F(TerrainExtractOutput, OverlaysKeepTheTilesColourAndScaleItsAlpha) {
    const Image overlay = load(store() / "terrain/overlay.png");
    // Each of the 3 combinations takes 4 rows, one per variant, which makes 12 rows of 31 masks.
    ASSERT_EQ(overlay.size(), (Vec2i{31 * 99, 12 * 51}));
    const Image sheet = load(store() / "terrain/t12.png");
    // Combination 1 is terrain 12 in mode 2; variant 2 is its frame 41; mask 5.
    const int frame = 41, x0 = 5 * 99 + 1, y0 = (1 * 4 + 2) * 51 + 1;
    // Frame 41 lies in column 1, row 4 of the tile sheet, so its origin is (100, 205). The overlay
    // cell compared with it is column 5, row 1 * 4 + 2 = 6, with its origin at (496, 307).
    auto tile = [&](int x, int y) { return sheet.pixel(frame % 10 * 99 + 1 + x, frame / 10 * 51 + 1 + y); };
    auto over = [&](int x, int y) { return overlay.pixel(x0 + x, y0 + y); };
    // Mode 2 with mask 5 has its edges at x = 25 and 62, so these three columns fall one in each
    // alpha zone.
    for (auto [x, alpha] : {std::pair{10, 255}, {30, 127}, {70, 0}}) {
        Pixel want = tile(x, 24);
        // The tile must be opaque here, so that the overlay's alpha equals the mask's alone. The
        // whole pixel is compared, which means the colour has to survive even where the alpha
        // drops to 0.
        ASSERT_EQ(want.a, 255);
        want.a = static_cast<uint8_t>(alpha);
        EXPECT_EQ(over(x, 24), want) << x;
    }
    // The shadow pixel: alpha 90 under a mask alpha of 127 gives round(90 * 127 / 255) = 45.
    EXPECT_EQ(tile(48, 24), (Pixel{0, 0, 0, 90}));
    EXPECT_EQ(over(48, 24), (Pixel{0, 0, 0, 45}));
    EXPECT_EQ(over(0, 0).a, 0);
}

TEST_F(TerrainExtractOutput, SameInputsGiveTheSameBytes) {
    // A separate store keeps the first run's files in place for the comparison.
    const fs::path again = _dir->path() / "again";
    StageRun second = run_stage(root(), again, test::terrain_rules(test::terrain_rows()));
    ASSERT_EQ(second.result.error(), "");
    EXPECT_EQ(second.result.value(), record());
    // Comparing raw bytes covers the PNG encoding too, which comparing decoded pixels would miss.
    for (const char* f : {"terrain/t0.png", "terrain/t23.png", "terrain/blend.png", "terrain/overlay.png"})
        EXPECT_EQ(test::read_bytes(again / f), test::read_bytes(store() / f)) << f;
}

TEST(TerrainExtract, CombinationsFollowPriorityAndTheLookTable) {
    // Priorities and modes as in the sample copy: grasses 70/71/72 in mode
    // 0, beach 30 in mode 2, shallows 20 in mode 1, water 10 in mode 3.
    const std::map<int, int> prio{{0, 70}, {12, 71}, {9, 72}, {2, 30}, {4, 20}, {1, 10}};
    const std::map<int, int> mode{{0, 0}, {12, 0}, {9, 0}, {2, 2}, {4, 1}, {1, 3}};
    using C = std::vector<std::pair<int, int>>;
    // Each entry is the terrain with the higher priority and the mode it blends in, so terrain 1,
    // the lowest, never comes first in a pair. Six terrains make 15 pairs but only 12 entries,
    // because repeats are listed once: terrain 9 outranks five others yet appears with just the
    // modes 2, 3 and 1. The order counts, since an entry's position selects its rows in the
    // overlay sheet.
    EXPECT_EQ(TerrainExtract::combinations(prio, mode),
              (C{{12, 2}, {9, 2}, {0, 2}, {0, 3}, {12, 3}, {9, 3}, {2, 3}, {0, 1}, {12, 1}, {9, 1}, {2, 1}, {4, 1}}));
    // With equal priorities no terrain lies above another, so nothing is left to combine.
    const std::map<int, int> flat{{0, 5}, {12, 5}, {9, 5}, {2, 5}, {4, 5}, {1, 5}};
    EXPECT_TRUE(TerrainExtract::combinations(flat, mode).empty());
}

// Every test gets a fresh folder with intact inputs, which it may damage freely.
class TerrainExtractFailure : public ::testing::Test {
protected:
    void SetUp() override {
        // One frame a terrain keeps these runs quick; the overlays cut
        // transparent tiles, which is enough to reach every check.
        test::write_terrain_inputs(_root, _rows, 1);
    }
    Result<JsonValue> run(const JsonValue& rules) { return run_stage(_root, _tmp.path() / "store", rules).result; }
    Result<JsonValue> run() { return run(test::terrain_rules(_rows)); }
    fs::path mask_file() const { return _root / TerrainExtract::BLEND_FILE; }

    // _root is initialised from _tmp, so _tmp has to stay declared before it.
    test::TempDir _tmp;
    fs::path _root = _tmp.path() / "game";
    std::vector<test::TerrainRow> _rows = test::terrain_rows();
};

TEST_F(TerrainExtractFailure, InputsThatBreakTheLimitsFailWithAReason) {
    // Shows that the untouched inputs pass, so a failure below comes from the damage in its case.
    ASSERT_EQ(run().error(), "");
    const Bytes blend = test::blend_bytes(9, 32);
    // A case changes the files through damage, the tables through rules, or leaves one of them
    // alone; says is a part of the message that must appear.
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::function<JsonValue(std::vector<test::TerrainRow>)> rules;
        const char* says;
    };
    // Rows are passed by value here and in the other rules functions, so a case that edits them
    // leaves _rows as it was.
    auto keep = [](std::vector<test::TerrainRow> rows) { return test::terrain_rules(rows); };
    // The mask cases sit just below the limits: 7 modes where 8 are needed, then 8 modes, which is
    // enough, with 30 masks where 31 are needed.
    const Case cases[] = {
        {"a truncated mask file", [&] { test::write_bytes(mask_file(), Bytes(blend.begin(), blend.begin() + 300000)); },
         keep, "The blend-mask file (Data/blendomatic_x1.dat) is damaged: it is cut short"},
        {"seven modes", [&] { test::write_bytes(mask_file(), test::blend_bytes(7, 32)); }, keep,
         "holds 7 modes of 32 masks; at least 8 of 31 are needed"},
        {"thirty masks", [&] { test::write_bytes(mask_file(), test::blend_bytes(8, 30)); }, keep,
         "holds 8 modes of 30 masks"},
        {"no mask file", [&] { fs::remove(mask_file()); }, keep, "(Data/blendomatic_x1.dat) could not be read"},
        {"a terrain the rules lack", [] {},
         [](std::vector<test::TerrainRow> rows) {
             std::erase_if(rows, [](const test::TerrainRow& r) { return r.id == 13; });
             return test::terrain_rules(rows);
         },
         "The rules tables hold no terrain 13 (palm)"},
        {"a blend mode outside the table", [] {},
         [](std::vector<test::TerrainRow> rows) {
             // The first value past the allowed range of 0 to 7.
             rows[4].mode = 8;
             return test::terrain_rules(rows);
         },
         "terrain 4 (shallows) the blend mode 8, outside 0 to 7"},
        {"a sprite the archive lacks",
         [&] {
             // A well-formed archive whose only sprite has another identifier, so the lookup fails
             // at the first terrain and not while opening the file.
             DrsWriter w;
             w.add("slp", 1, Bytes(10, 1));
             w.write(_root / TerrainExtract::TERRAIN_DRS);
         },
         keep, "(Data/terrain.drs): terrain 0 (grass) has no sprite 15001"},
        {"no palette", [&] { DrsWriter().write(_root / TerrainExtract::INTERFACE_DRS); }, keep,
         "The terrain palette could not be read (Data/interfac.drs)"},
        {"a terrain archive that is not one",
         [&] { test::write_bytes(_root / TerrainExtract::TERRAIN_DRS, Bytes(70, 0xFF)); }, keep,
         "The terrain tiles could not be read (Data/terrain.drs): "},
    };
    for (const Case& c : cases) {
        // Restores all inputs before each case; otherwise the mask file removed by one case would
        // still be missing in the next.
        test::write_terrain_inputs(_root, _rows, 1);
        c.damage();
        const Result<JsonValue> r = run(c.rules(_rows));
        EXPECT_NE(r.error().find(c.says), std::string::npos) << c.what << ": " << r.error();
        EXPECT_FALSE(r.ok()) << c.what;
    }
}

TEST_F(TerrainExtractFailure, CutOrFlippedTerrainArchiveNeverCrashes) {
    const Bytes good = test::read_bytes(_root / TerrainExtract::TERRAIN_DRS);
    const fs::path drs = _root / TerrainExtract::TERRAIN_DRS;
    // Any cut loses at least the last sprite.
    for (std::size_t n : {std::size_t{0}, std::size_t{60}, std::size_t{200}, good.size() / 2, good.size() - 1}) {
        // Each cut starts from the intact bytes, so the cuts don't add up.
        test::write_bytes(drs, Bytes(good.begin(), good.begin() + long(n)));
        EXPECT_NE(run().error().find("(Data/terrain.drs)"), std::string::npos) << n;
    }
    // Flips in the index move, drop or corrupt sprites (a flip inside a
    // sprite's pixels cannot be told from a picture): a reason or a whole
    // catalogue, never a crash.
    test::LogCapture quiet;
    // The end of the index, with one entry for each of the 13 terrains. The flips stay below it.
    const std::size_t index_end = Drs::HEADER_SIZE + Drs::TABLE_SIZE + 13 * Drs::ENTRY_SIZE;
    // A fixed seed used without a distribution gives the same flips on every platform, so a
    // failing round can be repeated.
    std::mt19937 rng(77);
    for (int i = 0; i < 6; ++i) {
        Bytes b = good;
        // The right side of ^= is evaluated first, so the bit is drawn before the offset. Two
        // flips may land on the same bit and cancel out, which the check below allows.
        for (int k = 0; k < 2; ++k) b[56 + rng() % (index_end - 56)] ^= static_cast<uint8_t>(1u << (rng() % 8));
        test::write_bytes(drs, b);
        const Result<JsonValue> r = run();
        // A failed run gives false on both sides and passes, and the short circuit keeps its
        // missing value from being read. A successful run passes only if its catalogue is an
        // object.
        EXPECT_EQ(r.ok(), r.ok() && r->is_object()) << i << ": " << r.error();
    }
}

}  // namespace
}  // namespace quill
