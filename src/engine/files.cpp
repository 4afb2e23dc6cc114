/*
 * Does file work with POSIX calls and reports failure as a bool or an empty optional. read_file
 * and read_bytes share read_into, which holds the byte limit even if the file changes size
 * meanwhile; write_atomic and write_file share write_all, which finishes short writes.
 * write_atomic fills a temporary beside the target and renames it, while confine compares fully
 * resolved paths before it hands one out. The shared state is the root override, guarded by a
 * mutex, and an atomic test flag.
 */
#include "engine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace quill {

namespace fs = std::filesystem;

namespace {

std::mutex g_root_mutex;
fs::path g_root_override;
std::atomic<bool> g_fail_before_rename{false};

// An unset variable and an empty one both come back as null, so private_root moves on to its next
// choice in either case.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// O_CLOEXEC keeps the descriptor from leaking into a program started with exec. EINTR means a
// signal cut the call short, so it is tried again; any other error is final.
int open_retry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads a regular file of at most max_bytes into out; false otherwise.
template <class Buffer>
bool read_into(const fs::path& path, std::size_t max_bytes, Buffer& out) {
    // Non-blocking so a FIFO in the way cannot stall the open.
    const int fd = open_retry(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // The test is made on the open descriptor, not the path, so the file checked is the very file
    // that is read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= max_bytes;
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // The size is checked again while reading: the file may grow.
        while (ok) {
            // A full buffer is not yet the end. Below the limit it grows and reading goes on; at
            // the limit a one-byte probe decides. With max_bytes 10 and a file that grew from 10
            // to 11 bytes after fstat, the probe gets a byte and the read fails; at exactly 10 it
            // gets none and succeeds.
            if (got == out.size()) {
                if (out.size() >= max_bytes) {
                    char probe;
                    const ssize_t n = ::read(fd, &probe, 1);
                    if (n < 0 && errno == EINTR) continue;
                    ok = n == 0;
                    break;
                }
                out.resize(std::min(max_bytes, out.size() + 65536));
            }
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;
            } else if (n == 0) {
                // Cuts the buffer to what arrived, which also covers a file that shrank after
                // fstat.
                out.resize(got);
                break;
            } else {
                got += static_cast<std::size_t>(n);
            }
        }
    }
    ::close(fd);
    return ok;
}

// write may take only part of the data, so the view advances by the amount taken and the rest is
// offered again.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The new name after a rename is stored in the folder, so the folder is synced for it to outlast a
// power loss. An empty dir is the parent of a bare file name and means the current folder. Failure
// is not reported, as the rename has already taken effect.
void sync_dir(const fs::path& dir) {
    const int fd = open_retry(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Where path really leads: every existing symlink along it is followed,
// dangling ones too (a write through one would land at its target), and
// ".." is applied after the links before it. Empty on a link loop.
std::optional<fs::path> resolve(const fs::path& path) {
    constexpr int MAX_LINKS = 40;
    std::error_code ec;
    const fs::path abs = fs::absolute(path, ec);
    if (ec) return std::nullopt;
    // A stack of the components still to walk, reversed so that the next one is at the back: /a/b
    // holds b, a, / and pops the root first.
    std::vector<fs::path> pending(abs.begin(), abs.end());
    std::reverse(pending.begin(), pending.end());
    fs::path resolved = "/";
    int links = 0;
    while (!pending.empty()) {
        const fs::path part = std::move(pending.back());
        pending.pop_back();
        if (part.empty() || part == "/" || part == ".") continue;
        if (part == "..") {
            resolved = resolved.parent_path();
            continue;
        }
        fs::path next = resolved / part;
        // symlink_status looks at the entry itself, not its target. A component that does not
        // exist is no link and is simply appended, so a path to a file yet to be created still
        // resolves.
        if (fs::is_symlink(fs::symlink_status(next, ec))) {
            if (++links > MAX_LINKS) return std::nullopt;
            const fs::path target = fs::read_symlink(next, ec);
            if (ec) return std::nullopt;
            // A relative target continues from the folder holding the link, which resolved still
            // names. For /r/l -> ../t, resolved is /r and the pushed ".." and "t" lead to /t. Only
            // the added tail is reversed; older components wait beneath it.
            if (target.is_absolute()) resolved = "/";
            const std::size_t keep = pending.size();
            pending.insert(pending.end(), target.begin(), target.end());
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(keep), pending.end());
            continue;
        }
        resolved = std::move(next);
    }
    return resolved;
}

// True when path lies inside root, both already resolved.
bool inside(const fs::path& root, const fs::path& path) {
    // Whole components are compared, so /data/app does not contain /data/app2, as a plain string
    // prefix would suggest. A path equal to root counts as inside.
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator on root
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

}  // namespace

fs::path Files::private_root() {
    {
        std::lock_guard lock(g_root_mutex);
        if (!g_root_override.empty()) return g_root_override;
    }
    if (const char* home = env("QUILLMARSH_HOME")) return fs::path(home);
    // XDG asks that a relative value be ignored.
    if (const char* xdg = env("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "quillmarsh";
    fs::path home;
    if (const char* h = env("HOME")) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        std::error_code ec;
        home = fs::temp_directory_path(ec);
    }
    return home / ".local" / "share" / "quillmarsh";
}

void Files::set_private_root(fs::path root) {
    std::lock_guard lock(g_root_mutex);
    g_root_override = std::move(root);
}

std::optional<std::string> Files::read_file(const fs::path& path, std::size_t max_bytes) {
    std::string out;
    if (!read_into(path, max_bytes, out)) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> Files::read_bytes(const fs::path& path, std::size_t max_bytes) {
    std::vector<uint8_t> out;
    if (!read_into(path, max_bytes, out)) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> Files::read_head(const fs::path& path, std::size_t max_bytes) {
    const int fd = open_retry(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::vector<uint8_t> out;
    if (ok) {
        // The size from fstat is only a first guess. For 100 bytes of a 40-byte file, 40 are read,
        // the buffer grows to 100, the next read finds the end, and the result is cut back to 40.
        out.resize(std::min<uint64_t>(max_bytes, static_cast<uint64_t>(st.st_size)));
        std::size_t got = 0;
        // Stops at max_bytes or at the end, whichever comes first: the file may change while read.
        while (got < max_bytes) {
            if (got == out.size()) out.resize(std::min(max_bytes, out.size() + 65536));
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return out;
}

bool Files::ensure_dir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Judged by what is there afterwards, because create_directories also returns false for a
    // folder that already existed.
    return fs::is_directory(dir, ec);
}

bool Files::write_atomic(const fs::path& dest, std::string_view data, std::string_view temp_suffix, unsigned mode) {
    // An empty suffix would make the temporary and dest the same path, and the unlink below would
    // delete the old file.
    if (dest.empty() || !dest.has_filename() || temp_suffix.empty()) return false;
    const fs::path parent = dest.parent_path();
    if (!parent.empty() && !ensure_dir(parent)) return false;
    fs::path temp = dest;
    temp += std::string(temp_suffix);
    // A leftover temporary (or a link planted in its place) is replaced, never written through.
    ::unlink(temp.c_str());
    const int fd = open_retry(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    // The data must be on disk before the rename, or a power loss could leave the new name on a
    // partial file. close runs whatever came before, and its own error counts too.
    bool ok = write_all(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && g_fail_before_rename.load()) ok = false;
    if (ok) ok = ::rename(temp.c_str(), dest.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_dir(parent);
    return true;
}

bool Files::write_file(const fs::path& dest, std::string_view data, unsigned mode) {
    if (dest.empty() || !dest.has_filename()) return false;
    const fs::path parent = dest.parent_path();
    if (!parent.empty() && !ensure_dir(parent)) return false;
    // O_TRUNC drops the old content at once, so a later failure leaves a short file. O_NONBLOCK
    // makes a FIFO without a reader fail instead of waiting for one.
    const int fd = open_retry(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK,
                              static_cast<mode_t>(mode));
    if (fd < 0) return false;
    const bool ok = write_all(fd, data);
    return (::close(fd) == 0) && ok;
}

std::optional<fs::path> Files::confine(const fs::path& root, std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    fs::path rel;
    std::size_t i = 0;
    // The <= admits the empty part after a trailing slash. "a//./b/" splits into a, "", ".", b and
    // "", and rel becomes a/b; a path made only of such parts leaves rel empty and is refused.
    while (i <= relative.size()) {
        std::size_t j = relative.find('/', i);
        if (j == std::string_view::npos) j = relative.size();
        const std::string_view part = relative.substr(i, j - i);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") rel /= std::string(part);
        i = j + 1;
    }
    if (rel.empty()) return std::nullopt;
    const fs::path result = root / rel;
    // Existing symlinks along the way must stay inside root.
    const auto real_root = resolve(root);
    // Root is resolved as well, since it may itself lie behind a link and would then match nothing
    // beneath it. The resolved forms serve the comparison only; the caller gets the plain joined
    // path.
    const auto real = resolve(result);
    if (!real_root || !real || !inside(*real_root, *real)) return std::nullopt;
    return result;
}

bool Files::remove_tree(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0 || errno == ENOENT;

    // Walked through directory descriptors opened with O_NOFOLLOW, so a
    // folder swapped for a link part-way cannot redirect the delete.
    struct Frame {
        DIR* dir;
        std::string name;  // in the parent frame's folder
    };
    const int top = open_retry(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (top < 0) return false;
    DIR* top_dir = ::fdopendir(top);
    if (!top_dir) {
        ::close(top);
        return false;
    }
    bool ok = true;
    // A depth-first walk with one open DIR per level, so a deep tree holds as many descriptors as
    // it has levels. A failure clears ok but the walk goes on, removing what it can.
    std::vector<Frame> stack{{top_dir, {}}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const int fd = ::dirfd(frame.dir);
        // readdir returns null both at the end and on an error; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(frame.dir);
        if (!entry) {
            if (errno != 0) ok = false;
            // The name is moved out before pop_back destroys the frame. The emptied folder is then
            // removed through its parent's descriptor; the top one has no parent frame and is left
            // to the rmdir after the loop.
            const std::string name = std::move(frame.name);
            ::closedir(frame.dir);
            stack.pop_back();
            if (!stack.empty() && ::unlinkat(::dirfd(stack.back().dir), name.c_str(), AT_REMOVEDIR) != 0) ok = false;
            continue;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat est {};
        if (::fstatat(fd, entry->d_name, &est, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) ok = false;
            continue;
        }
        if (!S_ISDIR(est.st_mode)) {
            if (::unlinkat(fd, entry->d_name, 0) != 0 && errno != ENOENT) ok = false;
            continue;
        }
        const int sub = ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR* sub_dir = sub >= 0 ? ::fdopendir(sub) : nullptr;
        if (!sub_dir) {
            if (sub >= 0) ::close(sub);
            ok = false;
            continue;
        }
        // This may relocate the frames, so the reference taken above must not be used afterwards.
        // The parent's listing resumes where it stopped once this frame is popped.
        stack.push_back({sub_dir, std::string(name)});
    }
    if (::rmdir(path.c_str()) != 0) ok = false;
    return ok;
}

void Files::set_fail_before_rename_for_test(bool fail) { g_fail_before_rename.store(fail); }

}  // namespace quill
