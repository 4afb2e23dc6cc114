#include "engine/rng.h"

#include <cmath>
#include <random>
#include <utility>

namespace quill {

namespace {

// Natural logarithm of a positive finite x from exact operations only: frexp
// splits off the exponent exactly and the mantissa goes through the atanh
// series, so the result is bit-identical everywhere (libm's log is not).
double log_exact(double x) {
    int e = 0;
    double m = std::frexp(x, &e);  // m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        e -= 1;
    }
    // log m = 2 atanh z, |z| <= 0.1716, so z^24 is below the last bit.
    double z = (m - 1.0) / (m + 1.0);
    double z2 = z * z;
    double p = 1.0 / 23.0;
    for (int k = 21; k >= 1; k -= 2) p = p * z2 + 1.0 / k;
    // ln 2 split so that e * LN2_HI is exact.
    constexpr double LN2_HI = 6.93147180369123816490e-01;
    constexpr double LN2_LO = 1.90821492927058770002e-10;
    double de = static_cast<double>(e);
    return de * LN2_HI + (de * LN2_LO + 2.0 * z * p);
}

}  // namespace

void Rng::seed(uint64_t seed) {
    // The reference seeding: one step from 0, add the seed, one more step.
    _state = 0;
    next_u32();
    _state += seed;
    next_u32();
}

int64_t Rng::randi_range(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    // Unsigned arithmetic: the span of a full int64 range still fits.
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    uint64_t r = 0;
    if (span <= 0xFFFFFFFFull) {
        if (span == 0xFFFFFFFFull) {
            r = next_u32();
        } else {
            const uint32_t count = static_cast<uint32_t>(span) + 1u;
            // Reject the low 2^32 mod count values so every remainder is equally likely.
            const uint32_t threshold = (0u - count) % count;
            uint32_t v = next_u32();
            while (v < threshold) v = next_u32();
            r = v % count;
        }
    } else {
        auto draw64 = [this] {
            uint64_t high = next_u32();
            return (high << 32) | next_u32();
        };
        if (span == ~0ull) {
            r = draw64();
        } else {
            const uint64_t count = span + 1u;
            const uint64_t threshold = (0ull - count) % count;
            uint64_t v = draw64();
            while (v < threshold) v = draw64();
            r = v % count;
        }
    }
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + r);
}

double Rng::randfn(double mean, double deviation) {
    for (;;) {
        double u = 2.0 * randf() - 1.0;
        double v = 2.0 * randf() - 1.0;
        double s = u * u + v * v;
        if (s > 0.0 && s < 1.0) return mean + deviation * (u * std::sqrt(-2.0 * log_exact(s) / s));
    }
}

Rng& Rng::global() {
    static Rng rng = [] {
        uint64_t s = 0x9E3779B97F4A7C15ull;
        try {
            std::random_device dev;
            s ^= (static_cast<uint64_t>(dev()) << 32) | dev();
        } catch (...) {
            // No entropy source: a fixed seed still gives usable variety within the run.
        }
        return Rng(s);
    }();
    return rng;
}

}  // namespace quill
