#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/result.h"
#include "importer/import_stages.h"

namespace quill {

// Turns the player's copy of the game into the app's data store, once, as a
// fixed list of weighted stages on one worker thread.
//
// Resume rule. The store is written so that an import can be killed at any
// instant and the next run from the same source continues instead of
// starting over. Every file the next run trusts exists under its final name
// only when whole (written as name + ".part", then renamed). progress.json
// records the keys of the finished stages and, for the long units stage,
// the index of the first unit task whose result is not yet saved; it is
// rewritten after each stage and after every 20th unit task, always after
// the file it vouches for (units.part.json first, then progress.json), so it
// never claims more than is on disk. At most 19 unit tasks are redone, and a
// stage that was interrupted anywhere else is redone whole, overwriting what
// it left. The marker .complete is removed before the first stage runs and
// written after the last, which is what makes the store "ready": a store
// with leftovers of an unfinished run is never read by the game. A progress
// file of another source or layout version is ignored, so a different copy
// of the game never inherits another copy's half-finished output. Nothing of
// a run is cached between stages (the rules record is read again where
// needed), so any stage can be the first one of a later run.
//
// Threads: the main thread calls start, pause, resume, cancel, snapshot and
// wait; everything else runs on the worker. One lock guards the shown state;
// pause, stop and "resumed" are atomic flags. No lock is held while a stage
// body works or the worker sleeps.
class Importer {
public:
    static constexpr int VERSION = 1;
    static constexpr std::size_t UNITS_SAVE_EVERY = 20;

    struct FileUse {
        const char* path;
        const char* use;
    };
    static const std::array<FileUse, 13> REQUIRED;
    static const std::array<FileUse, 4> OPTIONAL;

    struct CheckResult {
        bool ok = false;
        // (relative path, text of its use), in table order.
        std::vector<std::pair<std::string, std::string>> missing;
    };
    struct Snapshot {
        std::string state;
        std::string stage;
        std::string detail;
        double fraction = 0.0;
        double eta = -1.0;
        std::string error;
        bool resumed = false;
    };

    using NowUs = std::function<int64_t()>;

    // now_us: monotonic microseconds, called on the worker; empty uses the
    // system clock.
    explicit Importer(ImportStages stages = ImportStages::standard(), NowUs now_us = {});
    // Stops a running worker at its next checkpoint and joins it.
    ~Importer();
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    static std::string find_game_root(const std::filesystem::path& path);
    static CheckResult check(const std::filesystem::path& folder);
    // DEST and STAGE_DIR in private storage.
    static std::filesystem::path store_dir();
    static std::filesystem::path stage_dir();
    static bool complete();
    static bool has_unfinished();
    // Deletes the store and the staging folder, then has the locator search
    // again. False when something could not be deleted.
    static bool erase();
    // The locator's rescan; the app wires it (this layer cannot see it).
    static void set_rescan_hook(std::function<void()> hook);

    // Ignored unless the import is still "idle".
    void start(const std::string& root);
    void start_iso(const std::string& path);
    void pause();
    void resume();
    void cancel();
    Snapshot snapshot() const;
    void wait();

    std::string source() const;
    std::string iso_path() const;
    bool resumed() const { return _resumed.load(); }

private:
    struct Progress {
        std::vector<std::string> done;
        int64_t units_next = 0;
    };

    void begin(const std::string& source, const std::string& iso, bool disc);
    void run();
    void run_stages();
    Status run_stage(ImportStage& stage, const ImportStage::Context& ctx);
    Status run_tasks(UnitTaskList& job);
    void load_progress();
    Status save_progress();
    Status write_json(std::string_view rel, const JsonValue& value);
    bool checkpoint();
    void set_detail(const std::string& text);
    bool set_fraction(double fraction);
    void tick_locked();
    // Ends the run in the error state with the message, logged.
    void end_with(const std::string& message);
    int64_t now() const;
    static void rescan();

    ImportStages _stages;
    NowUs _now;
    std::filesystem::path _store;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::string _source;
    std::string _iso_path;
    std::string _state = "idle";
    std::string _stage_label;
    std::string _detail;
    std::string _error;
    std::vector<std::shared_ptr<ImportStage>> _run_stages;
    std::size_t _index = 0;
    double _stage_fraction = 0.0;
    int64_t _busy_us = 0;
    int64_t _last_tick_us = 0;

    std::atomic<bool> _pause{false};
    std::atomic<bool> _cancel{false};
    std::atomic<bool> _resumed{false};

    // Worker-only.
    Progress _progress;
    bool _disc = false;

    std::thread _worker;
};

}  // namespace quill
