#pragma once
#include <cstdint>

namespace quill {

// What to draw. Units and animals come in stored facings (0 down the
// screen, through left, to up; the game mirrors the rest), buildings in
// architecture styles and construction stages, nature and effects as a
// strip of variants, terrain as its 100 tiles.
enum class ArtKind : uint8_t {
    // People. `tier` picks the upgrade look (0 basic .. 3 elite).
    VILLAGER,
    SWORDSMAN,   // militia, man-at-arms, long swordsman, champion
    TWO_HANDED,  // two-handed swordsman
    SPEARMAN,    // spearman, pikeman, halberdier
    ARCHER,      // archer, crossbowman, arbalest
    CROSSBOWMAN,
    SKIRMISHER,
    GUNNER,      // hand cannoneer
    SCOUT,       // light horse, no armour
    KNIGHT,      // knight, cavalier, paladin
    HORSE_ARCHER,
    CAMEL_RIDER,
    MONK,
    KING,
    // Animals.
    DEER,
    BOAR,
    WOLF,
    SHEEP,
    HORSE,
    // Machines and ships.
    RAM,
    MANGONEL,
    SCORPION,
    TREBUCHET,
    BOMBARD,
    TRADE_CART,
    FISHING_SHIP,
    TRANSPORT_SHIP,
    GALLEY,
    FIRE_SHIP,
    DEMOLITION_SHIP,
    TRADE_COG,
    CANNON_GALLEON,
    // Buildings (`age` 0..3 where a building changes with the ages).
    TOWN_CENTER,
    HOUSE,
    BARRACKS,
    MILL,
    LUMBER_CAMP,
    MINING_CAMP,
    FARM,
    DOCK,
    TOWER,       // age 0 outpost .. 3 keep
    WALL,        // frames: the five wall pieces
    PALISADE,    // frames: the five wall pieces
    GATE,        // variant 0 along x, 1 along y
    CASTLE,
    MARKET,
    BLACKSMITH,
    MONASTERY,
    UNIVERSITY,
    ARCHERY_RANGE,
    STABLE,
    SIEGE_WORKSHOP,
    WONDER,
    FOUNDATION,  // the generic site of `size` cells: three frames
    RUBBLE,      // of `size` cells
    TC_PLAZA,    // the ground under a Town Center, per `age`
    // Nature; frames are variants.
    OAK,
    PINE,
    PALM,
    STUMP,
    GOLD_MINE,
    STONE_MINE,
    BERRY_BUSH,
    FISH,        // a unit: swimming frames
    RELIC,       // a unit: a glinting casket
    // Effects.
    FIRE_SMALL,
    FIRE_MEDIUM,
    FIRE_LARGE,
    BOULDER,
    BOLT,        // frames from pointing down to pointing up, facing left
    BALL,
    BURST,
    MARKER,      // red: the hostile target; the palette swap makes it green
    CURSOR,      // frames: pointer shapes
    // Ground: `variant` is the terrain or farm stage, frames are tiles.
    TERRAIN,
    FARM_TILES,
    COUNT,
};

enum class ArtAction : uint8_t {
    IDLE,
    WALK,
    RUN,
    ATTACK,
    DIE,
    DECAY,  // the corpse, frames decaying
    CARRY_WOOD,
    CARRY_GOLD,
    CARRY_STONE,
    CARRY_FOOD,
    CARRY_RELIC,
    CHOP,
    MINE,
    FORAGE,
    FARM,
    BUILD,
    HUNT,
    FISH,
    COUNT,
};

// Building stages, in the order construction strips hold them.
enum class ArtStage : uint8_t { FOUNDATION, SCAFFOLD, HALF, COMPLETE };

struct ArtSpec {
    ArtKind kind = ArtKind::VILLAGER;
    ArtAction action = ArtAction::IDLE;
    int facings = 5;   // stored facings (units); 1 draws one fixed view
    int frames = 0;    // per facing; 0 takes the kind's usual count
    int style = 0;     // architecture style 0..4
    int age = 0;       // 0 Dark .. 3 Imperial
    int tier = 0;      // upgrade look of a unit line
    int size = 0;      // cells on a side; 0 takes the kind's usual size
    int variant = 0;   // gate axis, terrain identifier, farm stage, ...
    bool female = false;
    ArtStage stage = ArtStage::COMPLETE;
    uint32_t seed = 0;  // varies details (hair, tree shapes); the sprite id serves
};

}  // namespace quill
