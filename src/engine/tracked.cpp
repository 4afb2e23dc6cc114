#include "engine/tracked.h"

namespace quill {

Tracked::~Tracked() {
    if (_block) _block->object = nullptr;
}

const std::shared_ptr<Tracked::Block>& Tracked::tracked_block() const {
    if (!_block) {
        _block = std::make_shared<Block>();
        _block->object = const_cast<Tracked*>(this);
    }
    return _block;
}

}  // namespace quill
