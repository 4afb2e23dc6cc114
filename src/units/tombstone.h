#pragma once
#include <memory>

#include "engine/sprite.h"

namespace quill {

class Node;
class Texture;

// A grave left for a while where a villager's or soldier's corpse vanished:
// fades in over FADE_IN, stands until STAY, fades out over FADE game
// seconds. The picture is the app's own (assets/tombstone.png),
// given once through set_picture; until then a drawn stand-in serves.
class Tombstone : public Sprite {
public:
    using Sprite::Sprite;

    static constexpr double STAY = 10.0;
    static constexpr double FADE = 1.5;
    static constexpr double FADE_IN = 0.4;
    // The picture's foot sits this far below the given point, pixels.
    static constexpr float FOOT_DROP = 6.0f;

    // Set from the "tombstones" setting and the options page.
    static inline bool enabled = true;

    double t = 0.0;

    // Leaves a tombstone at a screen position in `layer` (the map's depth-
    // sorted entities) and gives it back for the map's `tombs` list; null,
    // with nothing made, while tombstones are switched off.
    static Tombstone* spawn(Node& layer, Vec2 position);
    // Fades it; false once the map must free it.
    bool tick(double dt);

    static void set_picture(std::shared_ptr<Texture> picture);
    static std::shared_ptr<Texture> picture();

private:
    static inline std::shared_ptr<Texture> _picture;
};

}  // namespace quill
