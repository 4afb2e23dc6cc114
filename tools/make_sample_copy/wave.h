#pragma once

namespace quill {

// A quick sine for the sound generators, in turns (1 is a full circle):
// a table built from the art library's own sine, with linear steps
// between entries (about 1e-6 off, many times quicker per sample).
class Wave {
public:
    static double fast_sine(double turns);
    // The phase folded into 0..1.
    static double frac(double turns);
};

}  // namespace quill
