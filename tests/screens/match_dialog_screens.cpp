// The match's dialogs and end pages on the sample copy, for people to look
// at: build/screens/match_market.png, match_victory.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../app/quillmarsh_run.h"
#include "engine/json.h"
#include "screen_file.h"

namespace quill {
namespace {

using test::QuillmarshRun;

// A tiny match whose wonder has all but stood its time: the victory page
// comes half a game second after the load.
TEST_F(QuillmarshRun, TheMarketAndTheVictoryPage) {
    settings("map_size=\"tiny\"\n");
    const char* market_row = R"({"k": "market", "o": [50, 54], "done": true, "hp": 2100.0})";
    const std::filesystem::path market = dir / "market.json";
    std::filesystem::rename(match_save("1920x1080", {market_row}), market);
    const std::filesystem::path wonder =
        match_save("1920x1080", {market_row, R"({"k": "wonder", "o": [62, 50], "done": true, "hp": 4800.0})"}, 0.5);
    EXPECT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 1920x1080 " +
                  script("load " + market.string() + "\ntapcell 52 56\npress Trade\nwait 0.3\nscreenshot " +
                         test::screen_file("match_market.png").string() + "\n")),
              0)
        << err();
    EXPECT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 1920x1080 " +
                  script("load " + wonder.string() + "\nwait 2\nexpect Victory!\nscreenshot " +
                         test::screen_file("match_victory.png").string() + "\n")),
              0)
        << err();
}

}  // namespace
}  // namespace quill
