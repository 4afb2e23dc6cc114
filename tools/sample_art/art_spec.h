#pragma once
#include <cstdint>

namespace quill {

// What to draw. Units and animals come in stored facings (0 down the
// screen, through left, to up; the game mirrors the rest), buildings in
// architecture styles and construction stages, nature and effects as a
// strip of variants, terrain as its 100 tiles.
enum class ArtKind : uint8_t {
    // People. `tier` picks the upgrade look (0 basic .. 3 elite).
    Villager,
    Swordsman,  // militia, man-at-arms, long swordsman, champion
    TwoHanded,  // two-handed swordsman
    Spearman,   // spearman, pikeman, halberdier
    Archer,     // archer, crossbowman, arbalest
    Crossbowman,
    Skirmisher,
    Gunner,  // hand cannoneer
    Scout,   // light horse, no armour
    Knight,  // knight, cavalier, paladin
    HorseArcher,
    CamelRider,
    Monk,
    King,
    // Animals.
    Deer,
    Boar,
    Wolf,
    Sheep,
    Horse,
    // Machines and ships.
    Ram,
    Mangonel,
    Scorpion,
    Trebuchet,
    Bombard,
    TradeCart,
    FishingShip,
    TransportShip,
    Galley,
    FireShip,
    DemolitionShip,
    TradeCog,
    CannonGalleon,
    // Buildings (`age` 0..3 where a building changes with the ages).
    TownCenter,
    House,
    Barracks,
    Mill,
    LumberCamp,
    MiningCamp,
    Farm,
    Dock,
    Tower,     // age 0 outpost .. 3 keep
    Wall,      // frames: the five wall pieces
    Palisade,  // frames: the five wall pieces
    Gate,      // variant 0 along x, 1 along y
    Castle,
    Market,
    Blacksmith,
    Monastery,
    University,
    ArcheryRange,
    Stable,
    SiegeWorkshop,
    Wonder,
    Foundation,  // the generic site of `size` cells: three frames
    Rubble,      // of `size` cells
    TcPlaza,     // the ground under a Town Center, per `age`
    // Nature; frames are variants.
    Oak,
    Pine,
    Palm,
    Stump,
    GoldMine,
    StoneMine,
    BerryBush,
    Fish,   // a unit: swimming frames
    Relic,  // a unit: a glinting casket
    // Effects.
    FireSmall,
    FireMedium,
    FireLarge,
    Boulder,
    Bolt,  // frames from pointing down to pointing up, facing left
    Ball,
    Burst,
    Marker,  // red: the hostile target; the palette swap makes it green
    Cursor,  // frames: pointer shapes
    // Ground: `variant` is the terrain or farm stage, frames are tiles.
    Terrain,
    FarmTiles,
    Count,
};

enum class ArtAction : uint8_t {
    Idle,
    Walk,
    Run,
    Attack,
    Die,
    Decay,  // the corpse, frames decaying
    CarryWood,
    CarryGold,
    CarryStone,
    CarryFood,
    CarryRelic,
    Chop,
    Mine,
    Forage,
    Farm,
    Build,
    Hunt,
    Fish,
    Count,
};

// Building stages, in the order construction strips hold them.
enum class ArtStage : uint8_t { Foundation, Scaffold, Half, Complete };

struct ArtSpec {
    ArtKind kind = ArtKind::Villager;
    ArtAction action = ArtAction::Idle;
    int facings = 5;  // stored facings (units); 1 draws one fixed view
    int frames = 0;   // per facing; 0 takes the kind's usual count
    int style = 0;    // architecture style 0..4
    int age = 0;      // 0 Dark .. 3 Imperial
    int tier = 0;     // upgrade look of a unit line
    int size = 0;     // cells on a side; 0 takes the kind's usual size
    int variant = 0;  // gate axis, terrain identifier, farm stage, ...
    bool female = false;
    ArtStage stage = ArtStage::Complete;
    uint32_t seed = 0;  // varies details (hair, tree shapes); the sprite id serves
};

}  // namespace quill
