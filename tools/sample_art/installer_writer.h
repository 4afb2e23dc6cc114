#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/result.h"

namespace quill {

// Writes an installer in the Inno Setup 5.4.2 layout the disc reader reads:
// setup.exe with the offset table, the setup data's version text, the file
// list and the data table as blocks (stored or LZMA), and setup-1.bin with
// the files' bytes in "zlb" chunks. Only what the reader looks at is real;
// the rest is filler of the right shape.
class InstallerWriter {
public:
    // One data record as written, for tests that damage it.
    struct Record {
        uint32_t slice = 0;
        uint32_t co = 0;
        uint64_t fo = 0;
        uint64_t size = 0;
        std::array<uint8_t, 20> sha1{};
        uint16_t flags = 0;
    };

    struct Options {
        bool list_lzma = true;
        bool table_lzma = false;
        std::string version = "Inno Setup Setup Data (5.4.2)";
        // Changes the record of a file (its path relative to the game root,
        // with "/") before it is written.
        std::function<void(const std::string& rel, Record&)> edit_record;
    };

    // Every regular file below `game` becomes one installed file, its bytes
    // in setup-1.bin; writes `out`/setup.exe and `out`/setup-1.bin.
    static Status write(const std::filesystem::path& game, const std::filesystem::path& out, const Options& options);
};

}  // namespace quill
