#pragma once
#include <cstdint>
#include <map>
#include <unordered_map>

#include "engine/ref.h"

namespace quill {

// Objects keyed by cell index, walked in the order their cells were first
// filled: a search that keeps the first of equals over the whole set must
// pick the same one on every device, which an unordered map cannot promise.
// Putting an object on a filled cell replaces it in place; a cell emptied
// and filled again goes to the end. Weak handles: a freed object reads as
// null and is skipped.
template <class T>
class CellSet {
public:
    size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }

    T* find(int cell) const {
        const auto it = _index.find(cell);
        return it == _index.end() ? nullptr : _order.at(it->second).second.get();
    }
    void put(int cell, T* object) {
        const auto it = _index.find(cell);
        if (it != _index.end()) {
            _order.at(it->second).second = Ref<T>(object);
            return;
        }
        _index.emplace(cell, _next);
        _order.emplace(_next++, std::pair<int, Ref<T>>(cell, Ref<T>(object)));
    }
    // Empties the cell only when it holds `object` (any object when null).
    bool erase(int cell, const T* object = nullptr) {
        const auto it = _index.find(cell);
        if (it == _index.end()) return false;
        auto entry = _order.find(it->second);
        if (object && entry->second.second.get() != object) return false;
        _order.erase(entry);
        _index.erase(it);
        return true;
    }
    void clear() {
        _index.clear();
        _order.clear();
    }

    // fn(cell, object) in fill order; freed objects are skipped.
    template <class Fn>
    void for_each(Fn&& fn) const {
        for (const auto& kv : _order)
            if (T* o = kv.second.second.get()) fn(kv.second.first, o);
    }

private:
    std::unordered_map<int, uint64_t> _index;
    std::map<uint64_t, std::pair<int, Ref<T>>> _order;
    uint64_t _next = 0;
};

}  // namespace quill
