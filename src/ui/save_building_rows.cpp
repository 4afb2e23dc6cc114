/*
 * Saves, checks and restores standing buildings as JSON rows, with one instance for the player's
 * list and another for the other seats'. Writing fills the common keys and lets a replaceable hook
 * add the rest; reading hands each checked row to the other hook. A grid of occupied cells, passed
 * from row to row during the check, keeps footprints apart. The player's list has to be checked
 * before the other seats', whose grid starts from it.
 */
#include "ui/save_building_rows.h"

#include <array>

#include "core/defs.h"
#include "core/rules.h"
#include "ui/save_check.h"
#include "ui/save_mob_rows.h"
#include "units/building.h"
#include "units/economy.h"
#include "units/game_map.h"
#include "units/map_building.h"

namespace quill {

namespace {

constexpr std::array<std::string_view, 2> AXES = {"x", "y"};

// Makes a bad optional key cost only itself: it is erased, the reader's default holds and the row
// stays. An out-of-range number is not erased, since the checks clamp it and report success.
void keep_if(JsonValue& row, std::string_view key, const Status& ok) {
    if (!ok) row.erase(std::string(key));
}

}  // namespace

// The function-local static is built on first use and handed out by reference, so a replaced hook
// applies to both lists until it is set back.
SaveBuildingRows::Hooks& SaveBuildingRows::hooks() {
    static Hooks h = defaults();
    return h;
}

SaveBuildingRows::Hooks SaveBuildingRows::defaults() {
    // The building classes write and make their own rows; tests may stand in.
    return {[](const MapBuilding& b, JsonValue& row) {
                if (b.save_list().empty()) return false;
                b.save_row(row);
                return true;
            },
            [](GameMap& map, const JsonValue& row, int seat) -> MapBuilding* {
                return Building::restore(map, row, seat);
            }};
}

void SaveBuildingRows::write(const GameMap& map, JsonValue& doc) const {
    // The other seats' buildings belong to the computer players' part.
    if (_foes && !map.rival.valid()) return;
    JsonValue rows = JsonValue::array();
    const Hooks& h = hooks();
    if (h.write) {
        for (const Ref<MapBuilding>& ref : _foes ? map.foes : map.buildings) {
            const MapBuilding* b = ref.get();
            if (!b || !b->alive) continue;
            JsonValue row = JsonValue::object();
            row["k"] = b->kind;
            row["o"] = cell_json(b->origin);
            if (_foes) row["ow"] = b->team;
            if (h.write(*b, row)) rows.push_back(std::move(row));
        }
    }
    doc[std::string(key())] = std::move(rows);
}

// Tests that refuse the row come first, and repairs that only reset a key follow. `taken` holds
// one flag a map cell and changes only once the row can no longer be refused, so a dropped
// building blocks nobody.
Result<JsonValue> SaveBuildingRows::check_row(JsonValue row, SaveCheck& check, std::vector<bool>& taken) const {
    if (!row.is_object()) return fail("not an object");
    const JsonValue* k = Json::get(row, "k");
    const Defs::Building* def = k && k->is_string() ? Defs::building(k->get_ref<const std::string&>()) : nullptr;
    if (!def) return fail("unknown kind");
    const JsonValue* o = Json::get(row, "o");
    const std::optional<Vec2i> origin = o ? check.cell(*o) : std::nullopt;
    // The clamp bounds the loops below whatever size the definition gives, and fits() then keeps
    // their cell indices inside `taken`.
    const int side = std::clamp(def->size, 1, Defs::MAX_BUILDING_SIZE);
    if (!origin || !check.fits(*origin, side)) return fail("footprint off the map");
    if (_foes) {
        if (!row.contains("ow")) row["ow"] = 1;
        const std::optional<int64_t> owner = SaveCheck::whole(row["ow"]);
        if (!owner || *owner < 1 || *owner >= GameMap::SEATS) return fail("no such owner");
        row["ow"] = *owner;
    }
    if (!check.flag(row, "done") || !check.number(row, "work", 0.0, MAX_AMOUNT))
        return fail("a value of the wrong kind");
    // Checked by hand because number() would accept a missing value and clamp -5 to 0, where both
    // must lose the row.
    const JsonValue* hp = Json::get(row, "hp");
    const std::optional<double> hp_v = hp ? SaveCheck::finite(*hp) : std::nullopt;
    if (!hp_v) return fail("hit points are not a number");
    if (*hp_v <= 0.0) return fail("no hit points left");
    if (*hp_v > MAX_AMOUNT) row["hp"] = MAX_AMOUNT;
    for (int dy = 0; dy < side; ++dy) {
        for (int dx = 0; dx < side; ++dx) {
            // Cells are numbered row by row: on a map 120 cells wide, a building of side 2 at
            // column 3, row 2 tests 243, 244, 363 and 364.
            if (taken[size_t((origin->y + dy) * check.size() + origin->x + dx)]) return fail("over another building");
        }
    }
    for (int dy = 0; dy < side; ++dy) {
        for (int dx = 0; dx < side; ++dx) taken[size_t((origin->y + dy) * check.size() + origin->x + dx)] = true;
    }

    for (const char* key : {"qt", "food", "rtt", "ua"}) keep_if(row, key, check.number(row, key, 0.0, MAX_AMOUNT));
    keep_if(row, "lvl", check.whole_number(row, "lvl", 1, 4));
    keep_if(row, "rel", check.whole_number(row, "rel", 0, MAX_COUNT));
    keep_if(row, "rs", check.whole_number(row, "rs", 0, MAX_COUNT));
    keep_if(row, "lk", check.flag(row, "lk"));
    keep_if(row, "ax", check.choice(row, "ax", AXES));
    if (auto q = row.find("q"); q != row.end()) {
        JsonValue queue = JsonValue::array();
        if (q->is_array()) {
            for (const JsonValue& kind : *q) {
                if (queue.size() < MAX_QUEUE && kind.is_string() &&
                    SaveMobRows::known_kind(kind.get_ref<const std::string&>(), false)) {
                    queue.push_back(kind);
                }
            }
        }
        // A shorter result means entries were left out: three with one unknown kind give 2 against
        // 3. The row is counted once, however many went.
        if (!q->is_array() || queue.size() != q->size()) check.clamped("training queue");
        *q = std::move(queue);
    }
    if (auto rt = row.find("rt"); rt != row.end()) {
        const std::optional<int64_t> tech = SaveCheck::whole(*rt);
        // The range is tested before the cast to int, so a huge number cannot wrap round to a real
        // technology's index. A saved -1 is not counted, being the value that unknown ones are
        // given.
        if (!tech || *tech < 0 || *tech > INT32_MAX || !Rules::instance().tech(static_cast<int>(*tech))) {
            if (!tech || *tech != -1) check.clamped("research of an unknown technology");
            *rt = -1;
        }
    }
    return row;
}

Status SaveBuildingRows::check(JsonValue& doc, SaveCheck& check) const {
    const std::string k(key());
    const size_t cells = static_cast<size_t>(check.size()) * static_cast<size_t>(check.size());
    // Each building covers at least one cell, so more rows than cells could not fit; such a list
    // fails the document, not just a row.
    if (Status s = check.list(doc, k, cells); !s) return s;
    auto it = doc.find(k);
    if (it == doc.end()) return {};
    // Footprints are checked against both lists: the player's, checked
    // before, come first.
    std::vector<bool> taken(cells, false);
    if (_foes) {
        if (const JsonValue* mine = Json::get_array(doc, "buildings")) {
            for (const JsonValue& b : *mine) {
                const Defs::Building* def = Defs::building(Json::get_string(b, "k", ""));
                const JsonValue* at = Json::get(b, "o");
                // These rows went through the earlier check, so footprints are marked without
                // asking fits() again; in the other order the indices could leave the grid.
                const std::optional<Vec2i> o = def && at ? check.cell(*at) : std::nullopt;
                if (!o) continue;
                const int side = std::clamp(def->size, 1, Defs::MAX_BUILDING_SIZE);
                for (int dy = 0; dy < side; ++dy)
                    for (int dx = 0; dx < side; ++dx) taken[size_t((o->y + dy) * check.size() + o->x + dx)] = true;
            }
        }
    }
    JsonValue kept = JsonValue::array();
    for (JsonValue& row : *it) {
        // Rows are judged in list order, so of two overlapping buildings the earlier one stays.
        Result<JsonValue> clean = check_row(std::move(row), check, taken);
        if (clean) {
            kept.push_back(std::move(*clean));
        } else {
            check.drop(k, clean.error());
        }
    }
    *it = std::move(kept);
    return {};
}

void SaveBuildingRows::read(GameMap& map, const JsonValue& doc) const {
    const JsonValue* rows = Json::get_array(doc, std::string(key()));
    const Hooks& h = hooks();
    if (!rows || !h.make) return;
    // The other seats' buildings need their owners: without computer
    // players they are not read.
    if (_foes && map.rivals.empty()) return;
    for (const JsonValue& row : *rows) h.make(map, row, _foes ? static_cast<int>(Json::get_int(row, "ow", 1)) : 0);
}

}  // namespace quill
