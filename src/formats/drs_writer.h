#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// Writes DRS archives for the project's own sample copy and test fixtures.
// Tables come in the order their type was first added, entries in the
// order added; a repeated identifier is written again (the reader lets the
// later one win), so fixtures can hold duplicates.
class DrsWriter {
public:
    // `type` is a name of 1 to 4 characters ("slp", "wav", "bina"); stored
    // blank-padded and reversed as the classic archives keep it. False (and
    // nothing added) for a name that does not fit.
    bool add(std::string_view type, uint32_t id, std::vector<uint8_t> data);

    // Empty when the archive would pass 4 GiB, which its offsets cannot reach.
    std::vector<uint8_t> bytes() const;
    // Written under a temporary name and renamed.
    bool write(const std::filesystem::path& path) const;

    // The four stored tag bytes of a type name.
    static std::string tag(std::string_view type);

private:
    struct File {
        uint32_t id;
        std::vector<uint8_t> data;
    };
    struct Table {
        std::string type;
        std::vector<File> files;
    };
    std::vector<Table> _tables;
};

}  // namespace quill
