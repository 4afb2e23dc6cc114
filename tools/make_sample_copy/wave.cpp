/*
 * Folds a phase in turns and looks its sine up in a table that is built on the first call and then
 * reused.
 */
#include "make_sample_copy/wave.h"

#include <cmath>
#include <vector>

#include "sample_art/trig.h"

namespace quill {

// Floor instead of a cast keeps negative phases moving forward: -0.25 gives 0.75.
double Wave::frac(double turns) { return turns - std::floor(turns); }

double Wave::fast_sine(double turns) {
    constexpr int SIZE = 4096;
    static const std::vector<double> TABLE = [] {
        std::vector<double> t(SIZE + 1);
        for (int i = 0; i <= SIZE; ++i) t[std::size_t(i)] = Trig::sin(2.0 * Trig::PI * i / SIZE);
        return t;
    }();
    const double x = frac(turns) * SIZE;
    const int i = int(x);
    const double f = x - i;
    return TABLE[std::size_t(i)] + (TABLE[std::size_t(i) + 1] - TABLE[std::size_t(i)]) * f;
}

}  // namespace quill
