#pragma once
#include <cstdint>

namespace quill {

// What one sprite of the sample copy shows. Units and animals come in stored
// facings (0 down the screen, through left, to up; the game mirrors the
// rest) with their frames grouped by facing; buildings in architecture
// styles and ages; nature and effects as a strip of variants; terrain as
// its tiles.
struct ArtRequest {
    enum class Kind : uint8_t {
        // People; `tier` is the upgrade look (0 basic .. 3 elite).
        VILLAGER, SWORDSMAN, TWO_HANDED, SPEARMAN, ARCHER, CROSSBOWMAN, SKIRMISHER, GUNNER, SCOUT, KNIGHT,
        HORSE_ARCHER, CAMEL_RIDER, MONK, KING,
        // Animals.
        DEER, BOAR, WOLF, SHEEP, HORSE,
        // Machines and ships.
        RAM, MANGONEL, SCORPION, TREBUCHET, BOMBARD, TRADE_CART, FISHING_SHIP, TRANSPORT_SHIP, GALLEY, FIRE_SHIP,
        DEMOLITION_SHIP, TRADE_COG, CANNON_GALLEON,
        // Buildings; `age` 0..3 where a building changes with the ages.
        TOWN_CENTER, HOUSE, BARRACKS, MILL, LUMBER_CAMP, MINING_CAMP, FARM, DOCK, TOWER, WALL, PALISADE, GATE,
        CASTLE, MARKET, BLACKSMITH, MONASTERY, UNIVERSITY, ARCHERY_RANGE, STABLE, SIEGE_WORKSHOP, WONDER,
        FOUNDATION,  // a site of `size` cells, three frames
        RUBBLE, TC_PLAZA,
        // Nature; frames are variants.
        OAK, PINE, PALM, STUMP, GOLD_MINE, STONE_MINE, BERRY_BUSH, FISH, RELIC,
        // Effects.
        FIRE_SMALL, FIRE_MEDIUM, FIRE_LARGE, BOULDER, BOLT, BALL, BURST, MARKER, CURSOR, FLAG,
        // Ground: `variant` is the terrain or the farm stage; frames are tiles.
        TERRAIN, FARM_TILES,
    };

    enum class Action : uint8_t {
        IDLE, WALK, RUN, ATTACK, DIE, DECAY, CARRY_WOOD, CARRY_GOLD, CARRY_STONE, CARRY_FOOD, CARRY_RELIC, CHOP,
        MINE, FORAGE, FARM, BUILD, HUNT, FISH,
    };

    Kind kind = Kind::VILLAGER;
    Action action = Action::IDLE;
    int facings = 1;  // stored facings
    int frames = 1;   // per facing
    int style = 0;    // architecture style 0..4
    int age = 0;      // 0 Dark .. 3 Imperial
    int tier = 0;
    int size = 1;     // cells on a side
    int variant = 0;  // Town Center part, gate axis, terrain, farm stage, ...
    bool female = false;
    uint32_t seed = 0;  // varies details; the sprite id serves
};

}  // namespace quill
