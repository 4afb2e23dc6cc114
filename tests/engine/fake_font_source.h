#pragma once
#include <string>
#include <string_view>

#include "engine/font_source.h"
#include "engine/image.h"

namespace quill::test {

// Every byte of text is 6 px wide and a line is size_px high, in the colour asked.
class FakeFontSource : public FontSource {
public:
    int renders = 0;
    int measures = 0;

    Image render(std::string_view utf8, int size_px, FontStyle, Color color, int outline_px, Color) override {
        ++renders;
        Vec2i s = measure_raw(utf8, size_px);
        return Image(s.x + 2 * outline_px, s.y + 2 * outline_px,
                     {Color::to8(color.r), Color::to8(color.g), Color::to8(color.b), Color::to8(color.a)});
    }
    Vec2i measure(std::string_view utf8, int size_px, FontStyle) override {
        ++measures;
        return measure_raw(utf8, size_px);
    }
    int line_height(int size_px, FontStyle) override { return size_px; }

private:
    static Vec2i measure_raw(std::string_view t, int size_px) { return {static_cast<int>(t.size()) * 6, size_px}; }
};

}  // namespace quill::test
