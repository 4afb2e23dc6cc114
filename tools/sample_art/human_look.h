#pragma once
#include "sample_art/sample_palette.h"

namespace quill {

enum class Headgear : uint8_t { Bare, Cap, Hood, Helmet, GreatHelm, Kettle, Crown, Scarf, Turban };
enum class Tool : uint8_t {
    None,
    Axe,
    Pick,
    Hoe,
    Hammer,
    Bow,
    Crossbow,
    Spear,
    Lance,
    Sword,
    GreatSword,
    Staff,
    Net,
    Gun,
    Knife
};
enum class Load : uint8_t { None, Wood, Gold, Stone, Food, Relic, Basket };

// How a human is dressed and what it holds.
struct HumanLook {
    double scale = 1.0;
    Ink skin{Ramp::Skin, 4};
    Ink hair{Ramp::Hair, 2};
    Ink shirt{Ramp::Player, 4};
    Ink sleeves{Ramp::Player, 4};
    Ink legs{Ramp::Dirt, 4};
    Ink boots{Ramp::Wood, 2};
    Ink belt{Ramp::Wood, 3};
    Headgear head = Headgear::Bare;
    Ink head_ink{Ramp::Slate, 7};
    bool long_hair = false;
    bool skirt = false;  // a dress down to the ankles
    bool robe = false;   // a monk's robe to the ground, wide sleeves
    bool mail = false;   // grey mail under the tunic: sleeves and legs grey
    bool plume = false;
    bool shield = false;
    Ink shield_ink{Ramp::Player, 5};
    bool cape = false;
    Ink cape_ink{Ramp::Player, 3};
    bool quiver = false;
    bool beard = false;
    Tool tool = Tool::None;
    Load load = Load::None;
    bool mounted = false;  // legs astride, set by the rider's drawer
};

}  // namespace quill
