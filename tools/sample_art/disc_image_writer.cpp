/*
 * Builds ISO images by running xorriso as a child process, with dates fixed so that the output can
 * be repeated. write_installer_disc lays out a temporary folder beside the target, pins its dates
 * and hands it to write, which spawns the tool, waits for it and turns its exit status and log
 * into a Status. The working folder and the log take the target's path plus a suffix, so two runs
 * for one target must not overlap.
 */
#include "sample_art/disc_image_writer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "engine/files.h"

extern char** environ;

namespace quill {

namespace fs = std::filesystem;

namespace {

// 2000-01-01, for every date xorriso writes.
constexpr time_t PINNED_TIME = 946684800;
constexpr const char* PINNED_EPOCH = "SOURCE_DATE_EPOCH=946684800";

// xorriso takes the files' dates from the folder it is given: pinned too,
// so two runs write the same bytes.
bool pin_dates(const fs::path& folder) {
    const timespec times[2] = {{PINNED_TIME, 0}, {PINNED_TIME, 0}};
    std::error_code ec;
    // increment reports errors through ec, which ends the loop; the test after it tells a failed
    // walk from a finished one.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (::utimensat(AT_FDCWD, it->path().c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return false;
    }
    return !ec && ::utimensat(AT_FDCWD, folder.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

InstallerWriter::Options DiscImageWriter::sample_options() {
    InstallerWriter::Options options;
    options.list_lzma = true;
    options.table_lzma = false;
    return options;
}

Status DiscImageWriter::write(const fs::path& folder, const fs::path& iso) {
    std::error_code ec;
    // An old image must go first, or the is_regular_file check at the end could take it for the
    // new one.
    fs::remove(iso, ec);
    std::vector<std::string> args = {"xorriso", "-abort_on", "FAILURE",    "-as", "mkisofs",    "-quiet",
                                     "-R",      "-V",        "STONECROWN", "-o",  iso.string(), folder.string()};
    std::vector<char*> argv;
    // argv holds bare pointers into the strings of args, so args must stay unchanged until the
    // spawn; the null entry ends the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::string pinned = PINNED_EPOCH;
    env.push_back(pinned.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // xorriso talks on stderr even when quiet: kept aside, shown on failure.
    fs::path log = iso;
    log += ".log";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xorriso", &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        fs::remove(log, ec);
        return fail("cannot run xorriso (install it with scripts/install-deps)");
    }
    int status = 0;
    // A signal can interrupt waitpid with EINTR before the child ends, so that error only means
    // waiting again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return fail("xorriso could not be waited for");
    }
    const std::string said = Files::read_file(log, 64 * 1024).value_or("");
    fs::remove(log, ec);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::is_regular_file(iso, ec))
        return fail("xorriso failed to write " + iso.string() + ": " + said);
    return {};
}

Status DiscImageWriter::write_installer_disc(const fs::path& game, const fs::path& iso,
                                             const InstallerWriter::Options& options,
                                             const std::function<void(const fs::path&)>& damage) {
    fs::path disc = iso;
    disc += ".files";
    std::error_code ec;
    fs::remove_all(disc, ec);
    Status made = InstallerWriter::write(game, disc, options);
    if (made && !Files::write_file(disc / "autorun.inf", "[autorun]\r\nopen=setup.exe\r\n"))
        made = fail("cannot write " + (disc / "autorun.inf").string());
    if (made && !Files::write_file(disc / "extras" / "readme.txt", "Stonecrown, sample disc.\r\n"))
        made = fail("cannot write " + (disc / "extras").string());
    if (made && damage) damage(disc);
    // Comes after damage and the last file written, since each write sets a new modification time.
    if (made && !pin_dates(disc)) made = fail("cannot set the dates in " + disc.string());
    if (made) made = write(disc, iso);
    // Reached on success and on failure alike, so the working folder does not outlive the call.
    fs::remove_all(disc, ec);
    return made;
}

}  // namespace quill
