#pragma once
#include <cstdint>
#include <memory>

namespace quill {

// Base of every object that others may point at without owning it.
//
// Lifetime: a Tracked object lazily allocates a small control block the first
// time a Ref to it is made. The block holds a pointer back to the object; the
// object's destructor clears it. Refs share the block, not the object, so a
// Ref outliving its object reads "gone" instead of dangling, and because each
// object gets its own block a stale Ref can never come to point at a newer
// object that happens to reuse the same address. Copying a Tracked object
// gives the copy a fresh identity (no block), since Refs name one object.
// Main thread only: the block is not synchronised.
class Tracked {
public:
    struct Block {
        Tracked* object = nullptr;
    };

    Tracked();
    Tracked(const Tracked&);
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    // Tracked objects alive now (nodes, map objects), for the status line.
    static int64_t live_count();

    // The block Refs share; made on first use.
    const std::shared_ptr<Block>& tracked_block() const;

private:
    mutable std::shared_ptr<Block> _block;
};

}  // namespace quill
