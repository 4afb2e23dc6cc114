#pragma once
#include <cstdint>
#include <filesystem>

#include "engine/result.h"

namespace quill {

// The "ai" stage: the classic computer player's rule scripts, copied
// unchanged out of the game's data archive into ai/x1_<id>.txt. The file
// names are built from our own identifier range, never from the archive.
class AiExtract {
public:
    static constexpr const char* ARCHIVE = "Data/gamedata_x1.drs";
    static constexpr int FIRST = 60001;
    static constexpr int LAST = 60029;
    // The classic scripts are tens of kilobytes; a larger resource is not one.
    static constexpr uint32_t MAX_SCRIPT_BYTES = 4u << 20;

    // The count of scripts written; 0 when the archive cannot be opened. Fails
    // only when the store cannot be written.
    static Result<int> run(const std::filesystem::path& root, const std::filesystem::path& store);
};

}  // namespace quill
