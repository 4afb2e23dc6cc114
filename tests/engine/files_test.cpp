/*
 * Covers how Files picks its root folder, reads and writes files, confines paths and deletes
 * trees, using real files, links and pipes in a temporary folder. Several checks plant a symbolic
 * link and then look at its target to see that it was left alone. Process-wide state that a test
 * changes, such as the environment or the failure switch, is put back for the tests after it.
 */
#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read at once.
void write_plain(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Sets or clears an environment variable for one test, restoring it after.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : _name(name) {
        // Copied, because the text getenv points to may change once the variable is set. An unset
        // variable leaves _old empty, which tells the destructor to unset it again rather than set
        // it to an empty text.
        if (const char* v = std::getenv(name)) _old = v;
    }
    ~EnvGuard() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    void set(const char* v) { v ? ::setenv(_name, v, 1) : ::unsetenv(_name); }

private:
    // Not copied: the name must outlive the guard, as a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(Files, PrivateRootOrder) {
    EnvGuard quill("QUILLMARSH_HOME"), xdg("XDG_DATA_HOME"), home("HOME");
    home.set("/home/ana");
    quill.set(nullptr);
    xdg.set(nullptr);
    EXPECT_EQ(Files::private_root(), fs::path("/home/ana/.local/share/quillmarsh"));
    xdg.set("relative/ignored");
    EXPECT_EQ(Files::private_root(), fs::path("/home/ana/.local/share/quillmarsh"));
    xdg.set("/data");
    EXPECT_EQ(Files::private_root(), fs::path("/data/quillmarsh"));
    // This variable names the folder itself, so nothing is appended, while the XDG path gets
    // quillmarsh added.
    quill.set("/games/qm");
    EXPECT_EQ(Files::private_root(), fs::path("/games/qm"));
    Files::set_private_root("/override");
    EXPECT_EQ(Files::private_root(), fs::path("/override"));
    // An empty path takes the override away again, so it does not reach later tests in the same
    // process.
    Files::set_private_root({});
    EXPECT_EQ(Files::private_root(), fs::path("/games/qm"));
}

TEST(Files, BoundedReads) {
    TempDir dir;
    write_plain(dir / "f", "hello");
    EXPECT_EQ(Files::read_file(dir / "f", 5), "hello");
    // A file one byte over the limit gives nullopt, not its first four bytes; read_head is the one
    // that cuts short.
    EXPECT_EQ(Files::read_file(dir / "f", 4), std::nullopt);
    EXPECT_EQ(Files::read_bytes(dir / "f", 16), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(Files::read_file(dir / "missing", 16), std::nullopt);
    EXPECT_EQ(Files::read_file(dir.path(), 1 << 20), std::nullopt);
    write_plain(dir / "empty", "");
    EXPECT_EQ(Files::read_file(dir / "empty", 0), "");
}

TEST(Files, HeadReadsStopAtTheLimitAndNeverWaitOnAPipe) {
    TempDir dir;
    write_plain(dir / "f", "hello world");
    EXPECT_EQ(Files::read_head(dir / "f", 5), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(Files::read_head(dir / "f", 1000)->size(), 11u);
    EXPECT_EQ(Files::read_head(dir / "f", 0), std::vector<uint8_t>());
    EXPECT_EQ(Files::read_head(dir / "missing", 5), std::nullopt);
    EXPECT_EQ(Files::read_head(dir.path(), 5), std::nullopt);
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // plain blocking open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(Files::read_head(dir / "pipe", 5), std::nullopt);
}

TEST(Files, PlainWriteReplacesInPlaceButNotThroughALink) {
    TempDir dir;
    ASSERT_TRUE(Files::write_file(dir / "a/b.wav", "longer content"));
    // The file must be truncated to the new length: without that it would read "shortr content".
    ASSERT_TRUE(Files::write_file(dir / "a/b.wav", "short"));
    EXPECT_EQ(Files::read_file(dir / "a/b.wav", 100), "short");
    write_plain(dir / "victim", "keep");
    fs::create_symlink(dir / "victim", dir / "a/link.wav");
    EXPECT_FALSE(Files::write_file(dir / "a/link.wav", "x"));
    EXPECT_EQ(Files::read_file(dir / "victim", 100), "keep");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(Files::write_file(dir / "pipe", "x"));  // no reader: refused, not waited for
}

TEST(Files, AtomicWriteReplacesWholeAndCreatesParents) {
    TempDir dir;
    const fs::path dest = dir / "a/b/settings.cfg";
    ASSERT_TRUE(Files::write_atomic(dest, "first"));
    EXPECT_EQ(Files::read_file(dest, 100), "first");
    ASSERT_TRUE(Files::write_atomic(dest, "second, longer"));
    EXPECT_EQ(Files::read_file(dest, 100), "second, longer");
    EXPECT_FALSE(fs::exists(dir / "a/b/settings.cfg.part"));

    // A temporary planted as a link is replaced, not written through.
    write_plain(dir / "victim", "keep");
    // The link sits where write_atomic puts its temporary, at the destination name plus .part.
    // Opening it in place would overwrite victim.
    fs::create_symlink(dir / "victim", dir / "a/b/settings.cfg.part");
    ASSERT_TRUE(Files::write_atomic(dest, "third"));
    EXPECT_EQ(Files::read_file(dir / "victim", 100), "keep");
    EXPECT_EQ(Files::read_file(dest, 100), "third");
}

TEST(Files, InterruptedWriteLeavesOldFileWhole) {
    TempDir dir;
    const fs::path dest = dir / "save.json";
    ASSERT_TRUE(Files::write_atomic(dest, "old content"));
    // Stops the write just before the rename, while the destination is still untouched. The switch
    // is process-wide, so the result is kept in ok and the switch cleared before anything is
    // checked.
    Files::set_fail_before_rename_for_test(true);
    const bool ok = Files::write_atomic(dest, "new content that never lands");
    Files::set_fail_before_rename_for_test(false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Files::read_file(dest, 100), "old content");
    EXPECT_FALSE(fs::exists(dir / "save.json.part"));

    // A destination that cannot be replaced fails the same way.
    fs::create_directory(dir / "folder");
    // A file cannot be renamed over a directory, so this failure needs no switch; the temporary,
    // here with the suffix .tmp, must still be removed.
    EXPECT_FALSE(Files::write_atomic(dir / "folder", "x", ".tmp"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "folder.tmp"));
}

TEST(Files, ConfineTable) {
    TempDir dir;
    const fs::path root = dir / "root";
    fs::create_directories(root / "sub");
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", root / "out");
    fs::create_directory_symlink(root / "sub", root / "in");
    // Relative targets are resolved from the link's own folder, root/sub. Two steps up from there
    // is dir, so this link and the next both lead into dir/outside.
    fs::create_symlink("../../outside/x", root / "sub/rel_out");  // dangling
    fs::create_symlink("../sub/../../outside", root / "sub/dotdot_out");
    fs::create_symlink(root / "sub", root / "sub/abs_in");
    fs::create_symlink("loop_b", root / "loop_a");
    fs::create_symlink("loop_a", root / "loop_b");

    struct Case {
        std::string relative;
        std::optional<fs::path> expected;
    };
    // Here nullopt means refused. An allowed path keeps its links unresolved, as in/x shows. A
    // path that comes out as the root itself, such as sub/.., is refused, and so is ../root/a,
    // although it leads back inside. The string with a zero byte needs its length given, or it
    // would end after the a. A name like ..hidden merely begins with dots and is allowed.
    const Case cases[] = {
        {"a.txt", root / "a.txt"},
        {"sub/new/deeper.txt", root / "sub/new/deeper.txt"},
        {"./sub//x", root / "sub/x"},
        {"in/x", root / "in/x"},  // a link that stays inside
        {"", std::nullopt},
        {".", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"..", std::nullopt},
        {"../root/a", std::nullopt},
        {"sub/../../x", std::nullopt},
        {"sub/..", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"out", std::nullopt},
        {"out/file", std::nullopt},
        {"sub/rel_out", std::nullopt},
        {"sub/dotdot_out/f", std::nullopt},
        {"sub/abs_in/f", root / "sub/abs_in/f"},
        {"loop_a/f", std::nullopt},
        {"..hidden", root / "..hidden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Files::confine(root, c.relative), c.expected) << testing::PrintToString(c.relative);
    }
}

TEST(Files, RemoveTreeNeverFollowsLinks) {
    TempDir dir;
    const fs::path outside = dir / "outside";
    fs::create_directories(outside / "deep");
    write_plain(outside / "deep/precious", "keep");
    write_plain(dir / "lone_file", "keep too");

    const fs::path tree = dir / "tree";
    fs::create_directories(tree / "a/b/c");
    write_plain(tree / "a/b/c/f", "x");
    write_plain(tree / "top", "x");
    fs::create_directory_symlink(outside, tree / "a/link_dir");
    fs::create_symlink(dir / "lone_file", tree / "a/b/link_file");
    fs::create_symlink(dir / "nowhere", tree / "dangling");

    EXPECT_TRUE(Files::remove_tree(tree));
    // exists on a plain path follows links and reports a dangling one as missing; symlink_status
    // looks at the entry itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(Files::read_file(outside / "deep/precious", 100), "keep");
    EXPECT_EQ(Files::read_file(dir / "lone_file", 100), "keep too");

    // The path itself a link: the link goes, the folder stays.
    fs::create_directory_symlink(outside, dir / "top_link");
    EXPECT_TRUE(Files::remove_tree(dir / "top_link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "top_link")));
    EXPECT_TRUE(fs::exists(outside / "deep/precious"));

    EXPECT_TRUE(Files::remove_tree(dir / "never_there"));
    EXPECT_TRUE(Files::remove_tree(dir / "lone_file"));
    EXPECT_FALSE(fs::exists(dir / "lone_file"));
}

TEST(Files, RemoveTreeReportsFailure) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDir dir;
    fs::create_directories(dir / "t/locked");
    write_plain(dir / "t/locked/f", "x");
    // Without write permission the folder can be listed but not changed, so deleting f inside it
    // fails.
    fs::permissions(dir / "t/locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(Files::remove_tree(dir / "t"));
    // Write permission comes back so that the temporary folder can be deleted afterwards.
    fs::permissions(dir / "t/locked", fs::perms::owner_all);
}

}  // namespace
}  // namespace quill
