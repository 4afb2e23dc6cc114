/*
 * Writes and reads whole files in binary mode, so that bytes pass through unchanged, and builds a
 * game folder from the importer's own table of required files.
 */
#include "game_folder_fixture.h"

#include <fstream>
#include <sstream>

#include "importer/importer.h"

namespace quill::test {

void write_file(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the content can be read back at
    // once.
    std::ofstream(path, std::ios::binary) << content;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void make_game_folder(const std::filesystem::path& root) {
    for (const Importer::FileUse& f : Importer::REQUIRED) write_file(root / f.path);
}

}  // namespace quill::test
