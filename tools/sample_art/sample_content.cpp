/*
 * Assembles the whole sample rule set in memory from fixed tables and a few generators.
 * SampleContent::make fills the civilizations first, then lets the unit, technology and graphics
 * builders work on the same object, and ends with terrains, the technology tree and the texts. The
 * tree and the texts are derived from units and technologies already stored there, so they have to
 * run late. The civilization and terrain tables are read by position. The lookups at the end
 * search the finished lists by identifier.
 */
#include "sample_art/sample_content.h"

#include <algorithm>
#include <set>

#include "importer/rules_builder.h"
#include "sample_art/sample_graphics.h"
#include "sample_art/sample_techs.h"
#include "sample_art/sample_units.h"

namespace quill {

namespace {

// Index 0 is Gaia and 1 to CIVS are the playable civilizations, the same numbering as CIV_STYLE.
const auto& CIV_NAMES = RulesBuilder::CIV_NAMES;

// Architecture style of each civilization, Gaia first.
constexpr int CIV_STYLE[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 1, 2, 0, 0, 4, 4, 1, 2};

// Texts of one playable civilization. Gaia has none, so civilization n reads row n - 1, and the
// rows must keep the order of CIV_NAMES.
struct CivText {
    const char* kind;
    const char* bonus;
    const char* unique_unit;
    const char* unique_tech;
    const char* story;
};

// Short descriptions in the classic layout: bold toggles and <br> line marks.
const CivText CIV_TEXTS[] = {
    {"Foot archer civilization", "Town Centers work 10% faster", "Longbowman", "Yeomen",
     "Their archers trained on the village greens from Ávila to the northern fens."},
    {"Cavalry civilization", "Farms start with more food", "Throwing Axeman", "Bearded Axe",
     "Lords raised the Château on every river crossing."},
    {"Infantry civilization", "Infantry cost less wood", "Huskarl", "Anarchy",
     "Wanderers who settled wherever the grazing was good."},
    {"Infantry civilization", "Monks +10% hit points", "Teutonic Knight", "Crenellations",
     "Their knights answered to the Hochmeister of the order."},
    {"Infantry civilization", "Fishing ships twice the hit points", "Samurai", "Kataparuto",
     "The long years of the Ōnin war made every lord a soldier."},
    {"Archer civilization", "Farms start with more food", "Chu Ko Nu", "Rocketry",
     "Ancient empire of canals and granaries."},
    {"Defensive civilization", "Buildings +10% hit points", "Cataphract", "Logistica",
     "Heirs of the old capital on the straits."},
    {"Cavalry civilization", "Town Centers +10% hit points", "War Elephant", "Mahouts",
     "Masters of the high plateau and its roads."},
    {"Camel civilization", "Market trades cost less", "Mameluke", "Zealotry",
     "Caravans crossed their deserts from oasis to oasis."},
    {"Gunpowder civilization", "Gunpowder units +5 hit points", "Janissary", "Artillery",
     "Their guns broke walls that had stood a thousand years."},
    {"Infantry and naval civilization", "Infantry +5 hit points", "Berserk", "Berserkergang",
     "Longships carried them up every river of the north."},
    {"Cavalry archer civilization", "Cavalry archers fire faster", "Mangudai", "Drill",
     "Riders of the endless steppe."},
    {"Infantry and siege civilization", "Infantry move faster", "Woad Raider", "Furor Celtica",
     "Forest peoples of the western isles."},
    {"Gunpowder and monk civilization", "Builders work faster", "Conquistador", "Supremacy",
     "From Castilla to the New World, their captains sought gold."},
    {"Infantry civilization", "Villagers carry more", "Jaguar Warrior", "Garland Wars",
     "The lake city rose on causeways and floating gardens."},
    {"Archer civilization", "One more villager at the start", "Plumed Archer", "El Dorado",
     "Builders of stepped temples deep in the forest."},
    {"Cavalry civilization", "No houses needed", "Tarkan", "Atheism", "Horsemen who lived in their saddles."},
    {"Tower and naval civilization", "Villagers see farther", "War Wagon", "Shinkichon",
     "Their turtle ships guarded the southern straits."},
};

// Units and technologies that arrived with the expansion: their texts live in its library.
bool expansion_unit(int id) {
    // Listing an id here moves the unit's name and help from the base library to the expansion
    // one.
    static const std::set<int> X1 = {771, 773, 725, 726, 763, 765, 755, 757, 827, 829, 753, 752, 831, 832, 775};
    return X1.count(id) > 0;
}

// Zero amounts are skipped and the comma goes in only once something is written, so {60, 0, 0, 20}
// gives "60 food, 20 gold" and a free unit gives an empty string.
std::string cost_text(const std::array<int, 4>& cost) {
    static const char* const NAMES[] = {"food", "wood", "stone", "gold"};
    std::string out;
    for (int r = 0; r < 4; ++r) {
        if (!cost[std::size_t(r)]) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(cost[std::size_t(r)]) + " " + NAMES[r];
    }
    return out;
}

// Builds a help text from the unit's numbers, for units that bring none of their own. The second
// bold mark switches bold off again. Attack shows just the first armour class entry, and range
// loses its fraction, so 7.5 reads as 7.
std::string unit_help(const SampleContent::Unit& u) {
    std::string verb = u.type == 80 ? "Build" : "Create";
    std::string text = verb + " <b>" + u.name + "<b>";
    const std::string cost = cost_text(u.cost);
    if (!cost.empty()) text += " (" + cost + ")";
    text += "<br>Hit points " + std::to_string(u.hp);
    if (!u.atk.empty()) text += ", attack " + std::to_string(u.atk[0].second);
    if (u.range > 0) text += ", range " + std::to_string(int(u.range));
    return text + ".";
}

void make_terrains(SampleContent& c) {
    struct Row {
        const char* name;
        int slp;
        int priority;
        int mode;
        int color;
    };
    // clang-format off
    const Row ROWS[SampleContent::TERRAINS] = {
        {"Grass", 15001, 70, 0, 16},     {"Water", 15002, 10, 3, 23},     {"Beach", 15017, 30, 2, 194},
        {"Dirt3", 15007, 52, 0, 117},    {"Shallows", 15014, 20, 1, 62},  {"Leaves", 15011, 60, 0, 100},
        {"Dirt", 15000, 50, 0, 114},     {"Farm", 15004, 55, 4, 112},     {"Farm Dead", 15005, 54, 4, 111},
        {"Grass3", 15008, 72, 0, 18},    {"Forest", 15010, 90, 5, 52},    {"Dirt2", 15006, 51, 0, 116},
        {"Grass2", 15009, 71, 0, 17},    {"Palm Desert", 15013, 91, 5, 54}, {"Desert", 15018, 40, 0, 197},
        {"Unused", 15019, 0, 0, 0},      {"Grass Other", 15012, 73, 0, 19}, {"Jungle", 15025, 92, 5, 53},
        {"Bamboo", 15026, 93, 5, 55},    {"Pine Forest", 15027, 94, 5, 56}, {"Oak Forest", 15028, 95, 5, 57},
        {"Snow Forest", 15029, 96, 5, 58}, {"Water2", 15015, 8, 7, 21},   {"Water3", 15016, 9, 7, 22},
        {"Road", 15030, 80, 6, 120},     {"Road Broken", 15031, 81, 6, 121}, {"Ice", 15032, 35, 2, 159},
        {"Foundation", 15033, 56, 0, 113}, {"Water Bridge", 15034, 11, 3, 23}, {"Farm 2", 15021, 57, 4, 112},
        {"Farm 3", 15022, 58, 4, 112},   {"Farm 4", 15023, 59, 4, 112},   {"Snow", 15035, 65, 0, 207},
        {"Snow Dirt", 15036, 64, 0, 206}, {"Snow Grass", 15037, 66, 0, 205}, {"Ice 2", 15038, 36, 2, 158},
        {"Snow Found", 15039, 63, 0, 204}, {"Ice Beach", 15040, 37, 2, 157}, {"Road Snow", 15041, 82, 6, 122},
        {"Road Moss", 15042, 83, 6, 123}, {"KOH", 15043, 84, 0, 124},     {"Unused 2", 15044, 0, 0, 0},
    };
    // clang-format on
    for (int t = 0; t < SampleContent::TERRAINS; ++t) {
        const Row& r = ROWS[t];
        SampleContent::Terrain terrain;
        // The row position becomes the terrain id, and the water, shore and tree tests below name
        // terrains by that number. Inserting a row in the middle would make them point at the
        // wrong terrains.
        terrain.id = t;
        // Priority 0 doubles as the off switch: rows 15 and 41 are stored but disabled, which
        // keeps the numbers of the rows around them.
        terrain.enabled = r.priority > 0;
        terrain.name = r.name;
        terrain.file = "g" + std::to_string(r.slp);
        terrain.slp = r.slp;
        terrain.blend_priority = r.priority;
        terrain.blend_mode = r.mode;
        // The medium and low colours are the next two numbers down, stopped at 0: 16 gives 16, 15,
        // 14, and 0 gives three zeros.
        terrain.colors = {r.color, r.color > 0 ? r.color - 1 : 0, r.color > 1 ? r.color - 2 : 0};
        // The is_water test below repeats this list, so a new water terrain has to be added in
        // both places.
        const bool water = t == 1 || t == 22 || t == 23 || t == 28;
        terrain.animated = water;
        terrain.anim_frames = water ? 8 : 0;
        c.terrains.push_back(std::move(terrain));
    }
    // Restrictions: 0 anything, 1 land, 2 beach and land, 3 water, 4 docks, 5 land buildings, 6 air.
    auto is_water = [](int t) { return t == 1 || t == 22 || t == 23 || t == 28; };
    auto is_shore = [](int t) { return t == 2 || t == 4 || t == 37; };
    auto is_tree = [](int t) { return t == 10 || t == 13 || (t >= 17 && t <= 21); };
    // Each pass makes one restriction with a factor for every terrain. Restrictions 0 and 6 fall
    // to the default case and keep 1 everywhere.
    for (int r = 0; r < 7; ++r) {
        std::vector<float> row;
        for (int t = 0; t < SampleContent::TERRAINS; ++t) {
            float f = 1.0f;
            switch (r) {
                case 1: f = is_water(t) || is_tree(t) ? 0.0f : 1.0f; break;
                // Shore terrains pass at half the factor, and trees are not held back here as they
                // are under restriction 1.
                case 2: f = is_water(t) ? 0.0f : (is_shore(t) ? 0.5f : 1.0f); break;
                case 3: f = is_water(t) || t == 4 ? 1.0f : 0.0f; break;
                case 4: f = is_water(t) || is_shore(t) ? 1.0f : 0.0f; break;
                // Shallows are closed to land buildings, and terrains 7 and 8 get a quarter. The
                // other farm rows, 29 to 31, keep 1.
                case 5: f = is_water(t) || is_tree(t) || t == 4 ? 0.0f : (t == 7 || t == 8 ? 0.25f : 1.0f); break;
                default: break;
            }
            row.push_back(f);
        }
        c.restrictions.push_back(std::move(row));
    }
}

// Turns the flat lists into tree nodes. Building nodes come from the ages, so a building no age
// lists gets none; units and technologies are picked by the building they belong to. Needs c.ages,
// c.units and c.techs filled beforehand.
void make_tree(SampleContent& c) {
    for (const SampleContent::AgeNode& age : c.ages) {
        for (int b : age.buildings) {
            SampleContent::TreeNode node;
            node.id = b;
            node.age = age.id;
            // Age 0 asks for no technology. Later ages map to 100 plus their number, so age 2
            // requires technology 102.
            node.required_tech = age.id == 0 ? -1 : 100 + age.id;
            for (const SampleContent::Unit& u : c.units)
                if (u.loc == b && u.type == 70) node.unlocks.push_back(u.id);
            c.building_tree.push_back(std::move(node));
        }
    }
    for (const SampleContent::Unit& u : c.units) {
        // Leaves out units without a training place and those placed at SampleUnits::BUILDER. The
        // list stops at 255 nodes, and units met after that get no node.
        if (u.type != 70 || u.loc < 0 || u.loc == SampleUnits::BUILDER || c.unit_tree.size() >= 255) continue;
        c.unit_tree.push_back({u.id, 0, u.loc, -1, {}});
    }
    for (const SampleContent::Tech& t : c.techs) {
        // A technology without a name or a research building stays out of the tree; the same limit
        // of 255 applies.
        if (t.loc < 0 || t.name.empty() || c.tech_tree.size() >= 255) continue;
        // Only the first prerequisite is recorded, or -1 when there is none.
        c.tech_tree.push_back({t.id, 0, t.loc, t.req.empty() ? -1 : t.req[0], {}});
    }
}

// Files each text under a base number plus the identifier: unit 75 has its name at 5075 and its
// help at 26075. A text the unit or technology brings itself wins over the generated one.
void make_strings(SampleContent& c) {
    for (const SampleContent::Unit& u : c.units) {
        auto& lib = expansion_unit(u.id) ? c.strings_x1 : c.strings_base;
        lib[SampleContent::UNIT_NAME_BASE + u.id] = u.name;
        lib[SampleContent::UNIT_HELP_BASE + u.id] = u.help.empty() ? unit_help(u) : u.help;
    }
    for (const SampleContent::Tech& t : c.techs) {
        if (t.name.empty()) continue;
        // Civilizations from 14 on use the expansion library. A technology tied to no civilization
        // has -1 here and so stays in the base library.
        auto& lib = t.civ >= 14 ? c.strings_x1 : c.strings_base;
        lib[SampleContent::TECH_NAME_BASE + t.id] = t.name;
        std::string help = t.help.empty() ? "Research <b>" + t.name + "<b>." : t.help;
        lib[SampleContent::TECH_HELP_BASE + t.id] = help;
    }
    for (int n = 1; n <= SampleContent::CIVS; ++n) {
        const CivText& t = CIV_TEXTS[n - 1];
        auto& lib = n >= 14 ? c.strings_x1 : c.strings_base;
        const std::string name = CIV_NAMES[std::size_t(n)];
        lib[RulesBuilder::CIV_NAME_BASE + n] = name;
        lib[RulesBuilder::CIV_TEXT_BASE + n] = "<b>" + name + "<b><br>" + t.kind + "<br><br>" + t.bonus +
                                               "<br><br><b>Unique unit:<b> " + t.unique_unit +
                                               "<br><b>Unique technology:<b> " + t.unique_tech + "<br><br><i>" +
                                               t.story + "</i>";
    }
    // The base library's early spelling, which the patch corrects.
    c.strings_base[SampleContent::UNIT_NAME_BASE + 75] = "Man at Arms";
    // Both spellings are set after the unit loop, which would otherwise put the unit's own name
    // back over the base entry. The patch uses the same number, 5075, in its own map, so the two
    // texts exist side by side.
    c.strings_p1[SampleContent::UNIT_NAME_BASE + 75] = "Man-at-Arms";
    c.strings_p1[SampleContent::TECH_HELP_BASE + 22] = "Villagers +15 hit points, +1 melee armour, +2 pierce armour "
                                                       "(corrected in the patch).";
}

}  // namespace

SampleContent SampleContent::make(Scale scale) {
    SampleContent c;
    for (int n = 0; n <= CIVS; ++n) {
        Civ civ;
        civ.name = CIV_NAMES[std::size_t(n)];
        civ.style = CIV_STYLE[n];
        // All 198 slots start at zero, and any index set below must stay under that size.
        civ.resources.assign(198, 0.0f);
        civ.resources[0] = 200;   // food
        civ.resources[1] = 200;   // wood
        civ.resources[2] = 150;   // stone
        civ.resources[3] = 100;   // gold
        civ.resources[4] = 5;     // housing before any house
        civ.resources[32] = 200;  // population limit
        c.civs.push_back(std::move(civ));
    }
    // Valid only after the loop, since it needs entry 14 to exist. The display name is left as it
    // was.
    c.civs[14].record_name = "Españoles";
    // Units have to exist before the graphics step, which walks c.units and writes graphic and
    // sound ids into them.
    c.units = SampleUnits::make(scale);
    SampleTechs::make(c, scale);
    SampleGraphics::make(c);
    make_terrains(c);
    make_tree(c);
    make_strings(c);
    return c;
}

// A civilization number outside the list counts as style 0, and the style is clamped to the idle
// array. Civilization 15 has style 4 and so gets idle[4].
int SampleContent::idle_of(const Unit& u, int civ) const {
    const int style = civ >= 0 && civ < int(civs.size()) ? civs[std::size_t(civ)].style : 0;
    return u.idle[std::size_t(std::clamp(style, 0, STYLES - 1))];
}

// Binary search, correct only while units stays sorted by ascending id. An unknown id gives null.
// The pointer aims into the vector, so adding or removing units can invalidate it.
const SampleContent::Unit* SampleContent::unit(int id) const {
    auto it = std::lower_bound(units.begin(), units.end(), id, [](const Unit& u, int v) { return u.id < v; });
    return it != units.end() && it->id == id ? &*it : nullptr;
}

// The same search over techs, with the same need for sorted ids and the same limit on how long the
// pointer lasts.
const SampleContent::Tech* SampleContent::tech(int id) const {
    auto it = std::lower_bound(techs.begin(), techs.end(), id, [](const Tech& t, int v) { return t.id < v; });
    return it != techs.end() && it->id == id ? &*it : nullptr;
}

}  // namespace quill
