#pragma once
#include <memory>
#include <type_traits>

#include "engine/tracked.h"

namespace quill {

// Weak handle to a Tracked object.
//
// Lifetime: a Ref never owns. It shares the object's control block (see
// Tracked), which the object clears when it is destroyed; from then on
// valid() is false and get() is null, however many copies exist. Ref does
// not know about game-level death (a unit that died but is not yet freed):
// callers add that test. Keep Refs, never raw pointers, to objects that
// others own across frames. A Ref<Base> made from a Ref<Derived> shares the
// same block. Refs are compared by the object they were made for.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object) _block = static_cast<const Tracked*>(object)->tracked_block();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _block(o._block), _ptr(o._ptr) {}

    bool valid() const { return _block && _block->object != nullptr; }
    explicit operator bool() const { return valid(); }
    T* get() const { return valid() ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        _block.reset();
        _ptr = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return _block == o._block;
    }
    bool operator==(const T* o) const { return get() == o && (o != nullptr || !valid()); }

    // Ref to the same object as a derived type; empty when it is not one.
    template <class U>
    Ref<U> cast() const {
        Ref<U> r;
        if (U* u = dynamic_cast<U*>(get())) {
            r._block = _block;
            r._ptr = u;
        }
        return r;
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Tracked::Block> _block;
    T* _ptr = nullptr;
};

}  // namespace quill
