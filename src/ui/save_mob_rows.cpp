#include "ui/save_mob_rows.h"

#include <algorithm>
#include <charconv>

#include "core/defs.h"
#include "core/rules.h"
#include "ui/save_check.h"
#include "units/game_map.h"
#include "units/mob.h"

namespace quill {

namespace {

// An optional key that does not check is dropped, not the whole row.
void keep_if(JsonValue& row, std::string_view key, const Status& ok) {
    if (!ok) row.erase(std::string(key));
}

}  // namespace

SaveMobRows::Hooks& SaveMobRows::hooks() {
    static Hooks h;
    return h;
}

bool SaveMobRows::animal_kind(std::string_view kind) { return Defs::animal(kind) != nullptr; }

bool SaveMobRows::known_kind(std::string_view kind, bool animals) {
    if (kind == "villager") return true;
    if (animals && animal_kind(kind)) return true;
    if (kind.empty() || kind.size() > 9 ||
        !std::all_of(kind.begin(), kind.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    int id = 0;
    std::from_chars(kind.data(), kind.data() + kind.size(), id);
    const UnitRow* row = Rules::instance().unit(id);
    return row && row->type != UnitRow::BUILDING_TYPE;
}

void SaveMobRows::write(const GameMap& map, JsonValue& doc) const {
    JsonValue rows = JsonValue::array();
    const Hooks& h = hooks();
    for (const Ref<Mob>& ref : map.mobs) {
        const Mob* m = ref.get();
        if (!m || !m->alive || m->ghost) continue;
        JsonValue row = JsonValue::object();
        row["k"] = m->kind;
        row["t"] = m->team;
        row["p"] = tile_json(m->tp);
        if (h.write) {
            if (h.write(*m, row)) rows.push_back(std::move(row));
        } else if (m->save_list() == "mobs") {
            m->save_row(row);
            rows.push_back(std::move(row));
        }
    }
    doc["mobs"] = std::move(rows);
}

Result<JsonValue> SaveMobRows::check_row(JsonValue row, SaveCheck& check) {
    if (!row.is_object()) return fail("not an object");
    const JsonValue* k = Json::get(row, "k");
    const JsonValue* t = Json::get(row, "t");
    const JsonValue* p = Json::get(row, "p");
    if (!k || !k->is_string() || !known_kind(k->get_ref<const std::string&>(), true)) return fail("unknown kind");
    const std::string kind = k->get<std::string>();
    std::optional<int64_t> seat = t ? SaveCheck::whole(*t) : std::nullopt;
    if (seat && check.version() == 6 && *seat == V6_WILD) seat = GameMap::WILD;
    if (!seat || !((*seat >= 0 && *seat < GameMap::SEATS) || *seat == GameMap::WILD)) return fail("no such seat");
    if ((*seat == GameMap::WILD) != animal_kind(kind))
        return fail("an animal of a player, or a player's unit gone wild");
    row["t"] = *seat;
    if (!p || !check.tile(*p)) return fail("position off the map");
    const JsonValue* hp = Json::get(row, "hp");
    const std::optional<double> hp_v = hp ? SaveCheck::finite(*hp) : std::nullopt;
    if (!hp_v) return fail("hit points are not a number");
    if (*hp_v <= 0.0) return fail("no hit points left");
    if (*hp_v > MAX_HP) {
        row["hp"] = MAX_HP;
        check.clamped("mobs");
    }

    // A stance and its post stand or fall together.
    keep_if(row, "fm", check.choice(row, "fm", STANCES));
    const JsonValue* gp = Json::get(row, "gp");
    if (!row.contains("fm") || !gp || !check.tile(*gp)) {
        row.erase("fm");
        row.erase("gp");
    }
    for (const char* key : {"hm", "dm"}) keep_if(row, key, check.number(row, key, MIN_FACTOR, 1.0));
    for (const char* key : {"relic", "male", "gf", "ret"}) keep_if(row, key, check.flag(row, key));
    keep_if(row, "cn", check.whole_number(row, "cn", 0, MAX_CARRY));
    for (const char* key : {"ck", "gk"}) keep_if(row, key, check.choice(row, key, LOADS));
    keep_if(row, "job", check.choice(row, "job", JOBS));
    for (const char* key : {"jt", "gb"}) {
        if (const JsonValue* c = Json::get(row, key); c && !check.cell(*c)) row.erase(key);
    }
    if (row.contains("jt") && !row.contains("job")) row.erase("jt");
    if (const JsonValue* home = Json::get(row, "home"); home && !check.tile(*home)) row["home"] = row["p"];
    if (!row.contains("gb")) row.erase("gf");
    return row;
}

Status SaveMobRows::check(JsonValue& doc, SaveCheck& check) const {
    if (Status s = check.list(doc, "mobs", MAX_ROWS); !s) return s;
    auto it = doc.find("mobs");
    if (it == doc.end()) return {};
    JsonValue kept = JsonValue::array();
    for (JsonValue& row : *it) {
        Result<JsonValue> clean = check_row(std::move(row), check);
        if (clean) {
            kept.push_back(std::move(*clean));
        } else {
            check.drop("mobs", clean.error());
        }
    }
    *it = std::move(kept);
    return {};
}

void SaveMobRows::read(GameMap& map, const JsonValue& doc) const {
    const JsonValue* rows = Json::get_array(doc, "mobs");
    const Hooks& h = hooks();
    if (!rows) return;
    for (const JsonValue& row : *rows) {
        if (h.make) {
            h.make(map, row);
        } else {
            Mob::restore(map, row);
        }
    }
}

}  // namespace quill
