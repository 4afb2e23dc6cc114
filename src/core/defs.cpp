/*
 * Holds the game's tables of buildings, units, animals and computer-player plans, with the
 * functions that fill, price and unlock them. The building, unit and animal tables start from
 * built-in defaults; sync_rules overwrites their numbers from the imported rules, and localize
 * derives the shown names from the English ones, so it can run again after a change of language.
 * Lock reasons are worked out from a TechState and its rules. The load and save functions at the
 * end go through GameConfig and keep no copy here.
 */
#include "core/defs.h"

#include <algorithm>
#include <charconv>

#include "core/game_config.h"
#include "core/number_cast.h"
#include "core/rules.h"
#include "core/tech_state.h"
#include "engine/format.h"
#include "formats/classic_ids.h"
#include "lang/lang.h"

namespace quill {

namespace {

Defs::Building make(std::string key, std::string name, int uid, int size, int hp, Defs::ResCost cost, double time) {
    Defs::Building b;
    b.key = std::move(key);
    // The copy has to come before the move below, which leaves the parameter without a dependable
    // value.
    b.name = name;
    b.name_en = std::move(name);
    b.uid = uid;
    b.size = size;
    b.hp = hp;
    b.cost = std::move(cost);
    b.time = time;
    return b;
}

Defs::TcLevel level(std::string name, std::string sprite, std::string decal, int hp) {
    return {name, name, std::move(sprite), std::move(decal), hp};
}

std::vector<Defs::Building> default_buildings() {
    std::vector<Defs::Building> t;
    Defs::Building tc = make("tc", "Town Center", 109, 4, 800, {{"wood", 275}}, 66.0);
    tc.ages = true;
    tc.shoots = true;
    tc.pop = 5;
    tc.trains = true;
    tc.train = {"villager"};
    tc.drop = {"wood", "food", "gold", "stone"};
    tc.levels = {level("Town Center", "tc", "tc_plaza1", 800), level("Feudal Town Center", "tc2", "tc_plaza2", 1100),
                 level("Castle Town Center", "tc3", "tc_plaza3", 1500),
                 level("Imperial Town Center", "tc4", "tc_plaza4", 2000)};
    t.push_back(std::move(tc));
    t.push_back(make("house", "House", 70, 2, 150, {{"wood", 30}}, 15.0));
    // back() is the building just pushed, so a line like this must stay directly below its own
    // push.
    t.back().pop = 5;
    t.push_back(make("lumber_camp", "Lumber Camp", 562, 2, 200, {{"wood", 100}}, 25.0));
    t.back().drop = {"wood"};
    t.push_back(make("mining_camp", "Mining Camp", 584, 2, 200, {{"wood", 100}}, 25.0));
    t.back().drop = {"gold", "stone"};
    t.push_back(make("mill", "Mill", 68, 2, 200, {{"wood", 100}}, 30.0));
    t.back().drop = {"food"};
    t.push_back(make("farm", "Farm", 50, 3, 100, {{"wood", 60}}, 15.0));
    t.back().food = 300;
    t.push_back(make("barracks", "Barracks", 12, 3, 1200, {{"wood", 175}}, 40.0));
    t.back().trains = true;
    t.push_back(make("archery_range", "Archery Range", 87, 3, 1500, {{"wood", 175}}, 50.0));
    t.back().trains = true;
    t.push_back(make("stable", "Stable", 101, 3, 1500, {{"wood", 175}}, 50.0));
    t.back().trains = true;
    t.push_back(make("blacksmith", "Blacksmith", 103, 2, 1800, {{"wood", 150}}, 40.0));
    t.push_back(make("university", "University", 209, 3, 2100, {{"wood", 200}}, 60.0));
    t.push_back(make("siege_workshop", "Siege Workshop", 49, 4, 2100, {{"wood", 200}}, 40.0));
    t.back().trains = true;
    t.push_back(make("monastery", "Monastery", 104, 3, 2100, {{"wood", 175}}, 40.0));
    t.back().trains = true;
    t.push_back(make("market", "Market", 84, 4, 2100, {{"wood", 175}}, 60.0));
    t.push_back(make("castle", "Castle", 82, 4, 4800, {{"stone", 650}}, 200.0));
    t.back().trains = true;
    t.back().shoots = true;
    t.push_back(make("dock", "Dock", 45, 3, 1800, {{"wood", 150}}, 35.0));
    t.back().trains = true;
    t.push_back(make("tower", "Watch Tower", 79, 1, 1020, {{"wood", 25}, {"stone", 125}}, 80.0));
    t.back().shoots = true;
    t.push_back(make("wall", "Stone Wall", 117, 1, 300, {{"stone", 5}}, 5.0));
    t.push_back(make("wonder", "Wonder", 276, 5, 4800, {{"wood", 1000}, {"stone", 1000}, {"gold", 1000}}, 700.0));
    t.push_back(make("gate", "Gate", 487, 1, 2750, {{"stone", 30}}, 30.0));
    return t;
}

std::vector<Defs::Unit> default_units() {
    return {{"villager", "Villager", "Villager", 83, {{"food", 50}}, 12.0, 25, 1.7}};
}

// The wolf has no food by default; sync_rules gives it some only when the rules list a first
// storage above 0.
std::vector<Defs::Animal> default_animals() {
    return {
        {"wolf", "Wolf", "Wolf", 126, 25, 1.05, 3.0, 0.9, 1.5, 7.0, std::nullopt},
        {"boar", "Wild Boar", "Wild Boar", 48, 75, 1.2, 7.0, 0.9, 1.5, 5.0, 340},
        {"deer", "Deer", "Deer", 65, 5, 1.1, 0.0, 0.9, 1.5, 0.0, 140},
    };
}

// Returns a pointer into the vector, null when no row has the key. It stays good until the table
// is assigned anew, as restore_defaults does.
template <class Row>
Row* find_key(std::vector<Row>& rows, std::string_view key) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.key == key; });
    return it == rows.end() ? nullptr : &*it;
}

// Translating from name_en each time, not from name, keeps a second call from looking up an
// already translated text. An empty name is not looked up at all.
void rename(const Lang& lang, std::string& name, const std::string& name_en) {
    name = name_en.empty() ? std::string() : lang.t(name_en);
}

}  // namespace

// These tables are built during static initialisation from the functions above alone. Static
// objects of other source files cannot count on them being ready.
std::vector<Defs::Building> Defs::BUILDINGS = default_buildings();
std::vector<Defs::Unit> Defs::UNITS = default_units();
std::vector<Defs::Animal> Defs::ANIMALS = default_animals();

// Read through tower_shots, which gives 0 for a uid not listed. Keys 79, 82 and 109 are the tower,
// castle and town center of the building table.
const std::map<int, int> Defs::TOWER_SHOTS = {{79, 1},  {234, 2}, {235, 3}, {82, 3},
                                              {109, 1}, {71, 1},  {141, 2}, {142, 3}};
const std::vector<int> Defs::NO_TRAIN = {42, 331, 128, 204, 775, 17, 545, 844};

// The resource numbers are changes to the starting stock, not totals, hence the negative ones. A
// civilisation without a row gets a default CivStart.
const std::map<int, Defs::CivStart> Defs::CIV_START = {
    {6, {3, -50, -200, 0, 0, false}},
    {8, {0, 50, 50, 0, 0, false}},
    {16, {1, 0, -50, 0, 0, false}},
    {17, {0, -100, 0, 0, 0, true}},
};

const std::vector<Defs::Difficulty> Defs::DIFFICULTY = {
    {"easy",
     "Easy",
     600.0,
     300.0,
     2,
     1.0,
     10,
     {{"74", 1}, {"4", 2}},
     {},
     0.75,
     0.7,
     0.4,
     {false, "eco", 0.5, 0.8, 16, 780.0, 8, 3, 1, {780.0, 1560.0, 2500.0}}},
    {"medium",
     "Medium",
     420.0,
     210.0,
     3,
     1.5,
     22,
     {{"74", 1}, {"4", 2}, {"93", 3}, {"75", 6}, {"24", 7}, {"35", 9}, {"280", 12}},
     {{"539", 5}, {"529", 9}, {"442", 12}},
     0.9,
     0.85,
     0.7,
     {true, "all", 1.0, 1.0, 26, 600.0, 12, 4, 2, {600.0, 1200.0, 1900.0}}},
    {"hard",
     "Hard",
     300.0,
     150.0,
     4,
     2.0,
     36,
     {{"74", 1}, {"4", 2}, {"93", 2}, {"75", 3}, {"24", 4}, {"35", 5}, {"448", 3}, {"38", 6}, {"280", 8}},
     {{"539", 3}, {"529", 5}, {"442", 8}, {"527", 10}},
     1.0,
     1.0,
     1.0,
     {true, "all", 1.3, 1.25, 38, 480.0, 16, 5, 3, {450.0, 900.0, 1400.0}}},
};

// Each building has four lists, and an empty one holds its place: without it the later lists would
// move forward.
const std::vector<std::pair<std::string, Defs::Roster>> Defs::RIVAL_ROSTER = {
    {"barracks", {{{"74"}, {"75", "93"}, {"77", "358"}, {"473", "358"}}}},
    {"archery_range", {{{}, {"4", "7"}, {"24", "7"}, {"492", "6"}}}},
    {"stable", {{{}, {"448"}, {"38", "448"}, {"283", "38"}}}},
    {"siege_workshop", {{{}, {}, {"35", "280"}, {"35", "550"}}}},
    {"monastery", {{{}, {}, {"125"}, {"125"}}}},
};

const std::vector<Defs::PlanStep> Defs::RIVAL_PLAN = {
    {"barracks", 0, 1},      {"archery_range", 1, 1}, {"stable", 1, 1},         {"blacksmith", 1, 1},
    {"barracks", 1, 2},      {"university", 2, 1},    {"siege_workshop", 2, 1}, {"archery_range", 2, 2},
    {"stable", 2, 2},        {"castle", 2, 1},        {"monastery", 2, 1},      {"barracks", 2, 3},
    {"archery_range", 3, 3}, {"stable", 3, 3},        {"siege_workshop", 3, 2},
};

// A vector of pairs, not a map, so a walk over it meets the buildings in the order written here.
const std::vector<std::pair<std::string, std::vector<int>>> Defs::RIVAL_TECHS = {
    {"tc", {22, 213, 249}},
    {"mill", {14, 13, 12}},
    {"lumber_camp", {202, 203, 221}},
    {"mining_camp", {55, 278, 182, 279}},
    {"blacksmith", {67, 74, 199, 211, 81, 76, 68, 200, 212, 82, 201, 77, 75, 219, 80}},
    {"barracks", {222, 215, 207, 217, 264}},
    {"archery_range", {100, 437, 237}},
    {"stable", {435, 39, 209, 265}},
    {"siege_workshop", {96, 255, 257}},
    {"university", {50, 51, 93}},
    {"monastery", {231, 252, 230, 233, 319, 316, 45, 439}},
};

const std::array<Defs::ResCost, 3> Defs::RIVAL_AGE_COST = {
    ResCost{{"food", 500}},
    ResCost{{"food", 800}, {"gold", 200}},
    ResCost{{"food", 1000}, {"gold", 800}},
};

Defs::Building* Defs::building(std::string_view key) { return find_key(BUILDINGS, key); }
Defs::Unit* Defs::unit(std::string_view key) { return find_key(UNITS, key); }
Defs::Animal* Defs::animal(std::string_view key) { return find_key(ANIMALS, key); }

const Defs::Difficulty* Defs::difficulty(std::string_view key) {
    auto it = std::find_if(DIFFICULTY.begin(), DIFFICULTY.end(), [&](const Difficulty& d) { return d.key == key; });
    return it == DIFFICULTY.end() ? nullptr : &*it;
}

// The kind is an id in text form; text that gives no id counts as no ship.
bool Defs::is_ship(std::string_view kind) {
    const std::optional<int> id = RulesTables::parse_id(kind);
    return id && ClassicIds::naval(*id);
}

int Defs::tower_shots(int uid) {
    auto it = TOWER_SHOTS.find(uid);
    return it == TOWER_SHOTS.end() ? 0 : it->second;
}

// Drops what sync_rules and localize wrote, so names are English until localize runs again.
// Pointers obtained earlier from building, unit or animal no longer hold.
void Defs::restore_defaults() {
    BUILDINGS = default_buildings();
    UNITS = default_units();
    ANIMALS = default_animals();
}

void Defs::sync_rules() { sync_rules(Rules::instance()); }

// Copies imported numbers over the tables in place. A building or animal whose uid the rules lack
// keeps its present values, and without loaded rules nothing changes. Because rows are overwritten
// and not reset first, numbers from an earlier import stay in a row that the new rules lack,
// unless restore_defaults ran in between.
void Defs::sync_rules(const Rules& rules) {
    if (!rules.loaded()) return;
    for (Building& b : BUILDINGS) {
        const UnitRow* row = b.uid >= 0 ? rules.unit(b.uid) : nullptr;
        if (!row) continue;
        b.cost = name_cost(Rules::cost_dict(row->cost));
        // Times are divided by GAME_SPEED and speeds multiplied by it, so the two stay in step: at
        // a factor of 2, a time of 30 becomes 15 and a speed of 0.8 becomes 1.6.
        b.time = row->time / Rules::GAME_SPEED;
        b.hp = NumberCast::round_int(row->hp, b.hp);
        // Walls and gates keep the size of 1 from the default table. For the others the rules give
        // half the side, so a radius of 1.5 makes 3 cells.
        if (b.key != "wall" && b.key != "gate") {
            b.size = NumberCast::round_clamped(row->radius[0] * 2.0, 1, MAX_BUILDING_SIZE);
        }
        if (row->pop > 0) b.pop = row->pop;
    }
    // With rules loaded a farm holds 175 food, not the 300 of the default table.
    if (Building* farm = building("farm")) farm->food = 175;
    for (Animal& a : ANIMALS) {
        const UnitRow* row = rules.unit(a.uid);
        if (!row) continue;
        a.hp = NumberCast::round_int(row->hp, a.hp);
        a.speed = row->speed * Rules::GAME_SPEED;
        for (const auto& [cls, amount] : row->atk) {
            // Class 4 is Combat::MELEE. The other attack classes are passed over, and an animal
            // without this one keeps the attack it had.
            if (cls == 4) a.atk = amount;
        }
        // A reload of 0 leaves cd as it is, so the rules cannot set it to 0.
        if (row->reload > 0.0) a.cd = row->reload / Rules::GAME_SPEED;
        // Only the first storage entry counts as food; an empty list or an amount of 0 keeps the
        // present value.
        if (!row->resource_storage.empty() && row->resource_storage[0].second > 0.0) {
            a.food = NumberCast::to_int(row->resource_storage[0].second, a.food.value_or(0));
        }
    }
    if (Unit* v = unit("villager")) {
        if (const UnitRow* row = rules.unit(v->uid)) {
            v->cost = name_cost(Rules::cost_dict(row->cost));
            v->time = row->time / Rules::GAME_SPEED;
            v->speed = row->speed * Rules::GAME_SPEED;
            v->hp = NumberCast::round_int(row->hp, v->hp);
        }
    }
}

void Defs::localize() { localize(Lang::instance()); }

void Defs::localize(const Lang& lang) {
    for (Building& b : BUILDINGS) {
        rename(lang, b.name, b.name_en);
        for (TcLevel& l : b.levels) rename(lang, l.name, l.name_en);
    }
    for (Unit& u : UNITS) rename(lang, u.name, u.name_en);
    for (Animal& a : ANIMALS) rename(lang, a.name, a.name_en);
}

// Turns resource numbers into names. Numbers outside RES_NAMES and amounts of 0 or less are left
// out, so something free gets an empty cost and not a row of zeros.
Defs::ResCost Defs::name_cost(const std::map<int, int>& cost) {
    ResCost out;
    for (const auto& [res, amount] : cost) {
        if (res >= 0 && res < static_cast<int>(Rules::RES_NAMES.size()) && amount > 0) {
            out[std::string(Rules::RES_NAMES[static_cast<std::size_t>(res)])] = amount;
        }
    }
    return out;
}

std::string Defs::cost_text(const ResCost& cost) {
    const Lang& lang = Lang::instance();
    // The pattern is translated too, so a language can shape the amount and the name in its own
    // way.
    const std::string tmpl = lang.t("%d %s");
    std::string out;
    // Walking RES_NAMES, not the cost, gives one fixed order of resources however the cost was put
    // together.
    for (std::string_view res : RES_NAMES) {
        auto it = cost.find(res);
        if (it == cost.end()) continue;
        if (!out.empty()) out += ", ";
        out += Format::of(tmpl, it->second, lang.t(res));
    }
    return out;
}

// The first test that applies decides, so the special cases stand before the general search. A
// default Refusal means that the building is not locked.
Refusal Defs::lock_reason(const TechState& tech, std::string_view building_key) {
    auto needs_age = [](std::size_t age) { return Refusal::because("Needs %s", {std::string(Rules::AGE_NAMES[age])}); };
    const Building* b = find_key(BUILDINGS, building_key);
    // A key the table does not know is never placeable.
    if (!b) return Refusal::because("Not available yet");
    // The gate goes by age alone; its uid is not looked up in the technology state.
    if (b->key == "gate") return tech.age() >= 1 ? Refusal() : needs_age(1);
    if (b->uid < 0 || tech.enabled(b->uid)) return {};
    if (b->key == "farm") return Refusal::because("Needs a Mill");
    const RulesTables& rules = tech.rules();
    // Ages are tried from 1 upwards, so the earliest one that lists the building is named. The
    // bound on age_buildings covers rules with fewer ages.
    for (std::size_t age = 1; age <= 3 && age < rules.age_buildings.size(); ++age) {
        for (int uid : rules.age_buildings[age]) {
            const UnitRow* row = rules.unit(uid);
            // The rules may list the building under another uid, so an equal English name counts
            // as a match too.
            if (uid == b->uid || (row && row->name_en == b->name_en)) return needs_age(age);
        }
    }
    return Refusal::because("Not available yet");
}

// Does not test whether the technology is locked: some reason comes back in every case, so ask
// only about one that cannot be researched.
Refusal Defs::tech_lock_reason(const TechState& tech, int tech_id) {
    for (std::size_t i = 0; i < Rules::AGE_TECHS.size(); ++i) {
        // The position in AGE_TECHS doubles as the index of the age name: the technology at index
        // 1 asks for buildings of AGE_NAMES[1].
        if (Rules::AGE_TECHS[i] == tech_id) {
            return Refusal::because("Needs 2 %s buildings", {std::string(Rules::AGE_NAMES[i])});
        }
    }
    const RulesTables& rules = tech.rules();
    if (const TechRow* row = rules.tech(tech_id)) {
        for (int r : row->req) {
            const TechRow* need = rules.tech(r);
            // Only the first open requirement is named. One that the rules lack is skipped, having
            // no name to show.
            if (!need || tech.is_researched(r)) continue;
            // The rules' name is in the current language already; the
            // lookup of a text no table holds gives it back unchanged.
            return Refusal::because("Needs %s", {need->name.empty() ? std::string("more buildings") : need->name});
        }
    }
    return Refusal::because("Not available yet");
}

std::string Defs::civ_name(int civ) {
    const std::vector<RulesTables::CivInfo>& info = Rules::instance().civ_info();
    if (info.empty()) return "?";
    // Civilisations count from 1, the list from 0. With 18 entries, civ 0 gives the first name and
    // civ 40 the last.
    const int n = std::clamp(civ, 1, static_cast<int>(info.size()));
    return info[static_cast<std::size_t>(n - 1)].name;
}

std::string Defs::app_version() {
#ifdef QUILL_VERSION
    std::string v = QUILL_VERSION;
#else
    std::string v = "?";
#endif
#ifndef NDEBUG
    // Marks builds made without NDEBUG, the ones in which assert is active.
    v += " (debug build)";
#endif
    return v;
}

Defs::CivStart Defs::civ_start(int civ) {
    auto it = CIV_START.find(civ);
    return it == CIV_START.end() ? CivStart{} : it->second;
}

// Changes only the stock; the villagers are returned and left to the caller to apply.
int Defs::apply_civ_start(int civ, ResCost& stock) {
    const CivStart s = civ_start(civ);
    const std::pair<std::string_view, int> changes[] = {{"wood", s.wood},
                                                        {"food", s.food},
                                                        {"gold", s.gold},
                                                        {"stone", s.stone}};
    for (const auto& [res, change] : changes) {
        auto it = stock.find(res);
        const int64_t have = it == stock.end() ? 0 : it->second;
        // The sum is made in 64 bits, then held between 0 and INT32_MAX: 100 food with a change of
        // -200 leaves 0. All four resources have an entry afterwards, even those that had none.
        stock[std::string(res)] = static_cast<int>(std::clamp<int64_t>(have + change, 0, INT32_MAX));
    }
    return s.villagers;
}

namespace {

bool read_switch(std::string_view key, bool def) { return GameConfig::load().get_bool(GameConfig::SECTION, key, def); }

bool save_value(std::string_view key, SettingsFile::Value value) {
    return GameConfig::update({{std::string(key), std::move(value)}});
}

}  // namespace

std::string Defs::load_difficulty() {
    return GameConfig::load().get_string_in(GameConfig::SECTION, "difficulty", "medium", DIFFICULTY_ORDER);
}

int Defs::load_civ() {
    const int64_t raw = GameConfig::load().get_int(GameConfig::SECTION, "civ", 1);
    // Clamp in 64 bits first: the rules' clamp works on int.
    const int civ = static_cast<int>(std::clamp<int64_t>(raw, 1, 1 << 20));
    // A stored 5000000000 arrives here as 1048576, and clamp_civ fits it to the loaded rules.
    return Rules::instance().clamp_civ(civ);
}

double Defs::load_ui_scale() {
    return GameConfig::load().get_real_clamped(GameConfig::SECTION, "ui_scale", 1.0, UI_SCALE_MIN, UI_SCALE_MAX);
}

// The second argument is the default for a switch: chatter, tombstones and rival scripts start on,
// the other two off.
bool Defs::load_fps_hud() { return read_switch("fps_hud", false); }
bool Defs::load_chatter() { return read_switch("chatter", true); }
bool Defs::load_tombs() { return read_switch("tombstones", true); }
bool Defs::load_rival_scripts() { return read_switch("rival_scripts", true); }
bool Defs::load_ai_debug() { return read_switch("ai_debug", false); }

// The savers store a value as given; limits on words and ranges are applied when it is loaded.
bool Defs::save_difficulty(std::string_view value) { return save_value("difficulty", std::string(value)); }
// The cast selects the 64-bit whole number that load_civ reads back.
bool Defs::save_civ(int civ) { return save_value("civ", static_cast<int64_t>(civ)); }
bool Defs::save_opponent(std::string_view value) { return save_value("opponent", std::string(value)); }
bool Defs::save_ui_scale(double value) { return save_value("ui_scale", value); }
bool Defs::save_fps_hud(bool on) { return save_value("fps_hud", on); }
bool Defs::save_chatter(bool on) { return save_value("chatter", on); }
bool Defs::save_tombs(bool on) { return save_value("tombstones", on); }

}  // namespace quill
