#pragma once
#include "engine/json.h"
#include "sprite_art_fixture.h"

namespace quill::test {

// A small rules table, its graphics table and the archive they draw from,
// made to hit the units stage's cases:
//   civilizations 1 (style 0) and 2 (style 1); civilization 2 disables
//   technology 30 (which enables unit 6) and unit 5; technology 31 is its
//   own and enables "Seal Hunter" (9); "Sea Gull" (10) is skipped by name;
//   the Feudal Age upgrades 7 to 8 and the Town Center 109 to 71.
//   Units: 4 "Archer" (hostile class, attacks: red too; corpse from 40),
//   5 "Militia" (hostile class, no attack: blue only), 21 "Galley"
//   (warship), 42 "Trebuchet" (class 13, layered from deltas), 35 "Ram"
//   (own sprite plus deltas: plain; walk layered from deltas only), 53
//   "Perch" (also an extra unit), 300 "Nothing" (no graphics), 65 "Deer"
//   and 285 "Relic" (extra units only). `crowd` more plain units from 600 on.
//   Buildings: 12 "Barracks" (own look in style 1) and 68 "Mill" (same look
//   in both) share a three-frame construction graphic; 70 "House" has a
//   four-frame one, 72 "Palisade" one with deltas, which gate 487 may use;
//   109 and 71 are Town Centers made of a layered graphic and two annex
//   parts; 500 "Cycle Hall" has a delta cycle; 950 is drawn from its head.
struct UnitScene {
    JsonValue rules;
    JsonValue graphics;
    SpriteArt art;

    static UnitScene standard(int crowd = 0);
};

}  // namespace quill::test
