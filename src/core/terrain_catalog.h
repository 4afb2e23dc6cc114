#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/color.h"
#include "engine/image.h"
#include "engine/json.h"
#include "engine/texture.h"

namespace quill {

// The terrain catalogue of the data store (`terrain.json` and the sheets it
// names): per terrain id its blend priority, blend mode and tile sheet, and
// the overlay atlas of pre-cut blends. Everything in it is outside data, so
// records that break their bounds are dropped (the terrain then draws as a
// flat colour) and file names are confined to the store's root. Pictures
// are loaded on first use and cached, failures included.
class TerrainCatalog {
public:
    static constexpr int MAX_ID = 255;
    static constexpr int MODES = 8;         // blend modes 0..7, the size of LOOK
    static constexpr int MASKS = 31;        // blending masks a mode
    static constexpr int MAX_COMBOS = 512;  // (terrain, mode) pairs in the overlay
    static constexpr std::size_t MAX_JSON_BYTES = 4u << 20;

    struct Record {
        std::string file;
        int cols = 10;
        int tw = 97, th = 49;  // tile size
        int cw = 99, ch = 51;  // cell size in the sheet
        int pad = 1;
        int prio = 0;
        int mode = 0;
        std::optional<Color> colour;  // only when the store gives plain RGB
    };

    TerrainCatalog() = default;

    // Reads root/terrain.json. False (and an empty catalogue) when it is
    // missing or not a JSON object.
    bool load(const std::filesystem::path& root);
    // From a parsed document whose file names are relative to `root`.
    bool load_json(const JsonValue& doc, const std::filesystem::path& root);
    void clear();

    bool empty() const { return _records.empty(); }
    bool has(int t) const { return record(t) != nullptr; }
    const Record* record(int t) const;
    int prio(int t) const;  // 0 without a record
    int mode(int t) const;  // 0 without a record

    // The whole sheet with transparent pixels coloured from their opaque
    // neighbours, so filtering shows no dark fringes; null when unreadable.
    std::shared_ptr<Texture> sheet(int t);
    // Frame `frame` of the sheet (only its alpha is relied on); null when the
    // sheet or the frame is missing.
    const Image* tile(int t, int frame);
    // The overlay of (terrain, blend mode) cut by `mask` in `variant`; null
    // when the store prepared no such pair.
    const Image* overlay_tile(int t, int mode, int mask, int variant);

    // The store's colour when it gives one, else a built-in one per kind:
    // what the ground shows without sheets.
    Color colour(int t) const;
    static Color default_colour(int t);

private:
    struct Overlay {
        std::string file;
        std::vector<std::pair<int, int>> combos;
        int variants = 4;
        int tw = 97, th = 49, cw = 99, ch = 51, pad = 1;
    };
    std::optional<std::filesystem::path> resolve(const std::string& file) const;

    std::filesystem::path _root;
    std::map<int, Record> _records;
    std::optional<Overlay> _overlay;
    // Caches; a failed load is kept as null so it is not retried.
    std::unordered_map<int, std::shared_ptr<Texture>> _sheets;
    std::unordered_map<int, std::optional<Image>> _tiles;
    std::optional<std::optional<Image>> _overlay_image;
    std::unordered_map<int64_t, std::optional<Image>> _overlay_tiles;
};

}  // namespace quill
