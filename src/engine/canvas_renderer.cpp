#include "engine/canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera_2d.h"
#include "engine/canvas_item.h"
#include "engine/canvas_layer.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/text_cache.h"
#include "engine/y_sort_layer.h"

namespace quill {

namespace {
// Passes over a node's children: those drawn behind it, then the rest.
constexpr int BEHIND = 0;
constexpr int FRONT = 1;

Rect2 intersect(const Rect2& a, const Rect2& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool in_pass(const Node& child, int pass) {
    bool behind = child.is_canvas_item() && static_cast<const CanvasItem&>(child).show_behind_parent();
    return behind == (pass == BEHIND);
}
}  // namespace

CanvasRenderer::CanvasRenderer(Renderer& renderer, TextCache* text)
    : _renderer(renderer), _link(std::make_shared<Texture::Link>()), _text(text) {
    _link->renderer = &renderer;
    _batch = std::make_unique<CanvasBatch>(renderer, _link, _text);
}

CanvasRenderer::~CanvasRenderer() {
    // Textures that outlive us must not call into a renderer that may be gone.
    _link->renderer = nullptr;
}

int CanvasRenderer::push_clip(const Transform2D& xf, const Rect2& local, int parent) {
    Rect2 r = xf.xform_rect(local);
    Rect2 limit = parent >= 0 ? Rect2{static_cast<float>(_clips[static_cast<size_t>(parent)].x),
                                      static_cast<float>(_clips[static_cast<size_t>(parent)].y),
                                      static_cast<float>(_clips[static_cast<size_t>(parent)].w),
                                      static_cast<float>(_clips[static_cast<size_t>(parent)].h)}
                              : _screen;
    r = intersect(r, limit);
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    _clips.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    return static_cast<int>(_clips.size()) - 1;
}

void CanvasRenderer::add_item(const CanvasItem& item, const Context& ctx) {
    ++_stats.items;
    std::optional<Rect2> bounds = item.local_bounds();
    if (bounds) {
        Rect2 view = _screen;
        if (ctx.clip >= 0) {
            const Recti& c = _clips[static_cast<size_t>(ctx.clip)];
            view = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w), static_cast<float>(c.h)};
        }
        if (!ctx.xf.xform_rect(*bounds).intersects(view)) {
            ++_stats.culled;
            return;
        }
    }
    Color m = ctx.modulate * item.self_modulate();
    if (m.a <= 0.0f) return;  // fully transparent: nothing to see
    _entries.push_back({&item, ctx.xf, m, ctx.layer, ctx.z, _seq++, ctx.clip});
}

void CanvasRenderer::walk_children(const Node& node, const Context& ctx, int pass) {
    const auto& kids = node.children();
    if (kids.empty()) return;
    if (!node.is_y_sort() || !static_cast<const YSortLayer&>(node).sort_enabled()) {
        for (size_t i = 0; i < kids.size(); ++i) {
            if (in_pass(*kids[i], pass)) walk(*kids[i], ctx);
        }
        return;
    }
    size_t start = _ysort.size();
    for (size_t i = 0; i < kids.size(); ++i) {
        const Node& k = *kids[i];
        if (!in_pass(k, pass) || !k.visible()) continue;
        Vec2 f = k.is_canvas_item() ? static_cast<const CanvasItem&>(k).foot() : Vec2{};
        _ysort.push_back({f.y, f.x, static_cast<uint32_t>(i), &k});
    }
    std::sort(_ysort.begin() + static_cast<std::ptrdiff_t>(start), _ysort.end(),
              [](const SortItem& a, const SortItem& b) {
                  if (a.y != b.y) return a.y < b.y;
                  if (a.x != b.x) return a.x < b.x;
                  return a.index < b.index;
              });
    size_t end = _ysort.size();
    // By index: nested y-sorts append to the same list while we iterate.
    for (size_t i = start; i < end; ++i) walk(*_ysort[i].node, ctx);
    _ysort.resize(start);
}

void CanvasRenderer::walk(const Node& node, const Context& ctx) {
    if (!node.visible()) return;
    if (node.is_canvas_layer()) {
        const auto& layer = static_cast<const CanvasLayer&>(node);
        Context c;
        c.xf = layer.follow_camera() ? layer.transform() * _view : layer.transform();
        c.layer = layer.layer();
        walk_children(node, c, BEHIND);
        walk_children(node, c, FRONT);
        return;
    }
    if (!node.is_canvas_item()) {
        walk_children(node, ctx, BEHIND);
        walk_children(node, ctx, FRONT);
        return;
    }
    const auto& item = static_cast<const CanvasItem&>(node);
    Context c = ctx;
    c.xf = ctx.xf * item.local_transform();
    c.modulate = ctx.modulate * item.modulate();
    c.z = item.z_as_relative() ? ctx.z + item.z_index() : item.z_index();
    if (item.clip_rect()) c.clip = push_clip(c.xf, *item.clip_rect(), ctx.clip);
    walk_children(node, c, BEHIND);
    add_item(item, c);
    walk_children(node, c, FRONT);
}

void CanvasRenderer::draw(const Node& root, const Camera2D* camera) {
    _entries.clear();
    _clips.clear();
    _ysort.clear();
    _seq = 0;
    _stats = {};
    Vec2i out = _renderer.output_size();
    _screen = {0.0f, 0.0f, static_cast<float>(out.x), static_cast<float>(out.y)};
    _view = camera ? camera->view_transform() : Transform2D{};
    Context world;
    world.xf = _view;
    walk(root, world);

    // (layer, z, visit order) is unique, so std::sort gives a stable order
    // without stable_sort's temporary buffer.
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.seq < b.seq;
    });

    _batch->begin(_screen);
    for (const Entry& e : _entries) {
        std::optional<Recti> clip;
        if (e.clip >= 0) clip = _clips[static_cast<size_t>(e.clip)];
        _batch->set_clip(clip);
        e.item->draw(*_batch, e.xf, e.modulate);
        ++_stats.drawn;
    }
    _batch->flush();
    _batch->set_clip(std::nullopt);
    const CanvasBatch::Stats& bs = _batch->stats();
    _stats.draw_calls = bs.draw_calls;
    _stats.vertices = bs.vertices;
    _stats.indices = bs.indices;
}

void CanvasRenderer::render_frame(SceneTree& tree, Color clear) {
    _renderer.begin_frame(clear);
    draw(tree.root(), tree.camera());
    _renderer.end_frame();
    (_text ? *_text : TextCache::current()).end_frame();
}

}  // namespace quill
