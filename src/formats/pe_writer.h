#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quill {

// Writes a minimal valid PE image (DOS header, PE header, optional header
// with data directories, one .rsrc section) holding string tables, for the
// sample copy's language libraries and test fixtures.
class PeWriter {
public:
    static constexpr uint16_t ENGLISH_US = 0x409;

    struct Table {
        uint16_t language = ENGLISH_US;
        std::map<int, std::string> strings;  // UTF-8 texts
    };

    // Identifiers below 0 or beyond the last block (16 x 65535) are left out,
    // texts are cut at 65535 UTF-16 units. Within a block, languages are
    // listed in ascending order.
    static std::vector<uint8_t> write(const std::map<int, std::string>& strings, uint16_t language = ENGLISH_US);
    static std::vector<uint8_t> write(const std::vector<Table>& tables, bool pe32_plus = false);
};

}  // namespace quill
