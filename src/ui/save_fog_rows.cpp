#include "ui/save_fog_rows.h"

#include "core/fog.h"
#include "ui/save_check.h"
#include "units/game_map.h"

namespace quill {

void SaveFogRows::write(const GameMap& map, JsonValue& doc) const {
    doc["fog"] = map.fog && map.fog->enabled() ? map.fog->snapshot() : std::string();
}

Status SaveFogRows::check(JsonValue& doc, SaveCheck& check) const {
    if (Status s = check.text(doc, "fog"); !s) return s;
    auto it = doc.find("fog");
    if (it == doc.end()) return {};
    // Base64 of size x size bytes, with or without its padding, and not a
    // byte more: a text of another length is dropped before it is decoded.
    const size_t cells = static_cast<size_t>(check.size()) * static_cast<size_t>(check.size());
    const size_t length = it->get_ref<const std::string&>().size();
    if (length != (cells + 2) / 3 * 4 && length != (cells * 4 + 2) / 3) {
        if (!it->get_ref<const std::string&>().empty()) check.drop("fog", "it does not fit the map");
        *it = std::string();
    }
    return {};
}

void SaveFogRows::read(GameMap& map, const JsonValue& doc) const {
    Fog& fog = map.start_fog();
    const std::string text = Json::get_string(doc, "fog", "");
    if (!text.empty() && fog.enabled()) (void)fog.restore(text);
}

}  // namespace quill
