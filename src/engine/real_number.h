#pragma once
#include <optional>
#include <string_view>

namespace quill {

// Reads a real number written in decimal: an optional '-', digits with an
// optional point ("1.", ".5"), then an optional exponent ("e-3"). The whole
// text must be the number: no blanks, no '+' in front, no "inf", "nan" or hex.
// The result is the double nearest the text, so whatever std::to_chars wrote
// reads back to the same bits; values too large for a double, and non-zero
// values too small for one, are refused. The same on every platform: it needs
// no floating-point std::from_chars, which some standard libraries lack.
class RealNumber {
public:
    static std::optional<double> parse(std::string_view text);
};

}  // namespace quill
