/*
 * Drives CanvasRenderer with a scene tree and a FakeRenderer, then reads back the recorded draw
 * calls and the renderer's statistics. The tests build nodes under the tree's root, render, and
 * compare vertices, colours, clips or call counts; several change the nodes and render again to
 * test state kept between frames. The global operator new is replaced for the whole test program,
 * but it counts only while g_counting is set, which the last test does around a single frame.
 */
#include "engine/canvas_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/camera_2d.h"
#include "engine/canvas_layer.h"
#include "engine/scene_tree.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "engine/text_cache.h"
#include "engine/text_item.h"
#include "engine/y_sort_layer.h"
#include "fake_font_source.h"
#include "fake_renderer.h"

// Counts heap allocations while a test asks, to hold the renderer to its
// no-allocation steady frame.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Replacing the global allocator pairs malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory here, so a zero-size
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace quill {
namespace {

using test::FakeRenderer;

// Each call makes a separate texture, even at equal sizes, which the batching test relies on to
// get two textures that cannot share a draw call.
std::shared_ptr<Texture> solid(int w, int h) { return Texture::make(Image(w, h, {255, 255, 255, 255})); }

// Centring is turned off so that pos is the sprite's top-left corner and can be compared directly
// with what quad_origins returns. The parent owns the sprite; the returned pointer is for setting
// it up further.
Sprite* add_sprite(Node& parent, const std::shared_ptr<Texture>& tex, Vec2 pos) {
    auto* s = parent.emplace_child<Sprite>();
    s->set_texture(tex);
    s->set_centered(false);
    s->set_position(pos);
    return s;
}

// Top-left corner of every quad, in submission order.
std::vector<Vec2> quad_origins(const FakeRenderer& r) {
    // Sprites submit four vertices per quad, so every fourth one starts a new quad. Flips change
    // the texture coordinates and leave the positions alone, so the first vertex stays the
    // top-left corner.
    std::vector<Vec2> out;
    for (const auto& c : r.calls)
        for (size_t i = 0; i < c.vertices.size(); i += 4) out.push_back(c.vertices[i].pos);
    return out;
}

struct Fixture : ::testing::Test {
    // Declaration order matters: canvas keeps using fake, so it is built after it and destroyed
    // before it. It also goes before the tree, so textures still held by sprites then outlive
    // their renderer, the case the lifetime test covers.
    FakeRenderer fake;
    SceneTree tree;
    CanvasRenderer canvas{fake};
    Fixture() { tree.set_viewport_size({800, 600}); }
    void render() { canvas.render_frame(tree); }
};

using CanvasRendererTest = Fixture;

TEST_F(CanvasRendererTest, SpriteRegionBecomesUvAndFlipsSwapThem) {
    auto tex = solid(64, 32);
    Sprite* s = add_sprite(tree.root(), tex, {100, 100});
    s->set_region(Rect2{16, 8, 16, 8});
    render();
    ASSERT_EQ(fake.calls.size(), 1u);
    const auto& v = fake.calls[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].pos, (Vec2{100, 100}));
    EXPECT_EQ(v[2].pos, (Vec2{116, 108}));
    // The region is divided by the 64 by 32 texture: 16/64 and 8/32 give 0.25, 32/64 and 16/32
    // give 0.5.
    EXPECT_EQ(v[0].uv, (Vec2{0.25f, 0.25f}));
    EXPECT_EQ(v[2].uv, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(fake.calls[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));

    s->set_flip_h(true);
    render();
    // A fresh reference is needed after each render, because begin_frame clears the calls that v
    // pointed into.
    const auto& f = fake.calls[0].vertices;
    EXPECT_EQ(f[0].pos, (Vec2{100, 100}));  // same rectangle
    EXPECT_EQ(f[0].uv, (Vec2{0.5f, 0.25f}));
    EXPECT_EQ(f[1].uv, (Vec2{0.25f, 0.25f}));
    s->set_flip_h(false);
    s->set_flip_v(true);
    render();
    EXPECT_EQ(fake.calls[0].vertices[0].uv, (Vec2{0.25f, 0.5f}));

    // Frames of a grid, and centring on the position.
    s->set_region(std::nullopt);
    s->set_flip_v(false);
    s->set_frames(4, 2);
    // Frame 5 of a 4 by 2 grid is column 1, row 1, counted from zero. A frame is 16 by 16 px, so
    // it starts at u = 16/64 and v = 16/32, and centring moves the corner from 100 to 100 - 8 =
    // 92.
    s->set_frame(5);
    s->set_centered(true);
    render();
    const auto& g = fake.calls[0].vertices;
    EXPECT_EQ(g[0].uv, (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(g[0].pos, (Vec2{92, 92}));
}

TEST_F(CanvasRendererTest, ModulateReachesVertexColours) {
    auto tex = solid(8, 8);
    auto* group = tree.root().emplace_child<CanvasItem>();
    group->set_modulate({1.0f, 0.5f, 1.0f, 1.0f});
    Sprite* s = add_sprite(*group, tex, {0, 0});
    s->set_self_modulate({1.0f, 1.0f, 0.0f, 0.5f});
    Sprite* child = add_sprite(*s, tex, {10, 0});  // inherits modulate, not self_modulate
    (void)child;
    render();
    ASSERT_EQ(fake.calls.size(), 1u);
    // Both sprites share a texture and so one call: vertices 0 to 3 are the parent's and 4 to 7
    // the child's. The group's green of 0.5 becomes 127.5, rounded to 128, in both; the blue 0 and
    // alpha 0.5 of self_modulate stay with the parent.
    const auto& v = fake.calls[0].vertices;
    EXPECT_EQ(v[0].r, 255);
    EXPECT_EQ(v[0].g, 128);
    EXPECT_EQ(v[0].b, 0);
    EXPECT_EQ(v[0].a, 128);
    EXPECT_EQ(v[4].g, 128);
    EXPECT_EQ(v[4].b, 255);
    EXPECT_EQ(v[4].a, 255);
    EXPECT_EQ(s->effective_modulate(), (Color{1.0f, 0.5f, 0.0f, 0.5f}));
}

TEST_F(CanvasRendererTest, CullsToTheCameraView) {
    auto tex = solid(10, 10);
    auto* cam = tree.root().emplace_child<Camera2D>();
    // The view around the camera covers x 600 to 1400 and y 700 to 1300, so the 10 px sprite at
    // (1395, 1295) is partly visible and must be kept.
    cam->set_position({1000, 1000});
    add_sprite(tree.root(), tex, {1000, 1000});  // centre of the view
    add_sprite(tree.root(), tex, {0, 0});        // far outside
    add_sprite(tree.root(), tex, {1395, 1295});  // straddles the bottom-right edge
    render();
    EXPECT_EQ(canvas.stats().items, 3);
    EXPECT_EQ(canvas.stats().culled, 1);
    EXPECT_EQ(canvas.stats().drawn, 2);
    std::vector<Vec2> o = quad_origins(fake);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0], (Vec2{400, 300}));
    cam->set_zoom(0.5f);  // the far one is still out; zoomed out view is 1600 wide
    render();
    EXPECT_EQ(canvas.stats().culled, 1);
    // Hidden subtrees are not even visited.
    tree.root().get_child(1)->hide();
    // Child 0 is the camera, so the hidden child 1 is the sprite at (1000, 1000).
    render();
    EXPECT_EQ(canvas.stats().items, 2);
}

TEST_F(CanvasRendererTest, BatchesRunsOfOneTexture) {
    auto a = solid(4, 4), b = solid(4, 4);
    for (int i = 0; i < 100; ++i) add_sprite(tree.root(), a, {static_cast<float>(i), 0});
    render();
    EXPECT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(canvas.stats().draw_calls, 1);
    EXPECT_EQ(canvas.stats().vertices, 400);
    EXPECT_EQ(fake.draw_calls(), 1);

    for (auto& c : tree.root().children()) static_cast<Sprite*>(c.get())->set_texture(c->index_in_parent() % 2 ? a : b);
    // Neighbours now differ in texture, so no two can be merged without changing the draw order,
    // and 100 sprites cost 100 calls.
    render();
    EXPECT_EQ(fake.calls.size(), 100u);
    // Lifting every b sprite to its own z level regroups them: two runs.
    for (auto& c : tree.root().children()) {
        auto* s = static_cast<Sprite*>(c.get());
        if (s->texture() == b) s->set_z_index(1);
    }
    render();
    EXPECT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].vertices.size(), 200u);
}

TEST_F(CanvasRendererTest, DrawOrderFollowsLayerZYSortAndTree) {
    auto tex = solid(2, 2);
    auto* hud = tree.root().emplace_child<CanvasLayer>(1);
    add_sprite(*hud, tex, {1, 1});  // drawn last although first in the tree
    auto* sorted = tree.root().emplace_child<YSortLayer>();
    add_sprite(*sorted, tex, {5, 30});
    add_sprite(*sorted, tex, {9, 10});
    add_sprite(*sorted, tex, {7, 20});
    add_sprite(*sorted, tex, {3, 20});  // same y: smaller x first
    Sprite* high = add_sprite(*sorted, tex, {0, 0});
    high->set_z_index(50);  // leaves the sort for its own level
    Sprite* unit = add_sprite(*sorted, tex, {100, 15});
    Sprite* ring = add_sprite(*unit, tex, {0, 0});
    ring->set_show_behind_parent(true);  // under its unit
    add_sprite(*unit, tex, {0, 1});      // over its unit
    render();
    std::vector<Vec2> o = quad_origins(fake);
    // The unit sorts by its own y of 15, and its children are drawn with it, the ring before and
    // the other sprite after. The z 50 sprite follows the whole sorted group despite its y of 0,
    // and the higher canvas layer comes after that.
    std::vector<Vec2> expected = {{9, 10}, {100, 15}, {100, 15}, {100, 16}, {3, 20}, {7, 20}, {5, 30}, {0, 0}, {1, 1}};
    EXPECT_EQ(o, expected);
    EXPECT_EQ(high->effective_z(), 50);

    // Moving a unit down the screen moves it to the front.
    static_cast<Sprite*>(sorted->get_child(1))->set_position({9, 40});
    render();
    o = quad_origins(fake);
    // The unit and its two children fill places 0 to 2 and the pair at y 20 places 3 and 4, which
    // leaves 5 and 6 for the last two.
    EXPECT_EQ(o[5], (Vec2{5, 30}));
    EXPECT_EQ(o[6], (Vec2{9, 40}));
    // Removing a child (last frame's order is then stale) still sorts right.
    sorted->remove_child(sorted->get_child(0));
    render();
    o = quad_origins(fake);
    EXPECT_EQ(o[4], (Vec2{7, 20}));
    EXPECT_EQ(o[5], (Vec2{9, 40}));
}

TEST_F(CanvasRendererTest, YSortHandlesShuffledAndReversedLists) {
    auto tex = solid(2, 2);
    auto* sorted = tree.root().emplace_child<YSortLayer>();
    // The y values run from 300 down to 1, so tree order is the exact reverse of draw order. They
    // are distinct, which lets a comparison on y alone settle the order, and they stay inside the
    // 600 px view after mirroring, so none is culled.
    for (int i = 0; i < 300; ++i) add_sprite(*sorted, tex, {static_cast<float>(i % 7), static_cast<float>(300 - i)});
    for (int round = 0; round < 2; ++round) {
        render();
        std::vector<Vec2> o = quad_origins(fake);
        ASSERT_EQ(o.size(), 300u);
        EXPECT_TRUE(std::is_sorted(o.begin(), o.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; }));
        // Reverse everyone's place: the cached order is now fully wrong.
        for (auto& c : sorted->children()) {
            auto* sp = static_cast<Sprite*>(c.get());
            sp->set_position({sp->position().x, 600.0f - sp->position().y});
        }
    }
}

TEST_F(CanvasRendererTest, InterfaceLayerIgnoresTheCamera) {
    auto tex = solid(10, 10);
    auto* cam = tree.root().emplace_child<Camera2D>();
    cam->set_position({5000, 5000});
    cam->set_zoom(2.0f);
    auto* hud = tree.root().emplace_child<CanvasLayer>(3);
    add_sprite(*hud, tex, {20, 30});
    render();
    std::vector<Vec2> o = quad_origins(fake);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0], (Vec2{20, 30}));
    EXPECT_EQ(fake.calls[0].vertices[2].pos, (Vec2{30, 40}));
}

TEST_F(CanvasRendererTest, ClipRectsReachTheBackendAndCull) {
    auto tex = solid(10, 10);
    auto* area = tree.root().emplace_child<CanvasItem>();
    area->set_position({100, 100});
    // The clip is given in the item's own space and reaches the backend in screen pixels, here x
    // 100 to 150. The second sprite starts at x 160 and is culled. The other two share a texture,
    // so it is the change of clip that splits them into two calls.
    area->set_clip_rect(Rect2{0, 0, 50, 40});
    add_sprite(*area, tex, {5, 5});
    add_sprite(*area, tex, {60, 5});  // outside the clip
    add_sprite(tree.root(), tex, {300, 300});
    render();
    EXPECT_EQ(canvas.stats().culled, 1);
    ASSERT_EQ(fake.calls.size(), 2u);
    ASSERT_TRUE(fake.calls[0].clip);
    EXPECT_EQ(*fake.calls[0].clip, (Recti{100, 100, 50, 40}));
    EXPECT_FALSE(fake.calls[1].clip);
}

// A clip lying wholly outside its parent's leaves nothing to draw in, also
// at a position between pixels (once cut to a 1-pixel strip on its edge).
TEST_F(CanvasRendererTest, AClipOutsideItsParentsShowsNothing) {
    auto tex = solid(10, 10);
    auto* area = tree.root().emplace_child<CanvasItem>();
    area->set_position({100, 100});
    area->set_clip_rect(Rect2{0, 0, 50, 40});
    // The parent's clip ends at x 150 and y 140. The first inner clip starts at y 160.4 and the
    // second at x 160.6, so neither overlaps it, and the intersection must still be empty after
    // rounding to whole pixels.
    for (Vec2 at : {Vec2{10.0f, 60.4f}, Vec2{60.6f, 10.0f}}) {
        auto* inner = area->emplace_child<CanvasItem>();
        inner->set_position(at);
        inner->set_clip_rect(Rect2{0, 0, 30, 20});
        add_sprite(*inner, tex, {5, 0});
    }
    render();
    EXPECT_TRUE(fake.calls.empty()) << fake.calls.size();
}

TEST_F(CanvasRendererTest, LargePicturesAreCutIntoPieces) {
    // Lowered after the canvas renderer was built, so the limit has to be asked for later than its
    // constructor. A width of 150 then needs pieces of 64, 64 and 22 px, which start at x 0, 64
    // and 128.
    fake.max_side = 64;
    Image img(150, 40, {255, 255, 255, 255});
    auto tex = Texture::make(img);
    Sprite* s = add_sprite(tree.root(), tex, {0, 0});
    render();
    EXPECT_EQ(fake.created, 3);
    for (const auto& [id, size] : fake.live) EXPECT_LE(size.x, 64);
    ASSERT_EQ(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[2].vertices[0].pos, (Vec2{128, 0}));
    EXPECT_EQ(fake.calls[2].vertices[2].pos, (Vec2{150, 40}));
    EXPECT_EQ(fake.calls[2].vertices[2].uv, (Vec2{1, 1}));

    // A region across a seam maps onto both pieces; flipped, they swap sides.
    s->set_region(Rect2{50, 0, 30, 10});
    s->set_flip_h(true);
    render();
    // The region ends at x 80, short of the third piece at 128, so two calls are left. Unflipped,
    // the first piece's 14 px would lie on the left; the flip puts them at x 16 to 30, after the
    // second piece's 16 px.
    ASSERT_EQ(fake.calls.size(), 2u);
    const auto& left = fake.calls[0].vertices;   // source 50..64, first piece
    const auto& right = fake.calls[1].vertices;  // source 64..80, second piece
    EXPECT_EQ(left[0].pos, (Vec2{16, 0}));
    EXPECT_EQ(left[2].pos, (Vec2{30, 10}));
    EXPECT_EQ(right[0].pos, (Vec2{0, 0}));
    EXPECT_EQ(right[2].pos, (Vec2{16, 10}));
    EXPECT_FLOAT_EQ(left[0].uv.x, 1.0f);
    EXPECT_FLOAT_EQ(left[1].uv.x, 50.0f / 64.0f);
    EXPECT_EQ(fake.created, 3);  // made once
}

TEST(CanvasRendererLifetime, TexturesReleaseOnlyWhileTheirRendererLives) {
    FakeRenderer fake;
    SceneTree tree;
    auto tex = solid(4, 4);
    add_sprite(tree.root(), tex, {0, 0});
    {
        CanvasRenderer canvas(fake);
        canvas.render_frame(tree);
        EXPECT_EQ(fake.created, 1);
        tex->set_image(Image(4, 4, {1, 2, 3, 4}));  // same size: updated in place
        canvas.render_frame(tree);
        EXPECT_EQ(fake.updated, 1);
        EXPECT_EQ(fake.created, 1);
        tex->set_image(Image(8, 4));  // new size: made again
        canvas.render_frame(tree);
        EXPECT_EQ(fake.created, 2);
        EXPECT_EQ(fake.destroyed, 1);
    }
    // The canvas renderer went first: the texture must not call into it.
    tree.root().remove_child(tree.root().get_child(0));
    // The sprite's share went with remove_child, so this drops the last reference and destroys the
    // texture.
    tex.reset();
    EXPECT_EQ(fake.destroyed, 1);

    auto tex2 = solid(4, 4);
    {
        CanvasRenderer canvas(fake);
        add_sprite(tree.root(), tex2, {0, 0});
        canvas.render_frame(tree);
        tex2.reset();
        tree.root().remove_child(tree.root().get_child(0));
        EXPECT_EQ(fake.destroyed, 2);
    }
    EXPECT_TRUE(fake.live.size() == 1u);  // only the one orphaned when its renderer went
}

TEST_F(CanvasRendererTest, ShapesAndTextDraw) {
    test::FakeFontSource font;
    TextCache cache(&font);
    // The current cache is process-wide and points to a local object here, hence the reset to
    // nullptr at the end; without it later tests would be left with a dangling pointer.
    TextCache::set_current(&cache);
    auto* shape = tree.root().emplace_child<Shape>();
    shape->set_position({10, 10});
    shape->set_modulate({1, 1, 1, 0.5f});
    const Vec2 l_shape[] = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
    EXPECT_TRUE(shape->add_polygon(l_shape, {1, 0, 0, 1}));
    // Edges (0,0)-(4,4) and (4,0)-(0,4) cross at (2,2), so this is not a simple polygon. The
    // refusal adds nothing: the index count below is that of the L alone, whose six corners give 6
    // - 2 = 4 triangles.
    const Vec2 bow[] = {{0, 0}, {4, 4}, {4, 0}, {0, 4}};
    EXPECT_FALSE(shape->add_polygon(bow, {1, 0, 0, 1}));
    auto* text = tree.root().emplace_child<TextItem>();
    text->set_text("one two three");
    text->set_size_px(10);
    text->set_wrap_width(50);
    text->set_align(HAlign::Center);
    text->set_position({100, 200});
    auto* same = tree.root().emplace_child<TextItem>();
    same->set_text("one");
    same->set_size_px(10);
    render();
    EXPECT_EQ(text->line_count(), 2);  // "one two" fits in 50 px, "three" does not
    EXPECT_EQ(text->size(), (Vec2{50, 20}));
    ASSERT_EQ(fake.calls.size(), 4u);  // shape, two lines, the other item
    EXPECT_EQ(fake.calls[0].texture, NO_TEXTURE);
    EXPECT_EQ(fake.calls[0].indices.size(), 4u * 3);
    EXPECT_EQ(fake.calls[0].vertices[0].a, 128);
    EXPECT_EQ(fake.calls[0].vertices[0].pos, (Vec2{10, 10}));
    // "one two" is 42 px wide, centred in 50.
    EXPECT_EQ(fake.calls[1].vertices[0].pos, (Vec2{104, 200}));
    // The word "three" is 30 px wide, so it is indented by (50 - 30) / 2 = 10 and sits one 10 px
    // line lower.
    EXPECT_EQ(fake.calls[2].vertices[0].pos, (Vec2{110, 210}));
    render();
    EXPECT_EQ(font.renders, 3);  // a second frame renders nothing new
    TextCache::set_current(nullptr);
}

TEST_F(CanvasRendererTest, SteadyFrameDoesNotAllocate) {
    test::FakeFontSource font;
    TextCache cache(&font);
    TextCache::set_current(&cache);
    auto a = solid(8, 8), b = solid(8, 8);
    tree.root().emplace_child<Camera2D>()->set_position({400, 300});
    auto* sorted = tree.root().emplace_child<YSortLayer>();
    for (int i = 0; i < 200; ++i) {
        Sprite* s = add_sprite(*sorted, i % 3 ? a : b,
                               {static_cast<float>(i * 3 % 800), static_cast<float>(i * 7 % 600)});
        auto* ring = s->emplace_child<Shape>();
        ring->add_ellipse({0, 0}, {17, 8.5f}, {0.4f, 1, 0.4f, 1}, 24);
        ring->set_show_behind_parent(true);
    }
    auto* hud = tree.root().emplace_child<CanvasLayer>(1);
    auto* label = hud->emplace_child<TextItem>();
    label->set_text("Wood 200");
    auto* clip = hud->emplace_child<CanvasItem>();
    clip->set_clip_rect(Rect2{0, 0, 100, 100});
    add_sprite(*clip, a, {0, 0});
    // Two warm-up frames, in which textures, rendered text and working buffers may still be
    // allocated.
    render();
    render();
    // Recording copies vertices into vectors, which would be counted against the renderer.
    fake.record = false;
    g_allocations = 0;
    g_counting = true;
    render();
    // Counting stops before the checks, since the test framework may allocate memory itself.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Rules out a pass on an empty frame: 200 sprites and 200 rings make 400, and the interface
    // layer adds more.
    EXPECT_GT(canvas.stats().drawn, 400);
    TextCache::set_current(nullptr);
}

}  // namespace
}  // namespace quill
