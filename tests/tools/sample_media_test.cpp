// make_sample_copy and import_dat end to end, looked at through the
// terrain, sounds and rule-script stages: what they wrote is what the
// match's readers expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/terrain_blend.h"
#include "core/terrain_catalog.h"
#include "engine/ascii.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/json.h"
#include "formats/classic_ids.h"
#include "formats/drs.h"
#include "importer/ai_extract.h"
#include "importer/sound_extract.h"
#include "importer/terrain_extract.h"
#include "support/sample_copy.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

std::optional<Image> picture(const fs::path& p) { return Image::load_png(p.string()); }

// A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use game() and
// store() without asking again whether the copy was made. They read one shared copy and must leave
// its files as they are.
class SampleMedia : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sample().ok()) << sample().error(); }
    static const test::SampleCopy& sample() { return test::SampleCopy::shared(); }
    static const fs::path& game() { return sample().game(); }
    static const fs::path& store() { return sample().store(); }
};

TEST_F(SampleMedia, TerrainSheetsMasksAndOverlaysAsTheMatchReadsThem) {
    ASSERT_TRUE(fs::is_regular_file(store() / ".complete"));
    std::optional<JsonValue> rec = Json::read_file(store() / "terrain.json");
    ASSERT_TRUE(rec);
    // Equal counts, together with the lookup by id below, leave no room for a tile nobody wanted,
    // as long as the ids in WANT differ.
    ASSERT_EQ((*rec)["tiles"].size(), TerrainExtract::WANT.size());
    for (const TerrainExtract::Want& w : TerrainExtract::WANT) {
        const JsonValue& t = (*rec)["tiles"][std::to_string(w.id)];
        EXPECT_EQ(t["name"], w.name);
        EXPECT_EQ(t["frames"], 100) << w.name;
        std::optional<Image> sheet = picture(store() / t["file"].get<std::string>());
        ASSERT_TRUE(sheet) << w.name;
        EXPECT_EQ(sheet->size(), (Vec2i{990, 510}));
        // Frames lie ten to a row in cells of 99 by 51, so frame 66 is column 6, row 6. Its cell
        // starts at 594, 306; the one-pixel border and half of the 97 by 49 picture lead to 643,
        // 331, the middle of the tile.
        EXPECT_EQ(sheet->pixel(99 * 6 + 1 + 48, 51 * 6 + 1 + 24).a, 255) << w.name << ": frame 66 is drawn";
    }
    // The record may list more modes than MODES, but the sheet's height has to follow: 9 modes
    // would need 3069 by 459.
    const int modes = (*rec)["blend"]["modes"].get<int>();
    EXPECT_GE(modes, TerrainExtract::MODES);
    std::optional<Image> blend = picture(store() / "terrain/blend.png");
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->size(), (Vec2i{31 * 99, modes * 51}));
    const JsonValue& combos = (*rec)["overlay"]["combos"];
    // With no combos the last loop would run zero times and pass, so an empty list has to fail
    // here.
    EXPECT_FALSE(combos.empty());
    std::optional<Image> overlay = picture(store() / "terrain/overlay.png");
    ASSERT_TRUE(overlay);
    // Each combo takes four rows of 31 masks; 5 combos would make the sheet 1020 pixels high.
    EXPECT_EQ(overlay->size(), (Vec2i{31 * 99, int(combos.size()) * 4 * 51}));

    // The match blends with the table the overlays were cut with.
    for (std::size_t r = 0; r < 8; ++r)
        for (std::size_t c = 0; c < 8; ++c) EXPECT_EQ(TerrainExtract::LOOK[r][c], TerrainBlend::LOOK[r][c]) << r << c;
    TerrainCatalog catalog;
    ASSERT_TRUE(catalog.load(store()));
    for (const TerrainExtract::Want& w : TerrainExtract::WANT) EXPECT_NE(catalog.tile(w.id, 99), nullptr) << w.name;
    for (const JsonValue& c : combos) {
        // Masks count from 0 to 30, so these are the first, a middle and the last column.
        for (int mask : {0, 16, 30}) {
            const Image* piece = catalog.overlay_tile(c[0].get<int>(), c[1].get<int>(), mask, 3);
            ASSERT_NE(piece, nullptr) << c.dump() << " mask " << mask;
            EXPECT_EQ(piece->size(), (Vec2i{97, 49}));
        }
    }
}

TEST_F(SampleMedia, EverySoundTheMusicAndTheRuleScripts) {
    // Comparing whole sets catches a missing sound as well as a stray file in snd.
    std::set<std::string> want, got;
    for (const char* name : SoundExtract::SOUNDS) {
        want.insert(Ascii::lower(name) + ".wav");
    }
    for (const SoundExtract::InterfaceSound& s : SoundExtract::INTERFACE_SOUNDS)
        want.insert(std::string(s.name) + ".wav");
    for (const auto& e : fs::directory_iterator(store() / "snd")) {
        got.insert(e.path().filename().string());
        std::optional<std::vector<uint8_t>> wav = Files::read_bytes(e.path(), SoundExtract::MAX_SOUND_BYTES);
        ASSERT_TRUE(wav);
        EXPECT_TRUE(SoundExtract::is_wav(*wav)) << e.path();
    }
    EXPECT_EQ(got, want);
    for (const SoundExtract::Track& t : SoundExtract::MUSIC) {
        const fs::path m = store() / "music" / t.target;
        ASSERT_TRUE(fs::is_regular_file(m)) << t.target;
        // A source longer than MUSIC_BYTES must come out at exactly that length, and a shorter one
        // keeps its own. The contents are not compared.
        EXPECT_EQ(fs::file_size(m),
                  std::min<std::uintmax_t>(fs::file_size(game() / t.source), ClassicIds::MUSIC_BYTES));
    }

    Result<Drs> archive = Drs::open(game() / AiExtract::ARCHIVE);
    ASSERT_TRUE(archive);
    int scripts = 0;
    for (int id = AiExtract::FIRST; id <= AiExtract::LAST; ++id) {
        const fs::path f = store() / ("ai/x1_" + std::to_string(id) + ".txt");
        // Existence must agree both ways; an id absent from both sides passes and is skipped.
        EXPECT_EQ(fs::exists(f), archive->has("bina", id)) << id;
        if (!fs::exists(f)) continue;
        ++scripts;
        EXPECT_EQ(Files::read_bytes(f, AiExtract::MAX_SCRIPT_BYTES), archive->get_file("bina", id)) << id;
    }
    // An empty archive and an empty store would agree on each id, so the loop proves little
    // without a minimum count.
    EXPECT_GE(scripts, 25);
    for (int id : {60001, 60026, 60027}) EXPECT_TRUE(archive->has("bina", id)) << id;
}

}  // namespace
}  // namespace quill
