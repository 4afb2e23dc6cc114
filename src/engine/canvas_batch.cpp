/*
 * Turns rectangles, textured quads, meshes and loose triangles into one pair of vertex and index
 * arrays, and passes them to the renderer when the texture or clip changes or the run grows too
 * long. A shape goes through use_texture first, which may empty the arrays, and then appends
 * indices offset by the vertices already there. begin must come before a frame's geometry and
 * flush after it, since nothing queued is drawn until a flush.
 */
#include "engine/canvas_batch.h"

#include <algorithm>

#include "engine/text_cache.h"

namespace quill {

namespace {
// A run longer than this is split, bounding what one call hands the backend.
constexpr size_t MAX_BATCH_VERTICES = size_t{1} << 18;

// Multiplies two values where 255 stands for 1.0, rounding to nearest. A modulate above 1 can
// overshoot, so the result is capped: 200 with m = 510 gives 400, stored as 255.
uint8_t mod8(uint8_t v, int m) {
    int r = (v * m + 127) / 255;
    return static_cast<uint8_t>(std::min(r, 255));
}

// The cap of 4.0 gives at most 1020, so 255 * 1020 in mod8 stays well inside an int.
int to_mod(float f) { return static_cast<int>(std::clamp(f, 0.0f, 4.0f) * 255.0f + 0.5f); }
}  // namespace

CanvasBatch::CanvasBatch(Renderer& renderer, std::shared_ptr<Texture::Link> link, TextCache* text)
    : _renderer(renderer), _link(std::move(link)), _text(text) {}

TextCache& CanvasBatch::text_cache() { return _text ? *_text : TextCache::current(); }

void CanvasBatch::begin(Rect2 visible) {
    _vertices.clear();
    _indices.clear();
    _texture = NO_TEXTURE;
    _clip.reset();
    _visible = visible;
    _stats = {};
    // Sent directly, because set_clip returns early when _clip already matches and the renderer
    // could keep an older clip.
    _renderer.set_clip(std::nullopt);
}

void CanvasBatch::flush() {
    // Vertices that no index refers to draw nothing, so they are dropped without a draw call.
    if (_indices.empty()) {
        _vertices.clear();
        return;
    }
    _renderer.draw_geometry(_texture, _vertices, _indices);
    ++_stats.draw_calls;
    _stats.vertices += static_cast<int>(_vertices.size());
    _stats.indices += static_cast<int>(_indices.size());
    _vertices.clear();
    _indices.clear();
}

void CanvasBatch::set_clip(std::optional<Recti> clip) {
    if (clip == _clip) return;
    // What is queued was meant for the old clip, so it must be drawn before the renderer gets the
    // new one.
    flush();
    _clip = clip;
    _renderer.set_clip(clip);
}

void CanvasBatch::use_texture(TextureId id) {
    // The length is checked before a shape is added, so a shape is not split across runs and the
    // last one may carry a run past the limit.
    if (id != _texture || _vertices.size() >= MAX_BATCH_VERTICES) {
        flush();
        _texture = id;
    }
}

void CanvasBatch::quad(TextureId id, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color color, bool flip_h, bool flip_v) {
    use_texture(id);
    // Flipping swaps only the texture coordinates; the corners stay where the caller put them.
    if (flip_h) std::swap(uv0.x, uv1.x);
    if (flip_v) std::swap(uv0.y, uv1.y);
    Vertex v;
    v.r = Color::to8(color.r);
    v.g = Color::to8(color.g);
    v.b = Color::to8(color.b);
    v.a = Color::to8(color.a);
    int base = static_cast<int>(_vertices.size());
    const Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
        v.pos = corners[i];
        v.uv = uvs[i];
        _vertices.push_back(v);
    }
    // Two triangles sharing the 0-2 diagonal; with base 8 they are 8, 9, 10 and 8, 10, 11.
    for (int k : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + k);
    ++_stats.quads;
}

void CanvasBatch::add_texture_rect(Texture& texture, const Transform2D& xf, Rect2 local, Rect2 src, Color color,
                                   bool flip_h, bool flip_v) {
    // Clamp the source to the picture so a bad region cannot sample outside.
    float x0 = std::max(src.x, 0.0f), y0 = std::max(src.y, 0.0f);
    float x1 = std::min(src.x + src.w, static_cast<float>(texture.width()));
    float y1 = std::min(src.y + src.h, static_cast<float>(texture.height()));
    if (x1 <= x0 || y1 <= y0 || src.w <= 0.0f || src.h <= 0.0f) return;
    std::span<const Texture::Piece> pieces = texture.pieces(_link);
    if (pieces.empty()) return;
    for (const Texture::Piece& p : pieces) {
        float px0 = std::max(x0, static_cast<float>(p.rect.x));
        float py0 = std::max(y0, static_cast<float>(p.rect.y));
        float px1 = std::min(x1, static_cast<float>(p.rect.x + p.rect.w));
        float py1 = std::min(y1, static_cast<float>(p.rect.y + p.rect.h));
        if (px1 <= px0 || py1 <= py0) continue;
        // Where this part of the source lands in the local rectangle; a flip
        // mirrors the position as well as the picture.
        float sx = local.w / src.w, sy = local.h / src.h;
        // Scale and offset come from the unclamped src, so a source reaching past the picture
        // loses that part instead of being stretched. With src 0..100, local width 200 and a piece
        // over 0..60, the part lands at 0..120, or at 80..200 when flipped.
        float lx0 = local.x + (flip_h ? src.x + src.w - px1 : px0 - src.x) * sx;
        float lx1 = local.x + (flip_h ? src.x + src.w - px0 : px1 - src.x) * sx;
        float ly0 = local.y + (flip_v ? src.y + src.h - py1 : py0 - src.y) * sy;
        float ly1 = local.y + (flip_v ? src.y + src.h - py0 : py1 - src.y) * sy;
        const Vec2 corners[4] = {xf.xform({lx0, ly0}), xf.xform({lx1, ly0}), xf.xform({lx1, ly1}),
                                 xf.xform({lx0, ly1})};
        float iw = 1.0f / static_cast<float>(p.rect.w), ih = 1.0f / static_cast<float>(p.rect.h);
        // The uv run 0..1 over the piece, not the whole picture, because the quad samples p.id
        // alone.
        Vec2 uv0{(px0 - static_cast<float>(p.rect.x)) * iw, (py0 - static_cast<float>(p.rect.y)) * ih};
        Vec2 uv1{(px1 - static_cast<float>(p.rect.x)) * iw, (py1 - static_cast<float>(p.rect.y)) * ih};
        quad(p.id, corners, uv0, uv1, color, flip_h, flip_v);
    }
}

bool CanvasBatch::add_texture_quad(Texture& texture, const Transform2D& xf, const Vec2 local[4], const Vec2 texels[4],
                                   Color color) {
    std::span<const Texture::Piece> pieces = texture.pieces(_link);
    for (const Texture::Piece& p : pieces) {
        const Rect2 r{float(p.rect.x), float(p.rect.y), float(p.rect.w), float(p.rect.h)};
        bool inside = true;
        for (int i = 0; i < 4 && inside; ++i)
            inside = texels[i].x >= r.x && texels[i].y >= r.y && texels[i].x <= r.x + r.w && texels[i].y <= r.y + r.h;
        // The quad is drawn from a single texture, so all four texels must fit one piece. Borders
        // count as inside, so a quad touching a shared edge still finds a piece.
        if (!inside) continue;
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].pos = xf.xform(local[i]);
            v[i].uv = {(texels[i].x - r.x) / r.w, (texels[i].y - r.y) / r.h};
            v[i].r = Color::to8(color.r), v[i].g = Color::to8(color.g), v[i].b = Color::to8(color.b);
            v[i].a = Color::to8(color.a);
        }
        static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
        add_triangles(p.id, v, QUAD);
        return true;
    }
    return false;
}

void CanvasBatch::add_rect(const Transform2D& xf, Rect2 local, Color color) {
    if (local.w <= 0.0f || local.h <= 0.0f) return;
    const Vec2 corners[4] = {xf.xform({local.x, local.y}), xf.xform({local.x + local.w, local.y}),
                             xf.xform({local.x + local.w, local.y + local.h}), xf.xform({local.x, local.y + local.h})};
    quad(NO_TEXTURE, corners, {}, {}, color, false, false);
}

void CanvasBatch::add_mesh(const Mesh& mesh, const Transform2D& xf, Color modulate, Texture* texture) {
    if (mesh.indices.empty() || mesh.vertices.empty()) return;
    TextureId id = NO_TEXTURE;
    Vec2 uv_scale{1.0f, 1.0f};
    if (texture) {
        std::span<const Texture::Piece> pieces = texture->pieces(_link);
        if (pieces.empty()) return;
        id = pieces[0].id;
        uv_scale = {1.0f / static_cast<float>(pieces[0].rect.w), 1.0f / static_cast<float>(pieces[0].rect.h)};
    }
    use_texture(id);
    // Read after use_texture, since a flush there resets the vertex count to zero.
    int base = static_cast<int>(_vertices.size());
    int mr = to_mod(modulate.r), mg = to_mod(modulate.g), mb = to_mod(modulate.b), ma = to_mod(modulate.a);
    // A factor of 255 leaves mod8's input unchanged, so untinted meshes skip the work.
    bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    for (const Vertex& src : mesh.vertices) {
        Vertex v = src;
        v.pos = xf.xform(src.pos);
        v.uv = {src.uv.x * uv_scale.x, src.uv.y * uv_scale.y};
        if (!plain) {
            v.r = mod8(v.r, mr);
            v.g = mod8(v.g, mg);
            v.b = mod8(v.b, mb);
            v.a = mod8(v.a, ma);
        }
        _vertices.push_back(v);
    }
    const int count = static_cast<int>(mesh.vertices.size());
    for (int i : mesh.indices) {
        // Indices past the mesh's vertices would read another item's.
        _indices.push_back(base + std::clamp(i, 0, count - 1));
    }
}

void CanvasBatch::add_triangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (indices.empty() || vertices.empty()) return;
    use_texture(texture);
    int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    const int count = static_cast<int>(vertices.size());
    // Local indices become positions in the shared array: with base 10 and 4 vertices, index 3
    // becomes 13 and a stray 9 also becomes 13.
    for (int i : indices) _indices.push_back(base + std::clamp(i, 0, count - 1));
}

}  // namespace quill
