#pragma once
#include <cstddef>
#include <vector>

namespace quill {

// Rate conversion by linear interpolation, kept across calls so a stream
// fed in pieces converts as if it came whole.
class Resampler {
public:
    Resampler(int channels, int from_rate, int to_rate);

    // Appends the converted frames of `frames` interleaved input frames.
    void push(const float* in, std::size_t frames, std::vector<float>& out);
    // The last input frame's share, once the input has ended.
    void finish(std::vector<float>& out);

    // Output frames for a whole input of `frames` frames.
    static std::size_t output_frames(std::size_t frames, int from_rate, int to_rate);

private:
    int _channels;
    double _step;              // input frames per output frame
    double _pos = 0.0;         // of the next output frame, from _prev
    std::vector<float> _prev;  // the frame before the current input
    bool _primed = false;
    std::size_t _in_total = 0;
    std::size_t _out_total = 0;
    int _from_rate;
    int _to_rate;
};

}  // namespace quill
