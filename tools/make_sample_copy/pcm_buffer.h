#pragma once
#include <cstdint>
#include <vector>

#include "engine/rng.h"

namespace quill {

// A mono buffer of samples that voices are mixed into: tones with
// harmonics, sweeps and vibrato, filtered noise, plucked strings. Only our
// own sine and the project's Rng are used, so a recipe gives the same
// samples on every machine.
class PcmBuffer {
public:
    struct Tone {
        double start = 0;     // seconds
        double length = 0.2;  // seconds
        double from_hz = 440;
        double to_hz = 440;  // sweeps exponentially-ish (linear in pitch ratio steps)
        double gain = 0.5;
        double attack = 0.005;
        double decay = 0;  // per second, exponential; 0 holds until the release
        double release = 0.02;
        double vibrato_hz = 0;
        double vibrato_depth = 0;           // share of the frequency
        std::vector<double> partials{1.0};  // gain of harmonic 1, 2, ...
        std::vector<double> ratios;         // frequency ratios of the partials when not harmonic
    };
    struct Noise {
        double start = 0;
        double length = 0.1;
        double gain = 0.5;
        double attack = 0.002;
        double decay = 20;      // per second
        double lowpass = 1.0;   // one-pole smoothing, 0..1 (1 passes everything)
        double highpass = 0.0;  // share of the smoothed signal taken away, 0..1
    };

    PcmBuffer(int rate, double seconds);

    int rate() const { return _rate; }
    std::vector<double>& samples() { return _s; }
    const std::vector<double>& samples() const { return _s; }

    void tone(const Tone& t);
    void noise(const Noise& n, Rng& rng);
    // A plucked string (Karplus-Strong) of `hz`.
    void pluck(double start, double length, double hz, double gain, Rng& rng);
    // Scales so the loudest sample reaches `peak` (0..1).
    void normalise(double peak);
    // 16-bit little-endian samples, clipped.
    std::vector<uint8_t> pcm16() const;

private:
    double envelope(double t, double length, double attack, double decay, double release) const;

    int _rate;
    std::vector<double> _s;
};

}  // namespace quill
