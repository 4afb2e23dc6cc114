#include "importer/unit_extract.h"

#include <algorithm>
#include <utility>

#include "engine/log_sink.h"
#include "importer/layered_picture.h"
#include "importer/sheets.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

template <std::size_t N>
bool listed(const std::array<int, N>& table, int64_t v) {
    return std::find(table.begin(), table.end(), v) != table.end();
}

void by_layer(std::vector<UnitExtract::Piece>& pieces) {
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const UnitExtract::Piece& a, const UnitExtract::Piece& b) { return a.layer < b.layer; });
}

std::string sheet_error(const std::string& file, const std::string& why) {
    return "The sheet " + file + " could not be written: " + why;
}

}  // namespace

std::unique_ptr<UnitExtract> UnitExtract::make(const fs::path& root, const fs::path& store, const JsonValue& rules,
                                               const JsonValue& graphics, std::string& error) {
    std::string why;
    std::optional<Drs> drs = Drs::open(root / GRAPHICS, &why);
    if (!drs) {
        error = std::string(GRAPHICS) + " could not be read: " + why;
        return nullptr;
    }
    std::optional<Drs> interfac = Drs::open(root / ColourTables::INTERFACE_ARCHIVE, &why);
    if (!interfac) {
        error = std::string(ColourTables::INTERFACE_ARCHIVE) + " could not be read: " + why;
        return nullptr;
    }
    std::optional<ColourTables> tables = ColourTables::from_interface(*interfac, error);
    if (!tables) return nullptr;
    return std::unique_ptr<UnitExtract>(new UnitExtract(store, std::move(*drs), std::move(*tables), rules, graphics));
}

UnitExtract::UnitExtract(fs::path store, Drs graphics, ColourTables tables, const JsonValue& rules,
                         const JsonValue& graphics_table)
    : _store(std::move(store)),
      _drs(std::move(graphics)),
      _tables(std::move(tables)),
      _plan(rules),
      _graphics(graphics_table),
      _cache(_drs, GRAPHICS) {
    _man = JsonValue::object();
    for (const char* s : {"anims", "buildings", "units", "construction", "cons_of"}) _man[s] = JsonValue::object();
}

JsonValue& UnitExtract::section(const char* name) {
    // A saved catalogue handed back by the driver may be of any shape.
    if (!_man.is_object()) _man = JsonValue::object();
    JsonValue& s = _man[name];
    if (!s.is_object()) s = JsonValue::object();
    return s;
}

std::string UnitExtract::describe(std::size_t index) const {
    if (index >= tasks().size()) return "";
    const UnitPlan::Task& t = tasks()[index];
    const UnitPlan::Unit* u = _plan.unit(t.id);
    const std::string name = u ? u->name : std::to_string(t.id);
    switch (t.kind) {
    case UnitPlan::Kind::UNIT: return "Unit: " + name;
    case UnitPlan::Kind::CONS: return "Building site: " + name;
    case UnitPlan::Kind::BLD: return "Building: " + name;
    }
    return name;
}

std::string UnitExtract::run_task(std::size_t index) {
    if (index >= tasks().size()) return "There is no unit task " + std::to_string(index);
    const UnitPlan::Task& t = tasks()[index];
    std::string error;
    switch (t.kind) {
    case UnitPlan::Kind::UNIT: error = run_unit(t.id); break;
    case UnitPlan::Kind::CONS: error = run_site(t.id); break;
    case UnitPlan::Kind::BLD: error = run_building(t.style, t.id); break;
    }
    _cache.clear();
    return error;
}

std::string UnitExtract::run_unit(int64_t id) {
    const UnitPlan::Unit* u = _plan.unit(id);
    if (!u) return "";
    JsonValue entry = JsonValue::object();
    entry["name"] = u->name;
    entry["anims"] = JsonValue::object();
    entry["angles"] = DEFAULT_ANGLES;

    const bool red = u->attacks && (listed(ENEMY_CLASSES, u->cls) || listed(NAVAL_WAR, id));
    const UnitPlan::Unit* dead = u->dead >= 0 ? _plan.unit(u->dead) : nullptr;
    std::vector<std::pair<const char*, int64_t>> sets;
    for (const UnitAnim& a : UNIT_ANIMS) sets.emplace_back(a.set, u->gfx.*a.graphic);
    sets.emplace_back("corpse", dead ? dead->gfx.idle : -1);

    const std::pair<const char*, const Slp::Lut*> colours[] = {{"blue", &_tables.plain()}, {"red", &_tables.hostile()}};
    for (const auto& [colour, lut] : colours) {
        if (lut == &_tables.hostile() && !red) continue;
        for (const auto& [set, graphic] : sets) {
            const std::string stem = "u" + std::to_string(id) + "_" + set;
            const std::string key = stem + "_" + colour;
            std::string error;
            std::optional<JsonValue> rec = unit_set(*u, set, graphic, *lut, key, error);
            if (!error.empty()) return error;
            if (!rec) continue;
            section("anims")[key] = std::move(*rec);
            if (!entry["anims"].contains(set)) entry["anims"][set] = stem;
            entry["angles"] = _graphics.find(graphic)->angles;
        }
    }
    section("units")[std::to_string(id)] = std::move(entry);
    return "";
}

std::optional<JsonValue> UnitExtract::unit_set(const UnitPlan::Unit& u, const char* set, int64_t graphic,
                                               const Slp::Lut& lut, const std::string& key, std::string& error) {
    const GraphicTable::Graphic* g = _graphics.find(graphic);
    if (!g) return std::nullopt;
    const std::vector<SlpFrame>& own = _cache.frames(g->slp, lut);
    if (!g->deltas.empty()) {
        const bool layered = listed(LAYERED_CLASSES, u.cls) && std::string_view(set) != "corpse";
        if (own.empty() || layered) return layered_set(*g, layered, lut, key, error);
    }
    if (g->frames < 1 || own.size() < static_cast<std::size_t>(g->frames)) return std::nullopt;
    const std::size_t facings = own.size() / static_cast<std::size_t>(g->frames);
    const std::string file = key + ".png";
    std::string why;
    std::optional<JsonValue> rec = Sheets::animation(std::span(own).first(facings * static_cast<std::size_t>(g->frames)),
                                                     static_cast<int>(facings), _store / file, &why);
    if (!rec) {
        error = sheet_error(file, why);
        return std::nullopt;
    }
    JsonValue out = Sheets::with_file(file, *rec);
    out["dur"] = g->speed > 0 ? g->speed : DEFAULT_DUR;
    out["total_angles"] = g->angles;
    return out;
}

std::optional<JsonValue> UnitExtract::layered_set(const GraphicTable::Graphic& g, bool include_own,
                                                  const Slp::Lut& lut, const std::string& key, std::string& error) {
    struct Part {
        const std::vector<SlpFrame>* frames;
        int per_facing;
        int facings;
        Vec2i offset;
    };
    std::vector<Part> parts;
    auto add = [&](const GraphicTable::Graphic* pg, Vec2i offset) {
        if (!pg || pg->frames < 1) return;
        const std::vector<SlpFrame>& frames = _cache.frames(pg->slp, lut);
        if (frames.size() < static_cast<std::size_t>(pg->frames)) return;
        parts.push_back({&frames, pg->frames, static_cast<int>(frames.size() / static_cast<std::size_t>(pg->frames)),
                         offset});
    };
    if (include_own) add(&g, {0, 0});
    for (const GraphicTable::Delta& d : g.deltas)
        if (d.graphic >= 0) add(_graphics.find(d.graphic), {d.offset_x, d.offset_y});
    if (parts.empty()) return std::nullopt;

    int per_row = g.frames;
    for (const Part& p : parts) per_row = std::max(per_row, p.per_facing);
    if (int64_t{per_row} * (1 + 2 * Sheets::PAD) > Sheets::MAX_SIDE) {
        log_warning("graphic " + std::to_string(g.id) + " has too many frames to lay out; " + key + " skipped");
        return std::nullopt;
    }
    std::vector<SlpFrame> composed;
    composed.reserve(static_cast<std::size_t>(COMPOSED_ROWS) * static_cast<std::size_t>(per_row));
    int64_t pixels = 0;
    std::vector<SheetPiece> pieces;
    for (int r = 0; r < COMPOSED_ROWS; ++r) {
        for (int k = 0; k < per_row; ++k) {
            pieces.clear();
            for (const Part& p : parts) {
                const int facing = r * (p.facings - 1) / (COMPOSED_ROWS - 1);
                const auto index = static_cast<std::size_t>(facing * p.per_facing + k % p.per_facing);
                pieces.push_back({&(*p.frames)[index], p.offset});
            }
            std::string why;
            pixels += LayeredPicture::area(pieces);
            std::optional<SlpFrame> frame =
                pixels <= MAX_COMPOSED_PIXELS ? LayeredPicture::compose(pieces, why) : std::nullopt;
            if (!frame) {
                log_warning("graphic " + std::to_string(g.id) + " cannot be layered (" +
                            (why.empty() ? std::string("too large") : why) + "); " + key + " skipped");
                return std::nullopt;
            }
            composed.push_back(std::move(*frame));
        }
    }
    const std::string file = key + ".png";
    std::string why;
    std::optional<JsonValue> rec = Sheets::animation_images(composed, COMPOSED_ROWS, per_row, _store / file, &why);
    if (!rec) {
        error = sheet_error(file, why);
        return std::nullopt;
    }
    JsonValue out = Sheets::with_file(file, *rec);
    out["dur"] = g.speed > 0 ? g.speed : DEFAULT_DUR;
    out["total_angles"] = g.angles;
    return out;
}

std::string UnitExtract::run_site(int64_t building) {
    const UnitPlan::Unit* u = _plan.unit(building);
    const GraphicTable::Graphic* g = u ? _graphics.find(u->construction_gfx) : nullptr;
    if (!g || g->frames != 1) return "";
    if (!g->deltas.empty() && !listed(GATES, building)) return "";
    const std::string id = std::to_string(g->id);
    JsonValue& sites = section("construction");
    if (!sites.contains(id)) {
        // Four frames, to tell a sprite of exactly three from a longer one.
        const std::vector<SlpFrame>& frames = _cache.frames(g->slp, _tables.building(), 4);
        if (frames.size() != 3) return "";
        const std::string file = "cons_" + id + ".png";
        std::string why;
        std::optional<JsonValue> items = Sheets::strip(frames, _store / file, &why);
        if (!items) return sheet_error(file, why);
        JsonValue rec = JsonValue::object();
        rec["file"] = file;
        rec["items"] = std::move(*items);
        sites[id] = std::move(rec);
    }
    section("cons_of")[std::to_string(building)] = g->id;
    return "";
}

std::string UnitExtract::run_building(int style, int64_t building) {
    const UnitPlan::Unit* u = _plan.unit(building);
    if (!u) return "";
    const std::vector<Piece> pieces = building_pieces(building, style);
    if (pieces.empty()) return "";
    // The comparison looks at the tables and the archive index only.
    if (style != 0 && same_look(pieces, building_pieces(building, 0))) return "";

    std::vector<SheetPiece> layers;
    for (const Piece& p : pieces) {
        const std::vector<SlpFrame>& frames = _cache.frames(p.slp, _tables.building(), 1);
        if (!frames.empty()) layers.push_back({&frames.front(), p.offset});
    }
    if (layers.empty()) return "";
    std::string why;
    std::optional<SlpFrame> picture = LayeredPicture::compose(layers, why);
    const std::string id = std::to_string(building);
    const std::string key = style == 0 ? id : std::to_string(style) + "_" + id;
    if (!picture) {
        log_warning("building " + id + " in style " + std::to_string(style) + " cannot be drawn: " + why);
        return "";
    }
    const std::string file = "bld_" + key + ".png";
    std::optional<JsonValue> rec = Sheets::picture(*picture, _store / file, &why);
    if (!rec) return sheet_error(file, why);
    JsonValue out = Sheets::with_file(file, *rec);
    out["name"] = u->name;
    out["style"] = style;
    section("buildings")[key] = std::move(out);
    return "";
}

bool UnitExtract::same_look(std::span<const Piece> a, std::span<const Piece> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Piece& x, const Piece& y) {
        return x.layer == y.layer && x.offset == y.offset && x.slp == y.slp;
    });
}

std::vector<UnitExtract::Piece> UnitExtract::building_pieces(int64_t building, int style) const {
    std::vector<Piece> pieces = unit_pieces(building, style);
    const UnitPlan::Unit* u = _plan.unit(building);
    if (!u || u->annex.empty()) return pieces;
    const std::optional<int> age = _plan.age_of(building);
    if (u->head >= 0 && age) return pieces;
    for (int64_t part : u->annex) {
        std::vector<Piece> more = unit_pieces(_plan.chain(part, age.value_or(0)), style);
        pieces.insert(pieces.end(), more.begin(), more.end());
    }
    by_layer(pieces);
    return pieces;
}

std::vector<UnitExtract::Piece> UnitExtract::unit_pieces(int64_t unit, int style) const {
    const UnitPlan::Unit* u = _plan.unit(unit);
    if (u && !u->annex.empty() && u->head >= 0) {
        if (const std::optional<int> age = _plan.age_of(unit)) {
            std::vector<Piece> head = expansion(_plan.idle_graphic(_plan.chain(u->head, *age), style));
            if (!head.empty()) {
                by_layer(head);
                return head;
            }
        }
    }
    std::vector<Piece> own = expansion(_plan.idle_graphic(unit, style));
    by_layer(own);
    return own;
}

std::vector<UnitExtract::Piece> UnitExtract::expansion(int64_t graphic) const {
    std::vector<Piece> out;
    Walk walk;
    expand(graphic, {0, 0}, 0, walk, out);
    if (walk.cut) log_warning("graphic " + std::to_string(graphic) + ": its deltas nest too deeply; the rest is left out");
    return out;
}

void UnitExtract::expand(int64_t graphic, Vec2i offset, int depth, Walk& walk, std::vector<Piece>& out) const {
    const GraphicTable::Graphic* g = _graphics.find(graphic);
    const auto key = std::make_tuple(graphic, offset.x, offset.y);
    if (!g || walk.seen.count(key)) return;
    if (depth > MAX_DELTA_DEPTH || walk.seen.size() >= MAX_EXPANSIONS) {
        walk.cut = true;
        return;
    }
    walk.seen.insert(key);
    if (g->slp >= 0 && _cache.has(g->slp)) out.push_back({g->layer, graphic, offset, g->slp});
    for (const GraphicTable::Delta& d : g->deltas) {
        if (d.graphic >= 0) expand(d.graphic, {offset.x + d.offset_x, offset.y + d.offset_y}, depth + 1, walk, out);
    }
}

}  // namespace quill
