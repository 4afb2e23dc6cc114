/*
 * Moves values between record scopes and turns a layout count into a number, reading slots that
 * earlier fields have filled.
 */
#include "formats/dat_scope.h"

#include <cmath>

namespace quill {

void DatScope::pass(const DatSchema::Choice& ch, std::size_t parent, std::size_t child) {
    for (const auto& [from, to] : ch.pass) at(child, to) = at(parent, from);
}

bool DatScope::count(const DatSchema::Count& c, std::size_t base, uint64_t& n) {
    using K = DatSchema::CountKind;
    switch (c.kind) {
        case K::None: n = 1; return true;
        case K::Fixed: n = c.fixed; return true;
        case K::If:
            // With the flag at 0 the count field is not consulted, so even a negative value there
            // passes.
            if (c.flag_slot < 0 || at(base, c.flag_slot).value == 0) {
                n = 0;
                return true;
            }
            [[fallthrough]];
        case K::Field: {
            // A count without a slot reads as 0.
            double v = c.slot < 0 ? 0 : at(base, c.slot).value;
            if (!std::isfinite(v) || v < 0 || v > static_cast<double>(UINT32_MAX)) return false;
            n = static_cast<uint64_t>(v);
            return true;
        }
    }
    return false;
}

}  // namespace quill
