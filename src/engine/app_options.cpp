/*
 * Turns command-line words into an AppOptions, or into a failure with the message to print. The
 * argc/argv form drops the program name and hands over to the span form, which walks the words
 * once, splits off an inline value and matches the name in one chain of comparisons. Small lambdas
 * fetch or refuse the value, and the helpers at the top check its text. The first error ends the
 * parse, while a repeated option overwrites the earlier one.
 */
#include "engine/app_options.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/real_number.h"

namespace quill {

namespace {

// Succeeds only when the number uses up the whole text, so "12x" fails, though out already holds
// 12 by then. Blanks and a leading plus are refused too.
template <typename T>
bool parse_int(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parse_real(std::string_view s, double& out) {
    const std::optional<double> v = RealNumber::parse(s);
    if (v) out = *v;
    return v.has_value();
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not wholly a number.
bool parse_size(std::string_view s, Vec2i& out) {
    auto x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return parse_int(s.substr(0, x), out.x) && parse_int(s.substr(x + 1), out.y);
}

}  // namespace

Result<AppOptions> AppOptions::parse(std::span<const std::string_view> args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool has_value = false;
        // Both "--opt value" and "--opt=value".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            // The first '=' splits, so "--script=a=b" has the value "a=b". "--home=" counts as
            // given but empty and does not use up the next word.
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_value = true;
        }
        // Each gives the failure of a missing or an unwanted value, else nothing.
        auto take = [&]() -> std::optional<Failure> {
            if (has_value) return std::nullopt;
            if (i + 1 >= args.size()) return fail(std::string(arg) + " needs a value");
            // Moving i on keeps the loop from reading the value as an option. The next word is
            // taken as it stands, so "--home --log" sets home to "--log".
            value = args[++i];
            return std::nullopt;
        };
        auto bad = [&](std::string_view what) {
            return fail(std::string(arg) + ": '" + std::string(value) + "' is not " + std::string(what));
        };
        auto no_value = [&]() -> std::optional<Failure> {
            if (has_value) return fail(std::string(arg) + " takes no value");
            return std::nullopt;
        };

        if (arg == "--help" || arg == "-h") {
            if (auto unwanted = no_value()) return *unwanted;
            // Parsing goes on, so a bad option after --help still fails.
            o.help = true;
        } else if (arg == "--headless") {
            if (auto unwanted = no_value()) return *unwanted;
            o.headless = true;
        } else if (arg == "--log") {
            if (auto unwanted = no_value()) return *unwanted;
            o.log = true;
        } else if (arg == "--home") {
            if (auto missing = take()) return *missing;
            if (value.empty()) return bad("a folder");
            o.home = value;
        } else if (arg == "--size") {
            if (auto missing = take()) return *missing;
            Vec2i s;
            if (!parse_size(value, s) || s.x < MIN_SIDE || s.y < MIN_SIDE || s.x > MAX_SIDE || s.y > MAX_SIDE)
                return bad("a size WxH with sides from 64 to 8192");
            o.size = s;
        } else if (arg == "--fixed-dt") {
            if (auto missing = take()) return *missing;
            double dt = 0.0;
            // The negated test also turns away a NaN, which dt <= 0.0 would let through.
            if (!parse_real(value, dt) || !(dt > 0.0) || dt > 1.0)
                return bad("a step in seconds above 0 and at most 1");
            o.fixed_dt = dt;
        } else if (arg == "--frames") {
            if (auto missing = take()) return *missing;
            int64_t n = 0;
            if (!parse_int(value, n) || n < 1 || n > MAX_FRAMES) return bad("a frame count of at least 1");
            o.frames = n;
        } else if (arg == "--draw-every") {
            if (auto missing = take()) return *missing;
            int64_t n = 0;
            if (!parse_int(value, n) || n < 1 || n > MAX_DRAW_EVERY) return bad("a frame count from 1 to 1000");
            o.draw_every = n;
        } else if (arg == "--seed") {
            if (auto missing = take()) return *missing;
            uint32_t n = 0;
            // The uint32_t type sets the range: from_chars refuses 4294967296 as too large and a
            // minus sign as no number.
            if (!parse_int(value, n)) return bad("a seed from 0 to 4294967295");
            o.seed = n;
        } else if (arg == "--scene") {
            if (auto missing = take()) return *missing;
            if (value.empty()) return bad("a scene name");
            o.scene = value;
            // Tells "--scene boot" apart from the default of the same name.
            o.scene_given = true;
        } else if (arg == "--script") {
            if (auto missing = take()) return *missing;
            if (value.empty()) return bad("a script file");
            o.script = value;
        } else {
            // Quotes the word as typed, since arg may have lost its "=value" part.
            return fail("unknown option '" + std::string(args[i]) + "'");
        }
    }
    return o;
}

Result<AppOptions> AppOptions::parse(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // The views point into argv, but the text options are copied into strings and do not depend on
    // it later.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

std::string AppOptions::usage() {
    // The ranges and defaults are plain text, so a change to them in the header has to be repeated
    // here.
    return "usage: quillmarsh [--home DIR] [--headless] [--size WxH] [--fixed-dt SECONDS] [--frames N]\n"
           "                  [--draw-every N] [--seed N] [--scene NAME] [--script FILE] [--log]\n"
           "  --home DIR          private storage folder\n"
           "  --headless          no window: dummy video and audio, off-screen rendering\n"
           "  --size WxH          window size in pixels (64 to 8192 a side; default 1280x720)\n"
           "  --fixed-dt SECONDS  advance the clock by this step every frame (0 < step <= 1)\n"
           "  --frames N          stop after N frames\n"
           "  --draw-every N      draw one frame in N, and each one a screenshot is taken of\n"
           "  --seed N            fixed seed of the match scene (0 to 4294967295)\n"
           "  --scene NAME        first scene (default boot)\n"
           "  --script FILE       drive the app from a script of commands\n"
           "  --log               force the session log on (also QUILLMARSH_LOG=1)\n"
           "  --help              show this text\n";
}

}  // namespace quill
