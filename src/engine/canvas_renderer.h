#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/canvas_batch.h"
#include "engine/color.h"
#include "engine/rect2.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/transform_2d.h"

namespace quill {

class Camera2D;
class CanvasItem;
class Node;
class SceneTree;
class TextCache;
class YSortLayer;

// Draws a node tree through a Renderer. Each frame it walks the visible
// tree, gives every CanvasItem its screen transform and modulate, orders
// items by (layer, z, tree order) with y-sorted children reordered by foot
// point, culls items whose bounds miss the screen, and lets each emit into
// one CanvasBatch, which merges consecutive geometry of one texture into a
// single draw call. Its lists are reused, so a steady frame does not allocate.
class CanvasRenderer {
public:
    struct Stats {
        int items = 0;  // visible CanvasItems visited
        int drawn = 0;  // items that emitted (not culled)
        int culled = 0;
        int draw_calls = 0;
        int vertices = 0;
        int indices = 0;
    };

    // Null text means TextCache::current().
    explicit CanvasRenderer(Renderer& renderer, TextCache* text = nullptr);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Draws `root`'s subtree between the caller's begin_frame and end_frame;
    // world items go through `camera` (none: world = screen pixels).
    void draw(const Node& root, const Camera2D* camera);
    // begin_frame, draw the whole tree through its camera, end_frame; also
    // ages the text cache.
    void render_frame(SceneTree& tree, Color clear = {0.0f, 0.0f, 0.0f, 1.0f});

    const Stats& stats() const { return _stats; }
    Renderer& renderer() { return _renderer; }
    const std::shared_ptr<Texture::Link>& link() const { return _link; }

private:
    struct Entry {
        const CanvasItem* item;
        Transform2D xf;
        Color modulate;
        int layer;
        int z;
        uint32_t seq;
        int clip;  // index into _clips, -1 for none
    };
    struct Context {
        Transform2D xf;
        Color modulate{1.0f, 1.0f, 1.0f, 1.0f};
        int layer = 0;
        int z = 0;
        int clip = -1;
    };
    void walk(const Node& node, const Context& ctx);
    void walk_children(const Node& node, const Context& ctx, int pass, size_t sorted_begin, size_t sorted_end);
    // Appends the y-sorted children of `layer` to _ysort; returns its end.
    size_t sort_children(const YSortLayer& layer);
    void add_item(const CanvasItem& item, const Context& ctx);
    int push_clip(const Transform2D& xf, const Rect2& local, int parent);

    Renderer& _renderer;
    std::shared_ptr<Texture::Link> _link;
    TextCache* _text;
    std::unique_ptr<CanvasBatch> _batch;
    std::vector<Entry> _entries;
    std::vector<Recti> _clips;
    struct SortItem {
        float y;
        float x;
        uint32_t index;
        const Node* node;
    };
    // Y-sorted child lists, nested layers stacked one after another.
    std::vector<SortItem> _ysort;
    Transform2D _view;
    Rect2 _screen;
    uint32_t _seq = 0;
    Stats _stats;
};

}  // namespace quill
