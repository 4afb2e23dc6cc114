#pragma once
#include <filesystem>
#include <string>

namespace quill::test {

// Writes a file, creating its folders.
void write_file(const std::filesystem::path& path, const std::string& content = "");
// The whole file, or "" when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// Every file the import requires, empty: enough for its check.
void make_game_folder(const std::filesystem::path& root);

}  // namespace quill::test
