#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/result.h"
#include "formats/slp_frame.h"
#include "importer/sheet_piece.h"

namespace quill {

// Layers sprite frames on one origin (Sheets::compose) after checking the
// box they would need. Offsets come from the player's graphics table, so two
// layers thousands of pixels apart must not make us allocate a picture of
// gigabytes: a box over the caps fails, saying how large it would be.
class LayeredPicture {
public:
    static constexpr int MAX_SIDE = 4096;
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 24;

    // The pixel area of the box (0 when no piece has a frame).
    static int64_t area(std::span<const SheetPiece> pieces);
    static Result<SlpFrame> compose(std::span<const SheetPiece> pieces);
};

}  // namespace quill
