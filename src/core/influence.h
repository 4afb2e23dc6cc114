#pragma once
#include <vector>

namespace quill {

// What one neighbouring terrain of higher blend priority does to a cell:
// the blending masks it reaches in through (in the order they were found)
// and the blend mode of the pair.
struct Influence {
    int t = 0;
    std::vector<int> masks;
    int mode = 0;

    bool operator==(const Influence&) const = default;
};

}  // namespace quill
