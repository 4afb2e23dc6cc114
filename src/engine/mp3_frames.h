#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/result.h"

namespace quill {

// The frame walk of an MPEG layer III file: where its audio starts and
// ends and how many samples it holds, from the frame headers alone. A file
// may open with an ID3v2 tag and close with an ID3v1 one. The walk stops at
// a frame cut by the end of the file (the import keeps only the head of a
// long track) or at a broken header; what came before still plays. A file
// with no whole frame fails.
struct Mp3Frames {
    static constexpr std::size_t MAX_BYTES = 64u << 20;
    // Bytes of junk skipped before the first frame is given up.
    static constexpr std::size_t MAX_LEAD = 64u << 10;

    int rate = 0;
    int channels = 0;
    int samples_per_frame = 0;
    std::size_t frames = 0;   // audio frames (an encoder's info frame not counted)
    std::size_t begin = 0;    // offset of the first frame
    std::size_t end = 0;      // offset after the last whole frame
    bool info_frame = false;  // the first frame is an encoder's Xing/Info record
    bool cut = false;         // the last frame runs past the end of the file
    bool damaged = false;     // a broken header stopped the walk

    std::size_t samples() const { return frames * static_cast<std::size_t>(samples_per_frame); }
    double seconds() const { return rate > 0 ? static_cast<double>(samples()) / rate : 0.0; }

    static Result<Mp3Frames> scan(std::span<const uint8_t> bytes);
};

}  // namespace quill
