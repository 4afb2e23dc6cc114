/*
 * Turns the graphics JSON into a map from id to graphic, skipping malformed entries and replacing
 * bad numbers instead of failing, so the result may be empty.
 */
#include "importer/graphic_table.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace quill {

namespace {

constexpr int64_t SHORT_MIN = -32768;
constexpr int64_t SHORT_MAX = 32767;
constexpr int64_t COUNT_MAX = 65535;

// Clamps in 64 bits before narrowing, so 70000 for "frames" becomes 65535 rather than wrapping.
int clamped(const JsonValue& obj, const char* key, int64_t lo, int64_t hi, int64_t def) {
    return static_cast<int>(std::clamp(Json::get_int(obj, key, def), lo, hi));
}

// The whole key must be a number: "12" passes, while "12a" and an empty key do not.
bool parse_id(const std::string& text, int64_t& id) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, id);
    return ec == std::errc() && p == end;
}

}  // namespace

GraphicTable::GraphicTable(const JsonValue& graphics) {
    if (!graphics.is_object()) return;
    for (const auto& [key, value] : graphics.items()) {
        int64_t id = 0;
        if (!value.is_object() || !parse_id(key, id)) continue;
        Graphic g;
        g.id = id;
        g.slp = Json::get_int(value, "slp", -1);
        g.layer = clamped(value, "layer", SHORT_MIN, SHORT_MAX, 0);
        g.frames = clamped(value, "frames", 0, COUNT_MAX, 0);
        g.angles = clamped(value, "angles", 0, COUNT_MAX, 0);
        g.speed = Json::get_double(value, "speed", 0.0);
        // Written as a negated range so that NaN, which fails every comparison, also becomes 0.
        if (!(g.speed >= 0.0 && g.speed <= 1e6)) g.speed = 0.0;
        if (const JsonValue* deltas = Json::get_array(value, "deltas")) {
            for (const JsonValue& d : *deltas) {
                if (!d.is_object()) continue;
                if (g.deltas.size() == MAX_DELTAS) break;
                g.deltas.push_back({Json::get_int(d, "graphic_id", -1), clamped(d, "offset_x", SHORT_MIN, SHORT_MAX, 0),
                                    clamped(d, "offset_y", SHORT_MIN, SHORT_MAX, 0)});
            }
        }
        // Keys such as "7" and "07" give the same id, and the one visited later replaces the
        // earlier.
        _graphics[id] = std::move(g);
    }
}

const GraphicTable::Graphic* GraphicTable::find(int64_t id) const {
    auto it = _graphics.find(id);
    return it == _graphics.end() ? nullptr : &it->second;
}

}  // namespace quill
