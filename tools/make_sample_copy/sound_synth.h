#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

// The sample copy's sound effects, made from recipes per sound name (a
// clang for "sword3.wav", a howl for "wolff1.wav", a chime for
// "ready.wav", ...) as 16-bit mono WAV files. The take number varies pitch
// and grain, so sword1 to sword7 differ.
class SoundSynth {
public:
    static constexpr int RATE = 22050;

    static std::vector<uint8_t> wav(const std::string& file_name);
    static std::vector<uint8_t> wav_bytes(const std::vector<uint8_t>& pcm16, int rate);
};

}  // namespace quill
