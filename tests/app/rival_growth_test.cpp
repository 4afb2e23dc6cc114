#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "quillmarsh_run.h"
#include "support/rival_doc.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::QuillmarshRun;

// A match of the sample copy against one computer player on medium. At
// 440 s its saved stock is raised so food cannot hold the advance back:
// from 450 s it pays for the Feudal Age and reaches it 86.67 s later; no
// wave comes before 600 s. A match step is at most 0.1 game seconds, so
// frames of 0.1 keep time.
TEST_F(QuillmarshRun, ARivalReachesTheFeudalAgeOnTimeAndSendsNoEarlyWave) {
    settings("map_size=\"tiny\"\nai_count=1\nresources=\"high\"\ndifficulty=\"medium\"\nrival_scripts=false\n");
    const fs::path start = dir / "start.json", paid = dir / "paid.json", there = dir / "there.json";
    ASSERT_EQ(run("--scene main --seed 5 --fixed-dt 0.1 --size 160x120 " +
                  script("wait 440\nsnapshot " + start.string() + "\n")),
              0)
        << err();
    auto doc = Json::read_file(start);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(Json::get_array(*doc, "rivals") && (*doc)["rivals"].size() == 1u);
    for (const char* res : {"food", "wood", "gold", "stone"}) (*doc)["rivals"][0]["stock"][res] = 5000.0;
    std::ofstream(start) << Json::dump(*doc);
    ASSERT_EQ(run("--scene main --seed 5 --fixed-dt 0.1 --size 160x120 --log " +
                  script("load " + start.string() + "\nwait 20\nsnapshot " + paid.string() + "\nwait 130\nsnapshot " +
                         there.string() + "\n")),
              0)
        << err();
    const auto early = Json::read_file(paid), late = Json::read_file(there);
    ASSERT_TRUE(early && late);
    const auto rival = [](const JsonValue& d) -> const JsonValue& { return (*Json::get_array(d, "rivals"))[0]; };
    const auto has_feudal = [](const JsonValue& r) {
        const JsonValue* techs = Json::get_array(r, "techs");
        return techs && std::any_of(techs->begin(), techs->end(), [](const JsonValue& t) { return t == 101; });
    };
    // At 460 s the advance is paid and under way, not done.
    EXPECT_EQ(rival(*early)["age"], 0);
    EXPECT_GT(Json::get_double(rival(*early), "researching", -1.0), 0.0) << Json::dump(rival(*early));
    EXPECT_FALSE(has_feudal(rival(*early)));
    // By 590 s it is there, and no wave has come.
    EXPECT_EQ(rival(*late)["age"], 1);
    EXPECT_TRUE(has_feudal(rival(*late)));
    EXPECT_EQ(Json::get_double(rival(*late), "researching", 0.0), -1.0);
    const double t = Json::get_double(rival(*late), "t", 0.0), since = Json::get_double(rival(*late), "age_t", 0.0);
    EXPECT_GE(since, 450.0 + 130.0 / 1.5);
    EXPECT_LT(since, 450.0 + 1.5 + 130.0 / 1.5 + 0.5);
    EXPECT_LE(since, t);
    EXPECT_NE((out() + err()).find("The rival has reached the Feudal Age."), std::string::npos);
    EXPECT_EQ(rival(*late)["wave"], 0);
    EXPECT_EQ(rival(*late)["attacking"], false);
}

// On medium a computer player's villagers grow by at most one per 9 game
// seconds, under the built-in plan and under the sample copy's scripts, read
// from snapshots of its first three minutes every 3 s.
TEST_F(QuillmarshRun, ARivalsVillagersGrowByOnePerNineSecondsAtMostOnMedium) {
    for (const char* scripts : {"false", "true"}) {
        SCOPED_TRACE(scripts);
        settings("map_size=\"tiny\"\nai_count=1\nresources=\"high\"\ndifficulty=\"medium\"\nrival_scripts=" +
                 std::string(scripts) + "\n");
        constexpr int SNAPS = 60;
        std::string lines;
        for (int i = 0; i < SNAPS; ++i)
            lines += "wait 3\nsnapshot " + (dir / ("s" + std::to_string(i) + ".json")).string() + "\n";
        ASSERT_EQ(run("--scene main --seed 5 --fixed-dt 0.1 --size 160x120 " + script(lines)), 0) << err();
        struct Seen {
            double t;
            int villagers;
        };
        std::vector<Seen> seen;
        for (int i = 0; i < SNAPS; ++i) {
            const auto doc = Json::read_file(dir / ("s" + std::to_string(i) + ".json"));
            ASSERT_TRUE(doc) << i;
            const test::RivalDoc d(*doc);
            ASSERT_EQ(d.rivals().size(), 1u);
            EXPECT_EQ((*d.rivals()[0])["ai"].empty(), std::string_view(scripts) == "false");
            seen.push_back({Json::get_double(*d.rivals()[0], "t", 0.0), d.units(1, "villager")});
        }
        EXPECT_GT(seen.back().villagers, seen.front().villagers);  // it does grow
        for (size_t i = 0; i < seen.size(); ++i) {
            for (size_t j = i + 1; j < seen.size(); ++j) {
                EXPECT_LE(seen[j].villagers - seen[i].villagers, int(std::floor((seen[j].t - seen[i].t) / 9.0)) + 1)
                    << seen[i].t << " s to " << seen[j].t << " s";
            }
        }
    }
}

}  // namespace
}  // namespace quill
