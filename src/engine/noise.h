#pragma once
#include <cstdint>
#include <vector>

namespace quill {

// Seeded fractal simplex noise (fractional Brownian motion), values in about
// -1..1. The value path uses only + - * / and floor on doubles, so a seed gives
// the same world on every machine (the build has no FP contraction).
//
// Defaults are frequency 0.01, 5 octaves, lacunarity 2, gain 0.5: a caller that
// sets only a frequency still gets a fractal. Each octave is sampled at its own
// seeded offset, and the sum is divided by the sum of the octave amplitudes to
// stay within range.
//
// tileable() samples 4D simplex noise on a torus (each image axis is a circle),
// so the image repeats seamlessly for any size and frequency; the circle uses
// our own sine and cosine for the same reason as above.
class Noise {
public:
    static constexpr int MAX_OCTAVES = 16;

    explicit Noise(uint64_t seed = 0);

    void set_seed(uint64_t seed);
    uint64_t seed() const { return _seed; }
    // Lattice cells per unit of input (per pixel for tileable images).
    void set_frequency(float frequency) { _frequency = frequency; }
    float frequency() const { return _frequency; }
    // Clamped to 1..MAX_OCTAVES.
    void set_octaves(int octaves);
    int octaves() const { return _octaves; }
    // Frequency factor from one octave to the next.
    void set_lacunarity(float lacunarity) { _lacunarity = lacunarity; }
    float lacunarity() const { return _lacunarity; }
    // Amplitude factor from one octave to the next.
    void set_gain(float gain) { _gain = gain; }
    float gain() const { return _gain; }

    float get(float x, float y) const;

    // A w by h image, row by row (index y * w + x), pixel (x, y) sampled at
    // (x, y) * frequency, that tiles seamlessly in both directions. Values in
    // about -1..1; empty for a non-positive size or more than 2^24 pixels.
    std::vector<float> tileable(int w, int h) const;

    // Maps the values' own minimum..maximum onto 0..1 (all 0.5 when flat).
    static void normalize(std::vector<float>& values);

private:
    double simplex2(double x, double y) const;
    double simplex4(double x, double y, double z, double w) const;
    int hash(int i) const { return _perm[i & 255]; }

    uint64_t _seed = 0;
    float _frequency = 0.01f;
    int _octaves = 5;
    float _lacunarity = 2.0f;
    float _gain = 0.5f;
    uint8_t _perm[256] = {};
    double _offset[MAX_OCTAVES][4] = {};
};

}  // namespace quill
