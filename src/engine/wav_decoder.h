#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio_sample.h"
#include "engine/result.h"

namespace quill {

// RIFF WAVE files of PCM: 8-bit unsigned or 16-bit signed, one or two
// channels, any rate, decoded whole and converted to the mixer's rate.
// Every size is checked against the bytes: a cut or damaged file fails,
// it is never read past its end.
class WavDecoder {
public:
    static constexpr std::size_t MAX_BYTES = 64u << 20;
    // Effects last seconds; a longer "effect" would only fill memory.
    static constexpr double MAX_SECONDS = 30.0;
    static constexpr int MIN_RATE = 1000;
    static constexpr int MAX_RATE = 384000;

    static Result<AudioSample> decode(std::span<const uint8_t> bytes, int device_rate);
};

}  // namespace quill
