/*
 * Fills the sample content's technology table, its effect bundles, each civilization's tech tree
 * and team bonus, and the age lists. Small helper functions build effects, the groups below turn
 * them into rows, and one shared builder turns each row into a technology and stores its effects
 * as a bundle that the technology refers to by index. The content's units have to be in place
 * first, because building rows look up their research markers and unique unit names there. Row
 * order within a building decides the button numbers, and the table is sorted by identifier only
 * after the last row has gone in.
 */
#include "sample_art/sample_techs.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>

namespace quill {

namespace {

using Effect = SampleContent::Effect;
using Tech = SampleContent::Tech;

// These helpers build effects by position: a type number, three whole-number operands and a float
// amount. An operand that a type doesn't use is -1, so unit effects leave the class at -1 and
// class effects leave the unit at -1. Enable and disable share type 2 and differ only in the 1 or
// 0 of the third field.
Effect enable(int unit) { return {2, unit, 1, -1, 0}; }
Effect disable(int unit) { return {2, unit, 0, -1, 0}; }
Effect upgrade(int from, int to) { return {3, from, to, -1, 0}; }
// Setting and adding share type 1; the third field is 0 to replace the value and 1 to add to it.
// Multiplying is a type of its own, 6, with that field unused.
Effect set_value(int value, float v) { return {1, value, 0, -1, v}; }
Effect add_value(int value, float v) { return {1, value, 1, -1, v}; }
Effect mul_value(int value, float f) { return {6, value, -1, -1, f}; }
Effect add_unit(int unit, int attr, float v) { return {4, unit, -1, attr, v}; }
Effect mul_unit(int unit, int attr, float f) { return {5, unit, -1, attr, f}; }
Effect add_class(int cls, int attr, float v) { return {4, -1, cls, attr, v}; }
Effect mul_class(int cls, int attr, float f) { return {5, -1, cls, attr, f}; }
Effect set_class(int cls, int attr, float v) { return {0, -1, cls, attr, v}; }
// The technology's identifier travels in the float field, not in an operand as units and classes
// do, so forbid(384) gives an amount of 384.0.
Effect forbid(int tech) { return {102, -1, -1, -1, float(tech)}; }
// Attack (9) and armour (8) amounts pack the armour class above the low byte.
float packed(int armour_class, int amount) { return float(armour_class * 256 + amount); }

// Attribute numbers, for the attr argument of the unit and class helpers. The numbers in the next
// group are for the value helpers instead. Both are plain ints, so mixing them up compiles without
// complaint.
constexpr int HP = 0, LOS = 1, SPEED = 5, ARMOUR = 8, ATTACK = 9, RELOAD = 10, ACCURACY = 11, RANGE = 12, WORK = 13,
              CAPACITY = 14, MIN_RANGE = 20, WOOD_COST = 104;
// Indexes of civilization-wide values, taken by set_value, add_value and mul_value.
constexpr int AGE_VALUE = 6, FARM_FOOD = 36, MARKET_FEE = 78, FAITH_RATE = 35, CONVERT_MONKS = 27,
              CONVERT_BUILDINGS = 28;

// Unit identifiers of buildings, used as a row's location and as the argument of marker. Units and
// technologies are numbered separately and overlap: enable(101) opens the stable, while 101 in a
// requirement list means the Feudal Age. RANGE_B has its suffix because RANGE is already an
// attribute.
constexpr int TC = 109, MILL = 68, LUMBER = 562, MINING = 584, BLACKSMITH = 103, BARRACKS = 12, RANGE_B = 87,
              STABLE = 101, SIEGE = 49, UNIVERSITY = 209, MONASTERY = 104, MARKET = 84, DOCK = 45, CASTLE = 82;

// One technology as the tables below write it. The rows are filled by position, so adding or
// moving a field shifts the meaning of every braced row. Name and help are bare pointers, so the
// text behind them has to live until Builder::add returns.
struct Row {
    int id;
    const char* name;
    const char* help;
    int loc;
    std::array<int, 4> cost;  // food, wood, stone, gold
    int time;
    // Technologies that count as prerequisites, including the research markers of buildings.
    std::vector<int> req;
    // How many entries of req must be done, which may be fewer than are listed: the Feudal Age
    // lists five building markers and asks for 2.
    int req_count;
    std::vector<Effect> effects;
    // The one civilization that owns the technology, counted from 1; -1, the default, ties it to
    // none.
    int civ = -1;
};

// Appends rows to the content and keeps the button counters between calls, so one builder has to
// serve every group. A second builder would start the numbering at each building again from 1.
class Builder {
public:
    explicit Builder(SampleContent& c) : _c(c) {}

    // A building's marker is the technology number stored on its unit, which lets "this building
    // stands" be listed as a prerequisite. A building that isn't in the content gives -1, and that
    // goes into the requirement list as it is.
    int marker(int building) const {
        const SampleContent::Unit* u = _c.unit(building);
        return u ? u->research_id : -1;
    }

    // Turns a row into a technology and, where it has effects, a bundle. Both are appended without
    // a check for an identifier already in use, so the tables have to keep identifiers unique.
    void add(const Row& r) {
        Tech t;
        t.id = r.id;
        t.name = r.name;
        t.help = r.help;
        int slot = 0;
        // Packs the nonzero costs into the three cost slots in resource order. {175, 50, 0, 0}
        // fills slot 0 with 175 of resource 0 and slot 1 with 50 of resource 1, while {0, 0, 0,
        // 50} puts resource 3 in slot 0. The loop stops at three slots, so a row with four nonzero
        // costs would lose its gold.
        for (int res = 0; res < 4 && slot < 3; ++res) {
            if (!r.cost[std::size_t(res)]) continue;
            t.cost_type[std::size_t(slot)] = res;
            t.cost_amount[std::size_t(slot)] = r.cost[std::size_t(res)];
            t.cost_enabled[std::size_t(slot)] = true;
            ++slot;
        }
        t.time = r.time;
        t.loc = r.loc;
        t.req = r.req;
        t.req_count = r.req_count;
        t.civ = r.civ;
        // Card order at each building; techs without a building have no card.
        t.button = r.loc >= 0 ? std::min(++_buttons[r.loc], 127) : 0;
        // Only the three age advances at the town center get type 2. The location test matters as
        // well as the identifier range, and other town center rows such as Loom stay at 0.
        t.tech_type = r.loc == TC && r.id >= 101 && r.id <= 103 ? 2 : 0;
        if (!r.effects.empty()) {
            // The index is the bundle count before the push, which is where the new bundle lands.
            // Swapping these two statements would point each technology one bundle too far. A row
            // without effects skips this and keeps the default effect of Tech.
            t.effect = int(_c.bundles.size());
            _c.bundles.push_back({r.name[0] ? r.name : "hidden", r.effects});
        }
        _c.techs.push_back(std::move(t));
    }

private:
    // Held by reference, so the content must outlive the builder.
    SampleContent& _c;
    // Last button given out at each building. A building seen for the first time starts at 0, so
    // its first technology gets button 1.
    std::map<int, int> _buttons;
};

// Unit classes that each blacksmith line improves.
const std::initializer_list<int> MELEE_CLASSES = {6, 12, 47, 50, 23};
// The class lists overlap: 36 is both here and among the archers, and 12, 47 and 23 are also melee
// classes. Units of such a class gain from both lines. Bloodlines and Husbandry use this list too,
// so a change here reaches beyond the blacksmith.
const std::initializer_list<int> RIDERS = {12, 47, 36, 23};
const std::initializer_list<int> ARCHERS = {0, 36, 44};

// Gives one effect per class, in list order. With multiply set, v is a factor; without it, v is an
// amount to add. Leaving the flag off a 1.1 speed factor would therefore add 1.1 to the speed
// instead of raising it by a tenth.
std::vector<Effect> on_classes(std::initializer_list<int> classes, int attr, float v, bool multiply = false) {
    std::vector<Effect> out;
    for (int cls : classes) out.push_back(multiply ? mul_class(cls, attr, v) : add_class(cls, attr, v));
    return out;
}

// Joins effect lists in the order given, so that single effects can follow a per-class run inside
// one row.
std::vector<Effect> join(std::initializer_list<std::vector<Effect>> parts) {
    std::vector<Effect> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// These rows come first, so the three ages hold town center buttons 1 to 3 and the free row below
// takes 4, which leaves Loom with 5.
void age_techs(Builder& b) {
    // Has no building, cost, time or prerequisite. It gives the market fee and the faith rate the
    // starting values that Guilds and Illumination later change.
    b.add({SampleTechs::DARK_AGE,
           "Dark Age",
           "The first age: every civilization starts in it.",
           -1,
           {},
           0,
           {},
           0,
           {set_value(AGE_VALUE, 0), set_value(MARKET_FEE, 0.3f), set_value(FAITH_RATE, 1.0f), {255, -1, -1, -1, 0}}});
    // Any two of the five Dark Age building markers are enough. The upgrades swap buildings for
    // their next form, and each later age picks up where the last one stopped: the town center
    // goes 109 to 71 here, then 71 to 141, then 141 to 142.
    b.add({101,
           "Feudal Age",
           "Advance to the <b>Feudal Age<b>. Needs 2 Dark Age buildings.<br>Opens the archery range, stable, "
           "blacksmith and market.",
           TC,
           {500, 0, 0, 0},
           130,
           {b.marker(MILL), b.marker(BARRACKS), b.marker(LUMBER), b.marker(MINING), b.marker(DOCK)},
           2,
           {set_value(AGE_VALUE, 1),
            upgrade(109, 71),
            upgrade(70, 463),
            upgrade(12, 498),
            upgrade(68, 129),
            upgrade(562, 563),
            upgrade(584, 585),
            enable(87),
            enable(101),
            enable(103),
            enable(84),
            enable(117),
            enable(199),
            enable(93),
            enable(4),
            enable(7),
            enable(448),
            enable(17),
            enable(539),
            enable(529),
            enable(527),
            enable(128)}});
    // The count of 3 covers the Feudal Age itself and two of the four buildings. Those buildings
    // are opened by technology 101, so the age is among the three. The Imperial Age counts the
    // same way.
    b.add({102,
           "Castle Age",
           "Advance to the <b>Castle Age<b>. Needs 2 Feudal Age buildings.<br>Opens the castle, monastery, "
           "university and siege workshop.",
           TC,
           {800, 0, 0, 200},
           160,
           {101, b.marker(RANGE_B), b.marker(STABLE), b.marker(BLACKSMITH), b.marker(MARKET)},
           3,
           {set_value(AGE_VALUE, 2),
            upgrade(71, 141),
            upgrade(463, 464),
            upgrade(129, 130),
            upgrade(563, 564),
            upgrade(585, 586),
            enable(82),
            enable(104),
            enable(209),
            enable(49),
            enable(109),
            enable(38),
            enable(39),
            enable(329),
            enable(125),
            enable(35),
            enable(280),
            enable(279),
            enable(440),
            enable(844)}});
    b.add({103,
           "Imperial Age",
           "Advance to the <b>Imperial Age<b>. Needs 2 Castle Age buildings.<br>Opens the wonder and the "
           "trebuchet.",
           TC,
           {1000, 0, 0, 800},
           190,
           {102, b.marker(CASTLE), b.marker(UNIVERSITY), b.marker(MONASTERY), b.marker(SIEGE)},
           3,
           {set_value(AGE_VALUE, 3), upgrade(141, 142), upgrade(464, 465), upgrade(130, 131), upgrade(564, 565),
            upgrade(586, 587), enable(276), enable(331), enable(42)}});
    // Free once the Feudal Age is in: the watch tower and the gate.
    b.add({SampleTechs::FREE_BUTTON, "", "", TC, {}, 0, {101}, 1, {enable(79), enable(487)}});
    // Free once a mill stands: farms.
    b.add({650, "", "", -1, {}, 0, {b.marker(MILL)}, 1, {enable(50)}});
}

void economy_techs(Builder& b) {
    // Shared by Double-Bit Axe and Bow Saw. The factors multiply, so with the 1.1 of Two-Man Saw
    // the whole line comes to 1.2 x 1.2 x 1.1, about 1.58 times the starting rate.
    const std::vector<Effect> villagers_rate_up = {mul_unit(123, WORK, 1.2f), mul_unit(218, WORK, 1.2f)};
    // Armour is added once per armour class: packed(4, 1) is 1025 for melee and packed(3, 2) is
    // 770 for pierce.
    b.add({22,
           "Loom",
           "Villagers +15 hit points, +1 melee armour, +2 pierce armour.",
           TC,
           {0, 0, 0, 50},
           25,
           {},
           0,
           {add_class(4, HP, 15), add_class(4, ARMOUR, packed(4, 1)), add_class(4, ARMOUR, packed(3, 2))}});
    b.add({213,
           "Wheelbarrow",
           "Villagers move 10% faster and carry 25% more.",
           TC,
           {175, 50, 0, 0},
           75,
           {101},
           1,
           {mul_class(4, SPEED, 1.1f), add_class(4, CAPACITY, 3)}});
    // Lists both the previous step and the age with a count of 2, so both are needed. The later
    // steps of the other lines follow the same pattern. Its +5 comes on top of Wheelbarrow's +3,
    // for +8 carried in all.
    b.add({249,
           "Hand Cart",
           "Villagers move 10% faster and carry 50% more.",
           TC,
           {300, 200, 0, 0},
           55,
           {213, 102},
           2,
           {mul_class(4, SPEED, 1.1f), add_class(4, CAPACITY, 5)}});
    b.add({8, "Town Watch", "Buildings +4 line of sight.", TC, {75, 0, 0, 0}, 25, {101}, 1, {add_class(3, LOS, 4)}});
    b.add({280,
           "Town Patrol",
           "Buildings +4 line of sight.",
           TC,
           {300, 0, 0, 100},
           40,
           {8, 102},
           2,
           {add_class(3, LOS, 4)}});
    b.add({14, "Horse Collar", "Farms +75 food.", MILL, {75, 75, 0, 0}, 20, {101}, 1, {add_value(FARM_FOOD, 75)}});
    b.add({13,
           "Heavy Plow",
           "Farms +125 food; farmers carry 1 more.",
           MILL,
           {125, 125, 0, 0},
           40,
           {14, 102},
           2,
           {add_value(FARM_FOOD, 125), add_unit(214, CAPACITY, 1), add_unit(259, CAPACITY, 1)}});
    // The farm steps add up rather than replace each other: 75, 125 and 175 make 375 extra food
    // once all three are in.
    b.add({12,
           "Crop Rotation",
           "Farms +175 food.",
           MILL,
           {250, 250, 0, 0},
           70,
           {13, 103},
           2,
           {add_value(FARM_FOOD, 175)}});
    b.add({202,
           "Double-Bit Axe",
           "Lumberjacks work 20% faster.",
           LUMBER,
           {100, 50, 0, 0},
           25,
           {101},
           1,
           villagers_rate_up});
    b.add({203,
           "Bow Saw",
           "Lumberjacks work 20% faster.",
           LUMBER,
           {150, 100, 0, 0},
           50,
           {202, 102},
           2,
           villagers_rate_up});
    b.add({221,
           "Two-Man Saw",
           "Lumberjacks work 10% faster.",
           LUMBER,
           {300, 200, 0, 0},
           100,
           {203, 103},
           2,
           {mul_unit(123, WORK, 1.1f), mul_unit(218, WORK, 1.1f)}});
    b.add({55,
           "Gold Mining",
           "Gold miners work 15% faster.",
           MINING,
           {100, 75, 0, 0},
           30,
           {101},
           1,
           {mul_unit(579, WORK, 1.15f), mul_unit(581, WORK, 1.15f)}});
    b.add({278,
           "Stone Mining",
           "Stone miners work 15% faster.",
           MINING,
           {100, 75, 0, 0},
           30,
           {101},
           1,
           {mul_unit(124, WORK, 1.15f), mul_unit(220, WORK, 1.15f)}});
    b.add({182,
           "Gold Shaft Mining",
           "Gold miners work 15% faster.",
           MINING,
           {200, 100, 0, 0},
           75,
           {55, 102},
           2,
           {mul_unit(579, WORK, 1.15f), mul_unit(581, WORK, 1.15f)}});
    b.add({279,
           "Stone Shaft Mining",
           "Stone miners work 15% faster.",
           MINING,
           {200, 100, 0, 0},
           75,
           {278, 102},
           2,
           {mul_unit(124, WORK, 1.15f), mul_unit(220, WORK, 1.15f)}});
    b.add({23, "Coinage", "Tribute costs less.", MARKET, {200, 0, 0, 100}, 50, {102}, 1, {set_value(46, 0.2f)}});
    // Coinage and Banking both set value 46 outright, so the later one wins. Requiring Coinage
    // (23) keeps the order right; if Coinage could come second, it would put the 0.2 back.
    b.add({17, "Banking", "Tribute is free.", MARKET, {0, 0, 200, 300}, 60, {23, 103}, 2, {set_value(46, 0)}});
    // Takes 0.15 off the 0.3 that the Dark Age sets, which halves the fee.
    b.add({15,
           "Guilds",
           "Trading at the market costs less.",
           MARKET,
           {300, 0, 0, 200},
           60,
           {103},
           1,
           {add_value(MARKET_FEE, -0.15f)}});
    b.add({48,
           "Caravan",
           "Trade units move 50% faster.",
           MARKET,
           {200, 0, 0, 200},
           40,
           {102},
           1,
           {mul_unit(128, SPEED, 1.5f), mul_unit(204, SPEED, 1.5f), mul_unit(17, SPEED, 1.5f)}});
    b.add({19,
           "Cartography",
           "Allies share their line of sight.",
           MARKET,
           {100, 0, 0, 100},
           60,
           {101},
           1,
           {set_value(50, 1)}});
    b.add({65,
           "Gillnets",
           "Fishing ships work 25% faster.",
           DOCK,
           {150, 200, 0, 0},
           45,
           {102},
           1,
           {mul_unit(13, WORK, 1.25f)}});
}

// Expands five lines of three steps each into fifteen rows, so a change to a line's classes or
// attribute reaches all three of its steps.
void blacksmith_techs(Builder& b) {
    struct Line {
        int ids[3];
        const char* names[3];
        std::initializer_list<int> classes;
        int attr;
        // The class of the line's main effect, 4 for melee and 3 for missiles. Armour lines also
        // derive their second class from it.
        int armour_class;
        int cost[3][4];
    };
    const Line LINES[] = {
        {{67, 68, 75},
         {"Forging", "Iron Casting", "Blast Furnace"},
         MELEE_CLASSES,
         ATTACK,
         4,
         {{150, 0, 0, 0}, {220, 0, 0, 120}, {275, 0, 0, 225}}},
        {{74, 76, 77},
         {"Scale Mail Armor", "Chain Mail Armor", "Plate Mail Armor"},
         {6, 50},
         ARMOUR,
         4,
         {{100, 0, 0, 0}, {200, 0, 0, 100}, {300, 0, 0, 150}}},
        {{81, 82, 80},
         {"Scale Barding Armor", "Chain Barding Armor", "Plate Barding Armor"},
         RIDERS,
         ARMOUR,
         4,
         {{150, 0, 0, 0}, {250, 0, 0, 150}, {350, 0, 0, 200}}},
        {{199, 200, 201},
         {"Fletching", "Bodkin Arrow", "Bracer"},
         ARCHERS,
         ATTACK,
         3,
         {{100, 0, 0, 50}, {200, 0, 0, 100}, {300, 0, 0, 200}}},
        {{211, 212, 219},
         {"Padded Archer Armor", "Leather Archer Armor", "Ring Archer Armor"},
         ARCHERS,
         ARMOUR,
         3,
         {{100, 0, 0, 0}, {150, 0, 0, 150}, {250, 0, 0, 250}}},
    };
    for (const Line& l : LINES) {
        for (int k = 0; k < 3; ++k) {
            // The first step needs only the Feudal Age. Later steps need the step before and the
            // next age: for Iron Casting k is 1, which gives {67, 102}, and Blast Furnace gets
            // {68, 103}.
            std::vector<int> req = k == 0 ? std::vector<int>{101} : std::vector<int>{l.ids[k - 1], 101 + k};
            // One point per step. Scale Mail Armor, for classes 6 and 50, gets 1025 on each here
            // and 769 on each from the armour branch below, four effects in all.
            std::vector<Effect> eff = on_classes(l.classes, l.attr, packed(l.armour_class, 1));
            if (l.attr == ARMOUR) {
                // Armour lines also give a point against missiles.
                auto more = on_classes(l.classes, ARMOUR, packed(l.armour_class == 4 ? 3 : 4, 1));
                eff.insert(eff.end(), more.begin(), more.end());
            }
            // Tests the line's first identifier, not the current step's, so Fletching, Bodkin
            // Arrow and Bracer each add 1 range, for +3 together.
            if (l.ids[0] == 199) {
                auto range = on_classes(l.classes, RANGE, 1);
                eff.insert(eff.end(), range.begin(), range.end());
            }
            const std::string help = std::string(l.attr == ATTACK ? "+1 attack" : "+1 armour") + " for its units.";
            // Copied element by element because a built-in array can't initialize a std::array.
            const std::array<int, 4> cost = {l.cost[k][0], l.cost[k][1], l.cost[k][2], l.cost[k][3]};
            // The times come out as 40, 55 and 70. Passing the size of req as the count makes
            // every prerequisite compulsory.
            b.add({l.ids[k], l.names[k], help.c_str(), BLACKSMITH, cost, 40 + 15 * k, req, int(req.size()), eff});
        }
    }
}

void military_techs(Builder& b) {
    // Unit upgrades: the technology bears the new unit's name.
    struct Up {
        int id;
        const char* name;
        int loc;
        std::array<int, 4> cost;
        int time;
        std::vector<int> req;
        int from;
        int to;
    };
    // In a line of several steps, each step's from is the to of the step it requires: 74 to 75, 75
    // to 77, 77 to 473, 473 to 567. Keep that chain when inserting a step, or the later upgrade
    // would start from a unit that the earlier one doesn't produce.
    const Up UPS[] = {
        {222, "Man-at-Arms", BARRACKS, {100, 0, 0, 40}, 40, {101}, 74, 75},
        {207, "Long Swordsman", BARRACKS, {200, 0, 0, 65}, 45, {222, 102}, 75, 77},
        {217, "Two-Handed Swordsman", BARRACKS, {300, 0, 0, 100}, 75, {207, 103}, 77, 473},
        {264, "Champion", BARRACKS, {750, 0, 0, 350}, 100, {217, 103}, 473, 567},
        {197, "Pikeman", BARRACKS, {215, 0, 0, 90}, 45, {102}, 93, 358},
        {429, "Halberdier", BARRACKS, {300, 0, 0, 600}, 50, {197, 103}, 358, 359},
        {384, "Elite Eagle Warrior", BARRACKS, {800, 0, 0, 500}, 40, {102}, 753, 752},
        {100, "Crossbowman", RANGE_B, {125, 0, 0, 75}, 35, {102}, 4, 24},
        {237, "Arbalest", RANGE_B, {350, 0, 0, 300}, 50, {100, 103}, 24, 492},
        {98, "Elite Skirmisher", RANGE_B, {0, 230, 0, 130}, 50, {102}, 7, 6},
        {218, "Heavy Cav Archer", RANGE_B, {900, 0, 0, 500}, 50, {103}, 39, 474},
        {254, "Light Cavalry", STABLE, {150, 0, 0, 50}, 45, {102}, 448, 546},
        {428, "Hussar", STABLE, {500, 0, 0, 600}, 50, {254, 103}, 546, 441},
        {209, "Cavalier", STABLE, {300, 0, 0, 300}, 100, {103}, 38, 283},
        {265, "Paladin", STABLE, {1300, 0, 0, 750}, 170, {209, 103}, 283, 569},
        {236, "Heavy Camel", STABLE, {325, 0, 0, 360}, 125, {103}, 329, 330},
        {96, "Capped Ram", SIEGE, {300, 0, 0, 0}, 50, {103}, 35, 422},
        {255, "Siege Ram", SIEGE, {1000, 0, 0, 0}, 75, {96, 103}, 422, 548},
        {257, "Onager", SIEGE, {800, 0, 0, 500}, 75, {103}, 280, 550},
        {320, "Siege Onager", SIEGE, {1450, 0, 0, 1000}, 150, {257, 47}, 550, 588},
        {239, "Heavy Scorpion", SIEGE, {1000, 1100, 0, 0}, 50, {103}, 279, 542},
        {140, "Guard Tower", UNIVERSITY, {100, 0, 250, 0}, 30, {102}, 79, 234},
        {63, "Keep", UNIVERSITY, {500, 350, 0, 0}, 75, {140, 103}, 234, 235},
        {194, "Fortified Wall", UNIVERSITY, {200, 0, 100, 0}, 50, {103}, 117, 155},
        {34, "War Galley", DOCK, {230, 0, 0, 100}, 50, {102}, 539, 21},
        {35, "Galleon", DOCK, {400, 315, 0, 0}, 65, {34, 103}, 21, 442},
        {246, "Fast Fire Ship", DOCK, {0, 280, 0, 250}, 50, {103}, 529, 532},
        {244, "Heavy Demolition Ship", DOCK, {0, 200, 0, 300}, 50, {103}, 527, 528},
        {376, "Elite Cannon Galleon", DOCK, {0, 525, 0, 500}, 30, {37}, 420, 691},
    };
    for (const Up& u : UPS) {
        // Kept in a named string because the row stores only a pointer; the text has to last
        // through the add call below.
        const std::string help = std::string("Upgrades its line to ") + u.name + ".";
        b.add({u.id, u.name, help.c_str(), u.loc, u.cost, u.time, u.req, int(u.req.size()), {upgrade(u.from, u.to)}});
    }
    b.add({215,
           "Squires",
           "Infantry move 10% faster.",
           BARRACKS,
           {200, 0, 0, 0},
           40,
           {102},
           1,
           on_classes({6, 50}, SPEED, 1.1f, true)});
    // A factor of 0.9 on the reload time means faster fire. The speed-up covers all three archer
    // classes, but the accuracy of 100 is set for class 0 alone.
    b.add({437,
           "Thumb Ring",
           "Archers fire faster and never miss.",
           RANGE_B,
           {300, 250, 0, 0},
           45,
           {102},
           1,
           join({on_classes(ARCHERS, RELOAD, 0.9f, true), {set_class(0, ACCURACY, 100)}})});
    b.add({85,
           "Hand Cannon",
           "Train hand cannoneers at the archery range.",
           RANGE_B,
           {700, 0, 0, 400},
           45,
           {47, 103},
           2,
           {enable(5)}});
    b.add({435,
           "Bloodlines",
           "Mounted units +20 hit points.",
           STABLE,
           {150, 0, 0, 100},
           50,
           {101},
           1,
           on_classes(RIDERS, HP, 20)});
    b.add({39,
           "Husbandry",
           "Mounted units move 10% faster.",
           STABLE,
           {250, 0, 0, 0},
           50,
           {102},
           1,
           on_classes(RIDERS, SPEED, 1.1f, true)});
    b.add({50,
           "Masonry",
           "Buildings +10% hit points.",
           UNIVERSITY,
           {0, 175, 150, 0},
           50,
           {102},
           1,
           {mul_class(3, HP, 1.1f), add_class(3, ARMOUR, packed(4, 1))}});
    // Stacks with Masonry, its prerequisite: hit points reach 1.1 x 1.1 = 1.21 times the base, and
    // melee armour gains 2 points.
    b.add({51,
           "Architecture",
           "Buildings +10% hit points.",
           UNIVERSITY,
           {0, 300, 200, 0},
           70,
           {50, 103},
           2,
           {mul_class(3, HP, 1.1f), add_class(3, ARMOUR, packed(4, 1))}});
    b.add({93,
           "Ballistics",
           "Missiles aim at moving targets.",
           UNIVERSITY,
           {0, 300, 0, 175},
           60,
           {102},
           1,
           on_classes(ARCHERS, 19, 1)});
    // Hand Cannon, Bombard Tower, Cannon Galleon and Siege Onager all list 47 as a prerequisite,
    // so renumbering this row means changing them too.
    b.add({47,
           "Chemistry",
           "Missiles +1 attack; opens gunpowder units.",
           UNIVERSITY,
           {300, 0, 0, 200},
           100,
           {103},
           1,
           join({on_classes(ARCHERS, ATTACK, packed(3, 1)), {enable(36)}})});
    b.add(
        {64, "Bombard Tower", "Build bombard towers.", UNIVERSITY, {800, 400, 0, 0}, 60, {47, 103}, 2, {enable(236)}});
    b.add({54,
           "Treadmill Crane",
           "Villagers build 20% faster.",
           UNIVERSITY,
           {0, 200, 300, 0},
           40,
           {102},
           1,
           {mul_unit(118, WORK, 1.2f), mul_unit(212, WORK, 1.2f)}});
    b.add({322,
           "Murder Holes",
           "Towers have no minimum range.",
           UNIVERSITY,
           {200, 0, 200, 0},
           60,
           {102},
           1,
           {set_class(52, MIN_RANGE, 0)}});
    // The attack bonus goes to armour class 16 alone: 16 x 256 + 4 = 4100. Targets without that
    // class aren't covered by it.
    b.add({380,
           "Heated Shot",
           "Towers +4 attack against ships.",
           UNIVERSITY,
           {350, 0, 0, 100},
           30,
           {102},
           1,
           {add_class(52, ATTACK, packed(16, 4))}});
    b.add({377,
           "Siege Engineers",
           "Siege weapons +1 range.",
           UNIVERSITY,
           {500, 600, 0, 0},
           45,
           {103},
           1,
           {add_class(13, RANGE, 1)}});
    b.add({37,
           "Cannon Galleon",
           "Build cannon galleons at the dock.",
           DOCK,
           {0, 400, 0, 315},
           50,
           {103, 47},
           2,
           {enable(420)}});
    b.add({373,
           "Shipwright",
           "Ships cost 20% less wood.",
           DOCK,
           {1000, 0, 0, 300},
           60,
           {103},
           1,
           {mul_class(22, WOOD_COST, 0.8f), mul_class(21, WOOD_COST, 0.8f)}});
    b.add({374,
           "Careening",
           "Ships +1 pierce armour.",
           DOCK,
           {250, 0, 0, 150},
           60,
           {102},
           1,
           {add_class(22, ARMOUR, packed(3, 1))}});
    b.add({375,
           "Dry Dock",
           "Ships move 15% faster.",
           DOCK,
           {600, 0, 0, 400},
           60,
           {374, 103},
           2,
           {mul_class(22, SPEED, 1.15f)}});
    b.add({231, "Sanctity", "Monks +15 hit points.", MONASTERY, {0, 0, 0, 120}, 60, {102}, 1, {add_class(18, HP, 15)}});
    b.add({252,
           "Fervor",
           "Monks move 15% faster.",
           MONASTERY,
           {0, 0, 0, 140},
           50,
           {102},
           1,
           {mul_class(18, SPEED, 1.15f)}});
    b.add({230,
           "Block Printing",
           "Monks convert from 3 tiles farther.",
           MONASTERY,
           {0, 0, 0, 200},
           55,
           {103},
           1,
           {add_class(18, RANGE, 3)}});
    // Raises the faith rate from the 1.0 set in the Dark Age to 1.5. It is a factor, so a
    // different starting rate would scale along with it.
    b.add({233,
           "Illumination",
           "Monks regain their faith 50% faster.",
           MONASTERY,
           {0, 0, 0, 120},
           65,
           {103},
           1,
           {mul_value(FAITH_RATE, 1.5f)}});
    b.add({319,
           "Atonement",
           "Monks may convert enemy monks.",
           MONASTERY,
           {0, 0, 0, 325},
           40,
           {102},
           1,
           {set_value(CONVERT_MONKS, 1)}});
    b.add({316,
           "Redemption",
           "Monks may convert buildings and siege weapons.",
           MONASTERY,
           {0, 0, 0, 475},
           50,
           {102},
           1,
           {set_value(CONVERT_BUILDINGS, 1)}});
    b.add({45, "Faith", "Units resist conversion.", MONASTERY, {750, 0, 0, 1000}, 60, {103}, 1, {set_value(77, 1)}});
    b.add(
        {439, "Heresy", "Converted units die instead.", MONASTERY, {0, 0, 0, 1000}, 60, {102}, 1, {set_value(63, 1)}});
    b.add({438,
           "Theocracy",
           "Only one monk of a group rests after a conversion.",
           MONASTERY,
           {0, 0, 0, 200},
           75,
           {103},
           1,
           {set_value(64, 1)}});
    b.add({441,
           "Herbal Medicine",
           "Garrisoned units heal faster.",
           MONASTERY,
           {0, 0, 0, 350},
           35,
           {102},
           1,
           {mul_value(45, 4)}});
}

// Each civilization: unique unit, its elite form, unique technology and bonus.
struct CivLine {
    int unique_unit;
    int elite_unit;
    int unique_tech;
    const char* tech_name;
    const char* tech_help;
    // Effects of the technology researched at the castle, in contrast to the two lists below,
    // which cost nothing.
    std::vector<Effect> tech_effects;
    // Carried by a hidden technology with no prerequisites, tied to this civilization.
    std::vector<Effect> bonus;
    // Never becomes a technology: civ_trees stores it as a bundle that the civilization points to
    // directly.
    std::vector<Effect> team;
};

// The position in this list is the civilization number less one, and nothing in an entry repeats
// that number. Reordering entries would therefore hand them to other civilizations and break the
// number sets in civ_trees. The list holds 18 entries, and both loops over it run up to
// SampleContent::CIVS, which must not be larger.
std::vector<CivLine> civ_lines() {
    return {
        {8,
         530,
         3,
         "Yeomen",
         "Foot archers +1 range.",
         {add_class(0, RANGE, 1)},
         {mul_unit(109, WORK, 1.1f)},
         {mul_unit(87, WORK, 1.2f)}},
        {281,
         531,
         83,
         "Bearded Axe",
         "Throwing axemen +1 range.",
         {add_unit(281, RANGE, 1), add_unit(531, RANGE, 1)},
         {add_value(FARM_FOOD, 45)},
         {add_class(12, LOS, 2)}},
        {41,
         555,
         16,
         "Anarchy",
         "Huskarls train at the barracks.",
         {enable(41)},
         {mul_class(6, WOOD_COST, 0.8f)},
         {mul_unit(12, WORK, 1.2f)}},
        {25,
         554,
         11,
         "Crenellations",
         "Castles +3 range.",
         {add_unit(82, RANGE, 3)},
         {mul_class(18, HP, 1.1f)},
         {add_unit(13, ARMOUR, packed(3, 2))}},
        {291,
         560,
         59,
         "Kataparuto",
         "Trebuchets fire faster.",
         {mul_unit(42, RELOAD, 0.8f)},
         {mul_unit(13, HP, 2.0f)},
         {mul_class(22, LOS, 1.5f)}},
        {73,
         559,
         52,
         "Rocketry",
         "Chu Ko Nu and scorpions +2 attack.",
         {add_unit(73, ATTACK, packed(3, 2))},
         {add_value(FARM_FOOD, 45)},
         {add_value(FARM_FOOD, 45)}},
        {40,
         553,
         61,
         "Logistica",
         "Cataphracts deal trample damage.",
         {add_unit(40, 21, 1)},
         {mul_class(3, HP, 1.1f)},
         {add_class(18, HP, 5)}},
        {239,
         558,
         7,
         "Mahouts",
         "War elephants move 30% faster.",
         {mul_unit(239, SPEED, 1.3f)},
         {mul_unit(109, HP, 1.1f)},
         {add_class(47, ATTACK, packed(4, 1))}},
        {282,
         556,
         9,
         "Zealotry",
         "Camels and mamelukes +30 hit points.",
         {add_class(12, HP, 30)},
         {add_value(MARKET_FEE, -0.05f)},
         {add_class(0, ATTACK, packed(21, 2))}},
        {46,
         557,
         10,
         "Artillery",
         "Gunpowder units +2 range.",
         {add_class(44, RANGE, 2)},
         {add_class(44, HP, 5)},
         {mul_class(44, 2, 1.2f)}},
        {692,
         694,
         49,
         "Berserkergang",
         "Berserks heal faster.",
         {add_unit(692, 109, 1)},
         {add_class(6, HP, 5)},
         {mul_unit(45, WOOD_COST, 0.85f)}},
        {11,
         561,
         6,
         "Drill",
         "Siege workshop units move 50% faster.",
         {mul_class(13, SPEED, 1.5f)},
         {mul_class(36, RELOAD, 0.8f)},
         {add_class(47, LOS, 2)}},
        {232,
         534,
         5,
         "Furor Celtica",
         "Siege workshop units +50% hit points.",
         {mul_class(13, HP, 1.5f)},
         {mul_class(6, SPEED, 1.15f)},
         {mul_unit(49, WORK, 1.2f)}},
        {771,
         773,
         440,
         "Supremacy",
         "Villagers fight well.",
         {add_class(4, ATTACK, packed(4, 6))},
         {mul_unit(118, WORK, 1.3f)},
         {add_class(0, 120, 1)}},
        {725,
         726,
         24,
         "Garland Wars",
         "Infantry +4 attack.",
         {add_class(6, ATTACK, packed(4, 4))},
         {mul_class(4, CAPACITY, 1.2f)},
         {add_class(18, 121, 1)}},
        {763,
         765,
         4,
         "El Dorado",
         "Eagle warriors +40 hit points.",
         {add_unit(753, HP, 40)},
         {add_value(4, 1)},
         {mul_class(27, WOOD_COST, 0.5f)}},
        {755,
         757,
         21,
         "Atheism",
         "Relic and wonder victories take longer.",
         {mul_value(65, 0.5f)},
         {add_value(4, 200)},
         {mul_unit(101, WORK, 1.2f)}},
        {827,
         829,
         62,
         "Shinkichon",
         "Mangonels +1 range.",
         {add_unit(280, RANGE, 1), add_unit(550, RANGE, 1)},
         {mul_class(4, LOS, 1.5f)},
         {add_class(13, MIN_RANGE, -1)}},
    };
}

// Gives each civilization four rows: the unique technology, the hidden row that opens its unit,
// the elite upgrade and the hidden bonus. Three of the identifiers are computed as 460 + n, 480 +
// n and 680 + n. With 18 civilizations they end at 478, 498 and 698; a twentieth would reach 700,
// where the scenario technologies start.
void civ_techs(Builder& b, SampleContent& c) {
    const auto lines = civ_lines();
    for (int n = 1; n <= SampleContent::CIVS; ++n) {
        const CivLine& l = lines[std::size_t(n - 1)];
        const SampleContent::Unit* uu = c.unit(l.unique_unit);
        // A unique unit that isn't in the content leaves the name empty, so the elite row would be
        // called just "Elite " while still being added.
        const std::string uu_name = uu ? uu->name : "";
        // The castle's button counter is shared by all civilizations. Each takes two numbers, so
        // the first has buttons 1 and 2 and the eighteenth has 35 and 36.
        b.add({l.unique_tech, l.tech_name, l.tech_help, CASTLE, {400, 0, 0, 300}, 60, {102}, 1, l.tech_effects, n});
        // Opens the unique unit as soon as a castle stands. It has no building, so it takes no
        // button.
        b.add({460 + n, "", "", -1, {}, 0, {b.marker(CASTLE)}, 1, {enable(l.unique_unit)}, n});
        const std::string elite = "Elite " + uu_name;
        const std::string elite_help = "Upgrades the " + uu_name + " to its elite form.";
        b.add({480 + n,
               elite.c_str(),
               elite_help.c_str(),
               CASTLE,
               {1000, 0, 0, 800},
               60,
               {103},
               1,
               {upgrade(l.unique_unit, l.elite_unit)},
               n});
        b.add({680 + n, "", "", -1, {}, 0, {}, 0, l.bonus, n});
    }
    // Civilization units outside the castle.
    b.add({669, "", "", -1, {}, 0, {101}, 1, {enable(753)}, 15});
    // A row names a single civilization, so the same unit 753 needs one row for civilization 15
    // and another for 16.
    b.add({670, "", "", -1, {}, 0, {101}, 1, {enable(753)}, 16});
    b.add({671, "", "", -1, {}, 0, {b.marker(MONASTERY)}, 1, {enable(775)}, 14});
    b.add({672, "", "", -1, {}, 0, {102}, 1, {enable(250)}, 11});
    b.add({673, "", "", -1, {}, 0, {102}, 1, {enable(831)}, 18});
    b.add({372,
           "Elite Longboat",
           "Upgrades the Longboat to its elite form.",
           DOCK,
           {750, 0, 0, 475},
           60,
           {103},
           1,
           {upgrade(250, 533)},
           11});
    b.add({448,
           "Elite Turtle Ship",
           "Upgrades the Turtle Ship to its elite form.",
           DOCK,
           {1000, 0, 0, 800},
           60,
           {103},
           1,
           {upgrade(831, 832)},
           18});
}

// Builds what each civilization lacks: disabled units and forbidden technologies. Civilization 1,
// for example, loses the eagle upgrade, camels, gunpowder units, Paladin, Siege Onager and Two-Man
// Saw. It appends a tree bundle and a team bonus bundle per civilization, so the civs list needs
// an entry for every number up to CIVS as well as entry 0.
void civ_trees(SampleContent& c) {
    const std::set<int> MESO = {15, 16};
    const std::set<int> CAMELS = {6, 7, 8, 9, 10, 12};
    const std::set<int> NO_GUNPOWDER = {1, 5, 11, 12, 13, 15, 16, 17};
    const std::set<int> NO_PALADIN = {1, 3, 5, 6, 9, 11, 12, 13, 18};
    const std::set<int> NO_ARBALEST = {2, 3, 8, 10, 12, 17};
    // Unlike the NO_ sets, this one names the civilizations that keep the technology; the test
    // below is negated to match.
    const std::set<int> SIEGE_ONAGER = {12, 13, 18};
    const auto lines = civ_lines();
    for (int n = 1; n <= SampleContent::CIVS; ++n) {
        std::vector<Effect> tree;
        if (MESO.count(n)) {
            // Lists every form of the mounted lines and the stable itself (101), not just the
            // first units, and the next loop forbids the matching upgrades and mounted
            // technologies.
            for (int u : {448, 546, 441, 38, 283, 569, 39, 474, 329, 330, 101}) tree.push_back(disable(u));
            for (int t : {435, 39, 254, 428, 209, 265, 236, 218}) tree.push_back(forbid(t));
        } else {
            // The eagle upgrade row belongs to no civilization, so all the others have to be
            // barred from it here.
            tree.push_back(forbid(384));
        }
        // Civilizations 15 and 16 already lost camels in the branch above; leaving them out here
        // avoids entering the same effects twice.
        if (!CAMELS.count(n) && !MESO.count(n)) {
            tree.push_back(disable(329));
            tree.push_back(disable(330));
            tree.push_back(forbid(236));
        }
        if (NO_GUNPOWDER.count(n)) {
            // Chemistry (47) is not among the forbidden technologies, so these civilizations can
            // still research it for its attack point.
            for (int u : {5, 36, 420, 691, 236}) tree.push_back(disable(u));
            for (int t : {85, 37, 376, 64}) tree.push_back(forbid(t));
        }
        if (NO_PALADIN.count(n) && !MESO.count(n)) tree.push_back(forbid(265));
        if (NO_ARBALEST.count(n)) tree.push_back(forbid(237));
        if (!SIEGE_ONAGER.count(n)) tree.push_back(forbid(320));
        // These three remainders spread small gaps over the civilizations: 1, 5, 9, 13 and 17 lose
        // Two-Man Saw, 2, 7, 12 and 17 lose Stone Shaft Mining, and 3, 9 and 15 lose Architecture.
        if (n % 4 == 1) tree.push_back(forbid(221));
        if (n % 5 == 2) tree.push_back(forbid(279));
        if (n % 6 == 3) tree.push_back(forbid(51));
        // As in Builder::add, the index is read before the push, and each index has to stay paired
        // with the push that follows it.
        c.civs[std::size_t(n)].tech_tree = int(c.bundles.size());
        c.bundles.push_back({c.civs[std::size_t(n)].name + " tech tree", tree});
        c.civs[std::size_t(n)].team_bonus = int(c.bundles.size());
        c.bundles.push_back({c.civs[std::size_t(n)].name + " team bonus", lines[std::size_t(n - 1)].team});
    }
    // Entry 0 is outside the numbered civilizations, and -1 means that it has neither bundle.
    c.civs[0].tech_tree = -1;
    c.civs[0].team_bonus = -1;
}

// Lists what belongs to each age: its number, buildings, units and technologies. The lists are
// written by hand and nothing derives them from the enable effects in age_techs, so a change there
// doesn't show up here by itself. The gate and watch tower, opened by the free row, are listed
// under age 1.
void ages(SampleContent& c) {
    c.ages = {
        {0, {70, 562, 584, 68, 50, 12, 45, 72, 598}, {83, 74, 13}, {22}},
        {1, {87, 101, 103, 84, 79, 117, 487, 199}, {93, 4, 7, 448, 17, 539, 529, 527, 128}, {101}},
        {2, {82, 104, 209, 49, 109}, {38, 39, 329, 125, 35, 280, 279, 440}, {102}},
        {3, {276, 236}, {331, 36}, {103}},
    };
}

}  // namespace

// Appends to the technologies and bundles without clearing them, so a second call on the same
// content would enter everything twice. The groups run in an order that sets the buttons: the town
// center's age rows come before its economy rows, for instance.
void SampleTechs::make(SampleContent& c, SampleContent::Scale scale) {
    Builder b(c);
    age_techs(b);
    economy_techs(b);
    blacksmith_techs(b);
    military_techs(b);
    civ_techs(b, c);
    if (scale == SampleContent::Scale::Full) {
        // Scenario technologies fill the table to the classic file's size.
        for (int id = 700; id < 1000; ++id) {
            const std::string name = "Scenario Technology " + std::to_string(id - 699);
            // The 300 rows have no building and so no button. The remainder keeps the value index
            // between 100 and 149: 700 gives 100, 749 gives 149 and 750 starts again at 100, so
            // each index is used by six technologies.
            b.add({id,
                   name.c_str(),
                   "A technology kept for scenarios.",
                   -1,
                   {100, 0, 0, 0},
                   30,
                   {},
                   0,
                   {add_value(100 + id % 50, 1)}});
        }
    }
    // Sorting is possible here because nothing refers to a technology by its position:
    // requirements use identifiers, and effects index the bundles, which stay in place. The
    // buttons were given out as the rows were added, so they don't change either. Two rows with
    // the same identifier would end up in no defined order.
    std::sort(c.techs.begin(), c.techs.end(), [](const Tech& x, const Tech& y) { return x.id < y.id; });
    civ_trees(c);
    ages(c);
}

}  // namespace quill
