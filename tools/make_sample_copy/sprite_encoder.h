#pragma once
#include <cstdint>
#include <vector>

#include "formats/slp_writer.h"
#include "make_sample_copy/sprite_job.h"

namespace quill {

// Draws and encodes the sprites of a plan on several threads. Each job's
// bytes depend only on the job, and results come back in plan order, so
// the output does not depend on the thread count. Jobs that ask for the
// same picture are drawn once.
class SpriteEncoder {
public:
    struct Result {
        std::vector<std::vector<uint8_t>> sprites;  // per job; empty when a frame could not be encoded
        SlpWriter::Usage usage;                     // summed over every sprite
    };

    static Result encode(const std::vector<SpriteJob>& jobs, int threads);
    static std::vector<uint8_t> encode_one(const SpriteJob& job, SlpWriter::Usage* usage);

    // Marks transparent pixels next to a figure as outline, in place.
    static void add_outline(SlpWriter::Frame& frame);
};

}  // namespace quill
