// The units stage over a synthetic copy shaped like the classic game's
// (units of four animation sets of five stored facings, elite forms that
// share their base form's graphics, hostile kinds with red sheets, buildings
// in five styles, shared construction sites), against the bare work the
// stage cannot avoid: decoding each distinct sprite once and writing each
// distinct sheet once, one after another. ratio < 1 means the stage beats
// that serial floor (it shares sheets between units and encodes a unit's
// sheets side by side). BM_StagesOnCopy times both sprite stages on a real
// copy's layout (the sample copy) when one is named.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/json.h"
#include "formats/classic_ids.h"
#include "formats/drs.h"
#include "formats/drs_writer.h"
#include "formats/pal_writer.h"
#include "formats/slp.h"
#include "formats/slp_writer.h"
#include "importer/base_sprites.h"
#include "importer/colour_tables.h"
#include "importer/rules_stage.h"
#include "importer/sheets.h"
#include "importer/unit_extract.h"

namespace {

using namespace quill;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Style 0 has no entries of its own in style_gfx and stands for the look in the unit row. Styles 1
// to 4 get separate graphics in make_game.
constexpr int STYLES = 5;

// 256 RGB triples computed from the index, so neighbouring entries differ. Green wraps: entry 100
// is (100, 300 % 256 = 44, 155). The same bytes go into the generated interfac.drs and into the
// reference's colour tables, which keeps both sides on one palette.
std::vector<uint8_t> palette() {
    std::vector<uint8_t> p;
    for (int i = 0; i < 256; ++i) {
        p.push_back(uint8_t(i));
        p.push_back(uint8_t((i * 3) % 256));
        p.push_back(uint8_t(255 - i));
    }
    return p;
}

// A body of shaded colours with a player-coloured patch on transparency.
SlpWriter::Frame body(int w, int h, int seed) {
    // Each pixel starts transparent, and the ellipse test below leaves those outside the body that
    // way.
    SlpWriter::Frame f{w, h, w / 2, h - 3, std::vector<uint16_t>(std::size_t(w) * h, SlpWriter::TRANSPARENT)};
    // The seed moves the centre by -2 to +2 pixels, so successive frames are not identical. With w
    // = 44 and seed 5000, cx is 22 + 0 - 2 = 20 and rx is 16.72.
    const double cx = w / 2.0 + (seed % 5) - 2, cy = h * 0.5, rx = w * 0.38, ry = h * 0.45;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy >= 1.0) continue;
            uint16_t& c = f.codes[std::size_t(y) * w + x];
            // The patch lies right of the centre in the upper half and cycles through eight player
            // shades along the diagonals. Other body pixels take palette codes 40 to 99.
            if (dx > 0.1 && dx < 0.5 && dy < 0) c = uint16_t(Slp::PLAYER + (x + y) % 8);
            else c = uint16_t(40 + ((x * 3 + y * 5 + seed) % 60));
        }
    return f;
}

// Frame i is drawn with seed + i, which gives the writer and the PNG encoder changing content
// rather than one repeated picture.
std::vector<uint8_t> sprite(int count, int w, int h, int seed) {
    std::vector<SlpWriter::Frame> frames;
    for (int i = 0; i < count; ++i) frames.push_back(body(w, h, seed + i));
    return *SlpWriter::write(frames);
}

// What make_game built: rules and graphics are the inputs of UnitExtract::make, while sheets and
// frames_per_facing tell reference_seconds what to write without asking the stage.
struct Game {
    fs::path root;
    JsonValue rules;
    JsonValue graphics;
    // Distinct sheets the stage must write: sprite, colour table, kind (0 animation, 1 picture, 2 strip).
    std::set<std::tuple<int, int, int>> sheets;
    // Lets the reference turn a decoded frame count back into facings, as in 50 / 10 = 5.
    std::map<int, int> frames_per_facing;  // by sprite
};

// Builds the rows and the sprites together, then writes both archives under root. The expected
// sheets are recorded along the way, so a change to which graphics are shared must be matched in
// the g.sheets inserts.
Game make_game(const fs::path& root, int units, int buildings) {
    Game g;
    g.root = root;
    DrsWriter drs;
    // Both counters advance once per call of graphic, so each graphic has its own sprite: graphic
    // 1000 uses sprite 5000, 1001 uses 5001. Sharing comes only from reusing a graphic id.
    int next_graphic = 1000, next_slp = 5000;
    // count is passed apart from angles because only five of the eight facings are stored: 10
    // frames per facing need 50 stored frames, and 15 need 75.
    auto graphic = [&](int frames, int angles, int count, int w, int h, int layer = 20) {
        const int slp = next_slp++;
        drs.add("slp", uint32_t(slp), sprite(count, w, h, slp));
        const int id = next_graphic++;
        g.graphics[std::to_string(id)] = {{"slp", slp},       {"layer", layer}, {"frames", frames},
                                          {"angles", angles}, {"speed", 0.1},   {"deltas", JsonValue::array()}};
        g.frames_per_facing[slp] = frames;
        return id;
    };
    JsonValue rows = JsonValue::object();
    JsonValue prev_gfx;
    for (int i = 0; i < units; ++i) {
        const int id = 2000 + i;
        // Units 2, 5, 8 and so on take the graphics of the unit just before them. Unit 0 is never
        // elite, so prev_gfx is filled before it is first read. Thirty units thus need 20 × 4 = 80
        // animation sprites.
        const bool elite = i % 3 == 2;
        JsonValue gfx = elite ? prev_gfx
                              : JsonValue{{"idle", graphic(10, 8, 50, 44, 52)},
                                          {"move", graphic(15, 8, 75, 44, 52)},
                                          {"attack", graphic(10, 8, 50, 52, 56)},
                                          {"die", graphic(10, 8, 50, 56, 40)}};
        prev_gfx = gfx;
        // The period of two runs against the elite period of three, so an elite form and its base
        // always differ here: unit 1 is not hostile, unit 2 is, and their shared sprites need both
        // plain and red sheets.
        const bool hostile = i % 2 == 0;
        rows[std::to_string(id)] = {{"name", "Soldier " + std::to_string(i)},
                                    {"type", 70},
                                    {"class", hostile ? 6 : 4},
                                    {"enabled", true},
                                    {"atk", hostile ? JsonValue{{4, 6}} : JsonValue::array()},
                                    {"gfx", gfx},
                                    {"dead", -1}};
        for (const char* set : {"idle", "move", "attack", "die"}) {
            const int slp = g.graphics[std::to_string(gfx[set].get<int>())]["slp"].get<int>();
            // The set drops repeats, so the sheets an elite form shares with its base count once.
            // A hostile unit adds a red sheet beside the plain one, not in place of it.
            g.sheets.insert({slp, 0, 0});
            if (hostile) g.sheets.insert({slp, 1, 0});
        }
    }
    JsonValue style_gfx = JsonValue::object();
    // Style 0 gets an empty object too, so each style number is present as a key.
    for (int s = 0; s < STYLES; ++s) style_gfx[std::to_string(s)] = JsonValue::object();
    int site = -1;
    for (int i = 0; i < buildings; ++i) {
        const int id = 3000 + i;
        // One three-frame site serves five buildings in a row. Building 0 creates the first, so
        // site is no longer -1 when a row uses it.
        if (i % 5 == 0) {
            site = graphic(1, 1, 3, 120, 70, 10);
            g.sheets.insert({g.graphics[std::to_string(site)]["slp"].get<int>(), 2, 2});
        }
        const int look = graphic(1, 1, 1, 190, 150);
        g.sheets.insert({g.graphics[std::to_string(look)]["slp"].get<int>(), 2, 1});
        rows[std::to_string(id)] = {{"name", "Hall " + std::to_string(i)},
                                    {"type", 80},
                                    {"class", 3},
                                    {"enabled", false},
                                    {"loc", 118},
                                    {"atk", JsonValue::array()},
                                    {"gfx", {{"idle", look}}},
                                    {"construction_gfx", site},
                                    {"head", -1},
                                    {"annex", JsonValue::array()}};
        // Two buildings in three get a picture of their own in each further style. Fifteen
        // buildings give 15 base looks, 10 × 4 = 40 styled ones and 3 sites, 58 sheets in all.
        for (int s = 1; s < STYLES; ++s) {
            if (i % 3 == 0) continue;  // the same in every style
            const int own = graphic(1, 1, 1, 190, 150);
            g.sheets.insert({g.graphics[std::to_string(own)]["slp"].get<int>(), 2, 1});
            // The construction graphic is the shared site again, so a style adds one sheet per
            // building and not two.
            style_gfx[std::to_string(s)][std::to_string(id)] = {{"idle", own}, {"construction", site}};
        }
    }
    g.rules["units"] = rows;
    g.rules["style_gfx"] = style_gfx;
    g.rules["civs"] = JsonValue::array();
    g.rules["civ_info"] = JsonValue::array();
    // Civs run from 0 to 5, but civ_info starts at 1 and gives civ c the style c - 1, so all five
    // styles are in use. Civ 0 has no civ_info row.
    for (int c = 0; c <= STYLES; ++c) g.rules["civs"].push_back({{"id", c}, {"tech_tree", -1}});
    for (int c = 1; c <= STYLES; ++c) g.rules["civ_info"].push_back({{"id", c}, {"style", c - 1}});

    // Must follow the last graphic() call, since each call adds a sprite to this archive.
    drs.write(root / "Data/graphics.drs");
    DrsWriter ifc;
    const std::string pal = PalWriter::text(palette());
    ifc.add("bina", ClassicIds::INTERFACE_PALETTE, std::vector<uint8_t>(pal.begin(), pal.end()));
    ifc.write(root / "Data/interfac.drs");
    return g;
}

// Each distinct sheet decoded and written once, in turn.
Result<double> reference_seconds(const Game& g, const fs::path& out) {
    // Opening the archive and building the colour tables happen before the clock starts, so the
    // floor holds decoding and writing only.
    Result<Drs> drs = Drs::open(g.root / "Data/graphics.drs");
    if (!drs) return drs.failure();
    const ColourTables tables = ColourTables::from_palette(palette());
    // The order must match the table numbers stored in Game::sheets: 0 plain, 1 hostile, 2
    // building.
    const Slp::Lut* luts[] = {&tables.plain(), &tables.hostile(), &tables.building()};
    const auto t0 = Clock::now();
    int n = 0;
    // The unit of work is the sheet: a sprite with both a plain and a red sheet is decoded twice,
    // once through each table.
    for (const auto& [slp, lut, kind] : g.sheets) {
        // A picture uses only frames[0], so it passes 1 as the last argument where animations and
        // strips pass -1.
        const std::vector<SlpFrame> frames = Slp::decode(drs->get_file("slp", slp), *luts[lut], kind == 1 ? 1 : -1);
        const fs::path path = out / ("ref_" + std::to_string(n++) + ".png");
        const Result<JsonValue> written = kind == 0
                                              ? Sheets::animation(frames,
                                                                  int(frames.size()) / g.frames_per_facing.at(slp),
                                                                  path)
                                          : kind == 1 ? Sheets::picture(frames[0], path)
                                                      : Sheets::strip(frames, path);
        if (!written) return written.failure();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Stage and reference run in the same iteration on the same game, and each keeps its own clock.
// The time the library reports covers both plus the clean-up; stage_s, ref_s and ratio are the
// figures to compare.
void BM_UnitsStage(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("quill-bench-units-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const Game game = make_game(dir / "game", int(state.range(0)), int(state.range(1)));
    double stage_s = 0, ref_s = 0;
    std::size_t tasks = 0, files = 0;
    for (auto _ : state) {
        // Each pass starts from no store, so no sheet left by an earlier pass is there. The
        // removal comes before t0 and is not charged to the stage.
        fs::remove_all(dir / "store");
        const auto t0 = Clock::now();
        Result<std::unique_ptr<UnitExtract>> made = UnitExtract::make(game.root, dir / "store", game.rules,
                                                                      game.graphics);
        if (!made) {
            state.SkipWithError(made.error().c_str());
            break;
        }
        UnitExtract& job = **made;
        for (std::size_t i = 0; i < job.task_count(); ++i) (void)job.run_task(i);
        // The manifest is part of the stage's measured time; DoNotOptimize keeps the otherwise
        // unused result from being dropped.
        benchmark::DoNotOptimize(job.man());
        stage_s += std::chrono::duration<double>(Clock::now() - t0).count();
        tasks = job.task_count();
        // Reset on each pass, so the counter shows the last store and not a sum. It can be held
        // against "distinct", the number of sheets make_game expects.
        files = 0;
        for (const auto& e : fs::directory_iterator(dir / "store")) files += e.is_regular_file() ? 1 : 0;
        fs::remove_all(dir / "ref");
        fs::create_directories(dir / "ref");
        const Result<double> ref = reference_seconds(game, dir / "ref");
        if (!ref) {
            state.SkipWithError(ref.error().c_str());
            break;
        }
        ref_s += *ref;
    }
    const double it = double(state.iterations());
    state.counters["tasks"] = double(tasks);
    state.counters["sheets"] = double(files);
    state.counters["distinct"] = double(game.sheets.size());
    state.counters["stage_s"] = stage_s / it;
    state.counters["ref_s"] = ref_s / it;
    state.counters["ratio"] = ref_s > 0 ? stage_s / ref_s : 0.0;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
// Arguments are units, then buildings. {30, 15} gives 80 plain and 60 red animation sheets plus 58
// building sheets, 198 distinct; {120, 60} gives four times that, 792.
BENCHMARK(BM_UnitsStage)->Args({30, 15})->Args({120, 60})->Unit(benchmark::kSecond)->Iterations(1);

// The base and units stages on a copy of the game named by QUILL_BENCH_GAME
// (the sample copy: make_sample_copy OUT), with the units stage's time by
// task kind.
void BM_StagesOnCopy(benchmark::State& state) {
    const char* game = std::getenv("QUILL_BENCH_GAME");
    if (!game) {
        state.SkipWithError("set QUILL_BENCH_GAME to a game folder");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("quill-bench-copy-" + std::to_string(::getpid()));
    ImportStage::Context ctx;
    ctx.root = game;
    ctx.store = dir / "store";
    ctx.progress = [](const std::string&) {};
    ctx.step = [](double) { return true; };
    // Read once ahead of the loop, so the rules stage is in none of the counters.
    const Result<JsonValue> tables = RulesStage::tables(ctx);
    if (!tables) {
        state.SkipWithError(tables.error().c_str());
        return;
    }
    // Indexed by the numeric value of a task's kind. The counters below read 0 as units, 1 as
    // sites and 2 as buildings, so the enum must keep that order and stay within three values.
    double base_s = 0, kind_s[3] = {0, 0, 0};
    std::size_t count[3] = {0, 0, 0};
    for (auto _ : state) {
        // Cleared before the base stage only: the units stage then writes into the same store.
        fs::remove_all(ctx.store);
        auto t0 = Clock::now();
        Result<JsonValue> man = BaseSprites(ctx.root, ctx.store, ctx.progress).run();
        if (!man) {
            state.SkipWithError(man.error().c_str());
            break;
        }
        base_s += std::chrono::duration<double>(Clock::now() - t0).count();
        Result<std::unique_ptr<UnitExtract>> made = UnitExtract::make(ctx.root, ctx.store, (*tables)["rules"],
                                                                      (*tables)["graphics"]);
        if (!made) {
            state.SkipWithError(made.error().c_str());
            break;
        }
        UnitExtract& job = **made;
        for (std::size_t i = 0; i < job.task_count(); ++i) {
            const int k = static_cast<int>(job.tasks()[i].kind);
            // The clock restarts for each task, so the time spent in UnitExtract::make falls in
            // neither base_s nor units_s. BM_UnitsStage does include it, so the two stage times
            // are not directly comparable.
            t0 = Clock::now();
            (void)job.run_task(i);
            kind_s[k] += std::chrono::duration<double>(Clock::now() - t0).count();
            ++count[k];
        }
    }
    const double it = double(state.iterations());
    state.counters["base_s"] = base_s / it;
    state.counters["units_s"] = (kind_s[0] + kind_s[1] + kind_s[2]) / it;
    state.counters["unit_tasks_s"] = kind_s[0] / it;
    state.counters["site_tasks_s"] = kind_s[1] / it;
    state.counters["building_tasks_s"] = kind_s[2] / it;
    state.counters["unit_tasks"] = double(count[0]) / it;
    state.counters["building_tasks"] = double(count[2]) / it;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StagesOnCopy)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
