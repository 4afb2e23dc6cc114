/*
 * Runs one timed benchmark and ends the app. enter_tree reads and deletes the config file and adds
 * the match as a child; the first process call warms it up, the following frames let it settle,
 * and the later ones are measured until report writes the result and asks the tree to quit. The
 * flags _started, _warmed and _done keep each stage from running twice.
 */
#include "ui/bench_run.h"

#include <algorithm>
#include <cmath>

#include "core/fog_veil.h"
#include "core/game_data.h"
#include "engine/console_out.h"
#include "engine/display_settings.h"
#include "engine/files.h"
#include "engine/format.h"
#include "engine/game_log.h"
#include "engine/log_sink.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "engine/settings_file.h"
#include "ui/main.h"
#include "units/game_map.h"

namespace quill {

namespace {

constexpr std::string_view SECTION = "bench";
constexpr std::string_view FOG_VARIANTS[] = {"cheap", "full"};

// The label becomes part of a file name, so dots, slashes and spaces are not accepted.
bool label_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

void BenchRun::register_scene(SceneRegistry& registry) {
    registry.register_scene(std::string(SCENE), [] { return std::make_unique<BenchRun>(); });
}

std::filesystem::path BenchRun::config_path() { return Files::private_root() / CONFIG; }

bool BenchRun::requested() {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no request instead of
    // throwing.
    return std::filesystem::is_regular_file(config_path(), ec);
}

// Drops what is not allowed instead of rejecting the label: "my run/1" becomes "myrun1". If
// nothing is left, the default "run" stands in.
std::string BenchRun::clean_label(std::string_view label) {
    std::string out;
    for (char c : label)
        if (label_char(c) && out.size() < MAX_LABEL) out += c;
    return out.empty() ? Config{}.label : out;
}

BenchRun::Config BenchRun::read(const SettingsFile& file) {
    const Config d;
    Config c;
    c.label = clean_label(file.get_string(SECTION, "label", d.label));
    c.seconds = file.get_real_clamped(SECTION, "seconds", d.seconds, 0.0, MAX_SECONDS);
    c.warm = file.get_real_clamped(SECTION, "warm", d.warm, 0.0, MAX_WARM);
    c.fog = file.get_string_in(SECTION, "fog", d.fog, FOG_VARIANTS);
    c.stress = static_cast<int>(file.get_int_clamped(SECTION, "stress", d.stress, 0, MAX_STRESS));
    return c;
}

// Rows of 18 cells, two apart: soldier 0 looks at (-9, -5) from the start, soldier 17 at (+8, -5)
// and soldier 18 at (-9, -3).
Vec2i BenchRun::stress_cell(Vec2i start, int i) { return {start.x + i % ROW - ROW / 2, start.y + 2 * (i / ROW) - 5}; }

std::string BenchRun::result_line(const Config& c, const Figures& f) {
    std::vector<double> sorted = f.frame_ms;
    std::sort(sorted.begin(), sorted.end());
    // One zero entry keeps the indexes and divisions below valid when no frame was measured.
    if (sorted.empty()) sorted.push_back(0.0);
    const size_t n = sorted.size();
    // Takes an existing sample without interpolating: of 50 frames, a share of 0.95 gives index
    // 47. The minimum holds a share of 1.0 inside the list.
    const auto at = [&](double share) { return sorted[std::min(n - 1, static_cast<size_t>(double(n) * share))]; };
    double sum = 0.0;
    for (double ms : sorted) sum += ms;
    const double secs = f.seconds > 0.0 ? f.seconds : sum / 1000.0;
    const double dn = static_cast<double>(n);
    return Format::of(
        "%s: %d frames in %.1f s, %.1f fps; frame ms avg %.1f, median %.1f, p95 %.1f, p99 %.1f, worst %.1f; draw "
        "calls %.0f; process %.1f ms; units %d, foes %d; thread model %s; fog %s",
        c.label, static_cast<int64_t>(n), secs, secs > 0.0 ? dn / secs : 0.0, sum / dn, sorted[n / 2], at(0.95),
        at(0.99), sorted.back(), f.draw_calls / dn, f.process_ms / dn, f.units, f.foes, std::to_string(f.thread_model),
        c.fog);
}

BenchRun::BenchRun() : Node("BenchRun") {}

BenchRun::~BenchRun() = default;

void BenchRun::enter_tree() {
    // Entering the tree again must not start a second match.
    if (_started) return;
    _started = true;
    if (!GameData::ready()) {
        // Nothing to play: say so and end with a failure, leaving the file.
        log_error("[bench] no complete data store: import the game first");
        if (SceneTree* t = tree()) t->request_quit(EXIT_NO_STORE);
        _done = true;
        return;
    }
    SettingsFile file;
    file.load(config_path());
    _config = read(file);
    std::error_code ec;
    // Deleted before the match is made, so a run that breaks off does not bring the benchmark back
    // at the next start.
    std::filesystem::remove(config_path(), ec);
    FogVeil::set_variant(_config.fog);
    // Main takes these choices through static fields, so they are set before the match is created.
    Main::opponent = "rival";
    Main::fixed_seed = SEED;
    Main::reveal = "normal";
    // The tree owns the match from here on; _match only points at it.
    _match = add_child(std::make_unique<Main>());
    if (DisplaySettings* d = DisplaySettings::current()) d->set_frame_cap(0);
}

// Plays the warm-up time inside a single frame, in fixed steps: 120 seconds make 1200 steps, fewer
// if the match ends. The extra soldiers come afterwards, so they have not fought during the
// warm-up.
void BenchRun::warm_up() {
    _warmed = true;
    GameMap* map = _match ? _match->map : nullptr;
    if (!map) return;
    // Rounded because the quotient of two doubles can fall just short of a whole number, and a
    // plain cast would lose a step.
    const int steps = static_cast<int>(std::lround(_config.warm / STEP));
    for (int i = 0; i < steps && !map->finished; ++i) map->step(STEP);
    for (int i = 0; i < _config.stress; ++i) {
        const Vec2i c = map->free_cell_near(stress_cell(map->player_base, i), FREE_R);
        map->make_unit(SOLDIER, 0, Vec2{c.x + 0.5f, c.y + 0.5f});
    }
}

void BenchRun::process(double real_dt) {
    Node::process(real_dt);
    if (_done) return;
    if (!_warmed) {
        warm_up();
        return;
    }
    // The next real_dt can contain the whole warm-up; it is used up here and not recorded as a
    // frame.
    if (_settle > TIME_SLACK) {
        _settle -= real_dt;
        return;
    }
    // Recorded before the time is checked, so a run of 0 seconds still measures one frame.
    _figures.frame_ms.push_back(real_dt * 1000.0);
    _figures.seconds += real_dt;
    if (const DisplaySettings* d = DisplaySettings::current()) _figures.draw_calls += d->draw_calls();
    if (const SceneTree* t = tree()) _figures.process_ms += static_cast<double>(t->last_work_us()) / 1000.0;
    // Within the clock's microsecond: frames that add up to the time reach
    // it even when their sum in doubles falls a hair short.
    if (_figures.seconds + TIME_SLACK >= _config.seconds) report();
}

void BenchRun::report() {
    // Set first, so frames that still arrive before the app quits are not measured or reported
    // again.
    _done = true;
    const GameMap* map = _match ? _match->map : nullptr;
    _figures.units = map ? static_cast<int>(map->mobs.size()) : 0;
    _figures.foes = map ? static_cast<int>(map->foes.size()) : 0;
    const std::string line = result_line(_config, _figures);
    ConsoleOut::line(line);
    if (GameLog* log = GameLog::current()) log->line("[bench] " + line);
    const std::filesystem::path out = Files::private_root() / ("bench_" + _config.label + ".txt");
    const bool written = Files::write_atomic(out, line + "\n");
    if (!written) log_error("[bench] cannot write " + out.string());
    // The exit code is 0 only when the result file was written.
    if (SceneTree* t = tree()) t->request_quit(written ? 0 : 1);
}

}  // namespace quill
