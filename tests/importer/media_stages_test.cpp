// The terrain, sounds and rule-script stages inside the import driver:
// damaged inputs end the run with a message and leave the store readable
// and resumable; repaired inputs complete it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/json.h"
#include "formats/classic_ids.h"
#include "formats/drs_writer.h"
#include "formats/pal_writer.h"
#include "game_folder_fixture.h"
#include "importer/ai_extract.h"
#include "importer/base_stage.h"
#include "importer/importer.h"
#include "importer/rules_stage.h"
#include "importer/sound_extract.h"
#include "importer/sounds_stage.h"
#include "importer/terrain_extract.h"
#include "importer/units_stage.h"
#include "media_fixture.h"
#include "support/hooked_import.h"
#include "support/sprite_fixtures.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// A task list with no tasks, so the units stage finishes without any sprite work and still has a
// record with an empty unit table to hand on.
class NoUnits : public UnitTaskList {
public:
    std::size_t task_count() const override { return 0; }
    std::string describe(std::size_t) const override { return ""; }
    Status run_task(std::size_t) override { return {}; }
    JsonValue& man() override { return _man; }

private:
    JsonValue _man = {{"units", JsonValue::object()}};
};

using Ctx = ImportStage::Context;

// The sound list of the rules: every effect, resource 300 on.
JsonValue sound_record() {
    // The resource ids must match those SetUp gives the WAV entries of the sound archive, which
    // also start at 300 and follow the order of SOUNDS.
    JsonValue items = JsonValue::array();
    for (std::size_t i = 0; i < SoundExtract::SOUNDS.size(); ++i)
        items.push_back({{"filename", std::string(SoundExtract::SOUNDS[i]) + ".wav"}, {"resource_id", 300 + i}});
    return {{"sounds", JsonValue::array({{{"sound_items", items}}})}};
}

// The real terrain, sounds and ai stages after stand-ins for the earlier ones.
ImportStages media_stages() {
    ImportStages s = ImportStages::standard();
    // The terrain table comes from the same rows as the sprites SetUp writes, so each sprite id
    // named here exists in terrain.drs.
    s.set(std::make_shared<RulesStage>([](const Ctx&) -> Result<JsonValue> {
        return JsonValue{{"rules", test::terrain_rules(test::terrain_rows())}, {"graphics", JsonValue::object()}};
    }));
    s.set(std::make_shared<BaseStage>([](const Ctx&) -> Result<JsonValue> {
        return JsonValue{{"anims", JsonValue::object()}};
    }));
    s.set(std::make_shared<UnitsStage>([](const Ctx&, const JsonValue&, const JsonValue&) {
        return Result<std::unique_ptr<UnitTaskList>>(std::make_unique<NoUnits>());
    }));
    // This is the real sounds stage; only its source of the sound list is replaced, so no rules
    // file has to be unpacked.
    s.set(std::make_shared<SoundsStage>([](const Ctx&) -> Result<JsonValue> { return sound_record(); }));
    return s;
}

class MediaStages : public ::testing::Test {
protected:
    void SetUp() override {
        // The private root is static state shared by the process. It has to point into the
        // temporary folder before a run, and TearDown clears it so that a later test does not
        // inherit a deleted path.
        Files::set_private_root(_home);
        test::make_game_folder(_game);
        // One frame per terrain keeps the setup quick; terrain 0 still gets its 101 frames.
        test::write_terrain_inputs(_game, test::terrain_rows(), 1);
        DrsWriter sounds;
        // Each sound is one sample longer than the one before, so no two entries hold the same
        // bytes.
        for (uint32_t i = 0; i < SoundExtract::SOUNDS.size(); ++i)
            sounds.add("wav", 300 + i, test::wav_bytes(8 + i, 1));
        sounds.write(_game / SoundExtract::SOUNDS_DRS);
        DrsWriter().write(_game / SoundExtract::SOUNDS_X1_DRS);
        scripts(29);
    }
    void TearDown() override { Files::set_private_root({}); }

    // Replaces the whole archive with n scripts under consecutive ids from FIRST. The test below
    // relies on 24 being too few and 25 being enough.
    void scripts(int n) {
        DrsWriter w;
        for (int id = AiExtract::FIRST; id < AiExtract::FIRST + n; ++id) w.add("bina", uint32_t(id), Bytes(40, 'x'));
        w.write(_game / AiExtract::ARCHIVE);
    }
    Importer::Snapshot run() {
        test::LogCapture quiet;
        // Every call builds new stages and a new import, so what a later run knows of an earlier
        // one comes from the store on disk.
        return test::HookedImport(media_stages()).run(_game);
    }
    // Gives the finished stages in recorded order, or an empty list when the progress file cannot
    // be read.
    std::vector<std::string> done() const {
        std::optional<JsonValue> p = Json::read_file(store() / "progress.json");
        std::vector<std::string> out;
        if (p)
            for (const JsonValue& k : (*p)["done"]) out.push_back(k.get<std::string>());
        return out;
    }
    fs::path store() const { return _home / "gamedata"; }

    // Must be declared before the two paths below, since members are initialised in declaration
    // order and both are built from it.
    test::TempDir _tmp;
    fs::path _home = _tmp.path() / "home";
    fs::path _game = _tmp.path() / "Stonecrown";
};

TEST_F(MediaStages, DamagedInputsStopTheRunAndARepairedCopyCompletesIt) {
    const fs::path mask = _game / TerrainExtract::BLEND_FILE;
    const Bytes blend = test::read_bytes(mask);
    // Keeps the first third of the mask file, so the terrain stage fails after three stages have
    // already been recorded.
    test::write_bytes(mask, Bytes(blend.begin(), blend.begin() + blend.size() / 3));
    Importer::Snapshot s = run();
    EXPECT_EQ(s.state, "error");
    // Only the start of the message is compared; what follows the prefix is left open.
    EXPECT_EQ(s.error.rfind("The blend-mask file (Data/blendomatic_x1.dat) is damaged: it is cut short", 0), 0u)
        << s.error;
    EXPECT_EQ(done(), (std::vector<std::string>{"rules", "base", "units"}));
    EXPECT_FALSE(fs::exists(store() / "terrain.json"));
    EXPECT_FALSE(Importer::complete());
    EXPECT_TRUE(Json::read_file(store() / "data/rules.json"));

    test::write_bytes(mask, blend);
    const fs::path sounds = _game / SoundExtract::SOUNDS_DRS;
    const Bytes sound_bytes = test::read_bytes(sounds);
    test::write_bytes(sounds, Bytes(sound_bytes.begin(), sound_bytes.begin() + 90));
    // The palette has to stay because the terrain stage runs again in the next import and
    // completes there. The sound has to go, or the later run with an empty sound archive would
    // still find one.
    DrsWriter palette_only;  // without the interface's one sound
    const std::string pal = PalWriter::text(test::ramp_palette());
    palette_only.add("bina", ClassicIds::INTERFACE_PALETTE, Bytes(pal.begin(), pal.end()));
    palette_only.write(_game / SoundExtract::INTERFACE_DRS);
    s = run();
    EXPECT_EQ(s.error.rfind("The sound archive (Data/sounds.drs) could not be read: ", 0), 0u) << s.error;
    EXPECT_EQ(done(), (std::vector<std::string>{"rules", "base", "units", "terrain"}));
    // A readable archive without entries moves the failure from the archive itself to the number
    // of sounds found.
    DrsWriter().write(sounds);  // whole, but without a sound
    s = run();
    EXPECT_EQ(s.error, "No sounds could be read");
    EXPECT_EQ(done(), (std::vector<std::string>{"rules", "base", "units", "terrain"}));
    std::optional<JsonValue> terrain = Json::read_file(store() / "terrain.json");
    ASSERT_TRUE(terrain);
    // File names in terrain.json are relative to the store, and the output of a finished stage
    // must survive the later failures.
    for (const auto& [id, rec] : (*terrain)["tiles"].items())
        EXPECT_TRUE(fs::exists(store() / rec["file"].get<std::string>())) << id;
    EXPECT_TRUE(fs::exists(store() / (*terrain)["blend"]["file"].get<std::string>()));
    EXPECT_TRUE(fs::exists(store() / (*terrain)["overlay"]["file"].get<std::string>()));

    test::write_bytes(sounds, sound_bytes);
    // Called for interfac.drs, which gets its sound back; the terrain files are rewritten as well,
    // though that stage is already recorded as done.
    test::write_terrain_inputs(_game, test::terrain_rows(), 1);
    // One script short of the 25 that suffice below, so the sounds stage passes and the scripts
    // stage is the one that fails.
    scripts(24);
    s = run();
    EXPECT_EQ(s.error, "The computer player's scripts could not be read (Data/gamedata_x1.drs)");
    EXPECT_FALSE(Importer::complete());

    scripts(25);
    s = run();
    EXPECT_EQ(s.state, "done") << s.error;
    // The final run has to continue from the recorded stages instead of starting over.
    EXPECT_TRUE(s.resumed);
    EXPECT_TRUE(Importer::complete());
    EXPECT_EQ(std::distance(fs::directory_iterator(store() / "snd"), fs::directory_iterator()), 55);
    EXPECT_TRUE(fs::exists(store() / "ai/x1_60025.txt"));
    EXPECT_TRUE(fs::is_directory(store() / "music"));
}

TEST_F(MediaStages, TheSoundsStageShowsItsOwnTexts) {
    std::vector<std::string> texts;
    Ctx ctx;
    ctx.root = _game;
    ctx.store = store();
    ctx.progress = [&](const std::string& t) { texts.push_back(t); };
    // Reading the rules again reports as the rules stage does; none of it may show.
    SoundsStage stage([](const Ctx& c) -> Result<JsonValue> {
        // These two reports go through the context the stage passes in, not the test's own, so the
        // stage can keep them from reaching texts.
        c.report("Unpacking the rules file");
        c.report("Reading units, buildings and technologies");
        return sound_record();
    });
    test::write_bytes(_game / "Sound/music/music1.mp3", Bytes(100, 1));
    test::LogCapture quiet;
    const Status s = stage.run(ctx);
    EXPECT_TRUE(s.ok()) << s.error();
    // Comparing the whole list also catches a stray report, not only a missing one; the track
    // music1.mp3 is shown under its short name.
    EXPECT_EQ(texts, (std::vector<std::string>{"Sound effects", "Music m1.mp3"}));
}

}  // namespace
}  // namespace quill
