#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "core/building_art.h"

namespace quill {

class Control;
class GameMap;

// The catalogue pictures of the cards and the selection card, for the
// icon keys CommandCard names: "b:" a building kind (its look in the
// player's style and upgrade; a farm's full field, a wall's straight
// piece), "u:" a unit kind (its first standing frame), "t:" an age
// technology (the Town Center of that age). Glyph keys ("g:") are the
// display's. A picture keeps its proportions, centred in a square of the
// given size; a key the catalogue cannot show gives none.
class CardPicture {
public:
    static constexpr int FARM_FRAME = 4;  // of the field's three-column grid
    static constexpr int WALL_PIECE = 2;

    static std::unique_ptr<Control> make(const GameMap& map, std::string_view key, float px);
    // The picture of a key, checked to lie inside its sheet.
    static std::optional<BuildingArt::Picture> picture(const GameMap& map, std::string_view key);

private:
    static std::optional<BuildingArt::Picture> building(const GameMap& map, std::string_view kind);
    static std::optional<BuildingArt::Picture> unit(const GameMap& map, std::string_view kind);
    static std::optional<BuildingArt::Picture> age(const GameMap& map, int tech);
    static std::optional<BuildingArt::Picture> inside(BuildingArt::Picture p);
};

}  // namespace quill
