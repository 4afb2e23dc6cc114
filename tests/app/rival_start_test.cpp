#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/json.h"
#include "quillmarsh_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::QuillmarshRun;

std::pair<int, int> cell(const JsonValue* v) {
    if (!v || !v->is_array() || v->size() != 2) return {-1000, -1000};
    return {int(Json::as_int((*v)[0], -1000)), int(Json::as_int((*v)[1], -1000))};
}

// A new game of the sample copy against one computer player, checked from the
// saved document alone, and saved, loaded and saved again.
TEST_F(QuillmarshRun, ARivalStartsFarAwayWithItsTownAndSavesBackToItself) {
    settings("map_size=\"tiny\"\nai_count=1\n");
    const fs::path a = dir / "a.json", b = dir / "b.json";
    ASSERT_EQ(run("--scene main --seed 5 --fixed-dt 0.05 --size 160x120 " +
                  script("wait 0.5\nsnapshot " + a.string() + "\nload " + a.string() + "\nsnapshot " + b.string() +
                         "\n")),
              0)
        << err();
    const auto first = Json::read_file(a), second = Json::read_file(b);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Json::get_string(*first, "opponent", ""), "rival");
    const JsonValue* rivals = Json::get_array(*first, "rivals");
    ASSERT_TRUE(rivals && rivals->size() == 1);
    const JsonValue& r = (*rivals)[0];
    EXPECT_EQ(r["ai"], JsonValue::object());

    const int size = int(Json::get_int(*first, "size", 0));
    const auto [bx, by] = cell(Json::get(r, "base"));
    const auto [px, py] = cell(Json::get(*first, "player_base"));
    EXPECT_GE(std::hypot(bx - px, by - py), 0.38 * size);

    int towns = 0;
    for (const JsonValue& row : *Json::get_array(*first, "foes")) {
        if (Json::get_string(row, "k", "") != "tc" || Json::get_int(row, "ow", 0) != 1) continue;
        ++towns;
        EXPECT_EQ(cell(Json::get(row, "o")), std::make_pair(bx - 2, by - 2));
    }
    EXPECT_EQ(towns, 1);
    int villagers = 0, guards = 0;
    for (const JsonValue& m : *Json::get_array(*first, "mobs")) {
        if (Json::get_int(m, "t", -1) != 1) continue;
        const std::string kind = Json::get_string(m, "k", "");
        villagers += kind == "villager";
        guards += kind == "74" && Json::get_string(m, "fm", "") == "guard";
    }
    EXPECT_EQ(villagers, 6);
    EXPECT_EQ(guards, 2);

    EXPECT_EQ((*first)["rivals"], (*second)["rivals"]);
}

}  // namespace
}  // namespace quill
