#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exit_record.h"
#include "engine/log_sink.h"

namespace quill {

// The session log: one text file per run in the private `logs` folder, fed
// by the log sink and by event lines, with a size cap, pruning of old files
// and the history of how earlier runs ended. Logging never stops the app:
// a file that cannot be opened leaves logging off for the run.
class GameLog {
public:
    static constexpr int KEEP = 30;
    static constexpr int64_t MAX_FILE = 3000000;
    static constexpr int64_t MAX_TOTAL = 40000000;
    static constexpr std::size_t TAIL_LIMIT = 200000;
    static constexpr std::size_t SHARE_LIMIT = 150000;

    struct Session {
        std::string name;
        std::filesystem::path path;
        std::string started;
        int64_t size = 0;
        int64_t seconds = 0;
        int errors = 0;
        std::string exit;
        bool bad = false;
    };

    struct Options {
        std::filesystem::path root;  // private storage
        bool headless = false;
        bool force = false;             // --log or QUILLMARSH_LOG=1
        std::string screen = "(0, 0)";  // the window's size, "(w, h)"
        bool crash_handler = false;     // arm the exit marker (the app, not tests)
    };

    // Start-up: reads logs.cfg, records the previous exit, then opens this
    // run's session file unless headless without force.
    explicit GameLog(Options options);
    ~GameLog();
    GameLog(const GameLog&) = delete;
    GameLog& operator=(const GameLog&) = delete;

    // The app's service, set by main; null in tests that make their own.
    static GameLog* current();
    static void set_current(GameLog* log);

    void line(std::string_view text);
    void event(std::string_view text);
    void start(bool force = false);
    void set_logging(bool on);
    std::vector<Session> sessions() const;
    static std::string read_tail(const std::filesystem::path& file, std::size_t limit = TAIL_LIMIT);
    void delete_session(const std::filesystem::path& file);
    void delete_all();
    std::string exits_text() const;
    std::string export_file(const std::filesystem::path& file, const std::filesystem::path& folder = {}) const;
    // "clipboard" when the text went to the clipboard, empty when it could not.
    std::string share_text(const std::filesystem::path& file, bool mail = false) const;
    // The newest exit of an earlier run: on this system, what its marker says.
    ExitRecord previous_exit() const;
    void note_previous_exit(const ExitRecord& record);
    // A normal end of the run: the file closed, the marker gone.
    void finish();

    bool on() const { return _on; }
    bool enabled() const;
    std::filesystem::path path() const;
    std::filesystem::path dir() const { return _dir; }
    std::filesystem::path config() const { return _root / "logs.cfg"; }

    // Names and problems of the exit reasons.
    static std::string exit_name(int reason);
    static bool bad_exit(int reason);
    static std::string exit_stamp(int64_t time_ms);
    static std::string exits_line(const ExitRecord& record);
    static std::string exit_line(const ExitRecord& record);
    // The file's start as shown: "2025-10-21  14:03:07".
    static std::string started_from_name(std::string_view name);
    // One file's entry, read line by line.
    static Session read_session(const std::filesystem::path& file);
    // The sink's text for a line of each level.
    static std::string sink_text(LogLevel level, std::string_view text);
    // A session line: "%7.1f %s" and a line break.
    static std::string format_line(double seconds, std::string_view text);
    // The Downloads folder the logs are copied to by default.
    static std::filesystem::path downloads_folder();

private:
    void prune();
    void close_current(std::string_view closing);
    double seconds() const;
    void write_line_locked(std::string_view text);

    std::filesystem::path _root;
    std::filesystem::path _dir;
    Options _options;
    int64_t _start_ms = 0;  // monotonic
    bool _on = true;
    bool _armed = false;
    std::filesystem::path _marker;
    ExitRecord _previous;

    mutable std::mutex _mutex;  // the file, its count and its path
    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    int64_t _bytes = 0;
    bool _full = false;
    int _sink = 0;
};

}  // namespace quill
