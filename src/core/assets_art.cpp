/*
 * Reads an item's kind from a resource strip, giving empty text for an absent strip, a bad index
 * or a malformed item.
 */
#include "core/assets_art.h"

#include "engine/json.h"

namespace quill {

std::string AssetsArt::item_kind(std::string_view strip, int index) const {
    const JsonValue* items = _assets.resource_items(strip);
    if (!items || !items->is_array() || index < 0 || size_t(index) >= items->size()) return {};
    const JsonValue& item = (*items)[size_t(index)];
    return item.is_object() ? Json::get_string(item, "kind", "") : std::string();
}

}  // namespace quill
