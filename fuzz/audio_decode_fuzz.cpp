// The WAV decoder and the MP3 frame walk over any bytes: neither may read
// past the data, and what they accept must be consistent with it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/mp3_frames.h"
#include "engine/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace quill;
    const std::span<const uint8_t> bytes(data, size);
    if (Result<AudioSample> s = WavDecoder::decode(bytes, 44100)) {
        if (s->frames() == 0 || s->channels() < 1 || s->channels() > 2) __builtin_trap();
    }
    if (Result<Mp3Frames> f = Mp3Frames::scan(bytes)) {
        if (f->frames == 0 || f->end > size || f->begin >= f->end) __builtin_trap();
    }
    return 0;
}
