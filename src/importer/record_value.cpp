/*
 * Turns loosely typed JSON fields into plain C++ values without a type check at the call site. The
 * lookups answer a missing, null or out-of-range value with a null pointer, and the converters
 * accept that pointer and give back the caller's default, so the two chain directly. Pointers and
 * references handed out point into the caller's tree and last only as long as it stays unchanged.
 */
#include "importer/record_value.h"

#include <cmath>
#include <limits>

namespace quill {

namespace {

const JsonValue& empty_list() {
    // Static, so the reference that list returns for a missing member stays valid after the call.
    static const JsonValue EMPTY = JsonValue::array();
    return EMPTY;
}

}  // namespace

const JsonValue* RecordValue::member(const JsonValue& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

const JsonValue& RecordValue::list(const JsonValue& obj, std::string_view key) {
    const JsonValue* v = member(obj, key);
    return v && v->is_array() ? *v : empty_list();
}

const JsonValue* RecordValue::at(const JsonValue& list, std::size_t i) {
    if (!list.is_array() || i >= list.size()) return nullptr;
    const JsonValue& v = list[i];
    return v.is_null() ? nullptr : &v;
}

int64_t RecordValue::integer(const JsonValue* value, int64_t def) {
    if (!value) return def;
    // Tested before the signed case, because is_number_integer is true for unsigned values too;
    // one above the int64 maximum would turn negative and gives the default instead.
    if (value->is_number_unsigned()) {
        const uint64_t u = value->get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? def : int64_t(u);
    }
    if (value->is_number_integer()) return value->get<int64_t>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // Outside int64 the cast is undefined.
        if (!std::isfinite(d) || d <= -9.2e18 || d >= 9.2e18) return def;
        return int64_t(d);
    }
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    // A run is read through its first element, so [7] gives 7 and [null] gives the default.
    if (value->is_array() && !value->empty()) return integer(&(*value)[0], def);
    return def;
}

double RecordValue::real(const JsonValue* value, double def) {
    if (!value) return def;
    if (value->is_number()) return value->get<double>();
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    if (value->is_array() && !value->empty()) return real(&(*value)[0], def);
    return def;
}

bool RecordValue::flag(const JsonValue* value, bool def) {
    if (!value) return def;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0.0;
    if (value->is_array() && !value->empty()) return flag(&(*value)[0], def);
    return def;
}

std::string RecordValue::text(const JsonValue* value) {
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace quill
