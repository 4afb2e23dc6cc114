/*
 * Draws a node tree in three steps: walk visits visible nodes and hands a Context down, add_item
 * records an Entry for each item worth drawing, and draw sorts the entries and replays them into
 * the batch. Entries and contexts refer to clips by index into _clips, which only grows during a
 * walk. _ysort works as a stack, where a y-sorting item pushes its children and removes them when
 * its subtree is done. Entries hold plain pointers to items, so the tree must not change until
 * draw returns.
 */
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

bool in_pass(const Node& child, int pass) {
    // Only canvas items can be behind; layers and plain nodes fall in the front pass.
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
    r = r.intersection(limit);
    // Rounded outwards an empty meet would become a 1-pixel strip on its edge.
    if (r.w <= 0.0f || r.h <= 0.0f) {
        // Stored as a real entry, since -1 would mean no clip and let the subtree draw.
        _clips.push_back({0, 0, 0, 0});
        return static_cast<int>(_clips.size()) - 1;
    }
    // Rounding outwards keeps partly covered pixels: 10.4 to 15.6 becomes x 10, width 6.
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
            // Only this item's own drawing is skipped; its children are still walked and tested by
            // their own bounds.
            return;
        }
    }
    // self_modulate goes into the entry and not the context, so children do not inherit it.
    Color m = ctx.modulate * item.self_modulate();
    if (m.a <= 0.0f) return;  // fully transparent: nothing to see
    _entries.push_back({&item, ctx.xf, m, ctx.layer, ctx.z, _seq++, ctx.clip});
}

size_t CanvasRenderer::sort_children(const YSortLayer& layer) {
    const auto& kids = layer.children();
    std::vector<uint32_t>& order = layer.order_cache();
    // The cached order is a permutation of child indices, so it can be reused only while the count
    // matches; otherwise it restarts in tree order.
    if (order.size() != kids.size()) {
        order.resize(kids.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    }
    const size_t start = _ysort.size();
    for (uint32_t i : order) {
        const Node& k = *kids[i];
        Vec2 f = k.is_canvas_item() ? static_cast<const CanvasItem&>(k).foot() : Vec2{};
        _ysort.push_back({f.y, f.x, i, &k});
    }
    auto less = [](const SortItem& a, const SortItem& b) {
        if (a.y != b.y) return a.y < b.y;
        if (a.x != b.x) return a.x < b.x;
        // The index settles equal foot points in tree order and makes the order total, so both
        // sorts below give the same result.
        return a.index < b.index;
    };
    // Insertion sort from last frame's order; a shuffled list (first frame,
    // a jump) hands over to std::sort once it has cost a few passes.
    auto first = _ysort.begin() + static_cast<std::ptrdiff_t>(start);
    const size_t n = _ysort.size() - start;
    size_t moves = 0;
    bool gave_up = false;
    for (size_t i = 1; i < n && !gave_up; ++i) {
        SortItem item = first[static_cast<std::ptrdiff_t>(i)];
        size_t j = i;
        while (j > 0 && less(item, first[static_cast<std::ptrdiff_t>(j - 1)])) {
            first[static_cast<std::ptrdiff_t>(j)] = first[static_cast<std::ptrdiff_t>(j - 1)];
            --j;
            // With 100 children the limit is 464 shifts, enough for a nearly sorted list.
            if (++moves > 4 * n + 64) {
                gave_up = true;
                break;
            }
        }
        // Runs after giving up too: the shifting left a duplicate at j, and without this write one
        // child would be lost and another drawn twice.
        first[static_cast<std::ptrdiff_t>(j)] = item;
    }
    if (gave_up) std::sort(first, _ysort.end(), less);
    for (size_t i = 0; i < n; ++i) order[i] = first[static_cast<std::ptrdiff_t>(i)].index;
    return _ysort.size();
}

void CanvasRenderer::walk_children(const Node& node, const Context& ctx, int pass, size_t sorted_begin,
                                   size_t sorted_end) {
    if (sorted_end > sorted_begin) {
        // By index: nested y-sorts append to the same list while we iterate.
        for (size_t i = sorted_begin; i < sorted_end; ++i) {
            const Node& k = *_ysort[i].node;
            if (in_pass(k, pass)) walk(k, ctx);
        }
        return;
    }
    const auto& kids = node.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (in_pass(*kids[i], pass)) walk(*kids[i], ctx);
    }
}

void CanvasRenderer::walk(const Node& node, const Context& ctx) {
    // Hides the whole subtree, layers inside it included.
    if (!node.visible()) return;
    if (node.is_canvas_layer()) {
        const auto& layer = static_cast<const CanvasLayer&>(node);
        // A fresh context, so tint, z and clip from above the layer do not reach into it.
        Context c;
        c.xf = layer.follow_camera() ? layer.transform() * _view : layer.transform();
        c.layer = layer.layer();
        walk_children(node, c, BEHIND, 0, 0);
        walk_children(node, c, FRONT, 0, 0);
        return;
    }
    if (!node.is_canvas_item()) {
        walk_children(node, ctx, BEHIND, 0, 0);
        walk_children(node, ctx, FRONT, 0, 0);
        return;
    }
    const auto& item = static_cast<const CanvasItem&>(node);
    Context c = ctx;
    c.xf = ctx.xf * item.local_transform();
    c.modulate = ctx.modulate * item.modulate();
    c.z = item.z_as_relative() ? ctx.z + item.z_index() : item.z_index();
    // Set before the children and the item itself are handled, so the clip covers both.
    if (item.clip_rect()) c.clip = push_clip(c.xf, *item.clip_rect(), ctx.clip);
    size_t begin = _ysort.size(), end = begin;
    if (node.is_y_sort() && static_cast<const YSortLayer&>(node).sort_enabled() && !node.children().empty()) {
        end = sort_children(static_cast<const YSortLayer&>(node));
    }
    // Visit order becomes seq, which decides ties in layer and z, so behind children must be
    // walked before add_item.
    walk_children(node, c, BEHIND, begin, end);
    add_item(item, c);
    walk_children(node, c, FRONT, begin, end);
    // Nested sorts have already shrunk the list back to end, so this removes just this item's
    // children.
    _ysort.resize(begin);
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
        // Layer outranks z: z 5 on layer 0 is drawn below z 0 on layer 1.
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
    // set_clip alone would not do, as it returns without flushing when the last item had no clip.
    // The batch also counts its stats in flush, so they are read after it.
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
