#pragma once
#include <memory>

#include "units/map_object.h"

namespace quill {

class Node;
class Texture;

// A grave left for a while where a villager's or soldier's corpse vanished:
// fades in over FADE_IN, stands until STAY, fades out over FADE game
// seconds. Not kept by saved games: a grave is a passing thing. Its
// picture is the game's own, drawn once by code (a headstone on a mound,
// its foot at the middle of its bottom edge); a caller may hand another
// through set_picture.
class Tombstone : public MapObject {
public:
    using MapObject::MapObject;

    static constexpr double STAY = 10.0;
    static constexpr double FADE = 1.5;
    static constexpr double FADE_IN = 0.4;
    // The picture's foot sits this far below the given point, pixels.
    static constexpr float FOOT_DROP = 6.0f;
    static constexpr int PICTURE_W = 22;
    static constexpr int PICTURE_H = 30;

    // Set from the "tombstones" setting and the options page.
    static inline bool enabled = true;

    double t = 0.0;

    // Leaves a tombstone at a screen position in `layer` (the map's depth-
    // sorted entities) and gives it back for the map's `tombs` list; null,
    // with nothing made, while tombstones are switched off.
    static Tombstone* spawn(Node& layer, Vec2 position);
    // Fades it; false once the map must free it.
    bool tick(double dt) override;

    static void set_picture(std::shared_ptr<Texture> picture);
    static std::shared_ptr<Texture> picture();

private:
    static inline std::shared_ptr<Texture> _picture;
};

}  // namespace quill
