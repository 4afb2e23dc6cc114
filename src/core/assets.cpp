/*
 * Builds one merged catalogue object from the store's JSON files and answers picture lookups from
 * it. load_all fills the catalogue; a lookup then goes through section and entry to a record and
 * through tex to its sheet, and the result lands in a Sprite or a cached Anim. The texture and
 * animation caches fill on demand from const methods, and load_all has to empty them because they
 * were made from the previous catalogue. Whole numbers in a record pass through clamp_px before
 * they size or place a picture.
 */
#include "core/assets.h"

#include <algorithm>

#include "core/game_data.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace quill {

namespace {

// Catalogue numbers come from the store: bounded before they size a rectangle.
constexpr int64_t MAX_PIXEL = Image::MAX_SIDE;

// The clamp works in 64 bits, before the cast, so a huge stored number ends at MAX_PIXEL and does
// not wrap.
int clamp_px(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -MAX_PIXEL, MAX_PIXEL)); }

int int_of(const JsonValue& obj, std::string_view key, int def = 0) { return clamp_px(Json::get_int(obj, key, def)); }

// Merges every member of `from` into `into` (both objects); `keep` leaves
// members that `into` already has.
void merge(JsonValue& into, const JsonValue* from, const std::string& prefix, bool keep) {
    if (!from || !from->is_object()) return;
    // A manifest that lacks this section, or holds something else under its name, gets a fresh
    // object here so that the keyed writes below work.
    if (!into.is_object()) into = JsonValue::object();
    for (auto it = from->begin(); it != from->end(); ++it) {
        // With the prefix "bld_" a member "109" is stored as "bld_109", the form look_key searches
        // for.
        std::string key = prefix + it.key();
        if (keep && into.contains(key)) continue;
        into[key] = it.value();
    }
}

}  // namespace

Assets& Assets::instance() {
    static Assets assets;
    return assets;
}

void Assets::load_all() {
    // A texture still held by a sprite outlives this, because the map gives up only its own share.
    _textures.clear();
    _anims.clear();
    if (!GameData::ready()) return;

    std::optional<JsonValue> man = GameData::json("manifest.json");
    _man = man && man->is_object() ? std::move(*man) : JsonValue::object();
    if (std::optional<JsonValue> units = GameData::json("units.json"); units && units->is_object()) {
        merge(_man["buildings"], Json::get_object(*units, "buildings"), "bld_", false);
        // The manifest's own animations win over the units' ones.
        merge(_man["anims"], Json::get_object(*units, "anims"), "", true);
        // From here on the sections are replaced, not merged: one that units.json lacks becomes
        // empty even if the manifest had it.
        const JsonValue* list = Json::get_array(*units, "units");
        _man["units"] = list ? *list : JsonValue::array();
        const JsonValue* cons = Json::get_object(*units, "construction");
        _man["construction"] = cons ? *cons : JsonValue::object();
        const JsonValue* cons_of = Json::get_object(*units, "cons_of");
        _man["cons_of"] = cons_of ? *cons_of : JsonValue::object();
    }
    // A store without terrain.json draws its ground in flat colours.
    _terr.load(GameData::root());
}

const JsonValue* Assets::section(std::string_view name) const { return Json::get_object(_man, name); }

const JsonValue* Assets::entry(std::string_view section_name, std::string_view key) const {
    const JsonValue* s = section(section_name);
    return s ? Json::get_object(*s, key) : nullptr;
}

std::shared_ptr<Texture> Assets::tex(const std::string& file) const {
    auto it = _textures.find(file);
    if (it != _textures.end()) return it->second;
    // An empty name never reaches the store; it is cached as null like a failed load.
    std::shared_ptr<Texture> t = file.empty() ? nullptr : GameData::texture(file);
    _textures.emplace(file, t);
    return t;
}

bool Assets::has_anim(std::string_view key) const { return entry("anims", key) != nullptr; }

// Parses a record on its first request and keeps the result, with an empty optional for an unknown
// key, so a repeated miss costs one map lookup. A std::map does not move its nodes on insertion,
// which is why returned pointers survive later additions.
const Assets::Anim* Assets::anim(std::string_view key) const {
    auto it = _anims.find(key);
    if (it == _anims.end()) {
        std::optional<Anim> made;
        if (const JsonValue* rec = entry("anims", key)) {
            Anim a;
            a.fpa = std::clamp(int_of(*rec, "fpa", 1), 1, MAX_ANIM_FRAMES);
            a.cw = std::max(0, int_of(*rec, "cw"));
            a.ch = std::max(0, int_of(*rec, "ch"));
            a.pad = std::max(0, int_of(*rec, "pad"));
            double dur = Json::get_double(*rec, "dur", 0.1);
            // NaN fails both comparisons, so it too takes the default and dur stays positive and
            // finite.
            a.dur = dur > 0.0 && dur < 1e6 ? dur : 0.1;
            if (const JsonValue* rows = Json::get_array(*rec, "frames")) {
                for (const JsonValue& row : *rows) {
                    // A row that is not an array ends the reading; the rows before it are kept.
                    if (static_cast<int>(a.frames.size()) >= MAX_ANIM_ROWS || !row.is_array()) break;
                    std::vector<Frame>& out = a.frames.emplace_back();
                    for (const JsonValue& f : row) {
                        if (static_cast<int>(out.size()) >= MAX_ANIM_FRAMES) break;
                        // A malformed frame still fills its slot with a default Frame, so the
                        // frames after it keep their index.
                        Frame fr;
                        if (f.is_array() && f.size() >= 4) {
                            fr = {clamp_px(Json::as_int(f[0], 0)), clamp_px(Json::as_int(f[1], 0)),
                                  clamp_px(Json::as_int(f[2], 0)), clamp_px(Json::as_int(f[3], 0))};
                        }
                        out.push_back(fr);
                    }
                }
            }
            a.tex = tex(Json::get_string(*rec, "file", ""));
            made = std::move(a);
        }
        it = _anims.emplace(std::string(key), std::move(made)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::string Assets::look_key(int uid, int style) const {
    const JsonValue* b = section("buildings");
    if (!b) return {};
    // Style 2 with uid 70 tries "bld_2_70" and then "bld_70"; style 0 goes straight to the plain
    // key.
    if (style > 0) {
        std::string styled = "bld_" + std::to_string(style) + "_" + std::to_string(uid);
        if (b->contains(styled)) return styled;
    }
    std::string plain = "bld_" + std::to_string(uid);
    return b->contains(plain) ? plain : std::string();
}

const JsonValue* Assets::site(int uid, int size) const {
    if (const JsonValue* cons_of = section("cons_of")) {
        if (const JsonValue* id = Json::get(*cons_of, std::to_string(uid))) {
            // Stored as a number or as text; either way a whole number names it.
            int64_t site_id = id->is_string() ? Json::as_int(Json::parse(id->get<std::string>()).value_or(nullptr), -1)
                                              : Json::as_int(*id, -1);
            // A negative id counts as unusable. It falls through to the generic foundation, as
            // does a site number without a construction record.
            if (site_id >= 0) {
                if (const JsonValue* rec = entry("construction", std::to_string(site_id))) return rec;
            }
        }
    }
    return entry("foundations", std::to_string(std::clamp(size, 1, 4)));
}

bool Assets::apply_building(Sprite& sprite, std::string_view look) const {
    const JsonValue* rec = entry("buildings", look);
    if (!rec) return false;
    std::shared_ptr<Texture> t = tex(Json::get_string(*rec, "file", ""));
    // Both exits come before the first change to the sprite, which is what leaves it untouched on
    // failure.
    if (!t) return false;
    sprite.set_texture(std::move(t));
    // The sprite may have shown a part of another sheet before, so region and frame grid are reset
    // to the whole picture.
    sprite.set_region(std::nullopt);
    sprite.set_frames(1, 1);
    sprite.set_centered(false);
    sprite.set_offset({-float(int_of(*rec, "hx")), -float(int_of(*rec, "hy"))});
    return true;
}

std::unique_ptr<Sprite> Assets::building_sprite(std::string_view look) const {
    auto sprite = std::make_unique<Sprite>();
    apply_building(*sprite, look);
    return sprite;
}

// An index outside the strip is refused here, not clamped; apply_missile clamps its frame before
// calling.
bool Assets::apply_item(Sprite& sprite, const JsonValue& strip, int index) const {
    const JsonValue* items = Json::get_array(strip, "items");
    if (!items || index < 0 || index >= static_cast<int>(items->size())) return false;
    const JsonValue& item = (*items)[static_cast<size_t>(index)];
    std::shared_ptr<Texture> t = tex(Json::get_string(strip, "file", ""));
    if (!t || !item.is_object()) return false;
    sprite.set_texture(std::move(t));
    sprite.set_region(
        Rect2{float(int_of(item, "x")), float(int_of(item, "y")), float(int_of(item, "w")), float(int_of(item, "h"))});
    sprite.set_centered(false);
    sprite.set_offset({-float(int_of(item, "hx")), -float(int_of(item, "hy"))});
    return true;
}

const JsonValue* Assets::strip_items(std::string_view section_name, std::string_view key) const {
    const JsonValue* strip = entry(section_name, key);
    return strip ? Json::get_array(*strip, "items") : nullptr;
}

int Assets::strip_count(std::string_view set) const {
    const JsonValue* items = strip_items("resources", set);
    return items ? static_cast<int>(items->size()) : 0;
}

std::string Assets::item_kind(std::string_view set, int index) const {
    const JsonValue* items = strip_items("resources", set);
    if (!items || index < 0 || index >= static_cast<int>(items->size())) return {};
    return Json::get_string((*items)[static_cast<size_t>(index)], "kind", "");
}

bool Assets::apply_resource(Sprite& sprite, std::string_view set, int variant) const {
    const JsonValue* strip = entry("resources", set);
    return strip && apply_item(sprite, *strip, variant);
}

int Assets::missile_frames(std::string_view name) const {
    const JsonValue* items = strip_items("missiles", name);
    return items ? static_cast<int>(items->size()) : 0;
}

bool Assets::apply_missile(Sprite& sprite, std::string_view name, int frame) const {
    int n = missile_frames(name);
    // A count above 0 also proves that the entry exists, so it can be dereferenced below. With 5
    // items, frame 9 draws item 4.
    if (n == 0) return false;
    return apply_item(sprite, *entry("missiles", name), std::clamp(frame, 0, n - 1));
}

}  // namespace quill
