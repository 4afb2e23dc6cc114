/*
 * Reads heap use from mallinfo2, which glibc has from 2.33 on.
 */
#include "engine/memory_use.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quill {

int64_t MemoryUse::heap_bytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 info = mallinfo2();
    // uordblks leaves out blocks served by mmap; hblkhd adds them.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

}  // namespace quill
