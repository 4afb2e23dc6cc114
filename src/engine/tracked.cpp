/*
 * Counts live Tracked objects in one atomic and creates each object's shared block on demand; the
 * destructor nulls the block's back pointer, which the Refs then see.
 */
#include "engine/tracked.h"

#include <atomic>

namespace quill {

namespace {
std::atomic<int64_t> g_live{0};
}  // namespace

Tracked::Tracked() { ++g_live; }

Tracked::Tracked(const Tracked&) { ++g_live; }

Tracked::~Tracked() {
    --g_live;
    if (_block) _block->object = nullptr;
}

int64_t Tracked::live_count() { return g_live.load(); }

const std::shared_ptr<Tracked::Block>& Tracked::tracked_block() const {
    if (!_block) {
        _block = std::make_shared<Block>();
        _block->object = const_cast<Tracked*>(this);
    }
    return _block;
}

}  // namespace quill
