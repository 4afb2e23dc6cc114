/*
 * Feeds argument lists to the command line parser and checks the options or the error text that
 * come back. Most tests go through a local helper that also checks that success and an empty error
 * message go together. Accepted limits and the values just outside them are tested apart, so a
 * shifted bound shows up on one side or the other.
 */
#include "engine/app_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

// The check does not abort, so the result still reaches the caller, which decides whether success
// or failure was wanted.
Result<AppOptions> parse(std::vector<std::string_view> args) {
    Result<AppOptions> o = AppOptions::parse(args);
    EXPECT_EQ(o.ok(), o.error().empty()) << o.error();
    return o;
}

// Options without a default, such as fixed_dt, frames and seed, must stay unset rather than hold a
// zero that looks like a choice.
TEST(AppOptions, DefaultsWithoutArguments) {
    auto o = parse({});
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    EXPECT_EQ(o->size, (Vec2i{1280, 720}));
    EXPECT_FALSE(o->fixed_dt);
    EXPECT_FALSE(o->frames);
    EXPECT_EQ(o->draw_every, 1);
    EXPECT_FALSE(o->seed);
    EXPECT_EQ(o->scene, "boot");
    // The scene has a default, so its text alone cannot tell whether the user chose it; this flag
    // can, even for an explicit \"--scene boot\".
    EXPECT_FALSE(o->scene_given);
    EXPECT_TRUE(o->script.empty());
    EXPECT_TRUE(o->home.empty());
}

TEST(AppOptions, ParsesEveryOption) {
    // Both spellings of a value are used: --seed=4 in one argument, the others as two.
    auto o = parse({"--home", "/tmp/h", "--headless", "--size", "640x480", "--fixed-dt", "0.1", "--frames", "1200",
                    "--draw-every", "10", "--seed=4", "--scene", "main", "--script", "run.txt", "--log"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->home, "/tmp/h");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->size, (Vec2i{640, 480}));
    EXPECT_DOUBLE_EQ(*o->fixed_dt, 0.1);
    EXPECT_EQ(*o->frames, 1200);
    EXPECT_EQ(o->draw_every, 10);
    EXPECT_EQ(*o->seed, 4u);
    EXPECT_EQ(o->scene, "main");
    EXPECT_TRUE(o->scene_given);
    EXPECT_EQ(o->script, "run.txt");
    EXPECT_TRUE(o->log);
    EXPECT_FALSE(o->help);
}

TEST(AppOptions, BoundsAreInclusive) {
    // 4294967295 is the largest 32-bit unsigned value; one more is among the rejected cases below.
    auto lo = parse({"--size", "64x64", "--fixed-dt", "1", "--frames", "1", "--seed", "4294967295"});
    ASSERT_TRUE(lo);
    EXPECT_EQ(lo->size, (Vec2i{64, 64}));
    EXPECT_EQ(*lo->seed, 4294967295u);
    auto hi = parse({"--size", "8192x8192", "--fixed-dt", "1e-6"});
    ASSERT_TRUE(hi);
    EXPECT_EQ(hi->size, (Vec2i{8192, 8192}));
}

TEST(AppOptions, BadCommandLinesNameTheOption) {
    // The message is searched for a part of its text, so its wording can change as long as it
    // still names the option or the kind of mistake.
    struct Case {
        std::vector<std::string_view> args;
        std::string_view mentions;
    };
    // The rows cover values just past a limit (63, 8193, 1001), numbers with trailing text,
    // non-finite floats, integers too large for their type, and a switch given a value. Sizes are
    // tested for each side in turn, since a check of the width alone would let 100x8193 through.
    const Case cases[] = {
        {{"--size", "63x100"}, "--size"},
        {{"--size", "100x8193"}, "--size"},
        {{"--size", "100"}, "--size"},
        {{"--size", "x100"}, "--size"},
        {{"--size", "100x100x3"}, "--size"},
        {{"--size", "-100x100"}, "--size"},
        {{"--size"}, "needs a value"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "-0.1"}, "--fixed-dt"},
        {{"--fixed-dt", "1.5"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--fixed-dt", "inf"}, "--fixed-dt"},
        {{"--fixed-dt", "0.1s"}, "--fixed-dt"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "12abc"}, "--frames"},
        {{"--draw-every", "0"}, "--draw-every"},
        {{"--draw-every", "1001"}, "--draw-every"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--scene", ""}, "--scene"},
        {{"--headless=yes"}, "takes no value"},
        {{"--bogus"}, "unknown option"},
        {{"stray"}, "unknown option"},
    };
    for (const auto& c : cases) {
        Result<AppOptions> o = parse(c.args);
        // The failure output prints the first argument, so every row needs at least one.
        EXPECT_FALSE(o) << c.args[0];
        EXPECT_NE(o.error().find(c.mentions), std::string::npos) << o.error();
    }
}

TEST(AppOptions, HelpAndUsage) {
    auto o = parse({"--help"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->help);
    EXPECT_NE(AppOptions::usage().find("--fixed-dt SECONDS"), std::string::npos);
}

TEST(AppOptions, ArgvSkipsTheProgramName) {
    const char* argv[] = {"quillmarsh", "--headless", "--frames", "3"};
    // The count of 4 includes the program name. This overload is called directly, without the
    // helper, because the helper takes a list that has no program name in it.
    auto o = AppOptions::parse(4, argv);
    ASSERT_TRUE(o) << o.error();
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->frames, 3);
}

}  // namespace
}  // namespace quill
