// Interrupting an import of the sample copy anywhere — between two stages,
// or by killing the process outright — and running it again must leave the
// same store, file for file, as one uninterrupted import (the packed store
// the build made from the same copy).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../engine/temp_dir.h"
#include "../formats/sprite_fixtures.h"
#include "engine/files.h"
#include "importer/importer.h"
#include "importer/terrain_stage.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

const fs::path GAME = fs::path(QUILL_BINARY_DIR) / "sample_copy";
const fs::path WANT = fs::path(QUILL_BINARY_DIR) / "assets" / "stc";

// Relative path to content of every file below a folder.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        out[fs::relative(e.path(), root).string()] = Files::read_file(e.path(), std::size_t{1} << 30).value_or("?");
    }
    return out;
}

void expect_same_store(const fs::path& got) {
    const auto a = tree(got), b = tree(WANT);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : b) {
        auto it = a.find(name);
        if (it == a.end()) {
            ADD_FAILURE() << "missing " << name;
        } else if (it->second != bytes) {
            ADD_FAILURE() << "differs " << name;
        }
    }
}

int run_import(const fs::path& home) {
    const std::string cmd = "'" + std::string(QUILL_BINARY_DIR) + "/import_dat' '" + GAME.string() + "' --home '" +
                            home.string() + "' > /dev/null 2>&1";
    const int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class ImportInterrupt : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_regular_file(WANT / ".complete") || !fs::is_directory(GAME)) {
            GTEST_SKIP() << "this build carries no packed store";
        }
    }
    test::TempDir dir;
};

TEST_F(ImportInterrupt, StoppedBetweenStagesThenResumed) {
    Files::set_private_root(dir.path());
    test::LogCapture quiet;
    Importer* running = nullptr;
    auto import = [&](bool stop_after_terrain) {
        ImportStages s = ImportStages::standard();
        if (stop_after_terrain) {
            // The stop arrives while the stage works: it ends, then the run halts before "sounds".
            s.set(std::make_shared<TerrainStage>([&running](const ImportStage::Context& ctx, const JsonValue& rules) {
                if (running) running->cancel();
                return TerrainStage::catalogue(ctx, rules);
            }));
        }
        Importer imp(std::move(s));
        running = &imp;
        imp.start(GAME.string());
        imp.wait();
        running = nullptr;
        return imp.snapshot();
    };
    Importer::Snapshot s = import(true);
    EXPECT_EQ(s.state, "cancelled");
    EXPECT_TRUE(Importer::has_unfinished());
    s = import(false);
    Files::set_private_root({});
    ASSERT_EQ(s.state, "done") << s.error;
    EXPECT_TRUE(s.resumed);
    expect_same_store(dir.path() / "gamedata");
}

TEST_F(ImportInterrupt, KilledInTheUnitsStageThenRunAgain) {
    const fs::path home = dir.path() / "home";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        const std::string exe = std::string(QUILL_BINARY_DIR) + "/import_dat";
        const std::string game = GAME.string(), h = home.string();
        ::execl(exe.c_str(), exe.c_str(), game.c_str(), "--home", h.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    std::array<char, 4096> buf{};
    ssize_t n;
    bool killed = false;
    // Well into the units stage, past its first saved step of 20 tasks.
    while ((n = ::read(fds[0], buf.data(), buf.size())) > 0) {
        out.append(buf.data(), static_cast<std::size_t>(n));
        if (!killed && out.find("Units and buildings: Building") != std::string::npos) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    ASSERT_TRUE(killed) << out;
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_FALSE(fs::exists(home / "gamedata" / ".complete"));

    EXPECT_EQ(run_import(home), 0);
    expect_same_store(home / "gamedata");
}

}  // namespace
}  // namespace quill
