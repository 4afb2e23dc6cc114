/*
 * Builds a complete small rules document in memory, so tests can work on known units, techs,
 * effects, civilisations and ages. The entries refer to each other by number: a building's
 * research_id is what a tech lists under req, and a tech's effect names the effect rows added
 * under the same id. Unit, tech and effect ids are separate ranges, so unit 101 is the Stable
 * while tech 101 is the Feudal Age. Changing one number means following it through all these
 * links.
 */
#pragma once
#include <string>

#include "rules_doc.h"

namespace quill::test {

// A small tree of the classic shape: buildings count as researched markers
// once finished, the Feudal Age wants two of them, a Mill frees the Farm.
inline RulesDoc town() {
    RulesDoc r;
    r.unit(83, "Villager", {{"class", 4}, {"hp", 25}, {"loc", 109}, {"cost", {{0, 50}}}, {"atk", {{4, 3}}}});
    r.unit(109, "Town Center", {{"type", 80}, {"class", 3}});
    // Finished buildings satisfy techs through research_id, not through their unit id: the Mill is
    // unit 68 but is required as 1068.
    r.unit(70, "House", {{"type", 80}, {"research_id", 1070}});
    r.unit(68, "Mill", {{"type", 80}, {"research_id", 1068}});
    r.unit(12, "Barracks", {{"type", 80}, {"research_id", 1012}});
    r.unit(87, "Archery Range", {{"type", 80}, {"research_id", 1087}});
    r.unit(50, "Farm", {{"type", 80}, {"enabled", false}});
    r.unit(71, "Town Center", {{"type", 80}, {"enabled", false}});
    r.unit(498, "Barracks", {{"type", 80}, {"enabled", false}});
    r.unit(74, "Militia",
           {{"class", 6},
            {"hp", 40},
            {"loc", 12},
            {"atk", {{4, 4}, {21, 2}}},
            {"arm", {{4, 0}, {3, 1}}},
            {"cost", {{0, 60}, {3, 20}}},
            {"speed", 0.9}});
    r.unit(75, "Man-at-Arms", {{"class", 6}, {"hp", 45}, {"loc", 12}, {"enabled", false}});
    r.unit(4, "Archer", {{"class", 0}, {"hp", 30}, {"loc", 87}});

    // The three age techs share an effect row that differs in its last number: 0 here, 1 for the
    // Feudal Age and 2 for the Castle Age.
    r.tech(104, "Dark Age", {{"effect", 104}});
    r.effect(104, {{1, 6, 0, -1, 0}});
    // Any two of Mill (1068), Barracks (1012) and Archery Range (1087) are enough, so Mill and
    // Barracks do it without the range.
    r.tech(101, "Feudal Age",
           {{"loc", 109},
            {"cost", {{0, 500}}},
            {"time", 130},
            {"effect", 101},
            {"req", {1068, 1012, 1087}},
            {"req_count", 2},
            {"button", 1}});
    // The rows starting with 3 pair a unit with its successor: 109 with 71, 12 with 498, 74 with
    // 75. The successors are added above with enabled false.
    r.effect(101, {{1, 6, 0, -1, 1}, {3, 109, 71, -1, 0}, {3, 12, 498, -1, 0}, {2, 75, 1, -1, 0}, {3, 74, 75, -1, 0}});
    // This nameless tech has no place, cost or button; it links the Mill's 1068 to effect 1050,
    // whose row names the Farm, unit 50.
    r.tech(1050, "", {{"effect", 1050}, {"req", {1068}}, {"req_count", 1}});
    r.effect(1050, {{2, 50, 1, -1, 0}});
    // Its requirement is tech 104 rather than a building marker, so req lists can mix both kinds
    // of id.
    r.tech(94, "Free Button", {{"loc", 109}, {"effect", 94}, {"req", {104}}, {"req_count", 1}});
    r.effect(94, {{1, 36, 1, -1, 50}});
    r.tech(300, "Britons Bonus", {{"civ", 1}, {"effect", 300}});
    r.effect(300, {{5, -1, 6, 0, 1.5}});
    r.tech(301, "Franks Bonus", {{"civ", 2}, {"effect", 301}});
    r.effect(301, {{4, 74, -1, 0, 5}});
    r.tech(22, "Loom", {{"loc", 109}, {"cost", {{3, 50}}}, {"time", 25}, {"button", 5}});
    r.tech(102, "Castle Age",
           {{"loc", 109},
            {"cost", {{0, 800}, {3, 200}}},
            {"time", 160},
            {"effect", 102},
            {"req", {101, 1087, 1101, 1103}},
            {"req_count", 3},
            {"button", 2}});
    r.effect(102, {{1, 6, 0, -1, 2}, {3, 71, 141, -1, 0}});
    r.unit(101, "Stable", {{"type", 80}, {"research_id", 1101}, {"enabled", false}});
    r.unit(103, "Blacksmith", {{"type", 80}, {"research_id", 1103}, {"enabled", false}});
    r.unit(141, "Town Center", {{"type", 80}, {"enabled", false}});
    const char* const names[] = {"Britons",    "Franks",   "Goths",    "Teutons", "Japanese", "Chinese",
                                 "Byzantines", "Persians", "Saracens", "Turks",   "Vikings",  "Mongols",
                                 "Celts",      "Spanish",  "Aztecs",   "Mayans",  "Huns",     "Koreans"};
    // Civ ids start at 1 and the array at 0, so Britons are civ 1 with effect 201 and Koreans civ
    // 18 with 218. The bonus techs above name civs 1 and 2, so the order of the names matters.
    for (int c = 1; c <= 18; ++c) r.civ(c, names[c - 1], 200 + c);
    r.effect(201, {{4, 83, -1, 14, 2}});
    r.effect(202, {{102, -1, -1, -1, 22}});
    r.age({109, 70, 68, 12});
    r.age({87});
    r.age({82});
    r.age({276});
    return r;
}

}  // namespace quill::test
