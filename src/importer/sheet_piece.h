#pragma once
#include "engine/vec2.h"
#include "formats/slp_frame.h"

namespace quill {

// One layer of a composed picture: a frame (not owned) whose hotspot is put
// at `offset` from the common origin.
struct SheetPiece {
    const SlpFrame* frame = nullptr;
    Vec2i offset{};
};

}  // namespace quill
