/*
 * Builds the list of sample units by turning compact constant tables into Unit records. Helpers
 * append villagers, soldiers, civilians, buildings, natural things, missiles and remains to one
 * shared vector, while make itself adds the unique units and derives their elite forms. The
 * records refer to each other by id through fields such as projectile, dead and drop_sites, so
 * renumbering one unit means updating whatever points at it. Full scale then fills the unused ids
 * below 1100, which has to happen after the other helpers have run, and a final sort puts the list
 * in id order.
 */
#include "sample_art/sample_units.h"

#include <algorithm>
#include <string>

namespace quill {

namespace {

using Unit = SampleContent::Unit;
using Command = SampleContent::Command;

// One soldier line: the stats that differ from one kind to the next.
struct Soldier {
    int id;
    const char* name;
    int cls;
    int hp;
    // A zero in melee or pierce leaves that attack entry out altogether, whereas the two armour
    // values are written even when zero or negative, as with the rams' -3.
    int melee;
    int pierce;
    int arm_melee;
    int arm_pierce;
    // Zero marks a hand-to-hand unit and makes soldier_unit fall back to fixed sight and search
    // radii instead of deriving them from the range.
    float range;
    float reload;
    float speed;
    // Indexed by resource type, the same numbering the NATURE rows and the gather commands use: 0
    // food, 1 wood, 2 stone, 3 gold. The Militia's {60, 0, 0, 20} is therefore 60 food and 20
    // gold.
    std::array<int, 4> cost;
    int time;
    // Id of the building that trains it, or -1 for a form that is not trained, such as the
    // unpacked Trebuchet; soldier_unit derives creatable from the sign.
    int loc;
    bool enabled;
    // Missile id or -1 for none. Besides the missile itself, this choice decides accuracy and
    // blast in soldier_unit.
    int projectile;
    int bonus_class;  // armour class it is strong against, -1 none
    int bonus;
};

// Unit ids of the training buildings. They have to match the ids in BUILDINGS, because they are
// written into loc and drop_sites as plain numbers.
constexpr int TC = 109, BARRACKS = 12, RANGE = 87, STABLE = 101, SIEGE = 49, MONASTERY = 104, MARKET = 84, CASTLE = 82,
              DOCK = 45;
// Missile ids; add_leftovers creates one record for each of them, so a new missile needs an entry
// there too.
constexpr int ARROW = 9, BULLET = 380, BOULDER = 656, BOLT = 367, HEAVY_BOLT = 627, BALL = 368;
// Ids of the remains a unit leaves, defined as records in the REMAINS table of add_leftovers.
constexpr int DEAD_SOLDIER = 871, DEAD_HORSE = 872, WRECK = 873, DEAD_MONK = 874;

// clang-format off
const Soldier SOLDIERS[] = {
    // infantry
    {74, "Militia", 6, 40, 4, 0, 0, 1, 0, 2.0f, 0.9f, {60, 0, 0, 20}, 21, BARRACKS, true, -1, -1, 0},
    {75, "Man-at-Arms", 6, 45, 6, 0, 0, 1, 0, 2.0f, 0.9f, {60, 0, 0, 20}, 21, BARRACKS, false, -1, -1, 0},
    {77, "Long Swordsman", 6, 55, 9, 0, 1, 1, 0, 2.0f, 0.9f, {60, 0, 0, 20}, 21, BARRACKS, false, -1, -1, 0},
    {473, "Two-Handed Swordsman", 6, 60, 11, 0, 1, 1, 0, 2.0f, 0.9f, {60, 0, 0, 20}, 21, BARRACKS, false, -1, -1, 0},
    {567, "Champion", 6, 70, 13, 0, 1, 1, 0, 2.0f, 0.9f, {60, 0, 0, 20}, 21, BARRACKS, false, -1, -1, 0},
    {93, "Spearman", 50, 45, 3, 0, 0, 0, 0, 3.0f, 1.0f, {35, 25, 0, 0}, 22, BARRACKS, false, -1, 8, 15},
    {358, "Pikeman", 50, 55, 4, 0, 0, 0, 0, 3.0f, 1.0f, {35, 25, 0, 0}, 22, BARRACKS, false, -1, 8, 22},
    {359, "Halberdier", 50, 60, 6, 0, 0, 0, 0, 3.0f, 1.0f, {35, 25, 0, 0}, 22, BARRACKS, false, -1, 8, 32},
    {753, "Eagle Warrior", 6, 55, 7, 0, 0, 2, 0, 2.0f, 1.1f, {20, 0, 0, 50}, 35, BARRACKS, false, -1, 20, 3},
    {752, "Elite Eagle Warrior", 6, 60, 9, 0, 0, 4, 0, 2.0f, 1.15f, {20, 0, 0, 50}, 20, BARRACKS, false, -1, 20, 5},
    // archers
    {4, "Archer", 0, 30, 0, 4, 0, 0, 4, 2.0f, 0.96f, {0, 25, 0, 45}, 35, RANGE, false, ARROW, 21, 2},
    {24, "Crossbowman", 0, 35, 0, 5, 0, 0, 5, 2.0f, 0.96f, {0, 25, 0, 45}, 27, RANGE, false, ARROW, 21, 2},
    {492, "Arbalest", 0, 40, 0, 6, 0, 0, 5, 2.0f, 0.96f, {0, 25, 0, 45}, 27, RANGE, false, ARROW, 21, 2},
    {7, "Skirmisher", 0, 30, 0, 2, 0, 3, 4, 3.0f, 0.96f, {25, 35, 0, 0}, 22, RANGE, false, ARROW, 15, 3},
    {6, "Elite Skirmisher", 0, 35, 0, 3, 0, 4, 5, 3.0f, 0.96f, {25, 35, 0, 0}, 22, RANGE, false, ARROW, 15, 4},
    {39, "Cavalry Archer", 36, 50, 0, 6, 0, 0, 4, 2.0f, 1.4f, {0, 40, 0, 70}, 34, RANGE, false, ARROW, -1, 0},
    {474, "Heavy Cavalry Archer", 36, 60, 0, 7, 1, 0, 4, 2.0f, 1.4f, {0, 40, 0, 70}, 27, RANGE, false, ARROW, -1, 0},
    {5, "Hand Cannoneer", 44, 35, 0, 17, 1, 0, 7, 3.45f, 0.96f, {45, 0, 0, 50}, 34, RANGE, false, BULLET, 1, 10},
    // cavalry
    {448, "Scout Cavalry", 47, 45, 3, 0, 0, 2, 0, 2.0f, 1.55f, {80, 0, 0, 0}, 30, STABLE, false, -1, 25, 6},
    {546, "Light Cavalry", 47, 60, 7, 0, 0, 2, 0, 2.0f, 1.5f, {80, 0, 0, 0}, 30, STABLE, false, -1, 25, 10},
    {441, "Hussar", 47, 75, 7, 0, 0, 2, 0, 1.9f, 1.5f, {80, 0, 0, 0}, 30, STABLE, false, -1, 25, 12},
    {38, "Knight", 12, 100, 10, 0, 2, 2, 0, 1.8f, 1.35f, {60, 0, 0, 75}, 30, STABLE, false, -1, -1, 0},
    {283, "Cavalier", 12, 120, 12, 0, 2, 2, 0, 1.8f, 1.35f, {60, 0, 0, 75}, 30, STABLE, false, -1, -1, 0},
    {569, "Paladin", 12, 160, 14, 0, 2, 3, 0, 1.9f, 1.35f, {60, 0, 0, 75}, 30, STABLE, false, -1, -1, 0},
    {329, "Camel", 12, 100, 6, 0, 0, 0, 0, 2.0f, 1.45f, {55, 0, 0, 60}, 22, STABLE, false, -1, 8, 9},
    {330, "Heavy Camel", 12, 120, 7, 0, 0, 0, 0, 2.0f, 1.45f, {55, 0, 0, 60}, 22, STABLE, false, -1, 8, 18},
    // siege
    {35, "Battering Ram", 13, 175, 2, 0, -3, 180, 0, 5.0f, 0.5f, {0, 160, 0, 75}, 36, SIEGE, false, -1, 11, 125},
    {422, "Capped Ram", 13, 200, 3, 0, -3, 190, 0, 5.0f, 0.5f, {0, 160, 0, 75}, 36, SIEGE, false, -1, 11, 150},
    {548, "Siege Ram", 13, 270, 4, 0, -3, 195, 0, 5.0f, 0.6f, {0, 160, 0, 75}, 36, SIEGE, false, -1, 11, 200},
    {280, "Mangonel", 13, 50, 40, 0, 0, 6, 7, 6.0f, 0.6f, {0, 160, 0, 135}, 46, SIEGE, false, BOULDER, 11, 35},
    {550, "Onager", 13, 60, 50, 0, 0, 7, 8, 6.0f, 0.6f, {0, 160, 0, 135}, 46, SIEGE, false, BOULDER, 11, 45},
    {588, "Siege Onager", 13, 70, 75, 0, 0, 8, 8, 6.0f, 0.6f, {0, 160, 0, 135}, 46, SIEGE, false, BOULDER, 11, 60},
    {279, "Scorpion", 55, 40, 0, 12, 0, 7, 7, 3.6f, 0.65f, {0, 75, 0, 75}, 30, SIEGE, false, BOLT, 24, 6},
    {542, "Heavy Scorpion", 55, 50, 0, 16, 0, 7, 7, 3.6f, 0.65f, {0, 75, 0, 75}, 30, SIEGE, false, HEAVY_BOLT, 24, 8},
    {36, "Bombard Cannon", 13, 80, 40, 0, 2, 5, 12, 6.5f, 0.7f, {0, 225, 0, 225}, 56, SIEGE, false, BALL, 11, 200},
    {331, "Trebuchet (Packed)", 51, 150, 0, 0, 1, 150, 0, 0.0f, 0.8f, {0, 200, 0, 200}, 50, CASTLE, false, -1, -1, 0},
    {42, "Trebuchet", 54, 150, 200, 0, 1, 150, 16, 10.0f, 0.0f, {0, 200, 0, 200}, 50, -1, false, BOULDER, 11, 250},
    {440, "Petard", 35, 50, 25, 0, 0, 2, 0, 2.0f, 1.0f, {65, 0, 0, 20}, 25, CASTLE, false, -1, 11, 500},
    // ships
    {539, "Galley", 22, 120, 0, 6, 0, 6, 5, 3.0f, 1.43f, {0, 90, 0, 30}, 60, DOCK, false, ARROW, 16, 2},
    {21, "War Galley", 22, 135, 0, 7, 0, 6, 6, 3.0f, 1.43f, {0, 90, 0, 30}, 36, DOCK, false, ARROW, 16, 3},
    {442, "Galleon", 22, 165, 0, 8, 0, 8, 7, 3.0f, 1.43f, {0, 90, 0, 30}, 36, DOCK, false, ARROW, 16, 4},
    {529, "Fire Ship", 22, 100, 2, 0, 0, 6, 2.49f, 0.25f, 1.35f, {0, 75, 0, 45}, 65, DOCK, false, -1, 16, 3},
    {532, "Fast Fire Ship", 22, 120, 3, 0, 0, 8, 2.49f, 0.25f, 1.43f, {0, 75, 0, 45}, 65, DOCK, false, -1, 16, 4},
    {527, "Demolition Ship", 22, 50, 110, 0, 0, 3, 0.5f, 0.0f, 1.6f, {0, 70, 0, 50}, 31, DOCK, false, -1, 11, 180},
    {528, "Heavy Demolition Ship", 22, 60, 140, 0, 0, 5, 0.5f, 0.0f, 1.6f, {0, 70, 0, 50}, 31, DOCK, false, -1, 11, 220},
    {420, "Cannon Galleon", 22, 120, 35, 0, 0, 6, 13, 10.0f, 1.1f, {0, 200, 0, 150}, 46, DOCK, false, BALL, 11, 200},
    {691, "Elite Cannon Galleon", 22, 150, 45, 0, 0, 8, 15, 10.0f, 1.1f, {0, 200, 0, 150}, 46, DOCK, false, BALL, 11, 275},
    {250, "Longboat", 22, 130, 0, 7, 0, 6, 6, 3.0f, 1.54f, {0, 85, 0, 43}, 25, DOCK, false, ARROW, 16, 2},
    {533, "Elite Longboat", 22, 160, 0, 8, 0, 8, 7, 3.0f, 1.54f, {0, 85, 0, 43}, 25, DOCK, false, ARROW, 16, 3},
    {831, "Turtle Ship", 22, 200, 50, 0, 6, 5, 6, 6.0f, 0.9f, {0, 190, 0, 180}, 50, DOCK, false, BALL, 16, 50},
    {832, "Elite Turtle Ship", 22, 300, 50, 0, 8, 6, 6, 6.0f, 0.9f, {0, 190, 0, 180}, 50, DOCK, false, BALL, 16, 60},
};

// Unique units: civilization, base form, elite form.
struct UniqueLine {
    int civ;
    Soldier base;
    // The id is the one thing stored for the elite form. Its name, hit points and attacks are
    // computed from the base in make, and the remaining stats are copied unchanged.
    int elite_id;
};

// Each row nests a complete Soldier, so base forms go through soldier_unit exactly like the common
// lines and follow the same rules for sight, radius, blast and remains.
const UniqueLine UNIQUES[] = {
    {1, {8, "Longbowman", 0, 35, 0, 6, 0, 0, 6, 2.0f, 0.96f, {0, 35, 0, 40}, 19, CASTLE, false, ARROW, 21, 2}, 530},
    {2, {281, "Throwing Axeman", 6, 50, 0, 7, 0, 0, 3, 2.0f, 1.0f, {55, 0, 0, 25}, 17, CASTLE, false, ARROW, 21, 1}, 531},
    {3, {41, "Huskarl", 6, 60, 10, 0, 0, 6, 0, 2.0f, 1.05f, {80, 0, 0, 40}, 16, CASTLE, false, -1, 15, 6}, 555},
    {4, {25, "Teutonic Knight", 6, 70, 12, 0, 5, 2, 0, 2.0f, 0.65f, {85, 0, 0, 40}, 12, CASTLE, false, -1, 1, 4}, 554},
    {5, {291, "Samurai", 6, 60, 8, 0, 1, 1, 0, 1.45f, 1.0f, {60, 0, 0, 30}, 9, CASTLE, false, -1, 19, 10}, 560},
    {6, {73, "Chu Ko Nu", 0, 45, 0, 8, 0, 0, 4, 4.0f, 0.96f, {0, 40, 0, 35}, 19, CASTLE, false, HEAVY_BOLT, 21, 1}, 559},
    {7, {40, "Cataphract", 12, 110, 9, 0, 2, 1, 0, 1.8f, 1.2f, {70, 0, 0, 75}, 20, CASTLE, false, -1, 1, 9}, 553},
    {8, {239, "War Elephant", 12, 450, 15, 0, 1, 2, 0, 2.0f, 0.6f, {200, 0, 0, 75}, 31, CASTLE, false, -1, 11, 7}, 558},
    {9, {282, "Mameluke", 12, 65, 8, 0, 0, 0, 3, 2.0f, 1.4f, {55, 0, 0, 85}, 23, CASTLE, false, -1, 8, 9}, 556},
    {10, {46, "Janissary", 44, 35, 0, 17, 1, 0, 8, 3.45f, 0.96f, {60, 0, 0, 55}, 21, CASTLE, false, BULLET, 1, 10}, 557},
    {11, {692, "Berserk", 6, 48, 9, 0, 0, 1, 0, 2.0f, 1.05f, {65, 0, 0, 25}, 16, CASTLE, false, -1, 20, 2}, 694},
    {12, {11, "Mangudai", 36, 60, 0, 6, 0, 0, 4, 2.1f, 1.45f, {0, 55, 0, 65}, 26, CASTLE, false, ARROW, 20, 3}, 561},
    {13, {232, "Woad Raider", 6, 65, 8, 0, 0, 1, 0, 2.0f, 1.38f, {65, 0, 0, 25}, 10, CASTLE, false, -1, 21, 2}, 534},
    {14, {771, "Conquistador", 23, 55, 0, 16, 2, 2, 6, 2.9f, 1.3f, {60, 0, 0, 70}, 24, CASTLE, false, BULLET, 20, 4}, 773},
    {15, {725, "Jaguar Warrior", 6, 50, 10, 0, 1, 1, 0, 2.0f, 1.0f, {60, 0, 0, 30}, 17, CASTLE, false, -1, 1, 10}, 726},
    {16, {763, "Plumed Archer", 0, 50, 0, 5, 0, 1, 4, 1.9f, 1.2f, {0, 55, 0, 55}, 16, CASTLE, false, ARROW, 1, 1}, 765},
    {17, {755, "Tarkan", 12, 100, 7, 0, 1, 3, 0, 2.1f, 1.35f, {60, 0, 0, 60}, 14, CASTLE, false, -1, 11, 8}, 757},
    {18, {827, "War Wagon", 36, 150, 0, 9, 0, 3, 4, 2.5f, 1.2f, {0, 120, 0, 60}, 21, CASTLE, false, ARROW, -1, 0}, 829},
};

struct BuildingRow {
    int id;
    const char* name;
    int cls;
    int hp;
    std::array<int, 4> cost;
    int time;
    // Side length of the footprint. Sight, radius, rubble id and foundation terrain are all
    // derived from it in add_buildings.
    int size;
    int loc;  // the villager builds the base forms
    bool enabled;
    // Stored on the unit as a storage entry of type 4; zero adds no entry.
    int pop;
    int garrison;
};

constexpr int V = SampleUnits::BUILDER;
// Row order matters: add_buildings hands out marker technologies in sequence to the rows whose loc
// is not negative. Inserting or moving such a row renumbers the markers of the ones after it,
// while rows with loc -1 can move freely. The Fish Trap names the Fishing Ship, id 13, as its
// builder instead of the villager.
const BuildingRow BUILDINGS[] = {
    {109, "Town Center", 3, 800, {0, 275, 0, 0}, 99, 4, V, false, 5, 15},
    {71, "Feudal Town Center", 3, 1100, {0, 275, 0, 0}, 99, 4, -1, false, 5, 15},
    {141, "Castle Town Center", 3, 1500, {0, 275, 0, 0}, 99, 4, -1, false, 5, 15},
    {142, "Imperial Town Center", 3, 2000, {0, 275, 0, 0}, 99, 4, -1, false, 5, 15},
    {70, "House", 3, 150, {0, 30, 0, 0}, 23, 2, V, true, 5, 0},
    {463, "House", 3, 200, {0, 30, 0, 0}, 23, 2, -1, false, 5, 0},
    {464, "House", 3, 250, {0, 30, 0, 0}, 23, 2, -1, false, 5, 0},
    {465, "House", 3, 300, {0, 30, 0, 0}, 23, 2, -1, false, 5, 0},
    {562, "Lumber Camp", 3, 200, {0, 100, 0, 0}, 38, 2, V, true, 0, 0},
    {563, "Lumber Camp", 3, 250, {0, 100, 0, 0}, 38, 2, -1, false, 0, 0},
    {564, "Lumber Camp", 3, 300, {0, 100, 0, 0}, 38, 2, -1, false, 0, 0},
    {565, "Lumber Camp", 3, 350, {0, 100, 0, 0}, 38, 2, -1, false, 0, 0},
    {584, "Mining Camp", 3, 200, {0, 100, 0, 0}, 38, 2, V, true, 0, 0},
    {585, "Mining Camp", 3, 250, {0, 100, 0, 0}, 38, 2, -1, false, 0, 0},
    {586, "Mining Camp", 3, 300, {0, 100, 0, 0}, 38, 2, -1, false, 0, 0},
    {587, "Mining Camp", 3, 350, {0, 100, 0, 0}, 38, 2, -1, false, 0, 0},
    {68, "Mill", 3, 200, {0, 100, 0, 0}, 45, 2, V, true, 0, 0},
    {129, "Mill", 3, 250, {0, 100, 0, 0}, 45, 2, -1, false, 0, 0},
    {130, "Mill", 3, 300, {0, 100, 0, 0}, 45, 2, -1, false, 0, 0},
    {131, "Mill", 3, 350, {0, 100, 0, 0}, 45, 2, -1, false, 0, 0},
    {50, "Farm", 49, 100, {0, 60, 0, 0}, 23, 3, V, false, 0, 0},
    {12, "Barracks", 3, 1200, {0, 175, 0, 0}, 60, 3, V, true, 0, 10},
    {498, "Barracks", 3, 1400, {0, 175, 0, 0}, 60, 3, -1, false, 0, 10},
    {87, "Archery Range", 3, 1500, {0, 175, 0, 0}, 75, 3, V, false, 0, 10},
    {101, "Stable", 3, 1500, {0, 175, 0, 0}, 75, 3, V, false, 0, 10},
    {103, "Blacksmith", 3, 1800, {0, 150, 0, 0}, 60, 2, V, false, 0, 0},
    {84, "Market", 3, 2100, {0, 175, 0, 0}, 90, 4, V, false, 0, 0},
    {209, "University", 3, 2100, {0, 200, 0, 0}, 90, 3, V, false, 0, 0},
    {49, "Siege Workshop", 3, 2100, {0, 200, 0, 0}, 60, 4, V, false, 0, 0},
    {104, "Monastery", 3, 2100, {0, 175, 0, 0}, 60, 3, V, false, 0, 10},
    {82, "Castle", 3, 4800, {0, 0, 650, 0}, 300, 4, V, false, 20, 20},
    {45, "Dock", 3, 1800, {0, 150, 0, 0}, 53, 3, V, true, 0, 10},
    {79, "Watch Tower", 52, 1020, {0, 25, 125, 0}, 120, 1, V, false, 0, 5},
    {234, "Guard Tower", 52, 1500, {0, 25, 125, 0}, 120, 1, -1, false, 0, 5},
    {235, "Keep", 52, 2250, {0, 25, 125, 0}, 120, 1, -1, false, 0, 5},
    {236, "Bombard Tower", 52, 2220, {0, 0, 125, 100}, 120, 1, V, false, 0, 5},
    {72, "Palisade Wall", 27, 250, {0, 2, 0, 0}, 5, 1, V, true, 0, 0},
    {117, "Stone Wall", 27, 300, {0, 0, 5, 0}, 8, 1, V, false, 0, 0},
    {155, "Fortified Wall", 27, 3000, {0, 0, 5, 0}, 8, 1, -1, false, 0, 0},
    {487, "Gate", 39, 2750, {0, 0, 30, 0}, 45, 1, V, false, 0, 0},
    {488, "Gate", 39, 2750, {0, 0, 30, 0}, 45, 1, -1, false, 0, 0},
    {490, "Gate", 39, 2750, {0, 0, 30, 0}, 45, 1, -1, false, 0, 0},
    {276, "Wonder", 3, 4800, {0, 1000, 1000, 1000}, 1050, 5, V, false, 0, 0},
    {598, "Outpost", 52, 500, {0, 25, 25, 0}, 15, 1, V, true, 0, 0},
    {199, "Fish Trap", 3, 50, {0, 100, 0, 0}, 40, 3, 13, false, 0, 0},
};

// The marker technology a finished building counts as.
constexpr int MARKER_BASE = 600;

struct Nature {
    int id;
    const char* name;
    // Copied straight to the unit. In this table 70 is used for live animals, 30 for things that
    // hold a resource and for the Relic, and 10 for the Hawk and the corpses without food.
    int type;
    int cls;
    int hp;
    int resource;  // resource type stored, -1 none
    float amount;
    float speed;
    // Zero means the creature cannot bite, and add_nature then leaves attack, reload and range
    // untouched.
    int melee;
    // Id of the corpse record, or -1 for none. The corpse is a row of its own further down.
    int dead;
};

// An animal's food is listed twice, on the live row and on its corpse, and the two amounts agree:
// the Wild Boar has 340 and points to 861, which also has 340. Change both together. Wolf and
// Jaguar carry no resource in either form.
const Nature NATURE[] = {
    {59, "Forage Bush", 30, 7, 1, 0, 125, 0, 0, -1},
    {66, "Gold Mine", 30, 32, 1, 3, 800, 0, 0, -1},
    {102, "Stone Mine", 30, 8, 1, 2, 350, 0, 0, -1},
    {349, "Tree (Oak Forest)", 30, 15, 10, 1, 100, 0, 0, -1},
    {350, "Tree (Palm Forest)", 30, 15, 10, 1, 100, 0, 0, -1},
    {351, "Tree (Pine Forest)", 30, 15, 10, 1, 100, 0, 0, -1},
    {411, "Tree (Forest)", 30, 15, 10, 1, 125, 0, 0, -1},
    {53, "Fish (Perch)", 30, 5, 1, 0, 200, 0, 0, -1},
    {69, "Shore Fish", 30, 33, 1, 0, 200, 0, 0, -1},
    {450, "Great Fish (Marlin)", 30, 5, 1, 0, 350, 0, 0, -1},
    {451, "Great Fish (Marlin)", 30, 5, 1, 0, 350, 0, 0, -1},
    {455, "Fish (Dorado)", 30, 5, 1, 0, 225, 0, 0, -1},
    {456, "Fish (Salmon)", 30, 5, 1, 0, 225, 0, 0, -1},
    {457, "Fish (Tuna)", 30, 5, 1, 0, 225, 0, 0, -1},
    {458, "Fish (Snapper)", 30, 5, 1, 0, 225, 0, 0, -1},
    {285, "Relic", 30, 42, 1, -1, 0, 0, 0, -1},
    {126, "Wolf", 70, 10, 25, -1, 0, 0.7f, 3, 863},
    {48, "Wild Boar", 70, 9, 75, 0, 340, 0.8f, 7, 861},
    {65, "Deer", 70, 9, 5, 0, 140, 0.7333f, 0, 860},
    {594, "Sheep", 70, 58, 7, 0, 100, 0.7f, 0, 862},
    {833, "Turkey", 70, 58, 5, 0, 75, 0.7f, 0, 864},
    {822, "Javelina", 70, 9, 28, 0, 340, 0.8f, 3, 865},
    {812, "Jaguar", 70, 10, 50, -1, 0, 1.0f, 8, 866},
    {96, "Hawk", 10, 38, 10, -1, 0, 2.0f, 0, -1},
    {860, "Deer (Dead)", 30, 9, 1, 0, 140, 0, 0, -1},
    {861, "Wild Boar (Dead)", 30, 9, 1, 0, 340, 0, 0, -1},
    {862, "Sheep (Dead)", 30, 58, 1, 0, 100, 0, 0, -1},
    {863, "Wolf (Dead)", 10, 11, 1, -1, 0, 0, 0, -1},
    {864, "Turkey (Dead)", 30, 58, 1, 0, 75, 0, 0, -1},
    {865, "Javelina (Dead)", 30, 9, 1, 0, 340, 0, 0, -1},
    {866, "Jaguar (Dead)", 10, 11, 1, -1, 0, 0, 0, -1},
};
// clang-format on

Unit soldier_unit(const Soldier& s) {
    // Expands one table row into a full Unit, used for the common soldiers and for the base forms
    // of the unique ones. Fields not set here keep the defaults of Unit.
    Unit u;
    u.id = s.id;
    u.name = s.name;
    u.cls = s.cls;
    u.hp = s.hp;
    // Ranged units see two beyond their reach, others a flat 4. An Archer with range 4 gets 6 and
    // a Militia gets 4, but a Demolition Ship with range 0.5 counts as ranged and gets 2.5.
    u.los = s.range > 0 ? s.range + 2 : 4;
    u.speed = s.speed;
    u.radius = s.cls == SampleUnits::CLS_CAVALRY || s.cls == 47 || s.cls == 36 ? 0.4f : 0.2f;
    // Runs after the line above so that ships and siege replace the small default radius of 0.2.
    if (s.cls == SampleUnits::CLS_WARSHIP || s.cls == SampleUnits::CLS_SIEGE) u.radius = 0.5f;
    // The list holds just the attacks that exist. An Archer ends up with pierce 4 and 2 against
    // class 21, and the packed Trebuchet, with no melee, pierce or bonus class, adds nothing.
    if (s.melee) u.atk.push_back({SampleUnits::MELEE, s.melee});
    if (s.pierce) u.atk.push_back({SampleUnits::PIERCE, s.pierce});
    if (s.bonus_class >= 0) u.atk.push_back({s.bonus_class, s.bonus});
    u.arm = {{SampleUnits::MELEE, s.arm_melee}, {SampleUnits::PIERCE, s.arm_pierce}};
    u.range = s.range;
    // The range test keeps the rams, which have range 0, from getting a minimum range. Class 55,
    // the scorpions, gets 2 whatever its range, and units matching neither case get none.
    u.min_range = s.cls == SampleUnits::CLS_SIEGE && s.range > 5 ? 3.0f : (s.cls == 55 ? 2.0f : 0.0f);
    u.reload = s.reload;
    // BULLET has to be tested first, since it would also satisfy the general missile test.
    // Gunpowder hand weapons get 75, other missiles 80, and units that strike without a missile
    // 100.
    u.accuracy = s.projectile == BULLET ? 75 : (s.projectile >= 0 ? 80 : 100);
    u.projectile = s.projectile;
    u.cost = s.cost;
    u.time = s.time;
    u.loc = s.loc;
    u.enabled = s.enabled;
    // Boulders and cannon balls are the two missiles that hurt an area; blast_level follows from
    // blast, so the two cannot disagree.
    u.blast = s.projectile == BOULDER || s.projectile == BALL ? 0.5f : 0.0f;
    u.blast_level = u.blast > 0 ? 2 : 0;
    u.creatable = s.loc >= 0 ? 1 : 0;
    u.search_radius = u.range > 0 ? u.range + 2 : 4;
    // Ships are tested first, then the mounted classes; a class not named here falls through to
    // the dead soldier.
    u.dead = s.cls == SampleUnits::CLS_WARSHIP                            ? WRECK
             : (s.cls == 12 || s.cls == 47 || s.cls == 36 || s.cls == 23) ? DEAD_HORSE
                                                                          : DEAD_SOLDIER;
    // The same value is given to fishing ships, trade cogs, transports and the fish of class 5, so
    // whatever floats shares one restriction.
    if (s.cls == SampleUnits::CLS_WARSHIP) u.restriction = 3;
    u.cmds.push_back({7, -1, -1, -1, -1, -1, 0, 0});  // generic attack, dropped by the importer
    return u;
}

// What every villager form can do, with the form's own gathering rate.
std::vector<Command> villager_commands(float rate) {
    // In these rows the second value is a target class and the third a single unit id, with -1 for
    // no limit; the fourth is the resource type gathered. The form's rate goes to every gathering
    // row, not just its own trade, so a Lumberjack also picks berries at 0.39. Building and
    // repairing keep fixed rates.
    return {
        {5, 15, -1, 1, 1, -1, rate, 0},      // chop trees
        {5, 7, -1, 0, 1, -1, rate, 0},       // forage berries
        {5, 32, -1, 3, 1, -1, rate, 0},      // mine gold
        {5, 8, -1, 2, 1, -1, rate, 0},       // mine stone
        {5, 49, -1, 0, 1, -1, rate, 0},      // farm
        {5, 33, -1, 0, 1, -1, rate, 0},      // shore fish
        {5, 58, -1, 0, 1, -1, rate, 0},      // herd
        {110, 9, -1, 0, 1, -1, rate, 0},     // hunt
        {101, 3, -1, -1, -1, -1, 1.0f, 0},   // build
        {106, 3, -1, -1, -1, -1, 0.5f, 0},   // repair buildings
        {106, 13, -1, -1, -1, -1, 0.5f, 0},  // repair siege
        {7, -1, -1, -1, -1, -1, 0, 0},       // generic attack, dropped
        {7, -1, 126, -1, -1, -1, 0, 0},      // fight wolves
    };
}

void add_villagers(std::vector<Unit>& out) {
    // A villager is a separate unit for each trade, in a male and a female version that differ by
    // id alone.
    struct Form {
        int male;
        int female;
        const char* name;
        float rate;
    };
    const Form FORMS[] = {{83, 293, "Villager", 1.0f},     {118, 212, "Builder", 1.0f},
                          {120, 354, "Forager", 0.31f},    {122, 216, "Hunter", 0.41f},
                          {123, 218, "Lumberjack", 0.39f}, {124, 220, "Stone Miner", 0.36f},
                          {579, 581, "Gold Miner", 0.38f}, {214, 259, "Farmer", 0.33f},
                          {56, 57, "Fisherman", 0.43f},    {592, 590, "Shepherd", 0.33f},
                          {156, 222, "Repairer", 0.5f}};
    for (const Form& f : FORMS) {
        for (int id : {f.male, f.female}) {
            Unit u;
            u.id = id;
            u.name = f.name;
            u.cls = SampleUnits::CLS_CIVILIAN;
            u.hp = 25;
            u.speed = 1.13f;
            u.atk = {{SampleUnits::MELEE, 3}};
            u.arm = {{SampleUnits::MELEE, 0}, {SampleUnits::PIERCE, 0}};
            u.range = 0;
            u.reload = 2.0f;
            u.accuracy = 100;
            u.cost = {50, 0, 0, 0};
            u.time = 18;
            // The test looks at the male id of the pair, so it holds for both 83 and 293. These
            // two are trained at the Town Center and enabled; the trade forms get loc -1 and
            // cannot be trained themselves.
            const bool base = f.male == 83;
            u.loc = base ? TC : -1;
            u.enabled = base;
            u.creatable = base ? 1 : 0;
            u.work_rate = f.rate;
            u.capacity = 10;
            // Lists the base ids of Town Center, Lumber Camp, Mining Camp and Mill. The later
            // forms of those buildings have other ids and are not named here.
            u.drop_sites = {TC, 562, 584, 68};
            u.dead = 870;
            u.search_radius = 4;
            u.cmds = villager_commands(f.rate);
            out.push_back(std::move(u));
        }
    }
}

void add_ships_and_civilians(std::vector<Unit>& out) {
    Unit fish;
    fish.id = 13;
    fish.name = "Fishing Ship";
    fish.cls = 21;
    fish.hp = 60;
    fish.speed = 1.26f;
    fish.radius = 0.5f;
    fish.arm = {{SampleUnits::MELEE, 0}, {SampleUnits::PIERCE, 4}};
    fish.cost = {0, 75, 0, 0};
    fish.time = 40;
    fish.loc = DOCK;
    fish.enabled = true;
    fish.creatable = 1;
    fish.work_rate = 0.49f;
    fish.capacity = 15;
    fish.drop_sites = {DOCK};
    fish.dead = WRECK;
    fish.restriction = 3;
    // Two gathering rows for fish classes 5 and 33, then a build row that names unit 199, the Fish
    // Trap, by id. That is the counterpart of the trap's loc of 13 in BUILDINGS. The gathering
    // rate repeats work_rate and has to be changed with it.
    fish.cmds = {{5, 5, -1, 0, 1, -1, 0.49f, 0}, {5, 33, -1, 0, 1, -1, 0.49f, 0}, {101, -1, 199, -1, -1, -1, 1.0f, 0}};
    out.push_back(fish);

    // Shared setup for traders and transports, which get no attack. Classes 2 and 20 are the
    // ships: they leave a wreck and take the water restriction, while carts leave a dead horse.
    auto civilian = [&](int id, const char* name, int cls, int hp, std::array<int, 4> cost, int time, int loc,
                        float speed, int capacity) {
        Unit u;
        u.id = id;
        u.name = name;
        u.cls = cls;
        u.hp = hp;
        u.speed = speed;
        u.radius = 0.5f;
        u.arm = {{SampleUnits::MELEE, 0}, {SampleUnits::PIERCE, 0}};
        u.cost = cost;
        u.time = time;
        u.loc = loc;
        u.creatable = loc >= 0 ? 1 : 0;
        u.capacity = capacity;
        u.dead = cls == 2 || cls == 20 ? WRECK : DEAD_HORSE;
        if (cls == 2 || cls == 20) u.restriction = 3;
        out.push_back(std::move(u));
    };
    civilian(17, "Trade Cog", 2, 80, {0, 100, 0, 50}, 36, DOCK, 1.32f, 0);
    civilian(545, "Transport Ship", 20, 100, {0, 125, 0, 0}, 46, DOCK, 1.45f, 0);
    // Patches the Transport Ship just appended, so it must stay directly after that call; a call
    // placed between them would receive the garrison instead.
    out.back().garrison = 5;
    civilian(128, "Trade Cart", 19, 70, {0, 100, 0, 50}, 51, MARKET, 1.0f, 0);
    // Second cart form with loc -1, which makes creatable 0, so it is not trained at the Market.
    civilian(204, "Trade Cart", 19, 70, {0, 100, 0, 50}, 51, -1, 1.0f, 0);
    civilian(844, "Supply Cart", 19, 90, {0, 120, 0, 40}, 45, MARKET, 0.9f, 20);

    Unit monk;
    monk.id = 125;
    monk.name = "Monk";
    monk.cls = SampleUnits::CLS_MONK;
    monk.hp = 30;
    monk.los = 11;
    monk.speed = 0.7f;
    monk.arm = {{SampleUnits::MELEE, 0}, {SampleUnits::PIERCE, 0}};
    monk.range = 9;
    monk.reload = 1.0f;
    monk.cost = {0, 0, 0, 100};
    monk.time = 51;
    monk.loc = MONASTERY;
    monk.creatable = 1;
    monk.work_rate = 1.0f;
    monk.dead = DEAD_MONK;
    monk.search_radius = 11;
    monk.cmds = {{104, -1, -1, -1, -1, -1, 0, 0}, {105, 6, -1, -1, -1, -1, 1.0f, 0}, {7, -1, -1, -1, -1, -1, 0, 0}};
    out.push_back(monk);
    // Copies the finished monk, so the two variants below inherit cost, armour, sight and
    // commands. A change to monk above this line reaches all three, one made below it does not.
    Unit missionary = monk;
    missionary.id = 775;
    missionary.name = "Missionary";
    missionary.hp = 30;
    missionary.range = 7;
    missionary.speed = 1.1f;
    missionary.dead = DEAD_HORSE;
    out.push_back(missionary);
    Unit relic_monk = monk;
    relic_monk.id = 286;
    relic_monk.name = "Monk with Relic";
    // A monk turns into this form by picking up a relic, so it has no training building.
    relic_monk.loc = -1;
    relic_monk.creatable = 0;
    relic_monk.cls = 43;
    out.push_back(relic_monk);

    // Sets no loc, cost or training time; these units stay at the defaults of Unit for them. All
    // three share the same attack of 3.
    auto hero = [&](int id, const char* name, int cls, int hp, float speed) {
        Unit u;
        u.id = id;
        u.name = name;
        u.cls = cls;
        u.hp = hp;
        u.speed = speed;
        u.atk = {{SampleUnits::MELEE, 3}};
        u.arm = {{SampleUnits::MELEE, 0}, {SampleUnits::PIERCE, 0}};
        u.reload = 2.0f;
        u.dead = DEAD_SOLDIER;
        out.push_back(std::move(u));
    };
    hero(434, "King", 59, 75, 0.8f);
    hero(706, "Saboteur", 35, 50, 1.0f);
    hero(707, "Infiltrator", 6, 60, 1.1f);
}

void add_buildings(std::vector<Unit>& out) {
    // Counts up across the loop and advances only for rows that take a marker, which leaves no
    // gaps in the run.
    int marker = MARKER_BASE;
    for (const BuildingRow& b : BUILDINGS) {
        Unit u;
        u.id = b.id;
        u.name = b.name;
        u.type = 80;
        u.cls = b.cls;
        u.hp = b.hp;
        u.los = b.size + 4.0f;
        u.radius = b.size / 2.0f;
        // Walls and gates, classes 27 and 39, get melee armour 8 against 2 for the rest; pierce
        // armour is 7 throughout.
        u.arm = {{SampleUnits::MELEE, b.cls == 27 || b.cls == 39 ? 8 : 2}, {SampleUnits::PIERCE, 7}};
        u.cost = b.cost;
        u.time = b.time;
        u.loc = b.loc;
        u.enabled = b.enabled;
        u.creatable = b.loc >= 0 ? 1 : 0;
        if (b.pop) u.storage.push_back({4, float(b.pop)});
        u.garrison = b.garrison;
        // The cap keeps the id inside the five rubble records. A wall of size 1 gives 143 and the
        // Wonder of size 5 gives 147.
        u.dead = 142 + std::min(b.size, 5);  // rubble of its size, 143 to 147
        // The Town Center takes 600, the House 601 and the Lumber Camp 602. Upgraded forms with
        // loc -1 are skipped and keep the default research_id.
        if (b.loc >= 0) u.research_id = marker++;
        // The farm is of size 3, so it misses the size test and needs its own case by id; other
        // small buildings leave no terrain.
        u.foundation_terrain = b.size >= 4 ? 6 : (b.id == 50 ? 7 : -1);
        // Dock and Fish Trap are the two buildings with a restriction of their own.
        u.restriction = b.id == 45 || b.id == 199 ? 4 : 5;
        out.push_back(std::move(u));
    }
    // Shooting buildings: arrows and how many at once.
    auto shoots = [&](int id, int pierce, float range, int shots) {
        // Searches the records already appended, so it has to run after the loop above. An id that
        // is not found changes nothing, without any error.
        for (Unit& u : out)
            if (u.id == id) {
                // Replaces the whole attack list and does not add to it, so calling this twice for
                // one id leaves the values of the last call.
                u.atk = {{SampleUnits::PIERCE, pierce}, {SampleUnits::MELEE, 0}};
                u.range = range;
                u.reload = 2.0f;
                u.accuracy = 80;
                u.projectile = ARROW;
                u.shots = shots;
                u.search_radius = range + 1;
            }
    };
    // Gives all four Town Center forms one arrow first; the next two calls then overwrite the
    // Castle and Imperial forms with 2 and 3, so they must come later.
    for (int tc : {109, 71, 141, 142}) shoots(tc, 5, 6, 1);
    shoots(141, 5, 6, 2);
    shoots(142, 5, 6, 3);
    shoots(79, 5, 8, 1);
    shoots(234, 6, 8, 2);
    shoots(235, 7, 8, 3);
    shoots(82, 11, 8, 3);
    shoots(236, 40, 8, 1);
    // Has to follow the shoots call for 236, which sets the projectile to ARROW. Accuracy and
    // reload stay as shoots left them.
    for (Unit& u : out)
        if (u.id == 236) u.projectile = BALL;
    // A farm holds its crop.
    for (Unit& u : out)
        if (u.id == 50) u.storage.push_back({0, 175});
}

void add_nature(std::vector<Unit>& out) {
    for (const Nature& n : NATURE) {
        Unit u;
        u.id = n.id;
        u.name = n.name;
        u.type = n.type;
        u.cls = n.cls;
        u.hp = n.hp;
        u.speed = n.speed;
        // Gold and stone mines, classes 32 and 8, are wider than the rest.
        u.radius = n.cls == 32 || n.cls == 8 ? 0.5f : 0.3f;
        if (n.melee) {
            u.atk = {{SampleUnits::MELEE, n.melee}};
            u.reload = 2.25f;  // 1.5 game seconds between bites
            u.range = 0.9f;
        }
        u.arm = {{SampleUnits::MELEE, 0}, {SampleUnits::PIERCE, 0}};
        // Resource 0 is food and valid, hence the comparison with zero; testing for a nonzero
        // value would drop berries, fish and meat.
        if (n.resource >= 0) u.storage.push_back({n.resource, n.amount});
        u.dead = n.dead;
        // Marks the unit as belonging to nature and not to the civilizations, for live animals,
        // corpses and resources alike.
        u.gaia = true;
        u.civ = false;
        // Class 5 covers the open-water fish; Shore Fish is class 33 and keeps the default
        // restriction.
        if (n.cls == 5) u.restriction = 3;
        out.push_back(std::move(u));
    }
}

void add_leftovers(std::vector<Unit>& out) {
    // Missiles.
    const std::pair<int, const char*> MISSILES[] = {{ARROW, "Arrow"}, {BULLET, "Bullet"},   {BOULDER, "Boulder"},
                                                    {BOLT, "Bolt"},   {HEAVY_BOLT, "Bolt"}, {BALL, "Cannon Ball"}};
    for (const auto& [id, name] : MISSILES) {
        Unit u;
        u.id = id;
        u.name = name;
        u.type = 60;
        u.cls = 11;
        // The heavy shots, boulders and cannon balls, fly slower than arrows, bullets and bolts.
        u.speed = id == BOULDER || id == BALL ? 4.5f : 7.0f;
        u.radius = 0.05f;
        out.push_back(std::move(u));
    }
    // What stays behind: corpses and rubble.
    const std::pair<int, const char*> REMAINS[] = {{870, "Dead Villager"}, {871, "Dead Soldier"}, {872, "Dead Horse"},
                                                   {873, "Shipwreck"},     {874, "Dead Monk"},    {143, "Rubble 1 x 1"},
                                                   {144, "Rubble 2 x 2"},  {145, "Rubble 3 x 3"}, {146, "Rubble 4 x 4"},
                                                   {147, "Rubble 5 x 5"}};
    for (const auto& [id, name] : REMAINS) {
        Unit u;
        u.id = id;
        u.name = name;
        u.type = 10;
        u.cls = 11;
        u.radius = 0.3f;
        out.push_back(std::move(u));
    }
}

}  // namespace

std::vector<SampleContent::Unit> SampleUnits::make(SampleContent::Scale scale) {
    std::vector<Unit> out;
    add_villagers(out);
    for (const Soldier& s : SOLDIERS) out.push_back(soldier_unit(s));
    for (const UniqueLine& line : UNIQUES) {
        Unit base = soldier_unit(line.base);
        // Added before the copy, so the elite form inherits this bonus against class 19 and has it
        // raised with the others.
        base.atk.push_back({19, 2});
        Unit elite = base;
        elite.id = line.elite_id;
        elite.name = std::string("Elite ") + line.base.name;
        // Whole-number division, so the fifth is rounded down: the Longbowman goes from 35 to 42,
        // the Berserk from 48 to 57.
        elite.hp = base.hp + base.hp / 5;
        // Binding by reference changes the entries in place. The extra 1 makes sure small values
        // grow as well: the Longbowman's pierce 6 becomes 6 + 1 + 1 = 8, and his bonus of 2
        // becomes 2 + 0 + 1 = 3.
        for (auto& [cls, amount] : elite.atk) amount += amount / 5 + 1;
        // base may be moved from here because the elite copy is already complete.
        out.push_back(std::move(base));
        out.push_back(std::move(elite));
    }
    add_ships_and_civilians(out);
    add_buildings(out);
    add_nature(out);
    add_leftovers(out);
    if (scale == SampleContent::Scale::Full) {
        // Scenario people fill the identifier range the way the classic file does;
        // none is enabled or trained anywhere, so no stage plans them.
        std::vector<bool> used(1200, false);
        // The index is not checked, so ids must lie between 0 and 1199; raise the size above
        // before adding a larger one.
        for (const Unit& u : out) used[std::size_t(u.id)] = true;
        const char* const KINDS[] = {"Pilgrim", "Merchant", "Bandit", "Envoy", "Peasant", "Guard", "Hermit", "Bard"};
        // k counts the people created and id the slots tried, so k lags behind wherever an id is
        // taken. Ids 0 to 3 become Pilgrim 1 to Envoy 1, 4 to 9 are in use, and 10 becomes Peasant
        // 1.
        for (int id = 0, k = 0; id < 1100; ++id) {
            if (used[std::size_t(id)]) continue;
            Unit u;
            u.id = id;
            // The kind cycles every eight people and the number rises after each full cycle: k = 7
            // is Bard 1, k = 8 is Pilgrim 2.
            u.name = std::string(KINDS[k % 8]) + " " + std::to_string(k / 8 + 1);
            // Index 5 is the Guard, the one kind that is infantry and, a few lines down, the one
            // that gets an attack. The first Guard, k = 5, has 15 hit points and melee 7.
            u.cls = k % 8 == 5 ? SampleUnits::CLS_INFANTRY : 11;
            u.hp = 10 + k % 90;
            u.speed = 0.8f + float(k % 5) * 0.05f;
            u.radius = 0.2f;
            if (u.cls == SampleUnits::CLS_INFANTRY) u.atk = {{SampleUnits::MELEE, 2 + k % 7}};
            u.arm = {{SampleUnits::MELEE, k % 3}, {SampleUnits::PIERCE, k % 2}};
            u.cost = {k % 60, 0, 0, k % 25};
            u.time = 10 + k % 40;
            u.dead = DEAD_SOLDIER;
            // Every third person, starting with the first, belongs to nature; the others belong to
            // the civilizations, so exactly one of the two flags is set.
            u.gaia = k % 3 == 0;
            u.civ = !u.gaia;
            out.push_back(std::move(u));
            ++k;
        }
    }
    // The helpers append in table order, so this gives the list its id order. The sort does not
    // preserve the order of equal ids, so ids must be distinct across all tables for a predictable
    // result.
    std::sort(out.begin(), out.end(), [](const Unit& a, const Unit& b) { return a.id < b.id; });
    return out;
}

}  // namespace quill
