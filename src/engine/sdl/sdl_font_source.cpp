/*
 * Measures and draws single lines of text with SDL_ttf, using a main font and a fallback for
 * characters the main one lacks. create() loads both files into memory, and font() opens sized
 * variants of them on demand into a cache. Measuring and rendering clamp the size, split the text
 * with runs() into stretches of one face, then add up the widths or blend the pictures. The cache
 * is emptied only at the start of a public call or on destruction, so font pointers hold for the
 * length of a call.
 */
#include "engine/sdl/sdl_font_source.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/image.h"
#include "engine/utf8.h"

namespace quill {

namespace {

constexpr size_t MAX_FONT_BYTES = 64u << 20;
constexpr size_t MAX_OPEN_FONTS = 96;

int clamp_size(int size_px) { return std::clamp(size_px, SdlFontSource::MIN_SIZE, SdlFontSource::MAX_SIZE); }

// A blended SDL_ttf surface as an RGBA image whose alpha is scaled by `alpha`.
Image to_image(SDL_Surface* surface, float alpha) {
    // Stays empty if the conversion fails. The caller keeps ownership of the surface passed in.
    Image out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return out;
    out = Image(rgba->w, rgba->h);
    if (!out.empty()) {
        uint8_t a8 = Color::to8(alpha);
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are found by pitch, since SDL may pad them beyond width times four.
            const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
            uint8_t* dst = out.data() + static_cast<size_t>(y) * out.stride();
            for (int x = 0; x < rgba->w; ++x) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                // Adding 127 rounds to the nearest value: 200 scaled by 200 gives 40127 / 255 =
                // 157, where plain division would give 156.
                dst[3] = static_cast<uint8_t>((src[3] * a8 + 127) / 255);
                src += 4;
                dst += 4;
            }
        }
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

std::filesystem::path SdlFontSource::default_dir() {
    // SDL may return null, in which case the working directory is used. The string belongs to the
    // caller and is copied into the path before it is freed.
    char* base = SDL_GetBasePath();
    std::error_code ec;
    std::filesystem::path dir = base ? std::filesystem::path(base) : std::filesystem::current_path(ec);
    SDL_free(base);
    return dir / "assets" / "fonts";
}

Result<std::unique_ptr<SdlFontSource>> SdlFontSource::create(std::filesystem::path dir) {
    if (dir.empty()) dir = default_dir();
    std::unique_ptr<SdlFontSource> s(new SdlFontSource());
    // Indexed by the Face values further down, so the order must match Main and Fallback.
    const char* names[2] = {MAIN_FILE, FALLBACK_FILE};
    for (int i = 0; i < 2; ++i) {
        auto bytes = Files::read_bytes(dir / names[i], MAX_FONT_BYTES);
        if (!bytes || bytes->empty()) return fail("cannot read the font " + (dir / names[i]).string());
        s->_files[i] = std::move(*bytes);
    }
    if (TTF_Init() != 0) return fail(std::string("cannot start the font engine: ") + TTF_GetError());
    s->_ttf_started = true;
    // Opened once here, so a broken file fails now and not on first use.
    for (Face f : {Main, Fallback}) {
        if (!s->font(f, 16, FontStyle::Regular, 0))
            return fail("cannot open the font " + (dir / names[f]).string() + ": " + TTF_GetError());
    }
    return s;
}

SdlFontSource::~SdlFontSource() {
    // Fonts are closed before TTF_Quit() and before _files is destroyed, since they still read
    // from those bytes.
    for (auto& [key, f] : _fonts) TTF_CloseFont(f);
    _fonts.clear();
    // Balanced with create(): the font engine counts its users.
    if (_ttf_started) TTF_Quit();
}

// The limit is checked between calls, so one call may go past it, and the next then closes every
// font.
void SdlFontSource::trim_cache() {
    // Only between calls: a call holds font pointers while it works.
    if (_fonts.size() < MAX_OPEN_FONTS) return;
    for (auto& [key, f] : _fonts) TTF_CloseFont(f);
    _fonts.clear();
}

// Returns null when a font cannot be opened and does not cache the failure. The size must already
// be clamped.
TTF_Font* SdlFontSource::font(Face face, int size_px, FontStyle style, int outline_px) {
    // Style and outline belong to the key because they are set on the font object itself; sharing
    // one would change it for other users.
    auto key = std::make_tuple(static_cast<int>(face), size_px, static_cast<int>(style), outline_px);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    const auto& bytes = _files[face];
    // SDL reads the bytes in place, so _files must not change while fonts are open. MAX_FONT_BYTES
    // keeps the size within an int.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size_px) : nullptr;
    if (!f) return nullptr;
    if (style == FontStyle::Bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline_px > 0) TTF_SetFontOutline(f, outline_px);
    _fonts.emplace(key, f);
    return f;
}

bool SdlFontSource::main_has_glyph(char32_t cp, int size_px) {
    trim_cache();
    TTF_Font* f = font(Main, clamp_size(size_px), FontStyle::Regular, 0);
    return f && TTF_GlyphIsProvided32(f, cp) != 0;
}

// Text whose middle symbol exists only in the fallback gives three runs: main, fallback, main. The
// result is empty if either font cannot be opened.
std::vector<SdlFontSource::Run> SdlFontSource::runs(std::string_view utf8, int size_px, FontStyle style) {
    std::vector<Run> out;
    TTF_Font* main = font(Main, size_px, style, 0);
    TTF_Font* fallback = font(Fallback, size_px, style, 0);
    if (!main || !fallback) return out;
    size_t pos = 0;
    size_t count = 0;
    int advance = 0;
    // Cut where the line would outgrow the largest picture, so a long text
    // at a large size never asks the font engine for a huge surface.
    while (pos < utf8.size() && count < MAX_CODE_POINTS && advance <= Image::MAX_SIDE) {
        char32_t cp = Utf8::decode_next(utf8, pos);
        ++count;
        if (cp < 0x20 || cp == 0x7F) continue;  // one line: no control characters
        Face face = Main;
        // A character that neither font has stays with the main face.
        if (!TTF_GlyphIsProvided32(main, cp) && TTF_GlyphIsProvided32(fallback, cp)) face = Fallback;
        int glyph_advance = 0;
        // This running sum only decides where to cut; the width kept for a run is measured below
        // on its whole text, where kerning counts.
        TTF_GlyphMetrics32(face == Main ? main : fallback, cp, nullptr, nullptr, nullptr, nullptr, &glyph_advance);
        advance += std::max(glyph_advance, 0);
        if (out.empty() || out.back().face != face) out.push_back({face, {}, 0});
        Utf8::append(out.back().text, cp);
    }
    for (Run& r : out) {
        int w = 0, h = 0;
        TTF_SizeUTF8(r.face == Main ? main : fallback, r.text.c_str(), &w, &h);
        r.width = w;
    }
    return out;
}

SdlFontSource::Metrics SdlFontSource::metrics(int size_px, FontStyle style) {
    // The menu font's box: a symbol from the fallback sits on the same
    // baseline (its ink fits the box; its taller ascent is only headroom), so
    // a line does not grow when a symbol appears.
    TTF_Font* f = font(Main, size_px, style, 0);
    if (!f) return {0, 0};
    // SDL_ttf gives the descent as a negative number, so an ascent of 20 and a descent of -5 make
    // a height of 25.
    return {TTF_FontAscent(f), TTF_FontAscent(f) - TTF_FontDescent(f)};
}

int SdlFontSource::line_height(int size_px, FontStyle style) {
    trim_cache();
    return metrics(clamp_size(size_px), style).height;
}

// Empty text has width 0 but still a full line height. Outlines are not included.
Vec2i SdlFontSource::measure(std::string_view utf8, int size_px, FontStyle style) {
    trim_cache();
    size_px = clamp_size(size_px);
    int width = 0;
    for (const Run& r : runs(utf8, size_px, style)) width += r.width;
    return {std::min(width, Image::MAX_SIDE), metrics(size_px, style).height};
}

Image SdlFontSource::render(std::string_view utf8, int size_px, FontStyle style, Color color, int outline_px,
                            Color outline) {
    trim_cache();
    size_px = clamp_size(size_px);
    outline_px = std::clamp(outline_px, 0, MAX_OUTLINE);
    auto parts = runs(utf8, size_px, style);
    Metrics m = metrics(size_px, style);
    int width = 0;
    for (const Run& r : parts) width += r.width;
    if (width <= 0) return Image();
    Image out(std::min(width + 2 * outline_px, Image::MAX_SIDE), m.height + 2 * outline_px);
    if (out.empty()) return out;

    // Drawn fully opaque here; to_image() applies the colour's own alpha afterwards.
    SDL_Color fill{Color::to8(color.r), Color::to8(color.g), Color::to8(color.b), 255};
    SDL_Color edge{Color::to8(outline.r), Color::to8(outline.g), Color::to8(outline.b), 255};
    // Every outline first, then every fill, so no outline covers a
    // neighbouring run's letters.
    for (int pass = outline_px > 0 ? 0 : 1; pass < 2; ++pass) {
        int x = 0;
        for (const Run& r : parts) {
            bool edge_pass = pass == 0;
            TTF_Font* f = font(r.face, size_px, style, edge_pass ? outline_px : 0);
            // The baseline is taken from the font without an outline in both passes, so the two
            // pictures share one reference.
            TTF_Font* plain = font(r.face, size_px, style, 0);
            if (f && plain) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), edge_pass ? edge : fill)) {
                    Image part = to_image(s, edge_pass ? outline.a : color.a);
                    SDL_FreeSurface(s);
                    // Baselines line up across faces.
                    int y = m.ascent - TTF_FontAscent(plain);
                    // An outlined picture already extends by outline_px on each side, so it starts
                    // at x while the fill moves in: with an outline of 2, to x + 2.
                    int shift = edge_pass ? 0 : outline_px;
                    out.blend(part, x + shift, y + shift);
                }
            }
            x += r.width;
        }
    }
    return out;
}

}  // namespace quill
