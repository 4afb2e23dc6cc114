#pragma once
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/font_source.h"
#include "engine/result.h"

namespace quill {

// FontSource through SDL2_ttf. The menu font is EB Garamond 12 Regular;
// glyphs it lacks ("·", arrows, ...) come from DejaVu Sans, run by run.
// Bold is the regular face emboldened by FreeType: the packaged bold cut
// lacks accented letters. One TTF_Font is opened per (face, size, style,
// outline) and kept.
class SdlFontSource : public FontSource {
public:
    static constexpr const char* MAIN_FILE = "EBGaramond12-Regular.otf";
    static constexpr const char* FALLBACK_FILE = "DejaVuSans.ttf";
    static constexpr int MIN_SIZE = 4;
    static constexpr int MAX_SIZE = 512;
    static constexpr int MAX_OUTLINE = 16;
    static constexpr size_t MAX_CODE_POINTS = 4096;

    // Fonts from `dir`, by default assets/fonts/ beside the executable.
    // Fails when a font file is missing or unreadable.
    static Result<std::unique_ptr<SdlFontSource>> create(std::filesystem::path dir = {});
    static std::filesystem::path default_dir();
    ~SdlFontSource() override;
    SdlFontSource(const SdlFontSource&) = delete;
    SdlFontSource& operator=(const SdlFontSource&) = delete;

    Image render(std::string_view utf8, int size_px, FontStyle style, Color color, int outline_px,
                 Color outline) override;
    Vec2i measure(std::string_view utf8, int size_px, FontStyle style) override;
    int line_height(int size_px, FontStyle style) override;

    // Whether the main face has a glyph for `cp` (else the fallback draws it).
    bool main_has_glyph(char32_t cp, int size_px);

private:
    enum Face { Main = 0, Fallback = 1 };
    struct Run {
        Face face;
        std::string text;
        int width;
    };
    struct Metrics {
        int ascent;
        int height;
    };

    SdlFontSource() = default;
    TTF_Font* font(Face face, int size_px, FontStyle style, int outline_px);
    std::vector<Run> runs(std::string_view utf8, int size_px, FontStyle style);
    Metrics metrics(int size_px, FontStyle style);
    void trim_cache();

    std::vector<uint8_t> _files[2];
    std::map<std::tuple<int, int, int, int>, TTF_Font*> _fonts;
    bool _ttf_started = false;
};

}  // namespace quill
