/*
 * Keeps a text log per run and a history of how earlier runs ended. The constructor reads the
 * marker left by the previous run, notes that exit, arms the marker for this run and only then
 * opens a session file. Log sink and console text arrive through callbacks into line(), which
 * takes _mutex and calls write_line_locked. The files are the only store of past sessions:
 * sessions() parses them anew on each call, and pruning, deletion and exit notes work from its
 * newest-first list. finish() marks a normal end, while the destructor just closes the file.
 */
#include "engine/game_log.h"

#include <sys/utsname.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "engine/clipboard.h"
#include "engine/console_out.h"
#include "engine/exit_marker.h"
#include "engine/files.h"
#include "engine/real_number.h"
#include "engine/settings_file.h"

namespace quill {

namespace {

namespace fs = std::filesystem;

// Does not own the log; the destructor clears it if it still points to the object being destroyed.
std::atomic<GameLog*> g_current{nullptr};
// A line written while this thread is already writing one is dropped, so a
// report raised inside the writer cannot deadlock it.
thread_local bool t_in_line = false;

// Indexed by reason code, so the order is fixed: 5 gives CRASH_NATIVE. Slot 0 belongs to the empty
// record and has no name.
constexpr std::array<const char*, 17> EXIT_NAMES = {"",
                                                    "EXIT_SELF",
                                                    "SIGNALED",
                                                    "LOW_MEMORY",
                                                    "CRASH",
                                                    "CRASH_NATIVE",
                                                    "ANR",
                                                    "INITIALIZATION_FAILURE",
                                                    "PERMISSION_CHANGE",
                                                    "EXCESSIVE_RESOURCE_USAGE",
                                                    "USER_REQUESTED",
                                                    "USER_STOPPED",
                                                    "DEPENDENCY_DIED",
                                                    "OTHER",
                                                    "FREEZER",
                                                    "PACKAGE_STATE_CHANGE",
                                                    "PACKAGE_UPDATED"};
// The reason codes shown as problems, each an index into EXIT_NAMES. SIGNALED (2) is not among
// them.
constexpr std::array<int, 6> BAD_EXITS = {3, 4, 5, 6, 7, 9};
// exit_line writes this prefix and read_session strips it again, also from files already on disk,
// so both have to agree on the text.
constexpr std::string_view EXIT_PREFIX = "[exit] the previous run ended: ";
constexpr std::size_t MAX_EXITS_BYTES = 1u << 20;

// The steady clock does not jump when the system time is set, so line times keep their order. Its
// zero point is arbitrary, which makes it fit for differences only.
int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string local_time(const char* format) {
    const time_t now = ::time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, format, &parts);
    return std::string(buf, n);
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool is_session_name(std::string_view name) {
    // More than 12 characters means there is something between the 8-character prefix and the
    // 4-character ending. The sort in sessions() relies on this when it cuts four characters off.
    return name.size() > 12 && name.starts_with("session_") && name.ends_with(".txt");
}

// A line without an end in a damaged file is read only up to a bound.
constexpr std::size_t MAX_LINE = 1u << 20;
void append_bounded(std::string& line, std::string_view more) {
    if (line.size() < MAX_LINE) line.append(more.substr(0, MAX_LINE - line.size()));
}

void append_to(const fs::path& file, std::string_view text) {
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string system_line() {
    std::string machine = "unknown device";
    std::string system = "unknown system";
    utsname u{};
    if (::uname(&u) == 0) {
        machine = u.machine;
        system = std::string(u.sysname) + " " + u.release;
    }
    std::string distro = "unknown distribution";
    if (const auto os = Files::read_file("/etc/os-release", 64 * 1024)) {
        const std::size_t at = os->find("PRETTY_NAME=");
        if (at != std::string::npos) {
            // 12 is the length of "PRETTY_NAME=". If no newline follows, find gives npos and the
            // count stays so large that substr takes the rest of the text.
            std::string value = os->substr(at + 12, os->find('\n', at) - at - 12);
            std::erase(value, '"');
            if (!value.empty()) distro = value.substr(0, 120);
        }
    }
#ifdef NDEBUG
    const char* build = "release build";
#else
    const char* build = "debug build";
#endif
    return "[session] " + machine + ", " + system + ", " + distro + ", " + build;
}

}  // namespace

GameLog* GameLog::current() { return g_current.load(); }
void GameLog::set_current(GameLog* log) { g_current.store(log); }

GameLog::GameLog(Options options) : _root(options.root), _dir(options.root / "logs"), _options(std::move(options)) {
    _start_ms = steady_ms();
    SettingsFile cfg;
    if (cfg.load(config()) == SettingsFile::Status::Ok) _on = cfg.get_bool("log", "on", true);
    Files::ensure_dir(_dir);
    _marker = _dir / "run.marker";
    // Has to come before arm, which replaces the marker with the one for this run.
    _previous = ExitMarker::read(_marker);
    // Runs before start, while this run has no file yet, so the newest session in the folder is an
    // earlier one and can take the exit line.
    note_previous_exit(previous_exit());
    if (_options.crash_handler) {
        const int64_t wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        _armed = ExitMarker::arm(_marker, wall);
    }
    // A headless run without force writes no session file, but the previous exit has been noted
    // and the marker armed by now.
    if (_options.headless && !_options.force) return;
    start(_options.force);
}

GameLog::~GameLog() {
    // Both callbacks capture this, so they must be gone before the object is. The marker is not
    // touched here; that is left to finish().
    close_current("");
    if (current() == this) set_current(nullptr);
}

double GameLog::seconds() const { return static_cast<double>(steady_ms() - _start_ms) / 1000.0; }

std::string GameLog::format_line(double seconds, std::string_view text) {
    char head[32];
    // The head is eight characters for times below 100000 seconds: 12.34 becomes three spaces,
    // "12.3" and a space. read_session takes the time back from the first seven, so the two must
    // change together.
    const int n = std::snprintf(head, sizeof head, "%7.1f ", seconds);
    std::string out(head, n > 0 ? static_cast<std::size_t>(n) : 0);
    out.append(text);
    out += '\n';
    return out;
}

void GameLog::line(std::string_view text) {
    if (t_in_line) return;
    t_in_line = true;
    {
        std::lock_guard lock(_mutex);
        write_line_locked(LogSink::escape_control(text));
    }
    t_in_line = false;
}

void GameLog::write_line_locked(std::string_view text) {
    if (!_file) return;
    // The size is tested before the write, so the last line may run past MAX_FILE. After that a
    // single notice is written, and _full keeps it from being repeated.
    if (_bytes < MAX_FILE) {
        const std::string out = format_line(seconds(), text);
        std::fwrite(out.data(), 1, out.size(), _file);
        // Flushed after each line so that the text has left the process if the run dies right
        // after it.
        std::fflush(_file);
        _bytes += static_cast<int64_t>(out.size());
    } else if (!_full) {
        const std::string out = "[session] file is full (" + std::to_string(MAX_FILE) +
                                " bytes): nothing more is written\n";
        std::fwrite(out.data(), 1, out.size(), _file);
        std::fflush(_file);
        _full = true;
    }
}

void GameLog::event(std::string_view text) { line("[event] " + std::string(text)); }

std::string GameLog::sink_text(LogLevel level, std::string_view text) {
    const std::string_view body = trim_end(text);
    switch (level) {
        case LogLevel::Info: return std::string(body);
        case LogLevel::Warning: return "WARNING " + std::string(body);
        // read_session counts the lines that contain this word.
        case LogLevel::Error: return "ERROR " + std::string(body);
    }
    return std::string(body);
}

void GameLog::start(bool force) {
    // No cable or debugging bridge to ask on this system.
    const std::string adb_note = "USB debugging off, cable unplugged";
    if (!(force || _on)) return;
    if (enabled()) return;
    // No file is open at this point, so pruning cannot remove the one being written.
    prune();
    const std::string stem = "session_" + local_time("%Y-%m-%d_%H-%M-%S");
    std::FILE* file = nullptr;
    fs::path chosen;
    // A name already taken is never emptied: the next free suffix is used.
    for (int i = 1; i <= 99 && !file; ++i) {
        chosen = _dir / (stem + (i == 1 ? std::string() : "." + std::to_string(i)) + ".txt");
        // The "x" makes fopen fail if the file exists. Two starts within one second thus get the
        // plain name and then ".2"; after ".99" the run goes without a log.
        file = std::fopen(chosen.c_str(), "wbx");
    }
    if (!file) return;
    {
        std::lock_guard lock(_mutex);
        _file = file;
        _path = chosen;
        _bytes = 0;
        _full = false;
    }
    // Registered only after the block above has released _mutex. A delivering thread takes the
    // sink's lock first and ours second, and the opposite order here could deadlock.
    _sink = LogSink::instance().add_listener(
        [this](LogLevel level, std::string_view text) { line(sink_text(level, text)); });
    // The trailing newline is cut because format_line adds its own.
    ConsoleOut::set_tee([this](std::string_view text) { line(trim_end(text)); });
    line("[session] started " + local_time("%Y-%m-%dT%H:%M:%S"));
    line(system_line());
    line("[session] engine quill, screen " + _options.screen + ", " + adb_note);
}

void GameLog::close_current(std::string_view closing) {
    // The sink goes first, outside our lock: a thread delivering a line holds
    // the sink's lock while it waits for ours.
    if (_sink != 0) {
        LogSink::instance().remove_listener(_sink);
        ConsoleOut::set_tee({});
        _sink = 0;
    }
    std::lock_guard lock(_mutex);
    if (!_file) return;
    // The callbacks are already detached, so the closing text is the last line this method lets
    // into the file.
    if (!closing.empty()) write_line_locked(closing);
    std::fclose(_file);
    _file = nullptr;
    _path.clear();
}

bool GameLog::enabled() const {
    std::lock_guard lock(_mutex);
    return _file != nullptr;
}

fs::path GameLog::path() const {
    std::lock_guard lock(_mutex);
    return _path;
}

void GameLog::set_logging(bool on) {
    _on = on;
    SettingsFile::update(config(), "log", {{"on", on}});
    if (on && !enabled()) start(true);
    if (!on && enabled()) close_current("[session] logging switched off");
}

void GameLog::prune() {
    const std::vector<Session> all = sessions();
    int64_t sum = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The list is newest first and removed files stay in the sum, so once MAX_TOTAL is passed
        // all older files go as well. The count test leaves KEEP - 1 files, making room for the
        // one about to be created: with a KEEP of 3, indexes 0 and 1 stay.
        sum += all[i].size;
        if (i + 1 >= static_cast<std::size_t>(KEEP) || sum > MAX_TOTAL) {
            std::error_code ec;
            fs::remove(all[i].path, ec);
        }
    }
}

// Turns "session_D_10-20-30.2.txt" into "D  10:20:30.2": the part after the underscore is the
// clock, with its dashes made colons. A name without exactly one underscore left after the prefix
// is returned without that change.
std::string GameLog::started_from_name(std::string_view name) {
    std::string_view s = name;
    if (s.starts_with("session_")) s.remove_prefix(8);
    if (s.ends_with(".txt")) s.remove_suffix(4);
    const std::size_t us = s.find('_');
    if (us == std::string_view::npos || s.find('_', us + 1) != std::string_view::npos) return std::string(s);
    std::string clock(s.substr(us + 1));
    std::replace(clock.begin(), clock.end(), '-', ':');
    return std::string(s.substr(0, us)) + "  " + clock;
}

GameLog::Session GameLog::read_session(const fs::path& file) {
    Session s;
    s.name = file.filename().string();
    s.path = file;
    s.started = started_from_name(s.name);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return s;
    double best = 0.0;
    // Gathers the facts from one line. The largest time seen becomes the session's length, so a
    // line without a readable time does no harm.
    auto take = [&](std::string_view ln) {
        if (ln.size() > 8) {
            std::string_view head = ln.substr(0, 7);
            while (!head.empty() && head.front() == ' ') head.remove_prefix(1);
            while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
            const std::optional<double> t = RealNumber::parse(head);
            if (t && *t > best) best = *t;
        }
        if (ln.find("ERROR") != std::string_view::npos) ++s.errors;
        // Normal lines start with their time, so only a line appended by note_previous_exit has
        // this tag in the first column. If there are several, the last one decides exit and bad.
        if (ln.starts_with("[exit]")) {
            std::string_view rest = ln.starts_with(EXIT_PREFIX) ? ln.substr(EXIT_PREFIX.size()) : ln.substr(6);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            s.exit = std::string(trim_end(rest));
            // Only the exit's name decides, not words in its description.
            const std::string_view name = rest.substr(0, rest.find(' '));
            s.bad = false;
            for (const int r : BAD_EXITS) s.bad = s.bad || name == EXIT_NAMES[static_cast<std::size_t>(r)];
        }
    };
    std::vector<char> buf(1 << 20);
    // Holds the start of a line that a chunk boundary cut in two. If one chunk ends in "ab" and
    // the next begins with "cd" and a newline, take sees "abcd" once.
    std::string carry;
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        s.size += static_cast<int64_t>(n);
        std::string_view chunk(buf.data(), n);
        std::size_t from = 0;
        for (std::size_t nl = chunk.find('\n'); nl != std::string_view::npos; nl = chunk.find('\n', from)) {
            if (carry.empty()) {
                take(chunk.substr(from, nl - from));
            } else {
                append_bounded(carry, chunk.substr(from, nl - from));
                take(carry);
                carry.clear();
            }
            from = nl + 1;
        }
        append_bounded(carry, chunk.substr(from));
    }
    // The last line may lack its newline, as after a run that died in the middle of a write.
    if (!carry.empty()) take(carry);
    std::fclose(f);
    s.seconds = static_cast<int64_t>(best);
    return s;
}

std::vector<GameLog::Session> GameLog::sessions() const {
    std::vector<Session> out;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop ends and
    // what was found so far is returned.
    for (fs::directory_iterator it(_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!is_session_name(name) || !it->is_regular_file(ec)) continue;
        out.push_back(read_session(it->path()));
    }
    // By name less ".txt", so a suffixed name (".2") sorts after its first.
    std::sort(out.begin(), out.end(), [](const Session& a, const Session& b) {
        // Descending order puts the newest session first, which prune and note_previous_exit
        // depend on. With ".txt" left on, ".2.txt" would compare below ".txt", since '2' comes
        // before 't'.
        return std::string_view(a.name).substr(0, a.name.size() - 4) >
               std::string_view(b.name).substr(0, b.name.size() - 4);
    });
    return out;
}

std::string GameLog::read_tail(const fs::path& file, std::size_t limit) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {};
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f);
    std::string out;
    if (length < 0) {
        std::fclose(f);
        return {};
    }
    const auto len = static_cast<std::size_t>(length);
    std::size_t from = 0;
    if (len > limit) {
        // With a length of 1000 and a limit of 300, reading starts at byte 700.
        from = len - limit;
        out = "... (the first " + std::to_string(from) + " bytes are left out)\n";
    }
    std::fseek(f, static_cast<long>(from), SEEK_SET);
    std::string body(len - from, '\0');
    const std::size_t got = std::fread(body.data(), 1, body.size(), f);
    body.resize(got);
    std::fclose(f);
    // The cut usually lands inside a line, so the text up to the first newline is dropped and the
    // tail starts with a whole line.
    if (from > 0) {
        const std::size_t nl = body.find('\n');
        body.erase(0, nl == std::string::npos ? body.size() : nl + 1);
    }
    return out + body;
}

void GameLog::delete_session(const fs::path& file) {
    // Only session files of our own folder.
    if (file.parent_path() != _dir || !is_session_name(file.filename().string())) return;
    // The file in use is closed first, which also detaches the callbacks; logging then stays off
    // until start runs again. path() has released the lock by the time close_current takes it.
    if (path() == file) close_current("");
    std::error_code ec;
    fs::remove(file, ec);
}

void GameLog::delete_all() {
    // The current session is in the list too, so this ends logging. last_exit stays in the
    // settings, so an exit already noted does not come back into the emptied history.
    for (const Session& s : sessions()) delete_session(s.path);
    std::error_code ec;
    fs::remove(_dir / "exits.txt", ec);
}

std::string GameLog::exits_text() const {
    return Files::read_file(_dir / "exits.txt", MAX_EXITS_BYTES).value_or(std::string());
}

fs::path GameLog::downloads_folder() {
    fs::path base;
    // A relative value would depend on the working directory, so it is passed over in favour of
    // the next choice.
    if (const char* xdg = std::getenv("XDG_DOWNLOAD_DIR"); xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute()) {
        base = fs::path(home) / "Downloads";
    } else {
        return {};
    }
    return base / "QuillmarshBeta" / "logs";
}

std::string GameLog::export_file(const fs::path& file, const fs::path& folder) const {
    const fs::path target_dir = folder.empty() ? downloads_folder() : folder;
    if (target_dir.empty()) return {};
    std::error_code ec;
    fs::create_directories(target_dir, ec);
    if (ec || !fs::is_directory(target_dir, ec)) return {};
    if (!fs::is_regular_file(file, ec)) return {};
    const fs::path target = target_dir / file.filename();
    // An earlier export of the same name is replaced, so exporting a session again brings the copy
    // up to date.
    fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return {};
    return target.string();
}

std::string GameLog::share_text(const fs::path& file, bool /*mail*/) const {
    // No send chooser on this system: the clipboard it is.
    const std::string text = read_tail(file, SHARE_LIMIT);
    Clipboard* clip = Clipboard::current();
    if (clip && clip->set_text(text)) return "clipboard";
    return {};
}

ExitRecord GameLog::previous_exit() const { return _previous; }

std::string GameLog::exit_name(int reason) {
    // Code 0 and codes past the table have no name and are shown by number, as in "UNKNOWN 17".
    if (reason >= 1 && reason < static_cast<int>(EXIT_NAMES.size()))
        return EXIT_NAMES[static_cast<std::size_t>(reason)];
    return "UNKNOWN " + std::to_string(reason);
}

bool GameLog::bad_exit(int reason) { return std::find(BAD_EXITS.begin(), BAD_EXITS.end(), reason) != BAD_EXITS.end(); }

std::string GameLog::exit_stamp(int64_t time_ms) {
    const time_t secs = static_cast<time_t>(time_ms / 1000);
    tm parts{};
    // Exit times are given in UTC, unlike session names and start lines, which use local time.
    gmtime_r(&secs, &parts);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &parts);
    return std::string(buf, n);
}

std::string GameLog::exits_line(const ExitRecord& r) {
    std::string out = exit_stamp(r.time_ms) + "  " + exit_name(r.reason);
    if (bad_exit(r.reason)) out += "  <-- a problem";
    if (!r.text.empty()) out += "  " + LogSink::escape_control(r.text);
    return out;
}

std::string GameLog::exit_line(const ExitRecord& r) {
    return std::string(EXIT_PREFIX) + exit_name(r.reason) + " at " + exit_stamp(r.time_ms) + " " +
           LogSink::escape_control(r.text);
}

// Adds an exit to exits.txt and to the newest session file, once per exit. It does so even when
// logging is switched off.
void GameLog::note_previous_exit(const ExitRecord& record) {
    if (record.empty()) return;
    SettingsFile cfg;
    cfg.load(config());
    // The marker can be read again at a later start, so the time of the last noted exit is kept in
    // the settings. With last_exit 5000, a record of 5000 is skipped and one of 5001 is noted. A
    // record without a time (0) counts as noted.
    if (cfg.get_int("log", "last_exit", 0) >= record.time_ms) return;
    // Stored before the lines are appended, so an interruption in between loses a note rather than
    // repeating it.
    SettingsFile::update(config(), "log", {{"last_exit", static_cast<int64_t>(record.time_ms)}});
    append_to(_dir / "exits.txt", exits_line(record) + "\n");
    const std::vector<Session> all = sessions();
    if (!all.empty() && all.front().path != path()) append_to(all.front().path, exit_line(record) + "\n");
}

void GameLog::finish() {
    // Closing comes before disarming, so a crash while the log is being closed is still recorded
    // in the marker.
    close_current("");
    if (_armed) ExitMarker::disarm();
    _armed = false;
}

}  // namespace quill
