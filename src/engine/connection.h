#pragma once
#include <memory>

namespace quill {

// Shared state of one connected slot; a slot is skipped once this is false.
struct SlotState {
    bool connected = true;
};

// Handle to one connected slot. It disconnects the slot when destroyed, so
// a connection held as a member ends with its owner. Move-only.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<SlotState> slot) : _slot(std::move(slot)) {}
    Connection(Connection&& o) noexcept = default;
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            _slot = std::move(o._slot);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto s = _slot.lock()) s->connected = false;
        _slot.reset();
    }
    bool connected() const {
        auto s = _slot.lock();
        return s && s->connected;
    }
    // Gives up the handle and leaves the slot connected for the signal's life.
    void release() { _slot.reset(); }

private:
    std::weak_ptr<SlotState> _slot;
};

}  // namespace quill
