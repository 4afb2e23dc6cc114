#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "engine/vec2.h"

namespace quill {

// The command line of the app. Parsing never throws: a bad value gives a
// message naming the option and its allowed range.
struct AppOptions {
    static constexpr int MIN_SIDE = 64;
    static constexpr int MAX_SIDE = 8192;
    static constexpr int64_t MAX_FRAMES = 1'000'000'000;
    static constexpr int64_t MAX_DRAW_EVERY = 1000;

    std::string home;  // empty: the default private storage
    bool headless = false;
    Vec2i size{1280, 720};
    std::optional<double> fixed_dt;  // seconds per frame, 0 < dt <= 1
    std::optional<int64_t> frames;   // stop after this many frames
    // Draws one frame in this many, and every frame a screenshot is taken
    // of: long scripted runs spend nearly all their time drawing frames that
    // nobody sees.
    int64_t draw_every = 1;
    std::optional<uint32_t> seed;  // the match scene's fixed seed
    std::string scene = "boot";
    bool scene_given = false;  // --scene was on the command line
    std::string script;
    bool log = false;
    bool help = false;

    // `args` excludes the program name. A bad command line fails with the
    // message to print.
    static Result<AppOptions> parse(std::span<const std::string_view> args);
    static Result<AppOptions> parse(int argc, const char* const* argv);
    static std::string usage();
};

}  // namespace quill
