#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace quill {

// Mono 16-bit PCM to MP3 through libmp3lame, fed in pieces. Constant bit
// rate and no tags beyond the encoder's own first frame, so the same
// samples always give the same bytes.
class Mp3Encoder {
public:
    Mp3Encoder(int rate, int kbps);
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    bool ok() const { return _lame != nullptr; }
    bool feed(std::span<const int16_t> samples);
    // The whole stream; nothing more may be fed.
    std::vector<uint8_t> finish();
    std::size_t size() const { return _out.size(); }

private:
    void* _lame = nullptr;
    bool _failed = false;
    std::vector<uint8_t> _out;
};

}  // namespace quill
