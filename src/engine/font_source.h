#pragma once
#include <string_view>

#include "engine/color.h"
#include "engine/vec2.h"

namespace quill {

class Image;

enum class FontStyle { Regular, Bold };

// Rasterises UTF-8 text; the backend falls back to a symbol font for glyphs
// the menu font lacks. Results are cached above this interface.
class FontSource {
public:
    virtual ~FontSource() = default;
    // One line of text in `color` with an `outline_px` wide outline of
    // `outline` (0 for none); the image is cropped to the line box.
    virtual Image render(std::string_view utf8, int size_px, FontStyle style, Color color, int outline_px,
                         Color outline) = 0;
    virtual Vec2i measure(std::string_view utf8, int size_px, FontStyle style) = 0;
    virtual int line_height(int size_px, FontStyle style) = 0;
};

}  // namespace quill
