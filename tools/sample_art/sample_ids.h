#pragma once

#include <string_view>

#include "formats/classic_ids.h"

namespace quill {

// Every unit, building and technology identifier, and every English name,
// that the game's own tables name; the sample copy must define all of them.
// Tests sweep these lists over what an import of the sample copy produces.
class SampleIds {
public:
    // Villager and its working forms; soldiers of the raids, the rivals' rosters
    // and the fixed definitions; animals, fish and nature; never-trained kinds.
    static constexpr int UNITS[] = {
        83, 118, 120, 122, 123, 124, 579, 214, 56, 74, 75, 77, 473, 93, 358, 4,
        7, 24, 492, 6, 448, 38, 283, 35, 280, 550, 125, 126, 48, 65, 53, 69,
        450, 451, 455, 456, 457, 458, 285, 286, 42, 331, 128, 204, 775, 17, 545, 844,
        5, 59};
    // Every ship the game names.
    static constexpr const auto& SHIPS = ClassicIds::NAVAL;
    // The fixed building table, the Town Center and house of each age, towers,
    // gates and the style signature buildings.
    static constexpr int BUILDINGS[] = {109, 70,  562, 584, 68,  50,  12,  87,  101, 103,
                                                      209, 49,  104, 84,  82,  45,  79,  117, 276, 487,
                                                      488, 490, 234, 235, 71,  141, 142, 463, 498};
    // Missiles the projectile drawing tells apart.
    static constexpr int MISSILES[] = {656, 367, 627, 368};
    // Ages, the free-button technology, the monks' technologies and every
    // technology of the rivals' research lists.
    static constexpr int TECHS[] = {
        101, 102, 103, 104, 94,  45,  438, 439, 22,  213, 249, 14,  13,  12,  202, 203, 221, 55,  278, 182,
        279, 67,  74,  199, 211, 81,  76,  68,  200, 212, 82,  201, 77,  75,  219, 80,  222, 215, 207, 217,
        264, 100, 437, 237, 435, 39,  209, 265, 96,  255, 257, 50,  51,  93,  231, 252, 230, 233, 319, 316};
    // English unit names the rule scripts' words resolve to.
    static constexpr std::string_view UNIT_NAMES[] = {
        "Villager", "Champion", "Spearman", "Pikeman", "Halberdier", "Eagle Warrior", "Elite Eagle Warrior",
        "Archer", "Arbalest", "Skirmisher", "Elite Skirmisher", "Heavy Cavalry Archer", "Scout Cavalry",
        "Light Cavalry", "Hussar", "Paladin", "Camel", "Heavy Camel", "Hand Cannoneer", "Onager", "Siege Onager",
        "Heavy Scorpion", "Battering Ram", "Capped Ram", "Siege Ram", "Bombard Cannon", "Trebuchet", "Petard",
        "Monk", "Missionary", "Elite Longbowman", "Mameluke", "Elite Mameluke", "Elite Cataphract",
        "Elite Chu Ko Nu", "Elite Conquistador", "Elite Huskarl", "Elite Janissary", "Elite Mangudai",
        "Elite Plumed Archer", "Elite Samurai", "Elite Tarkan", "Teutonic Knight", "Elite Teutonic Knight",
        "Elite Throwing Axeman", "Elite War Elephant", "Elite War Wagon", "Elite Woad Raider", "Elite Berserk",
        "Galley", "War Galley", "Cannon Galleon", "Longboat", "Fishing Ship", "Transport Ship", "Trade Cart",
        "Trade Cog", "Militia", "Elite Jaguar Warrior", "Man-at-Arms", "Long Swordsman", "Two-Handed Swordsman",
        "Crossbowman", "Cavalry Archer", "Knight", "Cavalier", "Mangonel", "Scorpion", "Longbowman",
        "Cataphract", "Chu Ko Nu", "Conquistador", "Janissary", "Mangudai", "Plumed Archer", "Tarkan",
        "War Elephant", "War Wagon", "Galleon", "Elite Cannon Galleon", "Fire Ship", "Fast Fire Ship",
        "Elite Longboat", "Turtle Ship", "Elite Turtle Ship", "Demolition Ship", "Heavy Demolition Ship",
        "Throwing Axeman", "Huskarl", "Samurai", "Berserk", "Woad Raider", "Jaguar Warrior", "Builder", "Farmer",
        "Forager", "Hunter", "Lumberjack", "Gold Miner", "Stone Miner", "Shepherd", "Fisherman", "Repairer",
        "Relic", "King", "Monk with Relic", "Shore Fish", "Forage Bush", "Infiltrator", "Saboteur",
        "Town Center", "Feudal Town Center", "Castle Town Center", "Imperial Town Center", "Wolf", "Wild Boar",
        "Deer", "Sheep", "House", "Mill", "Elite Skirmisher"};
    // Technology names that the scripts' technology words resolve to.
    static constexpr std::string_view TECH_NAMES[] = {
        "Chain Mail Armor", "Chain Barding Armor", "Plate Mail Armor", "Plate Barding Armor", "Scale Mail Armor",
        "Scale Barding Armor", "Crossbowman", "Heavy Cav Archer", "Hand Cannon", "Feudal Age", "Castle Age",
        "Imperial Age"};
};

}  // namespace quill
