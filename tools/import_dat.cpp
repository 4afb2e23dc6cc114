// import_dat SOURCE [--home DIR]: imports a game folder or a disc image into
// the data store from the command line. Ctrl-C stops at the next checkpoint;
// running it again continues. Exit status 0 only when the store is complete.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "core/game_data.h"
#include "engine/files.h"
#include "engine/log_sink.h"
#include "engine/utf8.h"
#include "formats/iso_source.h"
#include "importer/importer.h"

namespace {

// Ctrl-C is taken by a thread of its own (the signal is blocked everywhere
// else), so the stop reaches the import at once rather than at the next
// screen refresh, and from a thread that may take the import's lock.
class InterruptWatch {
public:
    explicit InterruptWatch(quill::Importer& imp) : _imp(imp) {
        sigemptyset(&_set);
        sigaddset(&_set, SIGINT);
        pthread_sigmask(SIG_BLOCK, &_set, nullptr);
        _thread = std::thread([this] { watch(); });
    }
    ~InterruptWatch() {
        _over = true;
        _thread.join();
    }
    bool interrupted() const { return _interrupted; }

private:
    void watch() {
        const timespec step{0, 100 * 1000 * 1000};
        while (!_over) {
            if (sigtimedwait(&_set, nullptr, &step) == SIGINT && !_interrupted) {
                _interrupted = true;
                _imp.cancel();
            }
        }
    }

    quill::Importer& _imp;
    sigset_t _set;
    std::atomic<bool> _over{false};
    std::atomic<bool> _interrupted{false};
    std::thread _thread;
};

int usage() {
    std::fprintf(stderr, "usage: import_dat SOURCE [--home DIR]\n");
    return 2;
}

std::string bar(double fraction, int width) {
    int filled = static_cast<int>(fraction * width);
    if (filled > width) filled = width;
    std::string s(static_cast<std::size_t>(filled), '#');
    s.append(static_cast<std::size_t>(width - filled), '-');
    return s;
}

std::string eta_text(double eta) {
    if (eta < 0) return "";
    long s = static_cast<long>(eta + 0.5);
    char buf[32];
    std::snprintf(buf, sizeof buf, " %ld:%02ld left", s / 60, s % 60);
    return buf;
}

// The detail may come from the player's files; keep the line one line.
std::string clean(const std::string& text) { return quill::LogSink::escape_control(text); }

}  // namespace

int main(int argc, char** argv) {
    using namespace quill;
    std::string source;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--home") {
            if (i + 1 >= argc) return usage();
            Files::set_private_root(argv[++i]);
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (source.empty()) {
            source = a;
        } else {
            return usage();
        }
    }
    if (source.empty()) return usage();
    // The errors reach stderr through our own report below.
    LogSink::instance().set_echo(false);
    Importer::set_rescan_hook([] { GameData::rescan(); });

    std::error_code ec;
    // An image file, or a folder holding the unpacked disc.
    bool disc = std::filesystem::is_regular_file(source, ec) || !IsoSource::quick_check(source).empty();
    std::string root;
    if (!disc) {
        root = Importer::find_game_root(source);
        if (root.empty()) {
            std::fprintf(stderr, "import_dat: no copy of the game found in %s\n", clean(source).c_str());
            return 1;
        }
        Importer::CheckResult check = Importer::check(root);
        if (!check.ok) {
            std::fprintf(stderr, "import_dat: Files are missing in %s\n", clean(root).c_str());
            for (const auto& [path, use] : check.missing)
                std::fprintf(stderr, "  %s (%s)\n", path.c_str(), use.c_str());
            return 1;
        }
    }

    Importer imp;
    InterruptWatch watch(imp);
    if (disc) {
        imp.start_iso(source);
    } else {
        std::printf("Importing from %s\n", clean(root).c_str());
        imp.start(root);
    }
    std::fflush(stdout);

    const bool tty = isatty(STDOUT_FILENO) == 1;
    std::string last_line;
    bool asked_stop = false;
    bool told_resumed = false;
    for (;;) {
        if (watch.interrupted() && !asked_stop) {
            asked_stop = true;
            std::printf("%sStopping at the next checkpoint...\n", tty ? "\n" : "");
        }
        Importer::Snapshot s = imp.snapshot();
        if (s.resumed && !told_resumed) {
            told_resumed = true;
            std::printf("%sContinuing an earlier import.\n", tty ? "\r\033[K" : "");
        }
        bool over = s.state == "done" || s.state == "error" || s.state == "cancelled";
        int pct = static_cast<int>(s.fraction * 100.0);
        if (tty) {
            std::string text = clean(s.stage);
            if (!s.detail.empty()) text += ": " + clean(s.detail);
            // One terminal line, cut between characters.
            text = std::string(Utf8::cut(text, 70));
            std::string line = "[" + bar(s.fraction, 30) + "] " + std::to_string(pct) + "% " + text + eta_text(s.eta);
            std::printf("\r\033[K%s", line.c_str());
            std::fflush(stdout);
        } else {
            std::string line = clean(s.stage) + (s.detail.empty() ? "" : ": " + clean(s.detail));
            if (line != last_line && !s.stage.empty()) {
                std::printf("%3d%% %s\n", pct, line.c_str());
                std::fflush(stdout);
                last_line = line;
            }
        }
        if (over) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    imp.wait();
    if (tty) std::printf("\n");

    Importer::Snapshot s = imp.snapshot();
    if (s.state == "done" && Importer::complete()) {
        std::printf("The import is complete: %s\n", Importer::store_dir().string().c_str());
        return 0;
    }
    if (s.state == "cancelled") {
        std::fprintf(stderr, "import_dat: stopped; run it again to continue\n");
        return 130;
    }
    std::fprintf(stderr, "import_dat: %s\n", clean(s.error.empty() ? "the import did not finish" : s.error).c_str());
    return 1;
}
