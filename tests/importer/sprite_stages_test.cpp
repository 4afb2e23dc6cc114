// The base and units stages run by the import driver: resuming the units
// stage gives the same store as one run, and damaged archives end the run
// with a message while the store stays readable.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/files.h"
#include "engine/json.h"
#include "game_folder_fixture.h"
#include "importer/ai_stage.h"
#include "importer/base_stage.h"
#include "importer/importer.h"
#include "importer/rules_stage.h"
#include "importer/sounds_stage.h"
#include "importer/terrain_stage.h"
#include "support/hooked_import.h"
#include "support/sprite_fixtures.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "unit_scene_fixture.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, holding both the game files and the private root, so no
// store is shared between tests.
class SpriteStagesTest : public ::testing::Test {
protected:
    void SetUp() override { Files::set_private_root(_tmp.path() / "home"); }
    // Runs before the members are destroyed, so the private root no longer points into _tmp when
    // that goes away.
    void TearDown() override { Files::set_private_root({}); }

    // The real base and units stages over `scene`; the rules stage hands over
    // its tables, and the later stages succeed without work.
    ImportStages stages(const test::UnitScene& scene, bool real_base) {
        // Starts from the standard set and swaps single stages, so the units stage is the real one
        // in every run.
        ImportStages s = ImportStages::standard();
        using Ctx = ImportStage::Context;
        // The lambda keeps a reference to the scene, which must therefore outlive the run that
        // uses these stages.
        s.set(std::make_shared<RulesStage>([&scene](const Ctx&) -> Result<JsonValue> {
            return JsonValue{{"rules", scene.rules}, {"graphics", scene.graphics}};
        }));
        // With an empty base result the run reaches the units stage without cutting base sprites,
        // so a failure over a damaged archive then comes from the units stage.
        if (!real_base) {
            s.set(std::make_shared<BaseStage>([](const Ctx&) -> Result<JsonValue> {
                return JsonValue{{"anims", JsonValue::object()}};
            }));
        }
        s.set(std::make_shared<TerrainStage>([](const Ctx&, const JsonValue&) -> Result<JsonValue> {
            return JsonValue{{"tiles", JsonValue::object()}};
        }));
        s.set(std::make_shared<SoundsStage>([](const Ctx&) -> Result<JsonValue> { return JsonValue::object(); },
                                            [](const Ctx&, const JsonValue&) -> Result<int> { return 3; }));
        s.set(std::make_shared<AiStage>([](const Ctx&) -> Result<int> { return 30; }));
        return s;
    }

    Importer::Snapshot run(ImportStages s) { return test::HookedImport(std::move(s)).run(_game); }

    fs::path store() const { return Importer::store_dir(); }

    test::TempDir _tmp;
    fs::path _game = _tmp.path() / "game";
};

TEST_F(SpriteStagesTest, AUnitsStageStoppedAndResumedWritesTheSameStoreAsOneRun) {
    const test::UnitScene scene = test::UnitScene::standard(10);
    scene.art.write(_game);
    ASSERT_EQ(run(stages(scene, false)).state, "done");
    // The uninterrupted run is the reference: the store's files with their contents. The size
    // check below keeps the later comparison from passing on a nearly empty store.
    const std::map<std::string, std::string> want = test::store_files(store());
    ASSERT_TRUE(want.count("units.json"));
    ASSERT_GT(want.size(), 30u);

    for (std::size_t stop_at : {std::size_t{19}, std::size_t{41}}) {
        // Clears the finished store of the reference run or the previous pass, so the stopped run
        // starts from nothing.
        Importer::erase();
        test::HookedImport stopped(stages(scene, false));
        Importer::Snapshot s = stopped.stop_at_task(stop_at).run(_game);
        ASSERT_EQ(s.state, "cancelled") << stop_at;
        // Progress is expected in whole batches of 20, counting the task at which the stop was
        // asked for. Stopping at 19 gives 20 / 20 * 20 = 20; stopping at 41 gives 42 / 20 * 20 =
        // 40, so the resumed run goes back to task 40.
        const std::size_t saved = (stop_at + 1) / 20 * 20;
        JsonValue prog = Json::read_file(store() / "progress.json").value_or(JsonValue());
        EXPECT_EQ(prog["units_next"], saved) << stop_at;
        EXPECT_FALSE(fs::exists(store() / "units.json"));

        // New stages and a new driver object, so the resumed run takes nothing from the stopped
        // one's objects.
        test::HookedImport resumed(stages(scene, false));
        s = resumed.run(_game);
        ASSERT_EQ(s.state, "done") << s.error;
        EXPECT_TRUE(s.resumed);
        EXPECT_EQ(resumed.first_task(), saved);
        EXPECT_EQ(test::store_files(store()), want) << "stopped at " << stop_at;
    }
}

TEST_F(SpriteStagesTest, ADamagedSpriteArchiveEndsTheRunWithAMessageAndAReadableStore) {
    test::UnitScene scene = test::UnitScene::standard();
    test::SpriteArt art = test::SpriteArt::base();
    // insert keeps entries that already exist, so where both sets hold an identifier the base
    // sprite wins. The merged archive serves the real base stage and the units stage alike.
    art.graphics.insert(scene.art.graphics.begin(), scene.art.graphics.end());
    scene.art = art;
    // real_base decides which stage meets the damage first, and done lists the stages that must
    // have finished before it. The second cut removes very little: 50000 bytes become 49950, and
    // even a file under 1000 bytes loses one through the integer division.
    const struct {
        const char* name;
        bool real_base;
        std::function<void(std::string&)> damage;
        const char* message;
        std::vector<std::string> done;
    } cases[] = {
        {"cut short",
         true,
         [](std::string& b) { b.resize(b.size() * 3 / 5); },
         "Data/graphics.drs could not be read: ",
         {"rules"}},
        {"cut by its last bytes, units",
         false,
         [](std::string& b) { b.resize(b.size() * 999 / 1000); },
         "past the end of the archive (the file is cut short",
         {"rules", "base"}},
        {"flipped index",
         true,
         [](std::string& b) { b[59] ^= 0x20; },
         "Data/graphics.drs could not be read",
         {"rules"}},
        {"flipped index, units",
         false,
         [](std::string& b) { b[58] ^= 0x01; },
         "Data/graphics.drs could not be read",
         {"rules", "base"}},
    };
    // Every pass erases the store and writes intact archives again, so neither damage nor progress
    // carries over from the case before.
    for (const auto& c : cases) {
        Importer::erase();
        scene.art.write(_game);
        std::string bytes = test::read_file(_game / "Data/graphics.drs");
        c.damage(bytes);
        test::write_file(_game / "Data/graphics.drs", bytes);
        test::LogCapture quiet;
        Importer::Snapshot s = run(stages(scene, c.real_base));
        EXPECT_EQ(s.state, "error") << c.name;
        EXPECT_NE(s.error.find(c.message), std::string::npos) << c.name << ": " << s.error;

        EXPECT_FALSE(Importer::complete()) << c.name;
        EXPECT_TRUE(Importer::has_unfinished()) << c.name;
        std::optional<JsonValue> prog = Json::read_file(store() / "progress.json");
        ASSERT_TRUE(prog.has_value()) << c.name;
        // Compares the list in order, so a failed stage recorded as done, or a finished one left
        // out, fails here.
        EXPECT_EQ((*prog)["done"], JsonValue(c.done)) << c.name;
        std::optional<JsonValue> rules = Json::read_file(store() / "data/rules.json");
        ASSERT_TRUE(rules && rules->is_object()) << c.name;
        for (const auto& [rel, content] : test::store_files(store())) {
            // extension() gives the last suffix only: a leftover units.json.part counts as .part
            // and is caught here, not by the JSON check below.
            EXPECT_NE(fs::path(rel).extension(), ".part") << c.name << ": " << rel;
            if (fs::path(rel).extension() == ".json") {
                EXPECT_TRUE(Json::parse(content).has_value()) << rel;
            }
        }
    }
}

}  // namespace
}  // namespace quill
