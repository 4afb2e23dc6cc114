/*
 * Reads loosely typed JSON entries into bounded values, turning a wrong type into 0 or empty text
 * instead of an error.
 */
#include "net/mp_row_values.h"

#include <cmath>

#include "engine/utf8.h"

namespace quill {

double MpRowValues::number(const JsonValue& v) {
    if (!v.is_number()) return 0.0;
    const double d = v.get<double>();
    return std::isfinite(d) ? d : 0.0;
}

int64_t MpRowValues::whole(const JsonValue& v) {
    if (v.is_number_integer()) {
        // Read as integers: a 64-bit value does not pass through a double.
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            // Compared while still unsigned: a value above the signed range could turn negative in
            // the cast.
            return u > uint64_t(WHOLE_MAX) ? WHOLE_MAX : int64_t(u);
        }
        const int64_t i = v.get<int64_t>();
        return i > WHOLE_MAX ? WHOLE_MAX : i < -WHOLE_MAX ? -WHOLE_MAX : i;
    }
    const double d = std::trunc(number(v));
    // Limits come before the cast, since converting an out-of-range double is undefined. 3.9 gives
    // 3 and -3.9 gives -3.
    if (d > double(WHOLE_MAX)) return WHOLE_MAX;
    if (d < -double(WHOLE_MAX)) return -WHOLE_MAX;
    return int64_t(d);
}

std::string MpRowValues::text(const JsonValue& v) {
    std::string s;
    if (v.is_string()) {
        s = v.get_ref<const std::string&>();
    } else if (v.is_number()) {
        // A kind sent as the number 74 thus reads like the text "74".
        s = v.dump();
    } else {
        return {};
    }
    return std::string(Utf8::cut(Utf8::sanitize(s), TEXT_MAX));
}

}  // namespace quill
