/*
 * Translates the words of rule scripts into unit ids, tech ids and building kinds. Fixed tables
 * give the names behind the words; setup matches these against the loaded rules by a normalised
 * spelling and keeps the result in one shared set of tables, which the look-ups read. So setup has
 * to run before units or techs can be found, and again after the rules are reloaded, while
 * building kinds come from a fixed table alone. Looking up a tech also writes to the shared
 * tables, because its answers are cached there.
 */
#include "ai/ai_names.h"

#include <unordered_map>

#include "core/rules.h"

namespace quill {

namespace {

// Words that need no separate name: once norm has dropped the hyphens and the case,
// elite-chu-ko-nu and a unit called Elite Chu Ko Nu are both elitechukonu. A word whose unit is
// named differently belongs in unit_table instead.
std::vector<std::string> same_names() {
    return {"villager",
            "champion",
            "spearman",
            "pikeman",
            "halberdier",
            "eagle-warrior",
            "elite-eagle-warrior",
            "archer",
            "arbalest",
            "skirmisher",
            "elite-skirmisher",
            "heavy-cavalry-archer",
            "scout-cavalry",
            "light-cavalry",
            "hussar",
            "paladin",
            "camel",
            "heavy-camel",
            "hand-cannoneer",
            "onager",
            "siege-onager",
            "heavy-scorpion",
            "battering-ram",
            "capped-ram",
            "siege-ram",
            "bombard-cannon",
            "trebuchet",
            "petard",
            "monk",
            "missionary",
            "elite-longbowman",
            "mameluke",
            "elite-mameluke",
            "elite-cataphract",
            "elite-chu-ko-nu",
            "elite-conquistador",
            "elite-huskarl",
            "elite-janissary",
            "elite-mangudai",
            "elite-plumed-archer",
            "elite-samurai",
            "elite-tarkan",
            "teutonic-knight",
            "elite-teutonic-knight",
            "elite-throwing-axeman",
            "elite-war-elephant",
            "elite-war-wagon",
            "elite-woad-raider",
            "elite-berserk",
            "galley",
            "war-galley",
            "cannon-galleon",
            "longboat",
            "fishing-ship",
            "transport-ship",
            "trade-cart",
            "trade-cog"};
}

// Maps each script word to the unit names it covers. A line word lists its units from the first to
// the last upgrade, and setup keeps that order in the ids.
std::map<std::string, std::vector<std::string>, std::less<>> unit_table() {
    std::map<std::string, std::vector<std::string>, std::less<>> t = {
        {"militiaman", {"Militia"}},
        {"elite-jaguar-man", {"Elite Jaguar Warrior"}},
        {"militiaman-line", {"Militia", "Man-at-Arms", "Long Swordsman", "Two-Handed Swordsman", "Champion"}},
        {"spearman-line", {"Spearman", "Pikeman", "Halberdier"}},
        {"eagle-warrior-line", {"Eagle Warrior", "Elite Eagle Warrior"}},
        {"archer-line", {"Archer", "Crossbowman", "Arbalest"}},
        {"skirmisher-line", {"Skirmisher", "Elite Skirmisher"}},
        {"cavalry-archer-line", {"Cavalry Archer", "Heavy Cavalry Archer"}},
        {"scout-cavalry-line", {"Scout Cavalry", "Light Cavalry", "Hussar"}},
        {"knight-line", {"Knight", "Cavalier", "Paladin"}},
        {"camel-line", {"Camel", "Heavy Camel"}},
        {"mangonel-line", {"Mangonel", "Onager", "Siege Onager"}},
        {"scorpion-line", {"Scorpion", "Heavy Scorpion"}},
        {"battering-ram-line", {"Battering Ram", "Capped Ram", "Siege Ram"}},
        {"longbowman-line", {"Longbowman", "Elite Longbowman"}},
        {"mameluke-line", {"Mameluke", "Elite Mameluke"}},
        {"cataphract-line", {"Cataphract", "Elite Cataphract"}},
        {"chu-ko-nu-line", {"Chu Ko Nu", "Elite Chu Ko Nu"}},
        {"conquistador-line", {"Conquistador", "Elite Conquistador"}},
        {"janissary-line", {"Janissary", "Elite Janissary"}},
        {"mangudai-line", {"Mangudai", "Elite Mangudai"}},
        {"plumed-archer-line", {"Plumed Archer", "Elite Plumed Archer"}},
        {"tarkan-line", {"Tarkan", "Elite Tarkan"}},
        {"war-elephant-line", {"War Elephant", "Elite War Elephant"}},
        {"war-wagon-line", {"War Wagon", "Elite War Wagon"}},
        {"galley-line", {"Galley", "War Galley", "Galleon"}},
        {"cannon-galleon-line", {"Cannon Galleon", "Elite Cannon Galleon"}},
        {"fire-ship-line", {"Fire Ship", "Fast Fire Ship"}},
        {"longboat-line", {"Longboat", "Elite Longboat"}},
        {"turtle-ship-line", {"Turtle Ship", "Elite Turtle Ship"}},
        {"demolition-ship-line", {"Demolition Ship", "Heavy Demolition Ship"}}};
    // emplace leaves an existing key alone, so an entry written out above would win over the same
    // word in same_names.
    for (std::string& w : same_names()) t.emplace(w, std::vector<std::string>{w});
    return t;
}

}  // namespace

// Several words may share one kind: watch-tower, guard-tower and keep all come out as tower, so
// the kind alone does not tell which of them a script named.
const std::map<std::string, std::string, std::less<>> AiNames::BUILDINGS = {{"house", "house"},
                                                                            {"town-center", "tc"},
                                                                            {"mill", "mill"},
                                                                            {"lumber-camp", "lumber_camp"},
                                                                            {"mining-camp", "mining_camp"},
                                                                            {"farm", "farm"},
                                                                            {"barracks", "barracks"},
                                                                            {"archery-range", "archery_range"},
                                                                            {"stable", "stable"},
                                                                            {"siege-workshop", "siege_workshop"},
                                                                            {"blacksmith", "blacksmith"},
                                                                            {"university", "university"},
                                                                            {"castle", "castle"},
                                                                            {"watch-tower", "tower"},
                                                                            {"watch-tower-line", "tower"},
                                                                            {"guard-tower", "tower"},
                                                                            {"keep", "tower"},
                                                                            {"stone-wall", "wall"},
                                                                            {"stone-wall-line", "wall"},
                                                                            {"gate", "gate"},
                                                                            {"market", "market"},
                                                                            {"monastery", "monastery"},
                                                                            {"dock", "dock"},
                                                                            {"wonder", ""},
                                                                            {"bombard-tower", ""},
                                                                            {"fortified-wall", ""}};

// Filled during static initialisation. unit_table reads no other static object, so the order of
// the definitions in this file does not matter to it.
const std::map<std::string, std::vector<std::string>, std::less<>> AiNames::UNITS = unit_table();

// Keyed by the civilization numbers of CIVS. The names must be those of the base units, since
// unit_ids puts "Elite " in front to find the upgrade.
const std::map<int, std::string> AiNames::UNIQUE = {
    {1, "Longbowman"},     {2, "Throwing Axeman"}, {3, "Huskarl"},      {4, "Teutonic Knight"}, {5, "Samurai"},
    {6, "Chu Ko Nu"},      {7, "Cataphract"},      {8, "War Elephant"}, {9, "Mameluke"},        {10, "Janissary"},
    {11, "Berserk"},       {12, "Mangudai"},       {13, "Woad Raider"}, {14, "Conquistador"},   {15, "Jaguar Warrior"},
    {16, "Plumed Archer"}, {17, "Tarkan"},         {18, "War Wagon"}};

// These numbers must stay in step with UNIQUE and with the define words in AiLoader::defines,
// where number n stands at index n - 1: korean is 18 here and KOREAN-CIV is at index 17 there.
const std::map<std::string, int, std::less<>> AiNames::CIVS = {{"briton", 1},    {"frankish", 2}, {"gothic", 3},
                                                               {"teutonic", 4},  {"japanese", 5}, {"chinese", 6},
                                                               {"byzantine", 7}, {"persian", 8},  {"saracen", 9},
                                                               {"turkish", 10},  {"viking", 11},  {"mongol", 12},
                                                               {"celtic", 13},   {"spanish", 14}, {"aztec", 15},
                                                               {"mayan", 16},    {"hun", 17},     {"korean", 18}};

// Techs that cutting off the ri- prefix would not find: ri-crossbow would become crossbow, while
// the name to match is Crossbowman. The keys are whole words, prefix included, because tech_id
// looks here before it cuts anything.
const std::map<std::string, std::string, std::less<>> AiNames::TECH_ALIASES = {
    {"ri-chain-mail", "Chain Mail Armor"}, {"ri-chain-barding", "Chain Barding Armor"},
    {"ri-plate-mail", "Plate Mail Armor"}, {"ri-plate-barding", "Plate Barding Armor"},
    {"ri-scale-mail", "Scale Mail Armor"}, {"ri-scale-barding", "Scale Barding Armor"},
    {"ri-crossbow", "Crossbowman"},        {"ri-heavy-cavalry-archer", "Heavy Cav Archer"},
    {"ri-hand-cannon", "Hand Cannon"}};

const std::map<std::string, int, std::less<>> AiNames::AGES = {{"dark-age", 0},
                                                               {"feudal-age", 1},
                                                               {"castle-age", 2},
                                                               {"imperial-age", 3}};

struct AiNames::Tables {
    // Which rules the look-ups were made from: a reload makes new tables.
    std::shared_ptr<const RulesTables> source;
    struct Named {
        int id;
        int loc;
    };
    // Keyed by normalised name. Several rows can share a name, so each key holds a list in the
    // order of the rules, and unit_named chooses among them.
    std::unordered_map<std::string, std::vector<Named>> units_by_name;
    struct Tech {
        int id;
        int civ;
    };
    std::unordered_map<std::string, std::vector<Tech>> techs_by_name;
    // Keyed by the script word as written, not normalised; setup fills it from UNITS.
    std::unordered_map<std::string, std::vector<int>> units;
    // The civilization is part of the key because one word can lead to different techs for
    // different civilizations.
    std::map<std::pair<std::string, int>, int, std::less<>> tech_cache;
};

// A local static is made on the first call, so the tables exist however early they are asked for.
// Every caller gets the same object, and a change through the reference is seen by all.
AiNames::Tables& AiNames::tables() {
    static Tables t;
    return t;
}

// Keeps only ASCII letters, lowered, and digits, so Two-Handed Swordsman becomes
// twohandedswordsman. Both sides of a comparison must pass through here. A name with no such
// characters becomes empty, and setup leaves it out of the tables.
std::string AiNames::norm(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

void AiNames::setup(const Rules& rules) {
    // Without loaded rules the tables stay as they were, whether empty or from an earlier setup.
    if (!rules.loaded()) return;
    Tables& t = tables();
    std::shared_ptr<const RulesTables> now = rules.tables();
    // Comparing pointers is enough: the tables share ownership of their source, so its address
    // cannot be reused for new rules while it is held here.
    if (t.source && t.source == now) return;
    // Everything goes at once, the tech cache too, since its ids belong to the former rules.
    t = Tables{};
    t.source = now;
    for (const UnitRow& u : rules.units()) {
        std::string n = norm(u.name_en.empty() ? u.name : u.name_en);
        if (!n.empty()) t.units_by_name[n].push_back({u.id, u.loc});
    }
    for (const TechRow& r : rules.techs()) {
        std::string n = norm(r.name_en.empty() ? r.name : r.name_en);
        if (!n.empty()) t.techs_by_name[n].push_back({r.id, r.civ});
    }
    // Has to follow the loop over the units, because unit_named reads the names gathered there. A
    // name the rules lack is dropped, so a line of three names with one unknown keeps two ids, and
    // a word with none keeps an empty list.
    for (const auto& [word, names] : UNITS) {
        std::vector<int> ids;
        for (const std::string& name : names) {
            const int id = unit_named(name);
            if (id >= 0) ids.push_back(id);
        }
        t.units.emplace(word, std::move(ids));
    }
}

// Clears the source as well, so the next setup builds again even for the same rules.
void AiNames::reset() { tables() = Tables{}; }

bool AiNames::built() { return tables().source != nullptr; }

// Gives the first row of that name whose loc is not negative, or the first row if there is none.
// With rows of loc -1 and then 87 the second is chosen. An unknown name gives -1.
int AiNames::unit_named(std::string_view name) {
    const Tables& t = tables();
    auto it = t.units_by_name.find(norm(name));
    if (it == t.units_by_name.end() || it->second.empty()) return -1;
    for (const Tables::Named& n : it->second)
        if (n.loc >= 0) return n.id;
    return it->second.front().id;
}

std::vector<int> AiNames::unit_ids(std::string_view word, int civ) {
    constexpr std::string_view UNIQUE_WORD = "my-unique-unit";
    // Compares the beginning only, so the bare word gives the base unit and any longer word
    // starting with it gives the base unit followed by its elite form. Only this branch uses civ.
    if (word.substr(0, UNIQUE_WORD.size()) == UNIQUE_WORD) {
        auto u = UNIQUE.find(civ);
        if (u == UNIQUE.end()) return {};
        if (word.size() == UNIQUE_WORD.size()) return {unit_named(u->second)};
        return {unit_named(u->second), unit_named("Elite " + u->second)};
    }
    const Tables& t = tables();
    auto it = t.units.find(std::string(word));
    return it == t.units.end() ? std::vector<int>{} : it->second;
}

// A tech of the asked civilization wins wherever it stands in the list; otherwise the first one
// with a negative civ, open to all, is taken. With id 10 at civ -1 and id 20 at civ 5, civ 5 gets
// 20 and civ 3 gets 10. A tech that belongs only to other civilizations gives -1.
int AiNames::tech_id_named(std::string_view name, int civ) {
    const Tables& t = tables();
    auto it = t.techs_by_name.find(norm(name));
    if (it == t.techs_by_name.end()) return -1;
    int any = -1;
    for (const Tables::Tech& r : it->second) {
        if (r.civ == civ) return r.id;
        if (r.civ < 0 && any < 0) any = r.id;
    }
    return any;
}

int AiNames::tech_id(std::string_view word, int civ) {
    Tables& t = tables();
    std::pair<std::string, int> key{std::string(word), civ};
    if (auto hit = t.tech_cache.find(key); hit != t.tech_cache.end()) return hit->second;
    std::string name;
    if (auto a = TECH_ALIASES.find(word); a != TECH_ALIASES.end()) {
        name = a->second;
    } else {
        // substr stops at the end of the word, so one shorter than three characters is handled
        // too. ri-loom becomes loom, and a word without the prefix is used whole.
        name = std::string(word.substr(0, 3) == "ri-" ? word.substr(3) : word);
    }
    // A miss is cached as -1 like any other answer, so a script repeating an unknown word does not
    // search again. Once the cache is full, new words are still answered but worked out each time.
    const int id = tech_id_named(name, civ);
    // The cache is bounded: scripts may ask for any number of made-up words.
    if (t.tech_cache.size() < 4096) t.tech_cache.emplace(std::move(key), id);
    return id;
}

// Works without setup. The word must match exactly, since norm is not applied, and an unknown one
// gives an empty string.
std::string AiNames::building_kind(std::string_view word) {
    auto it = BUILDINGS.find(word);
    return it == BUILDINGS.end() ? std::string() : it->second;
}

}  // namespace quill
