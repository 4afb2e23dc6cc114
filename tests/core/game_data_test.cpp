/*
 * Checks how the game finds its data store and reads files from it. The fixture points both
 * possible places, a packed folder and an import under the private root, into a temporary folder,
 * and the tests fill them with small stores. The search result is cached in static state, so a
 * change to files or environment shows after rescan, and the fixture rescans at set-up and
 * tear-down.
 */
#include "core/game_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/files.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& p, const std::string& content = "{}") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// The tag in the manifest tells later which store was read. The .complete marker that an imported
// store needs is left to the caller.
void make_store(const fs::path& dir, const std::string& tag) {
    touch(dir / "manifest.json", R"({"store":")" + tag + R"("})");
    touch(dir / "data/rules.json", R"({"units":{}})");
}

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        _tmp = _dir.path();
        _packed = _tmp / "assets" / "stc";
        _imported = _tmp / "home" / "gamedata";
        Files::set_private_root(_tmp / "home");
        GameData::set_packed_dir_for_test(_packed);
        ::unsetenv("STC_DATA");
        GameData::rescan();
    }
    void TearDown() override {
        ::unsetenv("STC_DATA");
        GameData::set_packed_dir_for_test({});
        Files::set_private_root({});
        GameData::rescan();
    }
    test::TempDir _dir;
    fs::path _tmp, _packed, _imported;
};

TEST_F(GameDataTest, ChoosesTheStoreByPackageEnvironmentAndMarker) {
    // The packed store wins when both exist. An import counts once its marker is there, and
    // STC_DATA=imported rules out the packed store even when no import is usable.
    const struct {
        bool packed, imported, marker, imported_only;
        std::string want;  // "", "packed" or "imported"
    } cases[] = {
        {false, false, false, false, ""},
        {true, false, false, false, "packed"},
        {true, true, true, false, "packed"},
        {false, true, false, false, ""},  // a half-finished import is not a store
        {false, true, true, false, "imported"},
        {true, true, true, true, "imported"},
        {true, false, false, true, ""},
        {true, true, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.packed << c.imported << c.marker << c.imported_only);
        std::error_code ec;
        // Rows share the folders, so both are emptied first; the error_code form reports failure
        // without throwing.
        fs::remove_all(_packed, ec);
        fs::remove_all(_imported, ec);
        if (c.packed) make_store(_packed, "packed");
        if (c.imported) make_store(_imported, "imported");
        if (c.marker) touch(_imported / ".complete", "1");
        if (c.imported_only) {
            ::setenv("STC_DATA", "imported", 1);
        } else {
            ::unsetenv("STC_DATA");
        }
        GameData::rescan();
        EXPECT_EQ(GameData::ready(), !c.want.empty());
        EXPECT_EQ(GameData::bundled(), c.want == "packed");
        EXPECT_EQ(GameData::root(), c.want == "" ? fs::path() : c.want == "packed" ? _packed : _imported);
        if (!c.want.empty()) {
            std::optional<JsonValue> man = GameData::json("manifest.json");
            ASSERT_TRUE(man.has_value());
            EXPECT_EQ((*man)["store"], c.want);
        } else {
            EXPECT_FALSE(GameData::json("manifest.json").has_value());
            EXPECT_EQ(GameData::text("manifest.json"), "");
            EXPECT_FALSE(GameData::exists("manifest.json"));
        }
    }
}

TEST_F(GameDataTest, SearchIsCachedUntilRescan) {
    EXPECT_FALSE(GameData::ready());
    make_store(_imported, "imported");
    touch(_imported / ".complete", "1");
    // The store is complete on disk, but the answer cached by the first ready call still holds.
    EXPECT_FALSE(GameData::ready());
    GameData::rescan();
    EXPECT_TRUE(GameData::ready());
    fs::remove_all(_imported);
    GameData::rescan();
    EXPECT_FALSE(GameData::ready());
}

TEST_F(GameDataTest, ReadsOnlyFilesInsideTheStore) {
    make_store(_packed, "packed");
    touch(_packed / "snd/a.wav", "RIFF");
    touch(_packed / "bad.json", "{\"a\":");
    // This file exists beside the store, so a refusal below cannot be put down to a missing file.
    touch(_tmp / "assets" / "secret.txt", "outside");
    GameData::rescan();
    EXPECT_TRUE(GameData::exists("snd/a.wav"));
    EXPECT_FALSE(GameData::exists("snd"));  // a folder is not a file
    EXPECT_FALSE(GameData::exists("snd/b.wav"));
    EXPECT_EQ(GameData::text("snd/a.wav"), "RIFF");
    EXPECT_FALSE(GameData::json("bad.json").has_value());
    EXPECT_FALSE(GameData::json("missing.json").has_value());
    ASSERT_TRUE(GameData::json("data/rules.json").has_value());
    // The first two names climb to that file. An absolute path replaces the store root when joined
    // with the / operator, and the empty name is the store folder itself.
    for (const char* name : {"../secret.txt", "snd/../../secret.txt", "/etc/hostname", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(GameData::exists(name));
        EXPECT_EQ(GameData::text(name), "");
        EXPECT_FALSE(GameData::json(name).has_value());
    }
}

TEST_F(GameDataTest, RescanFromAnotherThreadWhileQuerying) {
    make_store(_packed, "packed");
    GameData::rescan();
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) GameData::rescan();
    });
    int ready = 0;
    // A rescan can fall between these two queries. The store does not change, so a rescan must not
    // expose a half-made or emptied result, which would lower the count.
    for (int i = 0; i < 2000; ++i) ready += GameData::ready() && GameData::bundled() ? 1 : 0;
    stop = true;
    // Destroying a thread that is still joinable ends the program, and the worker uses stop by
    // reference, so it is joined while stop is alive.
    worker.join();
    EXPECT_EQ(ready, 2000);
}

}  // namespace
}  // namespace quill
