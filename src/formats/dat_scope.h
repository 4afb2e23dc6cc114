#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/dat_schema.h"

namespace quill {

// The scopes of the records being read or written, as one stack of slots:
// a record's scope is the window its class's slots take from `base`, so
// entering a record allocates nothing once the stack has grown. Slots may
// move when a scope is pushed; hold indices, not references, across a push.
class DatScope {
public:
    struct Slot {
        double value = 0;
        std::vector<double> list;  // a counted field's elements (offsets tables)
    };

    DatScope() { _slots.reserve(256); }

    std::size_t push(const DatSchema::Class& cls) {
        std::size_t base = _slots.size();
        _slots.resize(base + cls.slot_names.size());
        return base;
    }
    void pop(std::size_t base) { _slots.resize(base); }
    Slot& at(std::size_t base, int slot) { return _slots[base + static_cast<std::size_t>(slot)]; }

    // Seeds an element's scope from its parent's by the choice's "pass".
    void pass(const DatSchema::Choice& ch, std::size_t parent, std::size_t child);

    // The element count c names in the scope at base (1 without a count);
    // false for a negative, non-finite or over 32-bit value.
    bool count(const DatSchema::Count& c, std::size_t base, uint64_t& n);

private:
    std::vector<Slot> _slots;
};

}  // namespace quill
