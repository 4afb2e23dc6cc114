/*
 * Runs tables of cases against static functions of the rivals, debug and bench screens, so no
 * scene or page is built. The books tests turn a JSON record from audit() into RivalsScreen::Books
 * and feed that to heading(). The bench tests go the other way round a run: settings text is
 * parsed and read into a Config, and a Config with hand-made Figures is formatted as one result
 * line. Most cases sit on or just past a limit, so moving a limit means changing the numbers here
 * too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/settings_file.h"
#include "ui/bench_run.h"
#include "ui/debug_screen.h"
#include "ui/rivals_screen.h"

namespace quill {
namespace {

// One resource's record as a rival's books give it.
JsonValue audit(int64_t unexplained, int64_t granted = 0, int64_t gathered = 120) {
    // All four resources get a full record, but only gold is given figures, so another row that
    // comes out non-zero has picked up the wrong resource.
    JsonValue out = JsonValue::object();
    for (const char* r : {"wood", "food", "gold", "stone"})
        out[r] = {{"start", 0},    {"gathered", 0}, {"spent", 0},      {"granted", 0},
                  {"bartered", 0}, {"stock", 0},    {"unexplained", 0}};
    // Start 150 + gathered 120 - spent 50 - bartered 20 = 200, the base of the stock figure. Both
    // arguments are added on top, so the record still adds up. The 200 holds only for the default
    // gathered of 120.
    out["gold"] = {{"start", 150},
                   {"gathered", gathered},
                   {"spent", 50},
                   {"granted", granted},
                   {"bartered", -20},
                   {"stock", 200 + unexplained + granted},
                   {"unexplained", unexplained}};
    return out;
}

TEST(RivalsBooks, FairnessWantsNothingFreeAndAnOffsetOfTenAtMost) {
    // An offset of 10 passes and 11 fails, in either direction, and the offset is shown without
    // its sign. A free grant of 5 fails with nothing unexplained; the verdict prints only the
    // offset, hence "off by 0".
    const struct {
        int64_t unexplained, granted;
        bool fair;
        int64_t offset;
        const char* verdict;
    } cases[] = {
        {0, 0, true, 0, "plays fair"},           {10, 0, true, 10, "plays fair"},
        {-10, 0, true, 10, "plays fair"},        {11, 0, false, 11, "CHECK: off by 11"},
        {-11, 0, false, 11, "CHECK: off by 11"}, {0, 5, false, 0, "CHECK: off by 0"},
    };
    for (const auto& c : cases) {
        const RivalsScreen::Books b = RivalsScreen::books(audit(c.unexplained, c.granted), 2.0);
        EXPECT_EQ(b.fair, c.fair) << c.unexplained << " " << c.granted;
        EXPECT_EQ(b.offset, c.offset);
        const std::string h = RivalsScreen::heading(1, "Britons", 1, 1, b);
        EXPECT_EQ(h, std::string("Computer player 1 - Britons - Feudal Age - no team - ") + c.verdict);
    }
}

TEST(RivalsBooks, TheGoldRowAndThePerMinuteColumn) {
    // Stock, gathered, per minute, spent, market, free, unexplained.
    const struct {
        // Gathered is 120 in each case: over 2 minutes that is 60, over 7 it is 17.14, shown as
        // 17. Times of 0 and 0.05 both give 1200, which is 120 / 0.1, so a very short match counts
        // as a tenth of a minute and nothing is divided by zero.
        double minutes;
        int64_t per_min;
    } cases[] = {{2.0, 60}, {0.0, 1200}, {0.05, 1200}, {7.0, 17}};
    for (const auto& c : cases) {
        const RivalsScreen::Books b = RivalsScreen::books(audit(0), c.minutes);
        EXPECT_EQ(b.rows[2], (std::array<int64_t, 7>{200, 120, c.per_min, 50, -20, 0, 0})) << c.minutes;
        EXPECT_EQ(b.rows[0], (std::array<int64_t, 7>{}));
    }
}

TEST(RivalsBooks, TeamsAreNamedFromTheAllianceGroup) {
    // Default Books count as fair, which is why each heading below ends in "plays fair".
    const RivalsScreen::Books fair;
    const struct {
        int seat;
        // Groups 11 and 12 read as teams 1 and 2. A group equal to the seat's own number, or no
        // group, means the player stands alone.
        std::optional<int> group;
        const char* team;
    } cases[] = {{2, 12, "team 2"}, {3, 3, "no team"}, {4, std::nullopt, "no team"}, {1, 11, "team 1"}};
    for (const auto& c : cases) {
        const std::string h = RivalsScreen::heading(c.seat, "7", 3, c.group, fair);
        EXPECT_EQ(h, "Computer player " + std::to_string(c.seat) + " - 7 - Imperial Age - " + c.team + " - plays fair");
    }
}

TEST(DebugPage, SpeedSegmentsCaptionsAndPackCells) {
    // The lower bounds belong to the faster segment: 1.5 starts segment 1 and 3.0 starts segment
    // 2.
    const struct {
        double speed;
        int segment;
    } speeds[] = {{1.0, 0}, {1.49, 0}, {1.5, 1}, {2.0, 1}, {2.99, 1}, {3.0, 2}, {4.0, 2}};
    for (const auto& c : speeds) EXPECT_EQ(DebugScreen::speed_segment(c.speed), c.segment) << c.speed;
    // A pack stays at least 3 cells from every edge.
    const struct {
        Vec2i centre, offset, want;
    } packs[] = {{{0, 0}, {-8, -8}, {3, 3}},
                 {{119, 119}, {8, 8}, {116, 116}},
                 {{60, 2}, {5, 0}, {65, 3}},
                 {{60, 60}, {-8, 8}, {52, 68}}};
    // The axes are limited separately. On a map of 120, 119 + 8 = 127 becomes 116 on both, while
    // {60, 2} + {5, 0} keeps its 65 and only lifts the 2 to 3.
    for (const auto& c : packs) EXPECT_EQ(DebugScreen::pack_cell(c.centre, c.offset, 120), c.want);
    EXPECT_EQ(DebugScreen::attacks_caption(true), "Attacks: paused (tap to resume)");
    EXPECT_EQ(DebugScreen::attacks_caption(false), "Attacks: on (tap to pause)");
    EXPECT_EQ(DebugScreen::performance_caption(true), "Performance HUD: on (tap to hide)");
    EXPECT_EQ(DebugScreen::performance_caption(false), "Performance HUD: off (tap to show)");
}

TEST(BenchConfig, ValuesAreClampedAndTheLabelKeepsOnlySafeCharacters) {
    // Numbers out of range go to the nearest limit, such as warm 99999 to 3600. A value of the
    // wrong type, such as seconds="ten", leaves the default, and so does an unknown fog name. A
    // label with no character left after filtering becomes "run".
    const struct {
        const char* text;
        const char* label;
        double seconds, warm;
        const char* fog;
        int stress;
    } cases[] = {
        {"", "run", 40.0, 120.0, "cheap", 0},
        {"label=\"phone_7-b\"\n", "phone_7-b", 40.0, 120.0, "cheap", 0},
        {"label=\"../../etc/x y\"\nseconds=-5\nwarm=99999\nfog=\"full\"\nstress=99999\n", "etcxy", 0.0, 3600.0, "full",
         500},
        {"label=\"///\"\nseconds=7.5\nwarm=0\nfog=\"shader\"\nstress=-3\n", "run", 7.5, 0.0, "cheap", 0},
        {"label=3\nseconds=\"ten\"\nstress=2.5\n", "run", 40.0, 120.0, "cheap", 0},
    };
    for (const auto& c : cases) {
        SettingsFile f;
        // Each text has to parse, so the odd values reach BenchRun::read and are settled there.
        ASSERT_TRUE(f.parse(std::string("[bench]\n") + c.text));
        const BenchRun::Config got = BenchRun::read(f);
        EXPECT_EQ(got.label, c.label) << c.text;
        EXPECT_DOUBLE_EQ(got.seconds, c.seconds) << c.text;
        EXPECT_DOUBLE_EQ(got.warm, c.warm) << c.text;
        EXPECT_EQ(got.fog, c.fog) << c.text;
        EXPECT_EQ(got.stress, c.stress) << c.text;
    }
    EXPECT_EQ(BenchRun::clean_label(std::string(100, 'a')).size(), BenchRun::MAX_LABEL);
}

TEST(BenchConfig, TheResultLineAndItsPercentiles) {
    BenchRun::Config c;
    c.label = "t";
    BenchRun::Figures one;
    one.frame_ms = {16.0};
    // 1 frame / 0.016 s = 62.5 fps, although the time itself prints as 0.0 s.
    one.seconds = 0.016;
    one.draw_calls = 30;
    one.process_ms = 2.0;
    one.units = 12;
    one.foes = 3;
    EXPECT_EQ(BenchRun::result_line(c, one),
              "t: 1 frames in 0.0 s, 62.5 fps; frame ms avg 16.0, median 16.0, p95 16.0, p99 16.0, worst 16.0; draw "
              "calls 30; process 2.0 ms; units 12, foes 3; thread model 1; fog cheap");
    BenchRun::Figures many;
    // Pushed from slowest to fastest, so the percentiles come out right only if the frames are
    // sorted first. In rising order the median is element 50 (51.0), p95 element 95 (96.0) and p99
    // element 99 (100.0).
    for (int i = 100; i >= 1; --i) many.frame_ms.push_back(double(i));
    many.seconds = 5.05;
    const std::string line = BenchRun::result_line(c, many);
    EXPECT_NE(line.find("t: 100 frames in 5.0 s, 19.8 fps; frame ms avg 50.5, median 51.0, p95 96.0, p99 100.0, "
                        "worst 100.0;"),
              std::string::npos)
        << line;
    // Soldiers stand in rows of 18, one row on every second line.
    EXPECT_EQ(BenchRun::stress_cell({50, 50}, 0), (Vec2i{41, 45}));
    // A row starts 9 cells left of the centre: 50 - 9 = 41, and number 17 ends it at 58. Number 18
    // wraps to column 41, two lines down.
    EXPECT_EQ(BenchRun::stress_cell({50, 50}, 17), (Vec2i{58, 45}));
    EXPECT_EQ(BenchRun::stress_cell({50, 50}, 18), (Vec2i{41, 47}));
}

}  // namespace
}  // namespace quill
