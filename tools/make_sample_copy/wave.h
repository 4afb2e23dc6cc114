#pragma once

namespace quill {

// Sine and cosine of our own, in turns (1 is a full circle): the sample
// copy's bytes must not depend on the C library's last bit, and the
// drawings, sounds and melody all turn angles into sample values.
class Wave {
public:
    static double sine(double turns);
    static double cosine(double turns) { return sine(turns + 0.25); }
    // A fold of the phase into 0..1.
    static double frac(double turns);
    // The same from a table with linear steps between entries: close enough
    // for sound (about 1e-6) and many times quicker.
    static double fast_sine(double turns);
};

}  // namespace quill
