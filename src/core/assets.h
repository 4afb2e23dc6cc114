#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/building_art.h"
#include "core/resource_art.h"
#include "core/terrain_catalog.h"
#include "engine/image.h"
#include "engine/json.h"
#include "engine/rect2.h"

namespace quill {

class Sprite;
class Texture;

// The graphics catalogue: manifest.json merged with units.json, and the
// terrain catalogue, read from the data store, and every picture lookup the
// match makes by name. One app-wide instance (instance()) lives for the
// run; load_all reads the catalogue again after an import.
//
// Pictures are loaded on first use and cached until the next load_all. A
// file that fails to load is remembered as missing, so a damaged store
// costs one failed read per file, not one per frame. Pointers handed out
// (anim, site, the tile images) stay valid until the next load_all.
// Main thread only.
class Assets : public ResourceArt, public BuildingArt {
public:
    // Bounds on animation records read from the store.
    static constexpr int MAX_ANIM_ROWS = 64;
    static constexpr int MAX_ANIM_FRAMES = 1024;

    static Assets& instance();

    Assets() = default;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // Empties every cache; with a ready store reads the catalogue again,
    // without one leaves it as it was.
    void load_all();

    // The catalogue (an object, possibly empty) and the terrain catalogue.
    const JsonValue& man() const { return _man; }
    TerrainCatalog& terr() { return _terr; }

    // The texture of a store file, cached (also when it failed: null).
    std::shared_ptr<Texture> tex(const std::string& file) const;
    // With its sheet attached; null for a key the catalogue lacks.
    const Anim* anim(std::string_view key) const override;
    bool has_anim(std::string_view key) const;

    // "bld_<style>_<uid>" when styled and known, else "bld_<uid>" when
    // known, else empty.
    std::string look_key(int uid, int style = 0) const override;
    // The construction site of a unit, else the generic foundation of its
    // size (above 4 takes 4); null when neither exists.
    const JsonValue* site(int uid, int size) const;
    // The unit's own construction site only; null when the catalogue maps none.
    const JsonValue* own_site(int uid) const;

    // What buildings draw with (see BuildingArt).
    std::optional<Picture> building_picture(std::string_view key) const override;
    std::optional<Picture> wall_picture(int piece) const override;
    std::vector<Picture> site_pictures(int site_uid, int size, bool generic) const override;
    std::optional<Ground> ground(std::string_view key) const override;

    // Each returns false, leaving the sprite as it was, when the catalogue
    // lacks the picture.
    bool apply_building(Sprite& sprite, std::string_view look) const;
    std::unique_ptr<Sprite> building_sprite(std::string_view look) const;
    bool apply_resource(Sprite& sprite, std::string_view set, int variant) const override;
    // The frame is clamped to the strip's items.
    bool apply_missile(Sprite& sprite, std::string_view name, int frame) const override;
    int missile_frames(std::string_view name) const override;
    // Items of a resource strip (0 when absent) and an item's `kind`.
    int strip_count(std::string_view set) const override;
    std::string item_kind(std::string_view set, int index) const override;

    // A terrain's whole sheet prepared for drawing, cached.
    std::shared_ptr<Texture> terrain_sheet(int tid) { return _terr.sheet(tid); }
    // One tile of a terrain sheet; null when the sheet or frame is missing.
    const Image* terrain_tile(int tid, int frame) { return _terr.tile(tid, frame); }
    // A shoreline mask of the overlay atlas; null when the pair was not
    // prepared or the indices lie outside the atlas.
    const Image* overlay_tile(int tid, int mode, int mask, int variant) {
        return _terr.overlay_tile(tid, mode, mask, variant);
    }

private:
    const JsonValue* section(std::string_view name) const;
    const JsonValue* entry(std::string_view section_name, std::string_view key) const;
    const JsonValue* strip_items(std::string_view section_name, std::string_view key) const;
    bool apply_item(Sprite& sprite, const JsonValue& strip, int index) const;
    std::optional<Picture> item_picture(const JsonValue& strip, int index) const;

    JsonValue _man = JsonValue::object();
    TerrainCatalog _terr;
    mutable std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    mutable std::map<std::string, std::optional<Anim>, std::less<>> _anims;
};

}  // namespace quill
