#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>

#include "engine/result.h"

namespace quill {

// The numbered texts in the string-table resources of the classic game's
// language libraries (PE images). Every offset read from a file is bounded
// and mapped through the section table; a library that is not a PE image,
// has no string tables, or points anywhere outside itself is a failure,
// never a partial table.
class PeStrings {
public:
    static constexpr std::size_t MAX_LIBRARY_BYTES = 64u << 20;
    // In Bin/en, in the order they are layered.
    static constexpr const char* LIBRARIES[] = {"language.dll", "language_x1.dll", "language_x1_p1.dll"};

    // Identifier -> UTF-8 text of one library's bytes.
    static Result<std::map<int, std::string>> read(std::span<const uint8_t> data);
    // Bin/en/language.dll, language_x1.dll and language_x1_p1.dll of the
    // game root, each if present, later ones replacing earlier texts. A
    // library that is present but cannot be read fails the whole, naming it:
    // the names of a damaged one would be lost without a word.
    static Result<std::map<int, std::string>> read_all(const std::filesystem::path& game_root);
};

}  // namespace quill
