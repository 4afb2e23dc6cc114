#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/rng.h"

namespace quill {

// The sample copy's music: a generated tune over a drone, a picked lute
// and a frame drum, played phrase after phrase in the form A A B A. Track 0
// is a dance in D dorian, track 1 a slower air in A aeolian. Fixed seeds,
// so every run composes the same notes.
class Melody {
public:
    static constexpr int RATE = 22050;

    explicit Melody(int track);
    // The next phrase (eight bars), 16-bit mono.
    std::vector<int16_t> phrase();

    // At least `seconds` of the track as MP3; empty when the encoder fails.
    static std::vector<uint8_t> mp3(int track, double seconds, int kbps);

private:
    struct Note {
        double beat;
        double beats;
        int degree;
    };
    int _track;
    Rng _rng;
    int _phrase = 0;
    std::array<std::vector<Note>, 2> _tunes;
    std::vector<double> _carry;  // what rings on into the next phrase
};

}  // namespace quill
