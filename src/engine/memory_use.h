#pragma once
#include <cstdint>

namespace quill {

// What the process holds in memory, for diagnostics.
class MemoryUse {
public:
    // Bytes handed out by the allocator and not yet freed; 0 where the
    // platform cannot tell.
    static int64_t heap_bytes();
};

}  // namespace quill
