#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace quill {

// The classic game's installer disc, as an ISO 9660 image or a folder with
// the unpacked disc: finds the Inno Setup installer in the root folder,
// reads its file list and data table, and copies single game files out of
// the installer's data file, each checked by its SHA-1 digest.
//
// Everything from the image is outside input: sizes and offsets are
// checked in 64 bits against caps and against the file that holds them
// before anything is read or allocated. Names inside the installer are only
// keys of `files`; where a copy goes is always the caller's choice.
class IsoSource {
public:
    static constexpr uint64_t SECTOR = 2048;
    static constexpr std::size_t DATA_ENTRY = 74;
    static constexpr const char* SUPPORTED = "Inno Setup Setup Data (5.4.2)";
    // Inno Setup's offset-table signature in the program file ("rDlPtS" and six bytes).
    static constexpr std::array<uint8_t, 12> OFFSET_TABLE_ID = {114, 68, 108, 80, 116, 83, 205, 230, 215, 123, 11, 42};
    // The start of a stored chunk in the data file: "zlb" and the byte 26.
    static constexpr std::array<uint8_t, 4> CHUNK_ID = {122, 108, 98, 26};

    // Caps on what the image may make us read or hold.
    static constexpr uint64_t MAX_ROOT_DIR = uint64_t(1) << 20;
    static constexpr uint64_t MAX_PROGRAM = uint64_t(64) << 20;
    static constexpr uint64_t MAX_BLOCK = uint64_t(16) << 20;
    static constexpr std::size_t MAX_BLOCK_OUTPUT = std::size_t(64) << 20;
    static constexpr std::size_t COPY_BLOCK = std::size_t(4) << 20;

    struct Entry {
        uint32_t slice = 0;
        uint32_t co = 0;
        uint64_t fo = 0;
        uint64_t size = 0;
        std::array<uint8_t, 20> sha1{};
        bool comp = false;
    };

    // Told the bytes copied so far after each block; false stops the copy.
    using Tick = std::function<bool(uint64_t)>;

    // "folder with the installer", "disc image" or "": reads at most 8 bytes.
    static std::string quick_check(const std::filesystem::path& path);

    // Reads the installer of an image file or a folder; on failure `error`
    // holds the message too.
    Status open(const std::filesystem::path& path);
    // The file list and data table from the installer's program file held in
    // memory (open reads it from the disc).
    Status read_program(std::span<const uint8_t> program);

    const std::string& error() const { return _error; }
    // Relative path, lower-cased with "/" between folders, to its entry.
    const std::map<std::string, std::size_t>& files() const { return _files; }
    const std::vector<Entry>& entries() const { return _entries; }

    bool has_file(std::string_view rel) const;
    uint64_t size_of(std::string_view rel) const;

    // Copies the file to dest through dest + ".part", renamed when whole and
    // checked. limit 0 copies the whole file; a shorter copy is checked by
    // its length, a whole one by its digest.
    Status copy_to(std::string_view rel, const std::filesystem::path& dest, uint64_t limit = 0,
                   const Tick& tick = {}) const;

    // The file's key in `files`: lower-cased, "\" turned to "/".
    static std::string key_of(std::string_view rel);

private:
    struct Part {
        std::filesystem::path path;
        uint64_t offset = 0;
        uint64_t length = 0;
    };

    Status open_image(const std::filesystem::path& path);
    Status open_folder(const std::filesystem::path& path);
    Status failed(std::string message);
    const Entry* entry_of(std::string_view rel) const;

    std::string _error;
    std::map<std::string, std::size_t> _files;
    std::vector<Entry> _entries;
    Part _program;
    Part _data;
};

}  // namespace quill
