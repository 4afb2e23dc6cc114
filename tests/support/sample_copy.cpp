/*
 * Finds or makes the sample game and its imported store, once per process and once across
 * processes. A finished pair from the build is taken as it is; otherwise the work happens under a
 * file lock, and a stamp of the tools' build times decides whether an earlier result still holds.
 * Failures end up in the error text instead of an exception from this code.
 */
#include "support/sample_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

#include "engine/files.h"
#include "support/tool_run.h"

namespace quill::test {

namespace fs = std::filesystem;

namespace {

bool complete(const fs::path& game, const fs::path& store) {
    std::error_code ec;
    // Both halves must be there: the marker alone says nothing about the game folder.
    return fs::is_directory(game, ec) && fs::is_regular_file(store / ".complete", ec);
}

// When the tools were built: a copy made by older tools is made again.
std::string tools_stamp() {
    std::string out;
    for (const char* tool : {"make_sample_copy", "import_dat"}) {
        std::error_code ec;
        const auto t = fs::last_write_time(ToolRun::path(tool), ec);
        // A tool whose time can't be read counts as 0, so the stamp changes once it appears.
        out += std::to_string(ec ? 0 : static_cast<long long>(t.time_since_epoch().count())) + "\n";
    }
    return out;
}

}  // namespace

const SampleCopy& SampleCopy::shared() {
    static const SampleCopy copy;
    return copy;
}

SampleCopy::SampleCopy() {
    const fs::path build(QUILL_BINARY_DIR);
    _game = build / "sample_copy";
    _store = build / "assets" / "stc";
    if (complete(_game, _store)) return;

    const fs::path dir = build / "test_sample";
    _game = dir / "game";
    _store = dir / "home" / "gamedata";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const int lock = ::open((dir / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Blocks until the process holding the lock is done. The check below comes after it, so
    // whoever waited finds the finished copy and skips the work.
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        _error = "cannot lock " + (dir / "lock").string();
        if (lock >= 0) ::close(lock);
        return;
    }
    const std::string stamp = tools_stamp();
    if (!complete(_game, _store) || Files::read_file(dir / "stamp", 1024).value_or("") != stamp) {
        // Old output goes first, so the tools never build on top of a stale or half-made copy.
        fs::remove_all(_game, ec);
        fs::remove_all(dir / "home", ec);
        const ToolOutcome made = ToolRun::run("make_sample_copy", {_game.string()});
        // The import runs only on a copy that was made; the empty outcome is never read, as the
        // first branch below catches that case.
        const ToolOutcome imported = made.status == 0 ? ToolRun::run("import_dat", {_game.string(), "--home",
                                                                                    (dir / "home").string()})
                                                      : ToolOutcome{};
        if (made.status != 0) _error = "make_sample_copy failed: " + made.output;
        else if (imported.status != 0) _error = "import_dat failed on the sample copy: " + imported.output;
        else if (!Files::write_atomic(dir / "stamp", stamp)) _error = "cannot write " + (dir / "stamp").string();
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
}

}  // namespace quill::test
