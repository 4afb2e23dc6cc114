#pragma once
#include <cstdint>

namespace quill {

// PCG32 (XSH-RR: 64-bit state, 32-bit output) on one fixed stream, with range
// maths of our own: std::*_distribution give different draws with different
// standard libraries, and both devices of an online match must agree.
//
// The whole state is one 64-bit word and nothing is cached between draws (no
// spare normal value), so a save keeps state() and set_state() resumes the
// stream exactly.
//
// Every draw is exact integer or IEEE arithmetic with no libm transcendental:
// randfn uses its own logarithm (series) and std::sqrt, which IEEE 754 requires
// to be correctly rounded, so its last bit is the same on every machine and it
// may decide cells (normally distributed scatter offsets).
class Rng {
public:
    explicit Rng(uint64_t seed = 0) { this->seed(seed); }

    void seed(uint64_t seed);
    uint64_t state() const { return _state; }
    void set_state(uint64_t state) { _state = state; }

    // The raw stream; "raw mod k" draws are next_u32() % k.
    uint32_t next_u32() {
        uint64_t old = _state;
        _state = old * MULTIPLIER + INCREMENT;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    uint32_t randi() { return next_u32(); }

    // Uniform integer in [lo, hi], both included; lo > hi is taken as [hi, lo].
    // Unbiased (rejection), so the number of raw draws taken may vary, always
    // the same way for the same state.
    int64_t randi_range(int64_t lo, int64_t hi);

    // Uniform real in [0, 1) from one raw draw (32 bits of resolution).
    double randf() { return next_u32() * (1.0 / 4294967296.0); }
    // a + (b - a) * randf(): [a, b) for a < b, (b, a] for a > b.
    double randf_range(double a, double b) { return a + (b - a) * randf(); }
    // Normal draw (Marsaglia's polar form of Box-Muller): two raw draws per
    // attempt, about 1.27 attempts on average.
    double randfn(double mean = 0.0, double deviation = 1.0);

    // The process-wide generator for draws outside the world's fixed order
    // (animation phases, unit timers, chance rolls). Seeded once from the
    // system's entropy source; main thread only. Never used by world code.
    static Rng& global();

private:
    static constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
    static constexpr uint64_t INCREMENT = 1442695040888963407ULL;

    uint64_t _state = 0;
};

}  // namespace quill
