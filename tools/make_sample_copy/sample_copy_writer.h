#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/result.h"
#include "formats/slp_writer.h"
#include "sample_art/sample_content.h"

namespace quill {

// Writes the sample copy: a game folder in the classic layout holding our
// own rules, language libraries, sprite, sound and script archives,
// palettes, tree sprites, blend masks and music. Byte-for-byte the same on
// every run for a scale, whatever the number of threads.
class SampleCopyWriter {
public:
    static constexpr const char* RULES_FILE = "Data/stonecrown2_x1_p1.dat";
    // The interface archive's palette and its one sound.
    static constexpr uint32_t FIRST_SCRIPT = 60001;
    static constexpr uint32_t LAST_SCRIPT = 60029;

    struct Report {
        int sprites = 0;
        int sounds = 0;
        int scripts = 0;
        SlpWriter::Usage commands;  // SLP commands over every sprite written
    };

    // What was written; fails, saying why, when a file cannot be made or written.
    static Result<Report> write(const std::filesystem::path& out, SampleContent::Scale scale);

    // Raw DEFLATE (no zlib header), as the classic rules file is stored.
    static std::vector<uint8_t> deflate_raw(const std::vector<uint8_t>& data);
};

}  // namespace quill
