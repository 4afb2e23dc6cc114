// The sprite stages' catalogues in the store imported from the sample copy:
// every set a unit names is drawn, every building look says whose it is and
// of which style, and the Town Center the units stage layers from its
// graphic's parts stands where the base stage's stands.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "engine/json.h"
#include "support/sample_copy.h"
#include "support/store_files.h"

namespace quill {
namespace {

TEST(SampleUnitsStage, CataloguesNameEverySetAndLook) {
    const test::SampleCopy& sample = test::SampleCopy::shared();
    ASSERT_TRUE(sample.ok()) << sample.error();
    std::optional<JsonValue> manifest = Json::read_file(sample.store() / "manifest.json");
    std::optional<JsonValue> units = Json::read_file(sample.store() / "units.json");
    ASSERT_TRUE(manifest && units);
    std::set<std::string> sheets;
    test::catalogue_files(*manifest, sheets);
    EXPECT_EQ(sheets.size(), 122u);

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
    const JsonValue& tc = (*units)["buildings"]["109"];
    const JsonValue& base_tc = (*manifest)["buildings"]["tc"];
    for (const char* k : {"w", "h", "hx", "hy"}) EXPECT_EQ(tc[k], base_tc[k]) << k;
}

}  // namespace
}  // namespace quill
