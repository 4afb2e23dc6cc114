/*
 * Tests and repairs values of a parsed JSON document against a map's size. The static readers turn
 * a value into a number or nothing, and the position and range checks build on them. The range
 * checks edit the object in place and report a Status, which fails on a wrong type but not on a
 * value that was clamped. Clamps and dropped rows are counted in one tally by key, from which the
 * closing notes are made.
 */
#include "ui/save_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {

namespace {

std::string in_quotes(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

std::optional<int64_t> SaveCheck::whole(const JsonValue& v) {
    // Unsigned is tested first because it also counts as an integer, and a value above int64's
    // maximum would otherwise wrap to a negative.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (!v.is_number_float()) return std::nullopt;
    const double d = v.get<double>();
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) {
        return std::nullopt;
    }
    // Only now is the cast defined: 12.0 gives 12, while 12.5 and 1e30 have already returned
    // nothing.
    return static_cast<int64_t>(d);
}

std::optional<double> SaveCheck::finite(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<Vec2i> SaveCheck::cell(const JsonValue& v) const {
    if (!v.is_array() || v.size() != 2) return std::nullopt;
    const std::optional<int64_t> x = whole(v[0]), y = whole(v[1]);
    // Compared as int64 before narrowing, so 4294967296 is refused rather than turned into column
    // 0.
    if (!x || !y || *x < 0 || *y < 0 || *x >= _size || *y >= _size) return std::nullopt;
    return Vec2i{static_cast<int>(*x), static_cast<int>(*y)};
}

std::optional<Vec2> SaveCheck::tile(const JsonValue& v) const {
    if (!v.is_array() || v.size() != 2) return std::nullopt;
    const std::optional<double> x = finite(v[0]), y = finite(v[1]);
    // A unit stands within its cell's half: -0.5 is still cell 0's edge.
    const double lo = -0.5, hi = static_cast<double>(_size) - 0.5;
    // The range is half-open: on a map of 120 cells it runs from -0.5 up to but not including
    // 119.5.
    if (!x || !y || *x < lo || *y < lo || *x >= hi || *y >= hi) return std::nullopt;
    return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

bool SaveCheck::fits(Vec2i origin, int side) const {
    // Subtracting the side avoids an overflowing sum. With size 120 and side 3 the last origin is
    // 117, and a side larger than the map leaves no origin that passes.
    return side >= 1 && origin.x >= 0 && origin.y >= 0 && origin.x <= _size - side && origin.y <= _size - side;
}

Status SaveCheck::number(JsonValue& obj, std::string_view key, double lo, double hi) {
    if (!obj.is_object()) return fail("not an object");
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    const std::optional<double> d = finite(*it);
    if (!d) return fail(in_quotes(key) + " is not a finite number");
    const double c = std::clamp(*d, lo, hi);
    if (c != *d) {
        *it = c;
        clamped(key);
    }
    return {};
}

Status SaveCheck::whole_number(JsonValue& obj, std::string_view key, int64_t lo, int64_t hi) {
    if (!obj.is_object()) return fail("not an object");
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    // A real with a fraction is cut, as every reader converts to the table's type.
    std::optional<int64_t> n = whole(*it);
    if (!n) {
        // Reached by fractions and by numbers outside int64: 3.7 becomes 3, while 1e30 fails
        // before the cast could overflow.
        const std::optional<double> d = finite(*it);
        if (!d || std::fabs(*d) >= 9.2e18) return fail(in_quotes(key) + " is not a whole number");
        n = static_cast<int64_t>(std::trunc(*d));
    }
    const int64_t c = std::clamp(*n, lo, hi);
    if (c != *n) clamped(key);
    // A real such as 12.0 is stored as the integer 12 without counting as clamped.
    if (c != *n || !it->is_number_integer()) *it = c;
    return {};
}

Status SaveCheck::flag(const JsonValue& obj, std::string_view key) const {
    if (!obj.is_object()) return fail("not an object");
    auto it = obj.find(key);
    if (it != obj.end() && !it->is_boolean()) return fail(in_quotes(key) + " is not true or false");
    return {};
}

Status SaveCheck::text(const JsonValue& obj, std::string_view key) const {
    if (!obj.is_object()) return fail("not an object");
    auto it = obj.find(key);
    if (it != obj.end() && !it->is_string()) return fail(in_quotes(key) + " is not a text");
    return {};
}

Status SaveCheck::choice(JsonValue& obj, std::string_view key, std::span<const std::string_view> allowed) {
    if (Status s = text(obj, key); !s) return s;
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    const std::string& v = it->get_ref<const std::string&>();
    if (std::find(allowed.begin(), allowed.end(), v) != allowed.end()) return {};
    // `v` refers into the erased entry, so it must not be used from here on.
    obj.erase(it);
    clamped(key);
    return {};
}

Status SaveCheck::list(const JsonValue& obj, std::string_view key, size_t max) const {
    if (!obj.is_object()) return fail("not an object");
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_array()) return fail(in_quotes(key) + " is not a list");
    if (it->size() > max) return fail(in_quotes(key) + " holds more entries than a match can have");
    return {};
}

void SaveCheck::drop(std::string_view key, std::string why) {
    Tally& t = _tally[std::string(key)];
    if (t.dropped++ == 0) t.why = std::move(why);
}

// Counted under the bare key, so a name used by rows of several lists shares a single entry.
void SaveCheck::clamped(std::string_view key) { ++_tally[std::string(key)].clamped; }

int SaveCheck::dropped(std::string_view key) const {
    // Unlike [], find adds no entry for a key merely asked about, which would otherwise show up in
    // the notes.
    auto it = _tally.find(key);
    return it == _tally.end() ? 0 : it->second.dropped;
}

std::vector<std::string> SaveCheck::notes() const {
    std::vector<std::string> out;
    // The map is ordered, so lines come sorted by key; three drops and no clamps give "buildings":
    // 3 left out (unknown kind).
    for (const auto& [key, t] : _tally) {
        std::string line = in_quotes(key) + ":";
        if (t.dropped) line += " " + std::to_string(t.dropped) + " left out (" + t.why + ")";
        if (t.dropped && t.clamped) line += ",";
        if (t.clamped) line += " " + std::to_string(t.clamped) + " out of range, brought within it";
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace quill
