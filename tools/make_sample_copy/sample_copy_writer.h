#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "importer/sample_content.h"

namespace quill {

// Writes the sample copy: a game folder in the classic layout whose rules
// file and language libraries hold our own content. Byte-for-byte the same
// on every run for a scale.
class SampleCopyWriter {
public:
    static constexpr const char* RULES_FILE = "Data/stonecrown2_x1_p1.dat";

    // False with *error set when a file cannot be made or written.
    static bool write(const std::filesystem::path& out, SampleContent::Scale scale, std::string* error);

    // Raw DEFLATE (no zlib header), as the classic rules file is stored.
    static std::vector<uint8_t> deflate_raw(const std::vector<uint8_t>& data);
};

}  // namespace quill
