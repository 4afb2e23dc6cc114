#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>

namespace quill {

// The numbered texts in the string-table resources of the classic game's
// language libraries (PE images). Every offset read from a file is bounded
// and mapped through the section table; a library that is not a PE image,
// has no resources, or points anywhere outside itself adds no strings at
// all, never a partial table.
class PeStrings {
public:
    static constexpr std::size_t MAX_LIBRARY_BYTES = 64u << 20;

    // Identifier -> UTF-8 text of one library's bytes.
    static std::map<int, std::string> read(std::span<const uint8_t> data);
    // Bin/en/language.dll, language_x1.dll and language_x1_p1.dll of the
    // game root, each if present, later ones replacing earlier texts.
    static std::map<int, std::string> read_all(const std::filesystem::path& game_root);
};

}  // namespace quill
