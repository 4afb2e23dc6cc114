#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/settings_file.h"

namespace quill {

// game.cfg, section "game": the one file the game's own settings live in.
// Every reader opens it afresh, so a change made by one page is what the
// next reader sees; nothing keeps a copy.
class GameConfig {
public:
    static constexpr std::string_view FILE_NAME = "game.cfg";
    static constexpr std::string_view SECTION = "game";

    static std::filesystem::path path();
    // A missing or unreadable file reads as empty, so every reader falls
    // back to its default.
    static SettingsFile load();
    // Sets the keys in section "game" and saves the whole file; the other
    // keys stay as they were. False when the file exists but cannot be read
    // (it is then left alone rather than replaced) or cannot be written.
    static bool update(const std::vector<std::pair<std::string, SettingsFile::Value>>& values);
};

}  // namespace quill
