#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/result.h"
#include "engine/stream_decoder.h"

struct mpg123_handle_struct;

namespace quill {

// MP3 through libmpg123, read from memory in pieces as the mixer's feeder
// asks for frames. Only the whole frames found by the frame walk are
// handed to the library, so a cut or damaged tail ends the track cleanly.
class Mpg123Decoder : public StreamDecoder {
public:
    ~Mpg123Decoder() override;

    static Result<std::unique_ptr<StreamDecoder>> open(Bytes bytes);
    // Registers open() as the engine's MP3 decoder.
    static void install();

    int rate() const override { return _rate; }
    int channels() const override { return _channels; }
    std::size_t read(float* out, std::size_t frames) override;

private:
    friend struct Mpg123Io;
    Mpg123Decoder() = default;

    Bytes _bytes;
    std::size_t _end = 0;  // bytes handed to the library
    std::size_t _at = 0;
    mpg123_handle_struct* _mh = nullptr;
    int _rate = 0;
    int _channels = 0;
    bool _done = false;
    std::vector<int16_t> _pcm;
};

}  // namespace quill
