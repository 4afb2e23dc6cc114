#pragma once
#include <string>

namespace quill {

// What one play asked of the mixer, as the test hook records it.
struct AudioPlay {
    std::string effect;
    std::string file;
    std::string bus;
    double db = 0.0;
    double pitch = 1.0;
};

}  // namespace quill
