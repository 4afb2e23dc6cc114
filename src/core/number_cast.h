#pragma once
#include <cmath>
#include <optional>

namespace quill {

// Reals from the rules and from effects become integers only through here:
// a NaN, an infinity or a value past int's range has no integer, and
// converting it would be undefined.
class NumberCast {
public:
    // Cut toward zero.
    static std::optional<int> to_int(double v) {
        if (!std::isfinite(v)) return std::nullopt;
        const double t = std::trunc(v);
        if (t < -2147483648.0 || t > 2147483647.0) return std::nullopt;
        return static_cast<int>(t);
    }
    static int to_int(double v, int def) { return to_int(v).value_or(def); }
    // Nearest, halves away from zero.
    static int round_int(double v, int def) { return std::isfinite(v) ? to_int(std::round(v)).value_or(def) : def; }
    // Nearest, then into [lo, hi]; NaN gives lo.
    static int round_clamped(double v, int lo, int hi) {
        if (!(v >= lo)) return lo;
        if (v >= hi) return hi;
        return static_cast<int>(std::round(v));
    }
};

}  // namespace quill
