/*
 * Draws the engine's triangle batches through an SDL renderer, either for a window or into a
 * memory surface; a non-null _surface marks the second case. A window frame runs begin_frame,
 * set_clip and draw_geometry as needed, then end_frame: the batches go into _target, which is then
 * copied over the window and presented. If no target texture is available, they go straight to the
 * back buffer. _output_size is the size being drawn at, and handle_resize derives it from the
 * window, _scale and _fixed_size. Texture ids are positions in _textures plus one, and freed ids
 * are used again.
 */
#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/image.h"
#include "engine/triangle_clip.h"

namespace quill {

// Batches go to SDL as they are: the engine's vertex must stay SDL's.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, pos) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));
// Together with the offsets above, this lets draw_geometry pass vertex arrays by a plain pointer
// cast instead of converting them.
static_assert(sizeof(Vec2) == sizeof(SDL_FPoint));

namespace {

// Image bytes are R, G, B, A in memory on every machine.
constexpr Uint32 PIXEL_FORMAT = SDL_PIXELFORMAT_RGBA32;

}  // namespace

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::create_for_window(SDL_Window* window) {
    // The unique_ptr owns the object from the start, so on a failed return the destructor releases
    // whatever was already made.
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->_window = window;
    r->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->_renderer) r->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->_renderer) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r->_renderer, &info);
    // Has to be set before handle_resize, which picks the drawing size by it.
    r->_targets_supported = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    r->init_common();
    r->handle_resize();
    return r;
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::create_offscreen(Vec2i size) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->_surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, PIXEL_FORMAT);
    if (!r->_surface) return fail(std::string("cannot create the off-screen image: ") + SDL_GetError());
    r->_renderer = SDL_CreateSoftwareRenderer(r->_surface);
    if (!r->_renderer) return fail(std::string("cannot create the software renderer: ") + SDL_GetError());
    // Fixed from here on: handle_resize and the size setters return at once when headless.
    r->_output_size = size;
    r->init_common();
    return r;
}

void SdlRenderer::init_common() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    // One limit serves both sides, so the smaller one counts: 16384 by 8192 gives 8192, before the
    // cap at Image::MAX_SIDE.
    int side = std::min(info.max_texture_width, info.max_texture_height);
    // The software renderer reports no limit; images cannot be larger anyway.
    _max_texture_size = side > 0 ? std::min(side, Image::MAX_SIDE) : Image::MAX_SIDE;
    // Untextured geometry blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Textures belong to the renderer and a software renderer draws into the surface, so they go in
// that order: textures, renderer, surface. The window is not owned and stays open.
SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : _textures) {
        if (t) SDL_DestroyTexture(t);
    }
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

SDL_Texture* SdlRenderer::sdl_texture(TextureId id) const {
    // Ids start at 1, so id 3 is _textures[2]. Past the end or in a freed slot the answer is null,
    // which callers treat as "no such texture".
    if (id == NO_TEXTURE || id > _textures.size()) return nullptr;
    return _textures[id - 1];
}

TextureId SdlRenderer::create_texture(const Image& image) {
    if (image.empty() || image.width() > _max_texture_size || image.height() > _max_texture_size) return NO_TEXTURE;
    SDL_Texture* t = SDL_CreateTexture(_renderer, PIXEL_FORMAT, SDL_TEXTUREACCESS_STATIC, image.width(),
                                       image.height());
    if (!t) return NO_TEXTURE;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_UpdateTexture(t, nullptr, image.data(), image.stride());
    // The id freed last is handed out first: after destroying 2 of 1, 2, 3 the next texture is 2
    // again. An id kept beyond destroy_texture can therefore come to name another image.
    if (!_free_ids.empty()) {
        TextureId id = _free_ids.back();
        _free_ids.pop_back();
        _textures[id - 1] = t;
        return id;
    }
    _textures.push_back(t);
    return static_cast<TextureId>(_textures.size());
}

void SdlRenderer::update_texture(TextureId id, const Image& image) {
    SDL_Texture* t = sdl_texture(id);
    if (!t || image.empty()) return;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    if (w == image.width() && h == image.height()) {
        SDL_UpdateTexture(t, nullptr, image.data(), image.stride());
        return;
    }
    // A new size needs a new texture under the same id.
    if (image.width() > _max_texture_size || image.height() > _max_texture_size) return;
    SDL_Texture* n = SDL_CreateTexture(_renderer, PIXEL_FORMAT, SDL_TEXTUREACCESS_STATIC, image.width(),
                                       image.height());
    if (!n) return;
    SDL_SetTextureBlendMode(n, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(n, SDL_ScaleModeNearest);
    SDL_UpdateTexture(n, nullptr, image.data(), image.stride());
    // The old texture goes only once its replacement is filled; the early returns above leave the
    // id showing its old image.
    SDL_DestroyTexture(t);
    _textures[id - 1] = n;
}

void SdlRenderer::destroy_texture(TextureId id) {
    SDL_Texture* t = sdl_texture(id);
    // A second destroy of the same id stops here, so the id cannot enter _free_ids twice and be
    // given to two textures.
    if (!t) return;
    SDL_DestroyTexture(t);
    _textures[id - 1] = nullptr;
    _free_ids.push_back(id);
}

void SdlRenderer::set_render_scale(float scale) {
    // NaN has to be caught here, since clamp would let it through into the size calculation.
    if (headless() || !std::isfinite(scale)) return;
    _scale = std::clamp(scale, 0.25f, 4.0f);
    _fixed_size.reset();
    handle_resize();
}

void SdlRenderer::set_render_size(std::optional<Vec2i> size) {
    if (headless()) return;
    // The two ways of choosing a size exclude each other: this resets the scale, and
    // set_render_scale drops the fixed size.
    _scale = 1.0f;
    _fixed_size.reset();
    // Bounded by what one target texture can hold.
    if (size) {
        const int most = std::max(1, _max_texture_size);
        _fixed_size = Vec2i{std::clamp(size->x, 1, most), std::clamp(size->y, 1, most)};
    }
    handle_resize();
}

Vec2i SdlRenderer::window_pixels() const {
    if (headless()) return _output_size;
    // SDL answers the bound target's size while one is bound.
    SDL_Texture* bound = SDL_GetRenderTarget(_renderer);
    // The target is unbound just for the query and bound again, so this can be called in the
    // middle of a frame.
    if (bound) SDL_SetRenderTarget(_renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    if (bound) SDL_SetRenderTarget(_renderer, bound);
    return {w, h};
}

void SdlRenderer::handle_resize() {
    if (headless()) return;
    const Vec2i window = window_pixels();
    // Without target textures there is nothing to stretch: draw at the window's size.
    if (!_targets_supported) {
        _output_size = {std::max(1, window.x), std::max(1, window.y)};
        return;
    }
    if (_fixed_size) {
        _output_size = *_fixed_size;
        return;
    }
    // Rounded up and at least 1, so a minimised window still gives a valid texture size. A width
    // of 1280 at scale 1.5 is 853.3 and becomes 854; at scale 0.5 it is 2560, larger than the
    // window.
    _output_size = {std::max(1, static_cast<int>(std::ceil(static_cast<float>(window.x) / _scale))),
                    std::max(1, static_cast<int>(std::ceil(static_cast<float>(window.y) / _scale)))};
}

bool SdlRenderer::ensure_target() {
    if (headless() || !_targets_supported) return false;
    if (_target) {
        int w = 0, h = 0;
        SDL_QueryTexture(_target, nullptr, nullptr, &w, &h);
        // A target of the right size is kept from frame to frame; otherwise it is made anew at
        // _output_size.
        if (w != _output_size.x || h != _output_size.y) {
            SDL_DestroyTexture(_target);
            _target = nullptr;
        }
    }
    if (!_target) {
        _target = SDL_CreateTexture(_renderer, PIXEL_FORMAT, SDL_TEXTUREACCESS_TARGET, _output_size.x, _output_size.y);
        if (!_target) return false;
    }
    // A picture of the window's own size is copied pixel for pixel; any
    // other is stretched smoothly. The window may change under a kept target.
    SDL_SetTextureScaleMode(_target, _output_size == window_pixels() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return true;
}

void SdlRenderer::begin_frame(Color clear) {
    _draw_calls = 0;
    _clip_empty = false;
    if (!headless()) {
        // The size is settled first because ensure_target compares _target with it. Binding
        // precedes the clip and the clear, which act on whatever is bound.
        handle_resize();
        if (ensure_target()) SDL_SetRenderTarget(_renderer, _target);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, Color::to8(clear.r), Color::to8(clear.g), Color::to8(clear.b),
                           Color::to8(clear.a));
    SDL_RenderClear(_renderer);
}

void SdlRenderer::set_clip(std::optional<Recti> clip) {
    if (!clip) {
        _clip_empty = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // SDL reads an empty rectangle as "no clip"; here it hides everything.
    _clip_empty = clip->w <= 0 || clip->h <= 0;
    // SDL keeps its previous rectangle, but draw_geometry skips everything while _clip_empty is
    // set, and the next non-empty or absent clip replaces it.
    if (_clip_empty) return;
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(_renderer, &r);
}

void SdlRenderer::draw_geometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || _clip_empty) return;
    SDL_Texture* t = nullptr;
    if (texture != NO_TEXTURE) {
        t = sdl_texture(texture);
        if (!t) return;  // a stale id draws nothing rather than untextured boxes
    }
    // Only what shows goes to SDL: its software rasteriser misdraws (and can
    // crash on) textured triangles reaching far past the target.
    const Rect2 bounds{-CLIP_MARGIN, -CLIP_MARGIN, float(_output_size.x) + 2 * CLIP_MARGIN,
                       float(_output_size.y) + 2 * CLIP_MARGIN};
    // On true the scratch lists replace the input, and an empty index list then means that nothing
    // is visible. For a 1280 by 720 picture the bounds run from -2 to 1282 and from -2 to 722.
    if (TriangleClip::clip(vertices, indices, bounds, _clip_vertices, _clip_indices)) {
        if (_clip_indices.empty()) return;
        vertices = _clip_vertices;
        indices = _clip_indices;
    }
    // SDL checks every index against the vertex count.
    SDL_RenderGeometry(_renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
    // Batches dropped by the returns above are not counted.
    ++_draw_calls;
}

void SdlRenderer::end_frame() {
    // draw_calls() reports this copy, so it keeps the finished frame's count while the next one is
    // being drawn.
    _last_draw_calls = _draw_calls;
    if (headless()) {
        SDL_RenderFlush(_renderer);
        return;
    }
    // With no target bound, the batches are already in the back buffer and need no copy.
    if (_target && SDL_GetRenderTarget(_renderer) == _target) {
        // The copy must land in the window, and without a clip, or part of the picture would be
        // cut off.
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderCopy(_renderer, _target, nullptr, nullptr);
    }
    SDL_RenderPresent(_renderer);
}

Image SdlRenderer::read_pixels() {
    if (headless()) {
        // SDL queues its drawing; the surface holds the latest batches only after a flush.
        SDL_RenderFlush(_renderer);
        Image out(_surface->w, _surface->h);
        if (out.empty()) return out;
        SDL_LockSurface(_surface);
        // Copied row by row, because the surface's pitch may include padding that the image's
        // stride lacks.
        for (int y = 0; y < _surface->h; ++y) {
            std::memcpy(out.data() + static_cast<size_t>(y) * out.stride(),
                        static_cast<const uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch,
                        static_cast<size_t>(out.stride()));
        }
        SDL_UnlockSurface(_surface);
        return out;
    }
    // Without a target texture the back buffer is all there is to read.
    if (_target) SDL_SetRenderTarget(_renderer, _target);
    Image out(_output_size.x, _output_size.y);
    if (!out.empty() && SDL_RenderReadPixels(_renderer, nullptr, PIXEL_FORMAT, out.data(), out.stride()) != 0) {
        out = Image();
    }
    if (_target) SDL_SetRenderTarget(_renderer, nullptr);
    return out;
}

}  // namespace quill
