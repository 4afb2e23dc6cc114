// The match's bars on the sample copy, for people to look at:
// build/screens/match_*.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../app/quillmarsh_run.h"
#include "screen_file.h"

namespace quill {
namespace {

using test::QuillmarshRun;

TEST_F(QuillmarshRun, TheTownCenterCardsAndAHouseBeingPlaced) {
    settings("map_size=\"tiny\"\n");
    const std::string cards = test::screen_file("match_town_center_cards.png").string();
    const std::string defense = test::screen_file("match_defense_tab.png").string();
    const std::string house = test::screen_file("match_house_placement.png").string();
    // One run makes the three pictures, each step building on the last. Economy is pressed again
    // because the script has just opened Defense. The house picture is taken after a single tap on
    // the cell, while the placement is still open.
    EXPECT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size 1920x1080 " +
                  script("tapcell 59 59\nwait 0.5\nscreenshot " + cards + "\npress Defense\nwait 0.5\nscreenshot " +
                         defense + "\npress Economy\npress House\ntapcell 55 57\nwait 0.5\nscreenshot " + house +
                         "\n")),
              0)
        << err();
}

}  // namespace
}  // namespace quill
