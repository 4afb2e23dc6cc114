#pragma once

#include "sample_art/sample_content.h"

namespace quill {

// Gives every unit kind of the sample copy its graphics (idle per style, walk,
// attack, dying, construction) and sounds, and fills the sound table. Sprites
// that the base-sprite stage cuts by number keep those numbers here.
class SampleGraphics {
public:
    static constexpr int FIRST_FREE_SLP = 20000;
    static constexpr int FIRST_GRAPHIC = 100;

    static void make(SampleContent& content);
};

}  // namespace quill
