#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "engine/json.h"
#include "engine/rect2.h"

namespace quill {

class Sprite;
class Texture;

// The graphics catalogue: manifest.json merged with units.json, and
// terrain.json, read from the data store, and every picture lookup the
// match makes by name. One app-wide instance (instance()) lives for the
// run; load_all reads the catalogue again after an import.
//
// Pictures are loaded on first use and cached until the next load_all. A
// file that fails to load is remembered as missing, so a damaged store
// costs one failed read per file, not one per frame. Pointers handed out
// (anim, site, the tile images) stay valid until the next load_all.
// Main thread only.
class Assets {
public:
    static constexpr int TERRAIN_COLS = 10;
    static constexpr int OVERLAY_VARIANTS = 4;
    static constexpr int OVERLAY_MASKS = 31;
    // Bounds on animation records read from the store.
    static constexpr int MAX_ANIM_ROWS = 64;
    static constexpr int MAX_ANIM_FRAMES = 1024;

    // One frame of an animation row: its size and hot spot.
    struct Frame {
        int w = 0;
        int h = 0;
        int hx = 0;
        int hy = 0;
    };
    // An animation record with its sheet attached.
    struct Anim {
        std::string file;
        int fpa = 1;     // frames per facing (columns)
        int angles = 1;  // stored facings (rows)
        int cw = 0;
        int ch = 0;
        int pad = 0;
        double dur = 0.1;  // seconds per frame, always above 0
        std::vector<std::vector<Frame>> frames;  // per row
        std::shared_ptr<Texture> tex;
    };

    static Assets& instance();

    Assets() = default;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // Empties every cache; with a ready store reads the catalogue again,
    // without one leaves it as it was.
    void load_all();

    // The catalogue (an object, possibly empty) and the terrain record.
    const JsonValue& man() const { return _man; }
    const JsonValue& terr() const { return _terr; }

    // The texture of a store file, cached (also when it failed: null).
    std::shared_ptr<Texture> tex(const std::string& file);
    // Null for a key the catalogue lacks.
    const Anim* anim(const std::string& key);
    bool has_anim(std::string_view key) const;

    // "bld_<style>_<uid>" when styled and known, else "bld_<uid>" when
    // known, else empty.
    std::string look_key(int uid, int style = 0) const;
    // The construction site of a unit, else the generic foundation of its
    // size (above 4 takes 4); null when neither exists.
    const JsonValue* site(int uid, int size) const;

    // Each returns false, leaving the sprite as it was, when the catalogue
    // lacks the picture.
    bool apply_building(Sprite& sprite, std::string_view look);
    std::unique_ptr<Sprite> building_sprite(std::string_view look);
    bool apply_resource(Sprite& sprite, std::string_view set, int variant);
    // The frame is clamped to the strip's items.
    bool apply_missile(Sprite& sprite, std::string_view name, int frame);
    int missile_frames(std::string_view name) const;
    // Items of a resource strip (0 when absent).
    int resource_count(std::string_view set) const;
    const JsonValue* resource_items(std::string_view set) const;

    // A terrain's whole sheet prepared for drawing: transparent pixels take
    // their neighbours' colour so filtering shows no fringes. Cached.
    std::shared_ptr<Texture> terrain_sheet(int tid);
    // One tile of a terrain sheet; empty when the sheet or frame is missing.
    Image terrain_tile(int tid, int frame);
    // A shoreline mask image of the overlay atlas; null when the pair was
    // not prepared or the indices lie outside the atlas.
    const Image* overlay_tile(int tid, int mode, int mask, int variant);

private:
    const JsonValue* section(std::string_view name) const;
    const JsonValue* entry(std::string_view section_name, std::string_view key) const;
    bool apply_item(Sprite& sprite, const JsonValue& strip, int index);
    const Image* sheet_image(int tid);
    const Image* overlay_image();

    JsonValue _man = JsonValue::object();
    JsonValue _terr = JsonValue::object();
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, std::optional<Anim>, std::less<>> _anims;
    std::map<int, std::shared_ptr<Texture>> _terrain_sheets;
    std::map<int, std::optional<Image>> _terrain_images;
    std::map<int, std::optional<Image>> _masks;
    std::optional<std::optional<Image>> _overlay;
};

}  // namespace quill
