#include "make_sample_copy/wave.h"

#include <cmath>
#include <vector>

namespace quill {

double Wave::frac(double turns) { return turns - std::floor(turns); }

double Wave::sine(double turns) {
    // Fold into a quarter turn, then a Taylor series that is exact to about
    // 1e-9 there.
    double t = frac(turns);
    double sign = 1.0;
    if (t >= 0.5) {
        t -= 0.5;
        sign = -1.0;
    }
    if (t > 0.25) t = 0.5 - t;
    const double x = t * 6.283185307179586;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 7; ++n) {
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sign * sum;
}

double Wave::fast_sine(double turns) {
    constexpr int SIZE = 4096;
    static const std::vector<double> TABLE = [] {
        std::vector<double> t(SIZE + 1);
        for (int i = 0; i <= SIZE; ++i) t[std::size_t(i)] = sine(double(i) / SIZE);
        return t;
    }();
    const double x = frac(turns) * SIZE;
    const int i = int(x);
    const double f = x - i;
    return TABLE[std::size_t(i)] + (TABLE[std::size_t(i) + 1] - TABLE[std::size_t(i)]) * f;
}

}  // namespace quill
