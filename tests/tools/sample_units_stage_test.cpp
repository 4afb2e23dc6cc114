// The sprite stages on the sample copy, end to end: an import stopped in the
// middle of the units stage and run again writes, byte for byte, the sheets
// and catalogues of one uninterrupted import (the packed store the build
// made from the same copy, or one made here when the build carries none).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "../engine/temp_dir.h"
#include "../formats/sprite_fixtures.h"
#include "../importer/stage_fixtures.h"
#include "engine/files.h"
#include "engine/json.h"
#include "importer/importer.h"
#include "importer/units_stage.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

int run_tool(const std::string& tool, const std::string& args) {
    const std::string cmd = std::string("'") + QUILL_BINARY_DIR + "/" + tool + "' " + args + " > /dev/null 2>&1";
    const int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string read_all(const fs::path& p) { return Files::read_file(p, std::size_t{1} << 30).value_or("<unreadable>"); }

TEST(SampleUnitsStage, StoppedAndRunAgainItWritesWhatOneImportWrites) {
    test::TempDir dir;
    fs::path game = fs::path(QUILL_BINARY_DIR) / "sample_copy";
    fs::path want = fs::path(QUILL_BINARY_DIR) / "assets" / "stc";
    if (!fs::is_regular_file(want / ".complete") || !fs::is_directory(game)) {
        game = dir.path() / "game";
        ASSERT_EQ(run_tool("make_sample_copy", quoted(game)), 0);
        ASSERT_EQ(run_tool("import_dat", quoted(game) + " --home " + quoted(dir.path() / "one")), 0);
        want = dir.path() / "one" / "gamedata";
    }

    Importer* running = nullptr;
    auto import = [&](std::function<void(std::size_t)> hook) {
        ImportStages s = ImportStages::standard();
        s.set(std::make_shared<UnitsStage>(test::hooked_extract(hook)));
        Importer imp(std::move(s));
        running = &imp;
        imp.start(game.string());
        imp.wait();
        running = nullptr;
        return imp.snapshot();
    };
    constexpr std::size_t STOP_AT = 47;
    Files::set_private_root(dir.path() / "two");
    const fs::path got = Importer::store_dir();
    test::LogCapture quiet;
    Importer::Snapshot s = import([&](std::size_t i) {
        if (i == STOP_AT && running) running->cancel();
    });
    EXPECT_EQ(s.state, "cancelled");
    EXPECT_EQ(Json::read_file(got / "progress.json").value_or(JsonValue())["units_next"], 40);
    std::size_t first = SIZE_MAX;
    s = import([&](std::size_t i) { first = std::min(first, i); });
    Files::set_private_root({});
    ASSERT_EQ(s.state, "done") << s.error;
    EXPECT_TRUE(s.resumed);
    EXPECT_EQ(first, 40u);

    std::optional<JsonValue> manifest = Json::read_file(got / "manifest.json");
    std::optional<JsonValue> units = Json::read_file(got / "units.json");
    ASSERT_TRUE(manifest && units);
    EXPECT_EQ(read_all(got / "units.json"), read_all(want / "units.json"));
    EXPECT_EQ(read_all(got / "manifest.json"), read_all(want / "manifest.json"));
    std::set<std::string> sheets;
    test::catalogue_files(*manifest, sheets);
    EXPECT_EQ(sheets.size(), 122u);
    test::catalogue_files(*units, sheets);
    for (const std::string& f : sheets) EXPECT_EQ(read_all(got / f), read_all(want / f)) << f;

    // Every set a unit names is in the catalogue; every building look says whose and which style.
    const JsonValue& anims = (*units)["anims"];
    EXPECT_GT((*units)["units"].size(), 50u);
    for (const auto& [id, entry] : (*units)["units"].items()) {
        for (const auto& [set, stem] : entry["anims"].items()) {
            const std::string key = stem.get<std::string>();
            EXPECT_TRUE(anims.contains(key + "_blue") || anims.contains(key + "_red")) << id << " " << set;
        }
    }
    for (const auto& [key, look] : (*units)["buildings"].items()) {
        EXPECT_FALSE(Json::get_string(look, "name", "").empty()) << key;
        EXPECT_TRUE(look.contains("style")) << key;
    }
    // The Town Center the units stage layers from its deltas stands where the base stage's does.
    const JsonValue& tc = (*units)["buildings"]["109"];
    const JsonValue& base_tc = (*manifest)["buildings"]["tc"];
    for (const char* k : {"w", "h", "hx", "hy"}) EXPECT_EQ(tc[k], base_tc[k]) << k;

    const fs::path screens = fs::path(QUILL_BINARY_DIR) / "screens";
    fs::create_directories(screens);
    const std::pair<const char*, const char*> shots[] = {{"a_vm_walk.png", "sample_villager_walk.png"},
                                                         {"b_tc.png", "sample_town_center.png"},
                                                         {"bld_109.png", "sample_town_center_units.png"}};
    for (const auto& [from, to] : shots) {
        std::error_code ec;
        fs::copy_file(got / from, screens / to, fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << from;
    }
}

}  // namespace
}  // namespace quill
