/*
 * Joins the private root with the settings file's name and leaves reading and saving to
 * SettingsFile, holding no state between calls.
 */
#include "core/game_config.h"

#include "engine/files.h"

namespace quill {

std::filesystem::path GameConfig::path() { return Files::private_root() / FILE_NAME; }

SettingsFile GameConfig::load() {
    SettingsFile file;
    file.load(path());
    return file;
}

bool GameConfig::update(const std::vector<std::pair<std::string, SettingsFile::Value>>& values) {
    return SettingsFile::update(path(), SECTION, values);
}

}  // namespace quill
