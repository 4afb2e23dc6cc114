#pragma once
#include "sample_art/sample_palette.h"

namespace quill {

enum class Headgear : uint8_t { BARE, CAP, HOOD, HELMET, GREAT_HELM, KETTLE, CROWN, SCARF, TURBAN };
enum class Tool : uint8_t { NONE, AXE, PICK, HOE, HAMMER, BOW, CROSSBOW, SPEAR, LANCE, SWORD, GREAT_SWORD, STAFF, NET, GUN, KNIFE };
enum class Load : uint8_t { NONE, WOOD, GOLD, STONE, FOOD, RELIC, BASKET };

// How a human is dressed and what it holds.
struct HumanLook {
    double scale = 1.0;
    Ink skin{Ramp::SKIN, 4};
    Ink hair{Ramp::HAIR, 2};
    Ink shirt{Ramp::PLAYER, 4};
    Ink sleeves{Ramp::PLAYER, 4};
    Ink legs{Ramp::DIRT, 4};
    Ink boots{Ramp::WOOD, 2};
    Ink belt{Ramp::WOOD, 3};
    Headgear head = Headgear::BARE;
    Ink head_ink{Ramp::SLATE, 7};
    bool long_hair = false;
    bool skirt = false;   // a dress down to the ankles
    bool robe = false;    // a monk's robe to the ground, wide sleeves
    bool mail = false;    // grey mail under the tunic: sleeves and legs grey
    bool plume = false;
    bool shield = false;
    Ink shield_ink{Ramp::PLAYER, 5};
    bool cape = false;
    Ink cape_ink{Ramp::PLAYER, 3};
    bool quiver = false;
    bool beard = false;
    Tool tool = Tool::NONE;
    Load load = Load::NONE;
    bool mounted = false;  // legs astride, set by the rider's drawer
};

}  // namespace quill
