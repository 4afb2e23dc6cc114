/*
 * Fills the catalogue from JSON, then serves pictures and blend data by terrain id. Loading starts
 * from an empty catalogue and checks numbers as 64-bit values before narrowing them, so later
 * lookups can index and multiply without further checks. Picture requests go from record to
 * confined path, whole sheet and cropped frame, with results cached by id or packed key. Cached
 * misses stay until the next clear or load, which also ends the life of image and record pointers
 * handed out earlier.
 */
#include "core/terrain_catalog.h"

#include <charconv>

#include "engine/files.h"
#include "engine/log_sink.h"

namespace quill {

namespace {

constexpr int MAX_SIDE = 1024;  // tile and cell sides
constexpr int MAX_PAD = 64;

// Takes 64-bit values so that a huge number from the document is refused here instead of wrapping
// into range when cast to int.
bool in_range(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// Tile geometry shared by tile and overlay records; false when out of bounds.
bool read_geometry(const JsonValue& obj, int& tw, int& th, int& cw, int& ch, int& pad) {
    // The values passed in act as defaults for absent keys, so a record may give only the sizes
    // that differ.
    int64_t v[5] = {Json::get_int(obj, "tw", tw), Json::get_int(obj, "th", th), Json::get_int(obj, "cw", cw),
                    Json::get_int(obj, "ch", ch), Json::get_int(obj, "pad", pad)};
    for (int i = 0; i < 4; ++i)
        if (!in_range(v[i], 1, MAX_SIDE)) return false;
    if (!in_range(v[4], 0, MAX_PAD)) return false;
    tw = int(v[0]), th = int(v[1]), cw = int(v[2]), ch = int(v[3]), pad = int(v[4]);
    // The padded tile must fit its cell, or a crop would take pixels from the next one. The
    // default sizes pass: 97 + 1 <= 99 and 49 + 1 <= 51.
    return tw + pad <= cw && th + pad <= ch;
}

// Returns nothing unless the first three entries are integers from 0 to 255; colour() then falls
// back to the built-in table. Entries after the third are ignored.
std::optional<Color> read_colour(const JsonValue& rec) {
    // The classic value is a palette index, which means nothing without the
    // palette; only an explicit [r, g, b] is taken.
    const JsonValue* c = Json::get_array(rec, "colour");
    if (!c || c->size() < 3) return std::nullopt;
    uint8_t ch[3];
    for (int i = 0; i < 3; ++i) {
        int64_t v = Json::as_int((*c)[i], -1);
        if (!in_range(v, 0, 255)) return std::nullopt;
        ch[i] = uint8_t(v);
    }
    return Color::rgba8(ch[0], ch[1], ch[2]);
}

}  // namespace

// Records and caches must go together, because cached pictures are keyed only by id or row and
// would otherwise be served for a different store. Sheets live on with anyone still sharing them,
// but pointers from record(), tile() and overlay_tile() dangle.
void TerrainCatalog::clear() {
    _root.clear();
    _records.clear();
    _overlay.reset();
    _sheets.clear();
    _tiles.clear();
    _overlay_image.reset();
    _overlay_tiles.clear();
}

bool TerrainCatalog::load(const std::filesystem::path& root) {
    // Cleared before reading, so a missing or unreadable file leaves nothing of the previous store
    // behind.
    clear();
    std::optional<JsonValue> doc = Json::read_file(root / "terrain.json", MAX_JSON_BYTES);
    if (!doc) return false;
    return load_json(*doc, root);
}

// Bad records and a bad overlay are logged and skipped without failing the load, so true means
// only that the document was an object. The catalogue may still be empty.
bool TerrainCatalog::load_json(const JsonValue& doc, const std::filesystem::path& root) {
    clear();
    if (!doc.is_object()) return false;
    _root = root;
    if (const JsonValue* tiles = Json::get_object(doc, "tiles")) {
        for (auto it = tiles->begin(); it != tiles->end(); ++it) {
            const std::string& key = it.key();
            int id = -1;
            // Parsing must use up the whole key: "12" gives 12, while "12a" stops before the a, so
            // end differs from the key's end and the record is dropped.
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
            const JsonValue& rec = it.value();
            Record r;
            r.file = Json::get_string(rec, "file", "");
            int64_t cols = Json::get_int(rec, "cols", r.cols);
            int64_t prio = Json::get_int(rec, "prio", 0);
            int64_t mode = Json::get_int(rec, "mode", 0);
            // The limits on cols and mode matter later: tile() divides by cols, and mode has to be
            // a valid index into the 8 by 8 blend table.
            bool ok = ec == std::errc() && end == key.data() + key.size() && in_range(id, 0, MAX_ID) &&
                      rec.is_object() && in_range(cols, 1, 64) && in_range(prio, -1000000, 1000000) &&
                      in_range(mode, 0, MODES - 1) && read_geometry(rec, r.tw, r.th, r.cw, r.ch, r.pad);
            if (!ok) {
                log_warning("terrain catalogue: record \"" + LogSink::escape_control(key) + "\" ignored");
                continue;
            }
            r.cols = int(cols);
            r.prio = int(prio);
            r.mode = int(mode);
            r.colour = read_colour(rec);
            // Keys that parse to the same id, such as "7" and "07", share one slot, and the one
            // met last wins.
            _records[id] = std::move(r);
        }
    }
    if (const JsonValue* ov = Json::get_object(doc, "overlay")) {
        Overlay o;
        o.file = Json::get_string(*ov, "file", "");
        const JsonValue* combos = Json::get_array(*ov, "combos");
        const JsonValue* variants = Json::get_array(*ov, "variants");
        // Only the number of variants is used, not their contents. At least one is needed, since
        // the atlas holds that many rows for each pair.
        bool ok = !o.file.empty() && combos && combos->size() <= MAX_COMBOS && variants &&
                  in_range(int64_t(variants->size()), 1, 16) && read_geometry(*ov, o.tw, o.th, o.cw, o.ch, o.pad);
        if (ok) {
            o.variants = int(variants->size());
            for (const JsonValue& c : *combos) {
                int64_t t = c.is_array() && c.size() == 2 ? Json::as_int(c[0], -1) : -1;
                int64_t m = c.is_array() && c.size() == 2 ? Json::as_int(c[1], -1) : -1;
                // A bad pair keeps its row so the rows after it stay in place.
                o.combos.emplace_back(in_range(t, 0, MAX_ID) && in_range(m, 0, MODES - 1) ? int(t) : -1, int(m));
            }
            _overlay = std::move(o);
        } else {
            log_warning("terrain catalogue: overlay ignored");
        }
    }
    return true;
}

// The pointer stays valid while the catalogue is not cleared or reloaded, as map nodes do not
// move.
const TerrainCatalog::Record* TerrainCatalog::record(int t) const {
    auto it = _records.find(t);
    return it == _records.end() ? nullptr : &it->second;
}

// A record may itself have priority 0, so use has() to tell it from a missing one.
int TerrainCatalog::prio(int t) const {
    const Record* r = record(t);
    return r ? r->prio : 0;
}

int TerrainCatalog::mode(int t) const {
    const Record* r = record(t);
    return r ? r->mode : 0;
}

// An empty root or file name gives no path, which callers treat like a picture that failed to
// load.
std::optional<std::filesystem::path> TerrainCatalog::resolve(const std::string& file) const {
    if (_root.empty() || file.empty()) return std::nullopt;
    return Files::confine(_root, file);
}

std::shared_ptr<Texture> TerrainCatalog::sheet(int t) {
    auto it = _sheets.find(t);
    if (it != _sheets.end()) return it->second;
    std::shared_ptr<Texture> tex;
    const Record* r = record(t);
    std::optional<std::filesystem::path> path = r ? resolve(r->file) : std::nullopt;
    if (path) {
        std::optional<Image> img = Image::load_png(path->string());
        if (img && !img->empty()) {
            // Done before the texture is made, so the frames tile() crops from it carry the
            // filled-in colours too; their alpha still marks the shape.
            img->bleed();
            tex = Texture::make(std::move(*img));
        }
    }
    if (r && !tex) log_warning("terrain catalogue: no sheet for terrain " + std::to_string(t));
    // Null is stored as well, so a broken sheet is read and warned about once, not on every
    // request.
    _sheets[t] = tex;
    return tex;
}

const Image* TerrainCatalog::tile(int t, int frame) {
    const Record* r = record(t);
    // Frames stay below 10000, the factor in the key, so no two terrains share a key: terrain 6,
    // frame 27 is 60027.
    if (!r || frame < 0 || frame >= 100 * 100) return nullptr;
    const int key = t * 10000 + frame;
    auto it = _tiles.find(key);
    if (it == _tiles.end()) {
        std::optional<Image> out;
        if (std::shared_ptr<Texture> tex = sheet(t)) {
            // Frames run row by row. With the default sizes, frame 27 is column 7, row 2, and its
            // tile starts at x = 7 * 99 + 1 = 694, y = 2 * 51 + 1 = 103.
            Recti rect{(frame % r->cols) * r->cw + r->pad, (frame / r->cols) * r->ch + r->pad, r->tw, r->th};
            Image img = tex->image().crop(rect);
            // A crop of any other size means the frame is not wholly on the sheet; it is cached as
            // missing rather than returned short.
            if (img.width() == r->tw && img.height() == r->th) out = std::move(img);
        }
        it = _tiles.emplace(key, std::move(out)).first;
    }
    return it->second ? &*it->second : nullptr;
}

const Image* TerrainCatalog::overlay_tile(int t, int mode, int mask, int variant) {
    if (!_overlay || mask < 0 || mask >= MASKS || variant < 0 || variant >= _overlay->variants) return nullptr;
    int combo = -1;
    // The position of the pair in the list is its place in the atlas, so the order of combos must
    // match the picture. The first match wins.
    for (size_t j = 0; j < _overlay->combos.size(); ++j) {
        if (_overlay->combos[j] == std::pair{t, mode}) {
            combo = int(j);
            break;
        }
    }
    if (combo < 0) return nullptr;
    // Masks stay below 31, so a factor of 32 keeps keys apart. With 4 variants, pair 2, variant 3,
    // mask 5 gives (2 * 4 + 3) * 32 + 5 = 357.
    const int64_t key = (int64_t(combo) * _overlay->variants + variant) * 32 + mask;
    auto it = _overlay_tiles.find(key);
    if (it == _overlay_tiles.end()) {
        // The outer optional says whether loading was tried, the inner one whether it worked. An
        // empty inner value therefore stops further attempts.
        if (!_overlay_image) {
            std::optional<Image> img;
            if (std::optional<std::filesystem::path> path = resolve(_overlay->file))
                img = Image::load_png(path->string());
            if (!img) log_warning("terrain catalogue: no overlay atlas");
            _overlay_image = std::move(img);
        }
        std::optional<Image> out;
        if (*_overlay_image) {
            const Overlay& o = *_overlay;
            const int row = combo * o.variants + variant;
            // Masks run across and pair-variant rows run down. In the example above, row 11 and
            // mask 5 start at x = 5 * 99 + 1 = 496, y = 11 * 51 + 1 = 562.
            Image img = (*_overlay_image)->crop({mask * o.cw + o.pad, row * o.ch + o.pad, o.tw, o.th});
            if (img.width() == o.tw && img.height() == o.th) out = std::move(img);
        }
        it = _overlay_tiles.emplace(key, std::move(out)).first;
    }
    return it->second ? &*it->second : nullptr;
}

Color TerrainCatalog::colour(int t) const {
    const Record* r = record(t);
    return r && r->colour ? *r->colour : default_colour(t);
}

// The ids repeat the constants in TerrainBlend and must change with them; an id not listed draws
// grey.
Color TerrainCatalog::default_colour(int t) {
    switch (t) {
        case 0: return Color::rgba8(86, 132, 52);    // grass
        case 12: return Color::rgba8(104, 142, 60);  // second grass
        case 9: return Color::rgba8(72, 116, 46);    // third grass
        case 6: return Color::rgba8(148, 120, 78);   // dirts
        case 11: return Color::rgba8(134, 108, 70);
        case 3: return Color::rgba8(164, 136, 92);
        case 1: return Color::rgba8(36, 76, 138);    // deep water
        case 2: return Color::rgba8(204, 186, 132);  // beach
        case 4: return Color::rgba8(66, 118, 160);   // shallows
        default: return Color::rgba8(120, 120, 120);
    }
}

}  // namespace quill
