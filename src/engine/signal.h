#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/connection.h"

namespace quill {

// Multicast callback list. Emission is re-entrant and tolerant of change:
// a slot may disconnect itself or others (they are skipped at once), slots
// connected during an emit are first called by the next emit, and the signal
// itself may be destroyed by a slot (the running emit holds its state).
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() : _state(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { disconnect_all(); }

    [[nodiscard]] Connection connect(Slot fn) {
        if (_state->emitting == 0) compact(*_state);
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(fn);
        _state->entries.push_back(entry);
        return Connection(std::weak_ptr<SlotState>(entry));
    }

    void emit(Args... args) {
        std::shared_ptr<State> state = _state;
        size_t count = state->entries.size();
        ++state->emitting;
        for (size_t i = 0; i < count && i < state->entries.size(); ++i) {
            std::shared_ptr<Entry> e = state->entries[i];
            if (e->connected) e->fn(args...);
        }
        if (--state->emitting == 0) compact(*state);
    }
    void operator()(Args... args) { emit(args...); }

    void disconnect_all() {
        for (auto& e : _state->entries) e->connected = false;
        if (_state->emitting == 0) _state->entries.clear();
    }
    // Connected slots, for tests and diagnostics.
    size_t slot_count() const {
        size_t n = 0;
        for (auto& e : _state->entries) n += e->connected ? 1 : 0;
        return n;
    }

private:
    struct Entry : SlotState {
        Slot fn;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        int emitting = 0;
    };
    static void compact(State& s) {
        std::erase_if(s.entries, [](const std::shared_ptr<Entry>& e) { return !e->connected; });
    }
    std::shared_ptr<State> _state;
};

}  // namespace quill
