/*
 * Runs one import on a worker thread that main-thread controls steer through shared state. begin
 * picks the stages and starts run, which calls run_stages; that hands each stage callbacks for
 * progress text, fraction, record writes and the unit task loop. The text and fraction callbacks
 * end in checkpoint, where the worker pauses and learns of a cancel, so a stage that reports often
 * reacts quickly. Progress is loaded before the first stage and saved after each one, and the
 * .complete marker goes last. The static helpers locate and check a game folder and manage the
 * store without an Importer object.
 */
#include "importer/importer.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/ascii.h"
#include "engine/files.h"
#include "engine/log_sink.h"
#include "engine/system_clock.h"

namespace quill {

namespace fs = std::filesystem;

// The disc stage takes its copy list from this table as well, so each path is both the name looked
// up in the image and the place below the game root where check expects the file. A file added
// here becomes mandatory for folder and disc imports alike.
const std::array<Importer::FileUse, 13> Importer::REQUIRED = {{
    {"Data/stonecrown2_x1_p1.dat", "the game rules"},
    {"Data/graphics.drs", "sprites"},
    {"Data/interfac.drs", "palette and cursors"},
    {"Data/terrain.drs", "terrain tiles"},
    {"Data/sounds.drs", "sound effects"},
    {"Data/sounds_x1.drs", "sound effects (expansion)"},
    {"Data/gamedata_x1.drs", "the computer player"},
    {"Data/blendomatic_x1.dat", "terrain blending"},
    {"Data/pal_2.pal", "tree colours"},
    {"Data/pal_4.pal", "tree colours"},
    {"Data/Slp/foak_nn.slp", "oak trees"},
    {"Data/Slp/fpin_nn.slp", "pine trees"},
    {"Bin/en/language.dll", "names and descriptions"},
}};

const std::array<Importer::FileUse, 4> Importer::OPTIONAL = {{
    {"Bin/en/language_x1.dll", "names (expansion)"},
    {"Bin/en/language_x1_p1.dll", "names (patch)"},
    {"Sound/music/music1.mp3", "music"},
    {"Sound/music/xmusic1.mp3", "music"},
}};

namespace {

constexpr const char* PROGRESS_FILE = "progress.json";
constexpr const char* UNITS_PART_FILE = "units.part.json";
constexpr const char* MARKER_FILE = ".complete";
// What a stage ended by a stop reports; the stop, not this, is shown.
constexpr const char* STOPPED = "The import was stopped";
// Our own files; anything larger is not one of them.
constexpr std::size_t PROGRESS_MAX_BYTES = 1u << 20;
// A folder picked by the player may be huge; the root is never that deep in it.
constexpr std::size_t MAX_DIR_ENTRIES = 20000;

std::mutex g_hook_mutex;
std::function<void()> g_rescan_hook;

bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool is_game_root(const fs::path& p) {
    return is_dir(p / "Data") && (is_dir(p / "Bin") || is_file(p / "Data/stonecrown2_x1_p1.dat"));
}

// Subfolders in name order; an unreadable folder has none.
std::vector<fs::path> subfolders(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    std::size_t seen = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (++seen > MAX_DIR_ENTRIES) break;
        std::error_code dec;
        if (it->is_directory(dec)) out.push_back(it->path());
    }
    // directory_iterator gives no fixed order, so without the sort a parent holding two game
    // folders could yield a different one from run to run.
    std::sort(out.begin(), out.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return out;
}

// Trailing separators and "." parts would make the same folder two sources.
fs::path tidy(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    p = p.lexically_normal();
    // With a trailing slash the normal form ends in an empty file name, and parent_path drops just
    // that: "/games/./stone/" becomes "/games/stone/" and then "/games/stone". A root such as "/"
    // stays as it is. The exact text matters because load_progress compares sources as strings.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

// A file that was not there counts as removed, because fs::remove sets no error for it. A first
// import relies on this when it clears a marker that never existed.
bool remove_file(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
    return !ec;
}

}  // namespace

Importer::Importer(ImportStages stages, NowUs now_us) : _stages(std::move(stages)), _now(std::move(now_us)) {
    if (!_now) {
        // Not Clock::current(): the worker reads the time, and a manual clock
        // is advanced by the main thread without a lock.
        auto clock = std::make_shared<SystemClock>();
        _now = [clock] { return clock->now_us(); };
    }
}

Importer::~Importer() {
    if (_worker.joinable()) {
        cancel();
        _worker.join();
    }
}

int64_t Importer::now() const { return _now(); }

// ---- class-level -----------------------------------------------------------

std::string Importer::find_game_root(const fs::path& path) {
    if (path.empty()) return "";
    fs::path base = tidy(path);
    static const char* const INNER[] = {"data", "bin", "slp", "en", "music", "sound"};
    static const char* const OUTER[] = {"data", "bin", "sound"};
    auto named = [](const fs::path& p, const auto& names) {
        std::string n = Ascii::lower(p.filename().string());
        return std::find(std::begin(names), std::end(names), n) != std::end(names);
    };
    // The player may pick a folder inside the game. "Game/Data/Slp" climbs from Slp to Data and
    // then to Game; "Game/Data" climbs once and stops, since Game is not in OUTER.
    if (named(base, INNER) && base.has_parent_path()) {
        base = base.parent_path();
        if (named(base, OUTER) && base.has_parent_path()) base = base.parent_path();
    }
    if (is_game_root(base)) return base.string();
    std::vector<fs::path> level1 = subfolders(base);
    for (const fs::path& p : level1) {
        if (is_game_root(p)) return p.string();
    }
    for (const fs::path& p : level1) {
        for (const fs::path& q : subfolders(p)) {
            if (is_game_root(q)) return q.string();
        }
    }
    return "";
}

Importer::CheckResult Importer::check(const fs::path& folder) {
    CheckResult r;
    for (const FileUse& f : REQUIRED) {
        // An empty folder misses everything: without that test folder / f.path would be a relative
        // path, looked up in the working directory. The loop does not stop at the first gap, so
        // the caller gets the whole list.
        if (folder.empty() || !is_file(folder / f.path)) r.missing.emplace_back(f.path, f.use);
    }
    r.ok = r.missing.empty();
    return r;
}

fs::path Importer::store_dir() {
    fs::path root = Files::private_root();
    return root.empty() ? fs::path() : root / "gamedata";
}

fs::path Importer::stage_dir() {
    fs::path root = Files::private_root();
    return root.empty() ? fs::path() : root / "iso_stage";
}

bool Importer::complete() {
    fs::path store = store_dir();
    return !store.empty() && is_file(store / MARKER_FILE);
}

bool Importer::has_unfinished() {
    fs::path store = store_dir();
    // A run killed between writing the marker and deleting progress.json leaves both behind; the
    // marker wins, so that store counts as finished.
    return !store.empty() && is_file(store / PROGRESS_FILE) && !complete();
}

bool Importer::erase() {
    bool ok = true;
    for (const fs::path& dir : {store_dir(), stage_dir()}) {
        if (!dir.empty()) ok = Files::remove_tree(dir) && ok;
    }
    rescan();
    return ok;
}

void Importer::set_rescan_hook(std::function<void()> hook) {
    std::lock_guard lock(g_hook_mutex);
    g_rescan_hook = std::move(hook);
}

void Importer::rescan() {
    std::function<void()> hook;
    {
        std::lock_guard lock(g_hook_mutex);
        // The hook is copied under the lock and called outside it, so a hook that itself calls
        // set_rescan_hook does not deadlock. It runs on whichever thread called rescan, which is
        // the worker at the end of an import.
        hook = g_rescan_hook;
    }
    if (hook) hook();
}

// ---- control (main thread) -------------------------------------------------

void Importer::start(const std::string& root) { begin(tidy(root).string(), "", false); }

void Importer::start_iso(const std::string& path) {
    fs::path stage = stage_dir();
    begin(stage.empty() ? std::string() : stage.string(), tidy(path).string(), true);
}

void Importer::begin(const std::string& source, const std::string& iso, bool disc) {
    {
        std::lock_guard lock(_mutex);
        // No path sets _state back to "idle", so one Importer runs one import and a later start
        // does nothing, even after an error or a cancel.
        if (_state != "idle" || _worker.joinable()) return;
        _source = source;
        _iso_path = iso;
        _disc = disc;
        _run_stages.clear();
        for (const std::shared_ptr<ImportStage>& s : _stages.all()) {
            if (disc || !s->disc_only()) _run_stages.push_back(s);
        }
        _index = 0;
        _stage_fraction = 0.0;
        _error.clear();
        _pause = false;
        _cancel = false;
        _resumed = false;
        _busy_us = 0;
        _last_tick_us = now();
        _state = "running";
    }
    // The worker reads _source, _iso_path, _disc and _run_stages without the lock. That holds
    // because they are written before the thread starts and not changed afterwards.
    _worker = std::thread([this] { run(); });
}

// The state shows "paused" at once, while the worker goes on until its next checkpoint.
// tick_locked must come before the state change, as it adds time only while the state is
// "running".
void Importer::pause() {
    std::lock_guard lock(_mutex);
    _pause = true;
    if (_state == "running") {
        tick_locked();
        _state = "paused";
    }
}

void Importer::resume() {
    {
        std::lock_guard lock(_mutex);
        _pause = false;
        if (_state == "paused") {
            _state = "running";
            _last_tick_us = now();
        }
    }
    _wake.notify_all();
}

void Importer::cancel() {
    {
        std::lock_guard lock(_mutex);
        _cancel = true;
        _pause = false;
        // The worker is no longer held; it shows "cancelled" once it has stopped,
        // so nobody starts another import over a store still being written.
        if (_state == "paused") {
            _state = "running";
            _last_tick_us = now();
        }
    }
    _wake.notify_all();
}

Importer::Snapshot Importer::snapshot() const {
    std::lock_guard lock(_mutex);
    Snapshot s;
    s.state = _state;
    s.stage = _stage_label;
    s.detail = _detail;
    s.error = _error;
    s.resumed = _resumed;
    int total = 0;
    int passed = 0;
    for (std::size_t i = 0; i < _run_stages.size(); ++i) {
        total += _run_stages[i]->weight();
        if (i < _index) passed += _run_stages[i]->weight();
    }
    if (_state == "done") {
        s.fraction = 1.0;
    } else if (total > 0 && _index < _run_stages.size()) {
        // With stage weights 8, 2 and 10, half way through the second stage, this gives (8 + 0.5 *
        // 2) / 20 = 0.45. If 9 busy seconds led there, eta below is 9 / 0.45 * 0.55 = 11 seconds.
        double f = (passed + _stage_fraction * _run_stages[_index]->weight()) / total;
        s.fraction = std::clamp(f, 0.0, 1.0);
    }
    if (s.fraction > 0.03 && _state != "done") {
        double busy = static_cast<double>(_busy_us) / 1e6;
        s.eta = busy / s.fraction * (1.0 - s.fraction);
    }
    return s;
}

void Importer::wait() {
    if (_worker.joinable()) _worker.join();
}

std::string Importer::source() const {
    std::lock_guard lock(_mutex);
    return _source;
}

std::string Importer::iso_path() const {
    std::lock_guard lock(_mutex);
    return _iso_path;
}

// ---- worker ----------------------------------------------------------------

void Importer::tick_locked() {
    int64_t t = now();
    if (_state == "running" && t > _last_tick_us) _busy_us += t - _last_tick_us;
    _last_tick_us = t;
}

// Time worked since the last tick is booked before the wait, and _last_tick_us is set anew after
// it, so a pause does not count as work. wait_for gives up the lock while it sleeps, which lets
// resume, cancel and snapshot in. A false result tells the caller to stop.
bool Importer::checkpoint() {
    std::unique_lock lock(_mutex);
    tick_locked();
    while (_pause && !_cancel) {
        // Woken at once by resume or cancel; the timeout is the poll of last resort.
        _wake.wait_for(lock, std::chrono::milliseconds(100));
    }
    _last_tick_us = now();
    return !_cancel;
}

void Importer::set_detail(const std::string& text) {
    {
        std::lock_guard lock(_mutex);
        _detail = text;
    }
    // _mutex is not recursive and checkpoint takes it, so the block above must have closed. The
    // result is dropped here; a cancel shows again at the next step or checkpoint.
    checkpoint();
}

bool Importer::set_fraction(double fraction) {
    {
        std::lock_guard lock(_mutex);
        _stage_fraction = std::clamp(fraction, 0.0, 1.0);
    }
    return checkpoint();
}

void Importer::end_with(const std::string& message) {
    {
        std::lock_guard lock(_mutex);
        _state = "error";
        _error = message;
    }
    log_error("import: " + message);
}

Status Importer::write_json(std::string_view rel, const JsonValue& value) {
    if (Files::write_atomic(_store / std::string(rel), Json::dump(value), ".part")) return {};
    return fail("The data store could not be written (" + std::string(rel) + ")");
}

void Importer::load_progress() {
    _progress = Progress{};
    std::optional<JsonValue> rec = Json::read_file(_store / PROGRESS_FILE, PROGRESS_MAX_BYTES);
    if (!rec || !rec->is_object()) return;
    const JsonValue* version = Json::get(*rec, "version");
    if (!version || !version->is_number_integer() || Json::as_int(*version, 0) != VERSION) return;
    if (Json::get_string(*rec, "source", "") != _source || !Json::get(*rec, "source")) return;
    if (const JsonValue* done = Json::get_array(*rec, "done")) {
        for (const JsonValue& k : *done) {
            std::string key = Json::as_string(k, "");
            bool known = _stages.find(key) != nullptr;
            if (known && std::find(_progress.done.begin(), _progress.done.end(), key) == _progress.done.end()) {
                _progress.done.push_back(key);
            }
        }
    }
    // Only a saved multiple of the save step is one this driver wrote.
    int64_t next = Json::get_int(*rec, "units_next", 0);
    // 40 is taken; 45 or -20 leaves units_next at 0, and run_tasks then begins at task 0.
    if (next > 0 && next % static_cast<int64_t>(UNITS_SAVE_EVERY) == 0) _progress.units_next = next;
}

Status Importer::save_progress() {
    JsonValue rec = JsonValue::object();
    rec["version"] = VERSION;
    rec["source"] = _source;
    rec["done"] = JsonValue::array();
    for (const std::string& k : _progress.done) rec["done"].push_back(k);
    rec["units_next"] = _progress.units_next;
    return write_json(PROGRESS_FILE, rec);
}

void Importer::run() {
    // The worker never ends while its state still says running or paused.
    try {
        run_stages();
    } catch (const std::exception& e) {
        end_with(std::string("The import stopped unexpectedly: ") + e.what());
    } catch (...) {
        end_with("The import stopped unexpectedly");
    }
    std::lock_guard lock(_mutex);
    if (_state == "running" || _state == "paused") {
        _state = "error";
        _error = "The import stopped unexpectedly";
    }
}

void Importer::run_stages() {
    _store = store_dir();
    if (_store.empty() || (_disc && _source.empty())) {
        end_with("The app's private storage could not be found");
        return;
    }
    // A disc import's source is the staging folder, which may still be empty here; run_stage
    // checks it once the disc stage has run.
    if (!_disc) {
        if (!check(_source).ok) {
            end_with("Files are missing in " + _source);
            return;
        }
    }
    if (!Files::ensure_dir(_store / "data")) {
        end_with("The data store could not be created in " + _store.string());
        return;
    }
    load_progress();
    _resumed = !_progress.done.empty() || _progress.units_next > 0;
    if (!remove_file(_store / MARKER_FILE)) {
        end_with("The data store could not be changed (.complete)");
        return;
    }

    ImportStage::Context ctx;
    ctx.root = _source;
    ctx.store = _store;
    ctx.iso_path = _iso_path;
    ctx.progress = [this](const std::string& text) { set_detail(text); };
    ctx.step = [this](double f) { return set_fraction(f); };
    ctx.write_record = [this](std::string_view rel, const JsonValue& value) { return write_json(rel, value); };
    ctx.run_tasks = [this](UnitTaskList& job) { return run_tasks(job); };

    for (std::size_t i = 0; i < _run_stages.size(); ++i) {
        ImportStage& stage = *_run_stages[i];
        {
            std::lock_guard lock(_mutex);
            _index = i;
            _stage_fraction = 0.0;
            _stage_label = stage.label();
        }
        if (std::find(_progress.done.begin(), _progress.done.end(), stage.key()) != _progress.done.end()) continue;
        if (!checkpoint()) break;
        Status end = run_stage(stage, ctx);
        if (!end) {
            // A stage stopped by a cancel can return a failure too; _cancel is asked first so the
            // run ends as "cancelled" and not as an error.
            if (_cancel) break;
            end_with(end.error().empty() ? std::string("The stage \"") + stage.label() + "\" failed" : end.error());
            return;
        }
        _progress.done.push_back(stage.key());
        if (Status saved = save_progress(); !saved) {
            end_with(saved.error());
            return;
        }
    }

    // A cancel that comes after the last stage still lands here and leaves the store without its
    // marker. The finished keys are saved by then, so the next run from the same source skips
    // those stages and goes on to write the marker.
    if (_cancel) {
        std::lock_guard lock(_mutex);
        _state = "cancelled";
        return;
    }
    if (!Files::write_atomic(_store / MARKER_FILE, "1", ".part")) {
        end_with(std::string("The data store could not be written (") + MARKER_FILE + ")");
        return;
    }
    remove_file(_store / PROGRESS_FILE);
    remove_file(_store / UNITS_PART_FILE);
    // For a disc import _source is the staging copy. For a folder import it is the player's own
    // game, which must not be deleted.
    if (_disc) Files::remove_tree(_source);
    rescan();
    std::lock_guard lock(_mutex);
    _state = "done";
    _stage_fraction = 1.0;
    _detail.clear();
}

Status Importer::run_stage(ImportStage& stage, const ImportStage::Context& ctx) {
    if (Status s = stage.run(ctx); !s) return s;
    if (!stage.disc_only()) return {};
    // A stage may return success although it was stopped; asking _cancel before check keeps a
    // half-done copy from being reported as an incomplete disc.
    if (_cancel) return fail(STOPPED);
    if (!check(ctx.root).ok) return fail("The files copied from the disc image are incomplete");
    return {};
}

Status Importer::run_tasks(UnitTaskList& job) {
    const std::size_t count = job.task_count();
    std::size_t first = 0;
    const auto saved_next = static_cast<std::size_t>(_progress.units_next);
    if (saved_next > 0 && saved_next <= count && is_file(_store / UNITS_PART_FILE)) {
        std::optional<JsonValue> saved = Json::read_file(_store / UNITS_PART_FILE);
        // An unreadable partial record only costs a redo from the first task.
        if (saved && saved->is_object()) {
            job.man() = std::move(*saved);
            first = saved_next;
        }
    }

    for (std::size_t i = first; i < count; ++i) {
        if (!checkpoint()) return fail(STOPPED);
        std::string text = job.describe(i);
        {
            std::lock_guard lock(_mutex);
            _stage_fraction = static_cast<double>(i) / static_cast<double>(count);
            _detail = std::move(text);
        }
        if (Status s = job.run_task(i); !s) return s;
        // With 45 tasks this saves after i = 19 and i = 39, storing 20 and 40. A run killed at
        // task 43 goes on at 40. The last five tasks get no save here; the finished stage is
        // recorded by run_stages instead.
        if (i % UNITS_SAVE_EVERY == UNITS_SAVE_EVERY - 1) {
            // The partial record first: progress.json must never point past it.
            if (Status s = write_json(UNITS_PART_FILE, job.man()); !s) return s;
            _progress.units_next = static_cast<int64_t>(i + 1);
            if (Status s = save_progress(); !s) return s;
        }
    }
    return {};
}

}  // namespace quill
