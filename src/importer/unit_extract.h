#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json.h"
#include "engine/result.h"
#include "engine/vec2.h"
#include "formats/drs.h"
#include "importer/colour_tables.h"
#include "importer/graphic_table.h"
#include "importer/sprite_cache.h"
#include "importer/unit_plan.h"
#include "importer/unit_task_list.h"

namespace quill {

// The import's stage "units": one task per unit (its animation sheets in
// blue and, for hostile kinds, red), per building (its construction site)
// and per building and architecture style (its picture), filling the
// catalogue the driver writes as units.json. The driver runs the tasks by
// index, saves the catalogue every 20 tasks and, on resuming, hands it back
// before the first task it runs; a task therefore reads only the rules,
// the archive and the catalogue, never state an earlier task left behind.
//
// Graphics come from the player's files: a unit or building whose graphics
// are missing, damaged or too large gets no record and its task ends
// normally. Chains of deltas are walked to a bounded depth with a visited
// set, so a cycle in the graphics table ends. Only a sheet that cannot be
// written fails a task.
class UnitExtract : public UnitTaskList {
public:
    static constexpr const char* GRAPHICS = "Data/graphics.drs";
    static constexpr std::array<int, 11> ENEMY_CLASSES{0, 6, 12, 18, 22, 23, 36, 44, 47, 50, 54};
    static constexpr std::array<int, 3> GATES{487, 488, 490};
    // Unit classes whose animations are always layered from their deltas.
    static constexpr std::array<int, 2> LAYERED_CLASSES{13, 55};
    static constexpr int COMPOSED_ROWS = 5;
    static constexpr double DEFAULT_DUR = 0.1;
    static constexpr int DEFAULT_ANGLES = 8;
    static constexpr int MAX_DELTA_DEPTH = 16;
    static constexpr std::size_t MAX_EXPANSIONS = 1024;
    // Decoded pixels one layered animation or building picture may draw from,
    // and composed pixels one layered animation may hold.
    static constexpr int64_t MAX_LOOK_PIXELS = int64_t{1} << 24;
    static constexpr int64_t MAX_COMPOSED_PIXELS = int64_t{1} << 25;

    struct UnitAnim {
        const char* set;
        int64_t UnitPlan::Gfx::*graphic;
    };
    static constexpr std::array<UnitAnim, 4> UNIT_ANIMS{{{"idle", &UnitPlan::Gfx::idle},
                                                         {"walk", &UnitPlan::Gfx::move},
                                                         {"attack", &UnitPlan::Gfx::attack},
                                                         {"die", &UnitPlan::Gfx::die}}};

    // One layer of a building picture.
    struct Piece {
        int layer = 0;
        int64_t graphic = -1;
        Vec2i offset{};
        int64_t slp = -1;
    };

    // Fails when the archives or the palette cannot be read.
    static Result<std::unique_ptr<UnitExtract>> make(const std::filesystem::path& root,
                                                     const std::filesystem::path& store, const JsonValue& rules,
                                                     const JsonValue& graphics);

    // Removes the stage's sheets in the store that the finished catalogue
    // does not name: those an import of another copy left.
    static Status prune_sheets(const std::filesystem::path& store, const JsonValue& man);

    std::size_t task_count() const override { return _plan.tasks().size(); }
    std::string describe(std::size_t index) const override;
    Status run_task(std::size_t index) override;
    JsonValue& man() override { return _man; }

    const std::vector<UnitPlan::Task>& tasks() const { return _plan.tasks(); }
    UnitPlan::Catalog catalog(int64_t civ) const { return _plan.catalog(civ); }
    int64_t chain(int64_t unit, int age) const { return _plan.chain(unit, age); }
    // The layers of a building's picture in a style, lowest layer first.
    std::vector<Piece> building_pieces(int64_t building, int style) const;
    // Whether two piece lists draw the same picture (layer, offset and sprite of each).
    static bool same_look(std::span<const Piece> a, std::span<const Piece> b);

private:
    UnitExtract(std::filesystem::path store, Drs graphics, ColourTables tables, const JsonValue& rules,
                const JsonValue& graphics_table);

    // One walk over a graphic's deltas: what it has expanded, and whether a limit cut it short.
    struct Walk {
        std::set<std::tuple<int64_t, int, int>> seen;
        bool cut = false;
    };

    JsonValue& section(const char* name);
    Status run_unit(int64_t id);
    Status run_site(int64_t building);
    Status run_building(int style, int64_t building);

    // A delta (or the graphic itself) drawn into a layered animation.
    struct Part {
        const std::vector<SlpFrame>* frames = nullptr;
        int per_facing = 0;
        int facings = 0;
        Vec2i offset{};
    };
    // What makes two sheets the same picture: the graphic, the colour table
    // and whether the unit's class layers it from its deltas.
    using Look = std::tuple<int64_t, const Slp::Lut*, bool>;
    // One animation sheet of a unit task: planned (its sprites decoded) on
    // the worker, then written side by side with the task's other sheets.
    struct Sheet {
        enum class Kind { None, Plain, Layered, Copy };
        Kind kind = Kind::None;
        std::string key;   // "u%d_%s_%s"
        std::string stem;  // the key less its colour
        const char* set = "";
        const GraphicTable::Graphic* graphic = nullptr;
        std::optional<Look> look;
        std::span<const SlpFrame> frames;  // Plain: the frames placed
        int rows = 0;
        std::vector<Part> parts;  // Layered
        int per_row = 0;
        std::string same_as;  // Copy: the file of the same look written before
        int64_t weight = 0;   // pixels held while writing
        std::optional<JsonValue> record;
    };
    struct Written {
        std::string file;  // empty: the look gives no sheet
        JsonValue record;
    };

    Sheet plan_sheet(const UnitPlan::Unit& u, const char* set, int64_t graphic, const Slp::Lut& lut, std::string key,
                     std::string stem);
    bool plan_layered(Sheet& sheet, bool include_own, const Slp::Lut& lut);
    // Writes the sheet and sets its record (none when it cannot be drawn);
    // a text when the file cannot be written. Touches only the sheet and
    // state no other job changes, so a task's sheets are written side by side.
    Status write_sheet(Sheet& sheet) const;
    Status write_layered(Sheet& sheet) const;
    JsonValue anim_record(const std::string& file, const JsonValue& layout, const GraphicTable::Graphic& g) const;
    std::vector<Piece> unit_pieces(int64_t unit, int style) const;
    std::vector<Piece> expansion(int64_t graphic) const;
    void expand(int64_t graphic, Vec2i offset, int depth, Walk& walk, std::vector<Piece>& out) const;

    std::filesystem::path _store;
    Drs _drs;
    ColourTables _tables;
    UnitPlan _plan;
    GraphicTable _graphics;
    SpriteCache _cache;
    JsonValue _man;
    // Looks this run has drawn, so a unit sharing another's graphics gets a
    // copy of its sheet instead of a second decoding and encoding. A look
    // depends on the tables and the archive alone (every cap is per sprite
    // or per look), so a copy is byte for byte what drawing it again would
    // give, and a resumed stage, which starts with none, writes what one run
    // would.
    std::map<Look, Written> _written;
};

}  // namespace quill
