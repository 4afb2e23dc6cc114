/*
 * Turns a seed into repeatable noise by summing octaves of simplex noise. set_seed fills the
 * permutation table and the per-octave offsets, which the sampling methods then only read. get
 * sums simplex2 over the octaves at a point of the plane, while tileable sums simplex4 at points
 * on two circles tabulated with sincos_turns. Both kernels hash lattice corners through the
 * permutation table to pick gradients and add up the corners in reach.
 */
#include "engine/noise.h"

#include <algorithm>
#include <cmath>

#include "engine/rng.h"

namespace quill {

namespace {

// Sixteen unit gradients, 22.5 degrees apart and off the axes.
constexpr double GA = 0.98078528040323044;  // cos 11.25
constexpr double GB = 0.19509032201612826;  // sin 11.25
constexpr double GC = 0.83146961230254524;  // cos 33.75
constexpr double GD = 0.55557023301960218;  // sin 33.75
constexpr double GRAD2[16][2] = {
    {GA, GB},   {GC, GD},   {GD, GC},   {GB, GA},   {-GB, GA}, {-GD, GC}, {-GC, GD}, {-GA, GB},
    {-GA, -GB}, {-GC, -GD}, {-GD, -GC}, {-GB, -GA}, {GB, -GA}, {GD, -GC}, {GC, -GD}, {GA, -GB},
};

// The 32 edge midpoints of the 4D hypercube.
constexpr signed char GRAD4[32][4] = {
    {0, 1, 1, 1},    {0, 1, 1, -1},   {0, 1, -1, 1},   {0, 1, -1, -1},  {0, -1, 1, 1},  {0, -1, 1, -1}, {0, -1, -1, 1},
    {0, -1, -1, -1}, {1, 0, 1, 1},    {1, 0, 1, -1},   {1, 0, -1, 1},   {1, 0, -1, -1}, {-1, 0, 1, 1},  {-1, 0, 1, -1},
    {-1, 0, -1, 1},  {-1, 0, -1, -1}, {1, 1, 0, 1},    {1, 1, 0, -1},   {1, -1, 0, 1},  {1, -1, 0, -1}, {-1, 1, 0, 1},
    {-1, 1, 0, -1},  {-1, -1, 0, 1},  {-1, -1, 0, -1}, {1, 1, 1, 0},    {1, 1, -1, 0},  {1, -1, 1, 0},  {1, -1, -1, 0},
    {-1, 1, 1, 0},   {-1, 1, -1, 0},  {-1, -1, 1, 0},  {-1, -1, -1, 0},
};

// Skew factors: (sqrt(n + 1) - 1) / n and (n + 1 - sqrt(n + 1)) / (n (n + 1)).
constexpr double F2 = 0.36602540378443864676;
constexpr double G2 = 0.21132486540518711775;
constexpr double F4 = 0.30901699437494742410;
constexpr double G4 = 0.13819660112501051518;

// Scales that bring a single octave to about -1..1 (measured peaks).
constexpr double SCALE2 = 99.0;
constexpr double SCALE4 = 62.0;

// Beyond this the lattice index has no precision left; also rejects NaN and inf.
constexpr double LIMIT = 1e15;

// Lattice coordinate modulo 256, exact for any finite double.
int wrap(double f) { return static_cast<int>(f - 256.0 * std::floor(f / 256.0)) & 255; }

// sin and cos of a whole turn times t, from exact operations only: reduced to
// an eighth of a turn, then Taylor series (the x^19 term is below the last bit).
void sincos_turns(double t, double& s, double& c) {
    // k is the nearest quarter turn, which leaves x within an eighth of a turn of zero. For t =
    // 0.3, k is 1 and x is 0.05 turns, about 0.314, so case 1 gives s = cos x, about 0.951, and c
    // = -sin x, about -0.309.
    double k = std::floor(4.0 * t + 0.5);
    double x = (t - 0.25 * k) * 6.283185307179586477;
    double x2 = x * x;
    double ps = 1.0, pc = 1.0;
    for (int n = 18; n >= 2; n -= 2) {
        ps = 1.0 - ps * x2 / (static_cast<double>(n) * (n + 1));
        pc = 1.0 - pc * x2 / (static_cast<double>(n) * (n - 1));
    }
    double sx = x * ps, cx = pc;
    switch (static_cast<int>(k - 4.0 * std::floor(k / 4.0))) {
        case 0:
            s = sx;
            c = cx;
            break;
        case 1:
            s = cx;
            c = -sx;
            break;
        case 2:
            s = -sx;
            c = -cx;
            break;
        default:
            s = -cx;
            c = sx;
            break;
    }
}

}  // namespace

Noise::Noise(uint64_t seed) { set_seed(seed); }

void Noise::set_seed(uint64_t seed) {
    _seed = seed;
    Rng rng(seed);
    for (int i = 0; i < 256; ++i) _perm[i] = static_cast<uint8_t>(i);
    // Fisher-Yates shuffle, so each value 0..255 stays in the table exactly once. The offsets
    // below continue the same random sequence: changing the number or order of draws changes the
    // noise a seed gives.
    for (int i = 255; i > 0; --i) std::swap(_perm[i], _perm[rng.randi_range(0, i)]);
    // All MAX_OCTAVES offsets are drawn whatever _octaves is, so set_octaves needs no reseeding.
    for (auto& o : _offset)
        for (double& v : o) v = rng.randf_range(-256.0, 256.0);
}

void Noise::set_octaves(int octaves) { _octaves = std::clamp(octaves, 1, MAX_OCTAVES); }

double Noise::simplex2(double xin, double yin) const {
    // A negated less-than, because comparisons with NaN are false: testing for >= LIMIT would let
    // NaN through to the integer cast in wrap.
    if (!(std::fabs(xin) < LIMIT && std::fabs(yin) < LIMIT)) return 0.0;
    double s = (xin + yin) * F2;
    double fi = std::floor(xin + s), fj = std::floor(yin + s);
    double t = (fi + fj) * G2;
    double x0 = xin - (fi - t), y0 = yin - (fj - t);
    // The larger offset is stepped first. With x0 = 0.3 and y0 = 0.1 the middle corner is (1, 0),
    // so x1 is about -0.489 and y1 about 0.311.
    int i1 = x0 > y0 ? 1 : 0;
    int j1 = 1 - i1;
    double x1 = x0 - i1 + G2, y1 = y0 - j1 + G2;
    double x2 = x0 - 1.0 + 2.0 * G2, y2 = y0 - 1.0 + 2.0 * G2;
    int ii = wrap(fi), jj = wrap(fj);

    auto corner = [](double x, double y, int g) {
        double r = 0.5 - x * x - y * y;
        // The weight fades to zero at squared distance 0.5. Beyond that r is negative, and
        // squaring it would bring the corner back with a positive weight.
        if (r <= 0.0) return 0.0;
        r *= r;
        return r * r * (GRAD2[g][0] * x + GRAD2[g][1] * y);
    };
    double n = corner(x0, y0, hash(ii + hash(jj)) & 15) + corner(x1, y1, hash(ii + i1 + hash(jj + j1)) & 15) +
               corner(x2, y2, hash(ii + 1 + hash(jj + 1)) & 15);
    return SCALE2 * n;
}

double Noise::simplex4(double x, double y, double z, double w) const {
    if (!(std::fabs(x) < LIMIT && std::fabs(y) < LIMIT && std::fabs(z) < LIMIT && std::fabs(w) < LIMIT)) return 0.0;
    double s = (x + y + z + w) * F4;
    double fi = std::floor(x + s), fj = std::floor(y + s), fk = std::floor(z + s), fl = std::floor(w + s);
    double t = (fi + fj + fk + fl) * G4;
    double d0[4] = {x - (fi - t), y - (fj - t), z - (fk - t), w - (fl - t)};

    // Rank the coordinates to find the simplex: the largest steps first.
    int rank[4] = {0, 0, 0, 0};
    // Six comparisons give the ranks 0 to 3 without repeats, since a tie goes to the later axis.
    // Offsets 0.4, 0.1, 0.3, 0.2 rank as 3, 0, 2, 1.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) ++rank[d0[a] > d0[b] ? a : b];
    int base[4] = {wrap(fi), wrap(fj), wrap(fk), wrap(fl)};

    double n = 0.0;
    for (int c = 0; c <= 4; ++c) {
        int step[4];
        double d[4];
        double r = 0.5;
        for (int a = 0; a < 4; ++a) {
            // Corner c has stepped along the c highest-ranked axes: none for c = 0, ranks 3 and 2
            // for c = 2, all four for c = 4. Each step also shifts every coordinate by G4.
            step[a] = rank[a] >= 4 - c ? 1 : 0;
            d[a] = d0[a] - step[a] + c * G4;
            r -= d[a] * d[a];
        }
        if (r <= 0.0) continue;
        int g = hash(base[0] + step[0] + hash(base[1] + step[1] + hash(base[2] + step[2] + hash(base[3] + step[3])))) &
                31;
        r *= r;
        n += r * r * (GRAD4[g][0] * d[0] + GRAD4[g][1] * d[1] + GRAD4[g][2] * d[2] + GRAD4[g][3] * d[3]);
    }
    return SCALE4 * n;
}

float Noise::get(float x, float y) const {
    double fx = static_cast<double>(x) * _frequency, fy = static_cast<double>(y) * _frequency;
    double amp = 1.0, sum = 0.0, norm = 0.0;
    for (int o = 0; o < _octaves; ++o) {
        sum += amp * simplex2(fx + _offset[o][0], fy + _offset[o][1]);
        // The absolute value keeps a negative gain from shrinking norm, and the first octave adds
        // 1, so the division below is never by zero.
        norm += std::fabs(amp);
        amp *= _gain;
        fx *= _lacunarity;
        fy *= _lacunarity;
    }
    return static_cast<float>(sum / norm);
}

std::vector<float> Noise::tileable(int w, int h) const {
    // Widened before multiplying, as w * h could overflow int; 4096 by 4096 is exactly 2^24 and
    // still passes.
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (int64_t{1} << 24)) return {};
    // Each axis is a circle whose circumference is the image side in lattice units.
    constexpr double INV_TWO_PI = 0.15915494309189533577;
    const double rx = w * static_cast<double>(_frequency) * INV_TWO_PI;
    const double ry = h * static_cast<double>(_frequency) * INV_TWO_PI;
    // Sine goes in the even slot and cosine in the odd one. The tables need w + h evaluations
    // instead of one per axis for each pixel.
    std::vector<double> col(2 * static_cast<size_t>(w)), row(2 * static_cast<size_t>(h));
    for (int i = 0; i < w; ++i) sincos_turns(static_cast<double>(i) / w, col[2 * i], col[2 * i + 1]);
    for (int j = 0; j < h; ++j) sincos_turns(static_cast<double>(j) / h, row[2 * j], row[2 * j + 1]);

    std::vector<float> out(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            double ax = rx * col[2 * i + 1], ay = rx * col[2 * i];
            double az = ry * row[2 * j + 1], aw = ry * row[2 * j];
            double amp = 1.0, sum = 0.0, norm = 0.0;
            for (int o = 0; o < _octaves; ++o) {
                const double* off = _offset[o];
                sum += amp * simplex4(ax + off[0], ay + off[1], az + off[2], aw + off[3]);
                norm += std::fabs(amp);
                amp *= _gain;
                // Scaling a circle about the origin leaves it closed, and the offset only moves
                // its centre, so a fractional lacunarity tiles too.
                ax *= _lacunarity;
                ay *= _lacunarity;
                az *= _lacunarity;
                aw *= _lacunarity;
            }
            out[static_cast<size_t>(j) * w + i] = static_cast<float>(sum / norm);
        }
    }
    return out;
}

void Noise::normalize(std::vector<float>& values) {
    if (values.empty()) return;
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Copied out because lo and hi point into the vector the loop overwrites. Values -0.5, 0 and
    // 1.5 become 0, 0.25 and 1.
    float mn = *lo, mx = *hi;
    for (float& v : values) v = mx > mn ? (v - mn) / (mx - mn) : 0.5f;
}

}  // namespace quill
