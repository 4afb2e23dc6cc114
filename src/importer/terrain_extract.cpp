/*
 * Builds the terrain sheets of the store and the records that describe them. run() fixes the
 * order: check_inputs() fills the lut, the archive, the terrain table and the masks before any
 * sheet is written, then tiles() writes one sheet per wanted terrain and leaves cut variants in
 * the table. blend() draws the masks alone, while overlay() combines them with those cuts and so
 * has to follow tiles(). The first failure ends the run, and sheets written before it stay in the
 * store.
 */
#include "importer/terrain_extract.h"

#include <algorithm>
#include <limits>

#include "engine/files.h"
#include "formats/classic_ids.h"
#include "formats/drs.h"
#include "formats/slp.h"
#include "importer/sheets.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

// Relative to the store: the same text names the file on disk and goes into the record, so the two
// cannot differ.
std::string tile_file(int id) { return "terrain/t" + std::to_string(id) + ".png"; }

// The frame as its sheet cell shows it: cut to the tile, transparent where
// the frame does not reach (or when the sprite has no such frame).
Image cut(const std::vector<SlpFrame>& frames, int index) {
    Image out = Sheets::blank(TerrainExtract::TW, TerrainExtract::TH);
    if (index < 0 || static_cast<std::size_t>(index) >= frames.size()) return out;
    const SlpFrame& f = frames[static_cast<std::size_t>(index)];
    // Limited to the tile on both sides; a stated side of 0 or less leaves the cell blank.
    const int w = std::clamp(f.width, 0, TerrainExtract::TW), h = std::clamp(f.height, 0, TerrainExtract::TH);
    if (w > 0 && h > 0) Sheets::paste(out, f.picture.crop({0, 0, w, h}), 0, 0);
    return out;
}

JsonValue sheet_sizes() {
    return {{"tw", TerrainExtract::TW},
            {"th", TerrainExtract::TH},
            {"cw", TerrainExtract::CW},
            {"ch", TerrainExtract::CH},
            {"pad", TerrainExtract::PAD}};
}

}  // namespace

TerrainExtract::TerrainExtract(fs::path root, fs::path store, const JsonValue& rules, Progress progress)
    : _root(std::move(root)), _store(std::move(store)), _progress(std::move(progress)) {
    // Rules without a terrains array are not refused here; the empty list makes check_inputs()
    // report the first wanted terrain as missing.
    if (const JsonValue* rows = Json::get_array(rules, "terrains")) _terrain_rows = *rows;
    else _terrain_rows = JsonValue::array();
}

void TerrainExtract::report(const std::string& text) const {
    if (_progress) _progress(text);
}

Result<JsonValue> TerrainExtract::run() {
    JsonValue tiles_rec = JsonValue::object(), blend_rec, overlay_rec;
    report("Terrain tiles");
    if (Status s = check_inputs(); !s) return s.failure();
    if (Status s = tiles(tiles_rec); !s) return s.failure();
    report("Blending masks");
    if (Status s = blend(blend_rec); !s) return s.failure();
    report("Shoreline overlays");
    if (Status s = overlay(overlay_rec); !s) return s.failure();
    JsonValue out = JsonValue::object();
    out["tiles"] = std::move(tiles_rec);
    out["blend"] = std::move(blend_rec);
    out["overlay"] = std::move(overlay_rec);
    return out;
}

Status TerrainExtract::check_inputs() {
    const std::string tiles_of = std::string("The terrain tiles could not be read (") + TERRAIN_DRS + "): ";
    Result<Drs> interface = Drs::open(_root / INTERFACE_DRS);
    // An archive that does not open gives no bytes, so it ends in the same failure as an
    // unreadable palette.
    const std::vector<uint8_t> pal_bytes = interface ? interface->get_file("bina", ClassicIds::INTERFACE_PALETTE)
                                                     : std::vector<uint8_t>();
    const std::vector<uint8_t> palette = Slp::read_pal(
        std::string_view(reinterpret_cast<const char*>(pal_bytes.data()), pal_bytes.size()));
    if (palette.empty()) return fail(std::string("The terrain palette could not be read (") + INTERFACE_DRS + ")");
    _lut = Slp::lut(palette);

    Result<Drs> archive = Drs::open(_root / TERRAIN_DRS);
    if (!archive) return fail(tiles_of + archive.error());
    _archive = std::move(*archive);

    for (const Want& want : WANT) {
        const std::string label = "terrain " + std::to_string(want.id) + " (" + want.name + ")";
        const JsonValue* row = nullptr;
        // The first row with the id is used; later ones with the same id are ignored.
        for (const JsonValue& r : _terrain_rows) {
            if (Json::get_int(r, "id", -1) == want.id) {
                row = &r;
                break;
            }
        }
        if (!row) return fail("The rules tables hold no " + label);
        Terrain t;
        // Clamped in 64 bits before the cast: a number beyond int ends at the nearest limit
        // instead of wrapping, which could turn the order of priorities round in combinations().
        t.prio = static_cast<int>(std::clamp<int64_t>(Json::get_int(*row, "blend_priority", 0),
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
        const int64_t mode = Json::get_int(*row, "blend_mode", 0);
        // The mode later indexes both dimensions of LOOK without another test, so a value outside
        // the table is refused here and not clamped.
        if (mode < 0 || mode >= MODES) {
            return fail("The rules give " + label + " the blend mode " + std::to_string(mode) + ", outside 0 to " +
                        std::to_string(MODES - 1));
        }
        t.mode = static_cast<int>(mode);
        t.slp = Json::get_int(*row, "slp_id", -1);
        t.colour = Json::get_int(*row, "map_color_med", 0);
        // Only presence is checked; whether the sprite decodes shows in tiles().
        if (!_archive->has("slp", t.slp)) return fail(tiles_of + label + " has no sprite " + std::to_string(t.slp));
        _terrains[want.id] = std::move(t);
    }

    const std::string masks_of = std::string("The blend-mask file (") + BLEND_FILE + ")";
    std::optional<std::vector<uint8_t>> bytes = Files::read_bytes(_root / BLEND_FILE, Blendomatic::MAX_FILE_BYTES);
    if (!bytes) return fail(masks_of + " could not be read");
    Result<Blendomatic::Modes> masks = Blendomatic::read(*bytes);
    if (!masks) return fail(masks_of + " is damaged: " + masks.error());
    const std::size_t tile_count = masks->front().size();
    // Larger files pass: blend() draws all the modes read but only the first MASKS masks of each.
    // The drawing loops index up to these bounds without testing again.
    if (masks->size() < MODES || tile_count < MASKS) {
        return fail(masks_of + " holds " + std::to_string(masks->size()) + " modes of " + std::to_string(tile_count) +
                    " masks; at least " + std::to_string(MODES) + " of " + std::to_string(MASKS) + " are needed");
    }
    _masks = std::move(*masks);
    return {};
}

Status TerrainExtract::tiles(JsonValue& out) {
    for (const Want& want : WANT) {
        // Relies on check_inputs() having entered each wanted terrain; at() throws for an id that
        // is not there.
        Terrain& t = _terrains.at(want.id);
        const std::vector<SlpFrame> frames = Slp::decode(_archive->get_file("slp", t.slp), _lut);
        if (frames.empty()) {
            return fail(std::string("The terrain tiles could not be read (") + TERRAIN_DRS + "): terrain " +
                        std::to_string(want.id) + " (" + want.name + ") has no readable sprite " +
                        std::to_string(t.slp));
        }
        // The fixed row count gives the terrains' sheets one common size. Frames past ROWS × COLS
        // are not placed, though "frames" in the record still counts them.
        Result<JsonValue> grid = Sheets::tile_grid(frames, COLS, _store / tile_file(want.id), {TW, TH}, ROWS);
        if (!grid) return fail("The terrain sheet " + tile_file(want.id) + " could not be written: " + grid.error());
        // The decoded frames go away with this round of the loop, so what overlay() needs is cut
        // out now. A variant past the last frame becomes a transparent tile.
        for (std::size_t v = 0; v < VARIANTS.size(); ++v) t.cuts[v] = cut(frames, VARIANTS[v]);

        JsonValue rec = JsonValue::object();
        rec["file"] = tile_file(want.id);
        rec["name"] = want.name;
        for (const char* k : {"cols", "frames", "tw", "th", "cw", "ch", "pad"}) rec[k] = (*grid)[k];
        rec["prio"] = t.prio;
        rec["mode"] = t.mode;
        rec["colour"] = t.colour;
        out[std::to_string(want.id)] = std::move(rec);
    }
    return {};
}

Image TerrainExtract::mask_picture(const Blendomatic::Tile& tile) {
    Image out(TW, TH);
    for (int y = 0; y < TH; ++y) {
        for (int x = 0; x < TW; ++x) {
            const int v = tile[std::size_t(y * TW + x)];
            // White carrying the mask's alpha; a pixel marked OUTSIDE is not set at all.
            if (v != Blendomatic::OUTSIDE) out.set_pixel(x, y, {255, 255, 255, Blendomatic::alpha(v)});
        }
    }
    return out;
}

Status TerrainExtract::blend(JsonValue& out) const {
    const int modes = static_cast<int>(_masks.size());
    Image sheet = Sheets::blank(MASKS * CW, modes * CH);
    // Modes go down and masks across, each picture PAD pixels in from its cell's corner: mode 2,
    // mask 3 starts at (3 × CW + PAD, 2 × CH + PAD).
    for (int m = 0; m < modes; ++m)
        for (int k = 0; k < MASKS; ++k)
            Sheets::paste(sheet, mask_picture(_masks[std::size_t(m)][std::size_t(k)]), k * CW + PAD, m * CH + PAD);
    if (!Sheets::save(sheet, _store / "terrain/blend.png")) {
        return fail("The sheet terrain/blend.png could not be written");
    }

    out = JsonValue::object();
    out["file"] = "terrain/blend.png";
    out["modes"] = modes;
    out["masks"] = MASKS;
    out.update(sheet_sizes());
    return {};
}

// Lists the pairs of terrain and blend mode that overlay() has to draw. Of two used terrains t and
// o, o is taken only when its priority is strictly higher, so equal priorities give no pair in
// either direction.
std::vector<std::pair<int, int>> TerrainExtract::combinations(const std::map<int, int>& prio,
                                                              const std::map<int, int>& mode) {
    std::vector<std::pair<int, int>> out;
    for (int t : USED) {
        for (int o : USED) {
            if (prio.at(o) <= prio.at(t)) continue;
            // LOOK takes the lower terrain's mode first, then the higher one's. Different lower
            // terrains may lead to the same pair, which is kept once at its first place: if o lies
            // above two terrains and LOOK gives mode 3 for both, {o, 3} is listed once.
            const std::pair<int, int> c{o, LOOK[std::size_t(mode.at(t))][std::size_t(mode.at(o))]};
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
    }
    return out;
}

Status TerrainExtract::overlay(JsonValue& out) const {
    std::map<int, int> prio, mode;
    for (const auto& [id, t] : _terrains) {
        prio[id] = t.prio;
        mode[id] = t.mode;
    }
    const std::vector<std::pair<int, int>> combos = combinations(prio, mode);
    // Without combinations this is 0; blank() still gives a picture of at least 1 by 1, so there
    // is something to save beside the empty list.
    const int rows = static_cast<int>(combos.size() * VARIANTS.size());
    Image sheet = Sheets::blank(MASKS * CW, rows * CH);
    // One picture serves for all masks: the loops below set each of its pixels anew, so nothing of
    // the previous mask remains.
    Image piece(TW, TH);
    for (std::size_t j = 0; j < combos.size(); ++j) {
        const auto [terrain, blend_mode] = combos[j];
        const Terrain& t = _terrains.at(terrain);
        for (std::size_t v = 0; v < VARIANTS.size(); ++v) {
            const Image& tile = t.cuts[v];
            // A combination's variants lie in successive rows: with 3 variants, variant 1 of
            // combination 2 would be in row 2 × 3 + 1 = 7.
            const int y0 = static_cast<int>(j * VARIANTS.size() + v) * CH + PAD;
            for (int k = 0; k < MASKS; ++k) {
                // The mode comes out of LOOK, so its entries must stay below MODES, the number of
                // modes check_inputs() guarantees.
                const Blendomatic::Tile& mask = _masks[std::size_t(blend_mode)][std::size_t(k)];
                // The tile's colours stay; only its alpha is scaled by the mask's.
                for (int y = 0; y < TH; ++y) {
                    for (int x = 0; x < TW; ++x) {
                        Pixel p = tile.pixel(x, y);
                        const int a = Blendomatic::alpha(mask[std::size_t(y * TW + x)]);
                        // Adding 127 rounds to the nearest value: 200 × 200 = 40000 gives 157,
                        // where plain division gives 156. A mask alpha of 255 leaves the tile's
                        // alpha as it was.
                        p.a = static_cast<uint8_t>((p.a * a + 127) / 255);
                        piece.set_pixel(x, y, p);
                    }
                }
                Sheets::paste(sheet, piece, k * CW + PAD, y0);
            }
        }
    }
    if (!Sheets::save(sheet, _store / "terrain/overlay.png")) {
        return fail("The sheet terrain/overlay.png could not be written");
    }

    out = JsonValue::object();
    out["file"] = "terrain/overlay.png";
    JsonValue list = JsonValue::array();
    // Must keep the order in which the rows were drawn: a pair's position in this list, times the
    // number of variants, is its first row in the sheet.
    for (const auto& [terrain, blend_mode] : combos) list.push_back(JsonValue::array({terrain, blend_mode}));
    out["combos"] = std::move(list);
    out["variants"] = JsonValue::array();
    // These are frame numbers of the terrain sprite, in the order of the rows within a
    // combination.
    for (int f : VARIANTS) out["variants"].push_back(f);
    out["cw"] = CW;
    out["ch"] = CH;
    out["pad"] = PAD;
    out["tw"] = TW;
    out["th"] = TH;
    return {};
}

}  // namespace quill
