#pragma once
#include <memory>
#include <string_view>

#include "engine/vec2.h"

namespace quill {

class Sprite;
class Texture;

// Coloured stand-ins for map objects whose picture the data store lacks, so
// a world drawn without a catalogue (tests, a damaged store) still shows
// what stands where. One picture per look, made on first use.
class FallbackPicture {
public:
    // Looks: the resource strips ("trees", "berries", "gold", "stone"),
    // "fish", "carcass" and "relic"; anything else a grey block.
    static std::shared_ptr<Texture> texture(std::string_view look);
    // Puts the look on a sprite, its foot at the sprite's position.
    static void apply(Sprite& sprite, std::string_view look);
};

}  // namespace quill
