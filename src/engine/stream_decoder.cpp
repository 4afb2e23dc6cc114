/*
 * Holds one process-wide MP3 factory behind a mutex, and open_mp3() calls it only once a factory
 * is set and the bytes are not empty.
 */
#include "engine/stream_decoder.h"

#include <mutex>

namespace quill {

namespace {

struct Registry {
    std::mutex mutex;
    StreamDecoder::Factory mp3;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void StreamDecoder::set_mp3_factory(Factory factory) {
    std::lock_guard lock(registry().mutex);
    registry().mp3 = std::move(factory);
}

Result<std::unique_ptr<StreamDecoder>> StreamDecoder::open_mp3(Bytes bytes) {
    Factory f;
    {
        std::lock_guard lock(registry().mutex);
        // Copied so that the factory runs outside the lock and may itself call set_mp3_factory()
        // without deadlock.
        f = registry().mp3;
    }
    if (!f) return fail("MP3: no decoder in this build");
    if (!bytes || bytes->empty()) return fail("MP3: no data");
    return f(std::move(bytes));
}

}  // namespace quill
