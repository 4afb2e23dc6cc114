/*
 * Leaves a small text file that tells a later run how this one ended. arm() writes a running line
 * and installs crash handlers; a handler replaces that line with the signal and time, and disarm()
 * deletes the file. read() turns what is left into a record, so it must run before arm()
 * overwrites the same path. The path and armed flag are global because a signal handler can reach
 * nothing else.
 */
#include "engine/exit_marker.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/files.h"

namespace quill {

namespace {

// Serves two purposes: arm() installs the handler for these, and read() reports them as native
// crashes rather than as plain signals.
constexpr std::array<int, 5> CRASH_SIGNALS = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Filled before the handler is installed; the handler only reads them.
char g_path[4096];
// Once cleared by disarm(), the handlers stay installed but write nothing.
std::atomic<bool> g_armed{false};
// Room to record a stack overflow.
alignas(16) char g_alt_stack[64 * 1024];

// Async-signal-safe decimal of a non-negative number; returns the end.
char* put_number(char* out, long long value) {
    // Digits come out last first, so 305 is held as 5, 0, 3 and copied backwards. The largest
    // value has 19 digits, which fits.
    char digits[24];
    int n = 0;
    if (value < 0) value = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 24);
    while (n > 0) *out++ = digits[--n];
    return out;
}

void on_fatal_signal(int sig) {
    if (g_armed.load()) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        // The longest line is 38 characters: 7 for the word and its space, 10 for the signal, 19
        // for the time, a space and a newline.
        char text[96];
        char* p = text;
        for (const char c : std::string_view("signal ")) *p++ = c;
        p = put_number(p, sig);
        *p++ = ' ';
        p = put_number(p, static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
        *p++ = '\n';
        // Truncating drops the running line, and a symbolic link at the path is refused.
        const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t w = ::write(fd, text, static_cast<std::size_t>(p - text));
            ::close(fd);
        }
    }
    // SA_RESETHAND put the default action back: die of the same signal.
    ::raise(sig);
}

const char* signal_name(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        case SIGKILL: return "SIGKILL";
        default: return nullptr;
    }
}

bool parse_int(std::string_view text, long long& out) {
    if (text.empty()) return false;
    // The whole text must be a number: 12x stops before the end and fails, as does a negative
    // value.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

std::string ExitMarker::signal_text(int signal, int64_t time_ms) {
    // Has to match the line the handler builds by hand, as read() parses both.
    return "signal " + std::to_string(signal) + " " + std::to_string(time_ms) + "\n";
}

ExitRecord ExitMarker::read(const std::filesystem::path& path) {
    const std::optional<std::string> content = Files::read_file(path, MAX_BYTES);
    if (!content) return {};
    std::string_view text(*content);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    const std::size_t sp = text.find(' ');
    if (sp == std::string_view::npos) return {};
    const std::string_view word = text.substr(0, sp);
    std::string_view rest = text.substr(sp + 1);
    long long a = 0;
    long long b = 0;
    if (word == "running" && parse_int(rest, a) && a > 0) {
        // The time reported here is when the run was armed, since nothing recorded its end.
        return {OTHER, a, "ended without a clean exit"};
    }
    const std::size_t sp2 = rest.find(' ');
    // For example, "signal 11 5000" gives a = 11 and b = 5000, which on Linux is described as
    // signal 11 (SIGSEGV).
    if (word == "signal" && sp2 != std::string_view::npos && parse_int(rest.substr(0, sp2), a) &&
        parse_int(rest.substr(sp2 + 1), b) && b > 0 && a < 128) {
        const int sig = static_cast<int>(a);
        std::string desc = "signal " + std::to_string(sig);
        if (const char* name = signal_name(sig)) desc += std::string(" (") + name + ")";
        bool crash = false;
        for (const int s : CRASH_SIGNALS) crash = crash || s == sig;
        return {crash ? CRASH_NATIVE : SIGNALED, b, desc};
    }
    return {};
}

bool ExitMarker::arm(const std::filesystem::path& path, int64_t now_ms) {
    const std::string p = path.string();
    // Leaves room for the terminating null, so the longest path is 4095 bytes; a longer one is
    // refused before any file is written.
    if (p.size() >= sizeof(g_path)) return false;
    if (!Files::write_file(path, "running " + std::to_string(now_ms) + "\n")) return false;
    std::memcpy(g_path, p.c_str(), p.size() + 1);
    g_armed.store(true);

    stack_t ss{};
    ss.ss_sp = g_alt_stack;
    ss.ss_size = sizeof(g_alt_stack);
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = on_fatal_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int s : CRASH_SIGNALS) ::sigaction(s, &sa, nullptr);
    return true;
}

void ExitMarker::disarm() {
    // The exchange makes a second call, or one without arm(), do nothing.
    if (!g_armed.exchange(false)) return;
    ::unlink(g_path);
}

}  // namespace quill
