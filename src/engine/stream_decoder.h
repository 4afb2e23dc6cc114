#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/result.h"

namespace quill {

// A compressed track decoded piece by piece from bytes already in memory,
// so the thread that feeds the mixer never waits on storage. The backend
// provides the MP3 decoder and registers it at start-up; without one every
// track fails to open and the music stays silent.
class StreamDecoder {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
    using Factory = std::function<Result<std::unique_ptr<StreamDecoder>>(Bytes)>;

    virtual ~StreamDecoder() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Up to `frames` interleaved frames into `out`; fewer only at the end of
    // the track, 0 once it is over or the data stops decoding.
    virtual std::size_t read(float* out, std::size_t frames) = 0;

    static void set_mp3_factory(Factory factory);
    static Result<std::unique_ptr<StreamDecoder>> open_mp3(Bytes bytes);
};

}  // namespace quill
