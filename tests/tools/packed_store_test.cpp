#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/image.h"
#include "engine/json.h"
#include "support/store_files.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The store the build imported from the sample copy, beside the executables.
fs::path store() { return fs::path(QUILL_BINARY_DIR) / "assets" / "stc"; }

std::size_t count_in(const fs::path& dir, const std::string& extension) {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == extension) ++n;
    return n;
}

TEST(PackedStore, IsACompleteImportOfTheSampleCopy) {
    if (!fs::exists(store())) GTEST_SKIP() << "this build carries no packed store";
    EXPECT_TRUE(fs::is_regular_file(store() / ".complete"));
    for (const char* data : {"data/rules.json", "data/graphics.json"})
        EXPECT_TRUE(Json::read_file(store() / data).has_value()) << data;

    std::set<std::string> base;
    for (const char* catalogue : {"manifest.json", "units.json", "terrain.json"}) {
        std::optional<JsonValue> json = Json::read_file(store() / catalogue);
        ASSERT_TRUE(json.has_value()) << catalogue;
        std::set<std::string> files;
        test::catalogue_files(*json, files);
        EXPECT_FALSE(files.empty()) << catalogue;
        for (const std::string& f : files) EXPECT_TRUE(fs::is_regular_file(store() / f)) << catalogue << ": " << f;
        if (std::string(catalogue) == "manifest.json") base = files;
    }
    EXPECT_EQ(base.size(), 122u);  // the base stage's sheets

    // The Town Center composed by hotspots (base stage) and by its graphic's
    // parts (units stage) is one picture: the parts sit where their hotspots say.
    std::optional<Image> fixed = Image::load_png((store() / "b_tc.png").string());
    std::optional<Image> layered = Image::load_png((store() / "bld_109.png").string());
    ASSERT_TRUE(fixed && layered);
    ASSERT_EQ(fixed->size(), layered->size());
    EXPECT_TRUE(std::equal(fixed->data(), fixed->data() + fixed->byte_size(), layered->data()));

    EXPECT_EQ(count_in(store() / "snd", ".wav"), 55u);
    EXPECT_TRUE(fs::is_regular_file(store() / "music/m1.mp3"));
    EXPECT_TRUE(fs::is_regular_file(store() / "music/m2.mp3"));
    EXPECT_EQ(count_in(store() / "ai", ".txt"), 29u);
}

}  // namespace
}  // namespace quill
