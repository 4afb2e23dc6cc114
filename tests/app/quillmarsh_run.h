#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/json.h"
#include "support/temp_dir.h"

namespace quill::test {

namespace fs = std::filesystem;

// Runs the real binary headless; returns its exit status, or -1 when it did
// not exit normally.
class QuillmarshRun : public ::testing::Test {
protected:
    int run(const std::string& args) {
        std::string cmd = env + std::string("'") + QUILL_BINARY_DIR + "/quillmarsh' --headless --home '" +
                          (dir / "home").string() + "' " + args + " >'" + (dir / "out.txt").string() + "' 2>'" +
                          (dir / "err.txt").string() + "'";
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string script(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return "--script '" + p.string() + "'";
    }
    std::string err() { return read(dir / "err.txt"); }
    std::string out() { return read(dir / "out.txt"); }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A store of the player's own that the locator takes as complete: the
    // files it looks for and the import's marker, no content. The packed
    // store beside the binary is set aside, so the run sees only this one.
    void imported_store() {
        const fs::path store = dir / "home" / "gamedata";
        fs::create_directories(store / "data");
        std::ofstream(store / "manifest.json") << "{}";
        std::ofstream(store / "data" / "rules.json") << "{}";
        std::ofstream(store / ".complete") << "";
        env = "STC_DATA=imported ";
    }
    void settings(const std::string& lines) {
        fs::create_directories(dir / "home");
        std::ofstream(dir / "home" / "game.cfg") << "[game]\n" << lines;
    }

    // The settings' new match saved with these buildings (saved rows) added,
    // and the time its wonder has left to stand when one is given.
    fs::path match_save(const std::string& size, std::initializer_list<const char*> buildings,
                        std::optional<double> wonder_left = {}) {
        const fs::path snap = dir / "start.json";
        EXPECT_EQ(run("--scene main --seed 7 --fixed-dt 0.1 --size " + size + " " +
                      script("snapshot " + snap.string() + "\n")),
                  0)
            << err();
        std::optional<JsonValue> doc = Json::read_file(snap);
        if (!doc) return {};
        for (const char* b : buildings) (*doc)["buildings"].push_back(Json::parse(b).value());
        if (wonder_left) (*doc)["wonder_left"] = *wonder_left;
        const fs::path saved = dir / "match.json";
        std::ofstream(saved) << doc->dump();
        return saved;
    }
    // A match whose wonder has all but stood its time: its load shows the
    // victory page half a game second later.
    fs::path wonder_save(const std::string& size) {
        return match_save(size, {R"({"k": "wonder", "o": [62, 50], "done": true, "hp": 4800.0})"}, 0.5);
    }

    std::string env;
    // A folder of its own: runs of other builds on the machine share /tmp.
    TempDir tmp;
    fs::path dir = tmp.path();
};

}  // namespace quill::test
