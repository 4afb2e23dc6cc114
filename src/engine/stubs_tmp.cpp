// Temporary: compiling stubs while the engine core is written.
#include "engine/camera_2d.h"
#include "engine/canvas_batch.h"
#include "engine/canvas_item.h"
#include "engine/canvas_layer.h"
#include "engine/canvas_renderer.h"
#include "engine/clock.h"
#include "engine/image.h"
#include "engine/manual_clock.h"
#include "engine/mesh.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "engine/shape.h"
#include "engine/signal.h"
#include "engine/sprite.h"
#include "engine/system_clock.h"
#include "engine/tessellator.h"
#include "engine/text_cache.h"
#include "engine/text_item.h"
#include "engine/texture.h"
#include "engine/timer.h"
#include "engine/tint_cache.h"
#include "engine/y_sort_layer.h"

namespace quill {

Tracked::~Tracked() {}
// Returns the member by reference, so a caller shares ownership of the block only by copying the
// pointer; no block is created here.
const std::shared_ptr<Tracked::Block>& Tracked::tracked_block() const { return _block; }

// The size and fill pixel are dropped, so an image built with 64x64 is in the same state as one
// built with 1x1.
Image::Image(int, int, Pixel) {}
Pixel Image::pixel(int, int) const { return {}; }
void Image::set_pixel(int, int, Pixel) {}
void Image::fill(Pixel) {}
// Both loaders report failure for every input, so a caller must be ready for nullopt even when the
// file or bytes are good.
std::optional<Image> Image::load_png(const std::string&) { return std::nullopt; }
std::optional<Image> Image::from_png_bytes(std::span<const uint8_t>) { return std::nullopt; }
bool Image::save_png(const std::string&) const { return false; }
std::vector<uint8_t> Image::to_png_bytes() const { return {}; }
// The result is a default Image whatever the rectangle, not a copy of this one.
Image Image::crop(Recti) const { return {}; }
void Image::paste(const Image&, int, int) {}
void Image::blend(const Image&, int, int) {}
bool Image::mask(const Image&) { return false; }
void Image::bleed(int) {}

Node::~Node() {}
// Only the node's own flag counts: a visible node under a hidden parent still reports true.
bool Node::is_visible_in_tree() const { return _visible; }
// Null means that no ownership passes to the caller; the child list is not touched.
std::unique_ptr<Node> Node::remove_child(Node*) { return nullptr; }
void Node::move_child(Node*, size_t) {}
int Node::index_in_parent() const { return -1; }
Node* Node::find_child(std::string_view, bool) const { return nullptr; }
bool Node::is_ancestor_of(const Node*) const { return false; }
void Node::queue_free() {}
// The parameter owns the node and nothing takes it over, so the node is destroyed as the call
// completes and a raw pointer kept by the caller dangles.
void Node::attach(std::unique_ptr<Node>) {}

// The root exists from construction on, so code that reaches for it needs no earlier scene change.
SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {}
SceneTree::~SceneTree() {}
void SceneTree::frame(double) {}
// As with Node::attach(), the scene passed in is destroyed with the parameter, and the root keeps
// its present content.
void SceneTree::change_scene(std::unique_ptr<Node>) {}
bool SceneTree::change_scene(std::string_view) { return false; }
bool SceneTree::push_input(const InputEvent&) { return false; }
// The hook is discarded and the returned Connection is a default one, tied to no slot.
Connection SceneTree::add_input_hook(InputHook) { return {}; }
// Stays null even after set_camera(), so callers have to handle a tree without a camera.
Camera2D* SceneTree::camera() const { return nullptr; }
void SceneTree::set_camera(Camera2D*) {}

// Success is reported but the factory is not stored: after registering "menu", has("menu") is
// false and make("menu") gives null.
bool SceneRegistry::register_scene(std::string, Factory) { return true; }
bool SceneRegistry::has(std::string_view) const { return false; }
std::unique_ptr<Node> SceneRegistry::make(std::string_view) const { return nullptr; }
std::vector<std::string> SceneRegistry::names() const { return {}; }

// The static is built on the first call and shared by all later ones. Since set_current() ignores
// its argument, a ManualClock passed there does not change what this returns.
Clock& Clock::current() { static SystemClock c; return c; }
void Clock::set_current(Clock*) {}
SystemClock::SystemClock() : _start_us(0) {}
// Time stands still at 0, so the difference between two readings is 0 and a loop waiting for this
// clock to advance would not end.
int64_t SystemClock::now_us() const { return 0; }
void ManualClock::advance(double) {}

void Timer::start(double) {}
void Timer::stop() {}
void Timer::set_paused(bool) {}
// Reads 0 straight after start(2.0) as well, so a zero here does not tell a finished timer from a
// started one.
double Timer::time_left() const { return 0; }
void Timer::enter_tree() {}
void Timer::process(double) {}

// This and effective_modulate() return the item's own value, with nothing combined from its
// parents.
int CanvasItem::effective_z() const { return _z_index; }
Color CanvasItem::effective_modulate() const { return _modulate; }
// Global and screen transforms are both the local one, so an item at (10, 0) under a parent at
// (100, 0) is reported at (10, 0).
Transform2D CanvasItem::global_transform() const { return local_transform(); }
Transform2D CanvasItem::screen_transform() const { return local_transform(); }
bool CanvasItem::in_canvas_layer() const { return false; }

// Every texture gets serial 0, and set_image() leaves it so; the serial can tell neither two
// textures nor two contents apart.
Texture::Texture(Image image) : _serial(0), _image(std::move(image)) {}
Texture::~Texture() {}
void Texture::set_image(Image image) { _image = std::move(image); }
std::span<const Texture::Piece> Texture::pieces(const std::shared_ptr<Link>&) { return {}; }
void Texture::release() {}

void Sprite::set_frames(int, int) {}
void Sprite::set_frame(int) {}
Rect2 Sprite::source_rect() const { return {}; }
Rect2 Sprite::rect() const { return {}; }
void Sprite::draw(CanvasBatch&, const Transform2D&, Color) const {}

Rect2 Mesh::bounds() const { return {}; }
// Index 0 comes back for each call and the mesh does not grow, so indices built from the results
// would all name the same vertex.
int Mesh::add_vertex(Vec2, Color, Vec2) { return 0; }

bool Tessellator::triangulate(std::span<const Vec2>, std::vector<int>&) { return false; }
bool Tessellator::is_simple(std::span<const Vec2>) { return false; }
float Tessellator::signed_area(std::span<const Vec2>) { return 0; }
// False with the mesh untouched follows the contract that Shape::add_polygon() gives for a polygon
// it cannot triangulate.
bool Tessellator::fill_polygon(Mesh&, std::span<const Vec2>, Color) { return false; }
void Tessellator::fill_convex(Mesh&, std::span<const Vec2>, Color) {}
void Tessellator::fill_rect(Mesh&, Rect2, Color) {}
void Tessellator::fill_ellipse(Mesh&, Vec2, Vec2, Color, int) {}
void Tessellator::polyline(Mesh&, std::span<const Vec2>, float, Color, bool, LineJoint, LineCap) {}
void Tessellator::dashed_polyline(Mesh&, std::span<const Vec2>, float, Color, float, float, bool) {}
void Tessellator::arc_points(std::vector<Vec2>&, Vec2, Vec2, float, float, int) {}
void Tessellator::arc(Mesh&, Vec2, float, float, float, float, Color, int) {}
void Tessellator::ring(Mesh&, Vec2, float, float, Color, float, float, int) {}
void Tessellator::rounded_box(Mesh&, Rect2, float, Color, float, Color, int) {}

bool Shape::add_polygon(std::span<const Vec2>, Color) { return false; }
void Shape::add_convex(std::span<const Vec2>, Color) {}
void Shape::add_rect(Rect2, Color) {}
void Shape::add_circle(Vec2, float, Color, int) {}
void Shape::add_ellipse(Vec2, Vec2, Color, int) {}
void Shape::add_line(Vec2, Vec2, float, Color, LineCap) {}
void Shape::add_polyline(std::span<const Vec2>, float, Color, bool, LineJoint, LineCap) {}
void Shape::add_dashed_polyline(std::span<const Vec2>, float, Color, float, float, bool) {}
void Shape::add_arc(Vec2, float, float, float, float, Color, int) {}
void Shape::add_ring(Vec2, float, float, Color, int) {}
void Shape::add_rounded_box(Rect2, float, Color, float, Color, int) {}
// Reports no bounds at all, which differs from an empty rectangle: callers must test the optional
// before reading it.
std::optional<Rect2> Shape::local_bounds() const { return std::nullopt; }
void Shape::draw(CanvasBatch&, const Transform2D&, Color) const {}

void TextCache::set_source(FontSource* s) { _source = s; }
std::shared_ptr<Texture> TextCache::line(std::string_view, int, FontStyle, Color, int, Color) { return nullptr; }
Vec2i TextCache::measure(std::string_view, int, FontStyle) { return {}; }
int TextCache::line_height(int, FontStyle) { return 0; }
// The output vector is not cleared, so lines left from an earlier call remain in it.
void TextCache::wrap(std::string_view, int, FontStyle, float, std::vector<std::string>&) {}
void TextCache::end_frame() {}
// One shared cache, built on first use; set_current() does not replace it.
TextCache& TextCache::current() { static TextCache c; return c; }
void TextCache::set_current(TextCache*) {}

void TextItem::set_text(std::string t) { _text = std::move(t); }
void TextItem::set_size_px(int s) { _size_px = s; }
void TextItem::set_style(FontStyle s) { _style = s; }
void TextItem::set_color(Color c) { _color = c; }
// Stores both values as given, like the setters around it, without a range check; size() and
// line_count() do not depend on any of them.
void TextItem::set_outline(int px, Color c) { _outline_px = px; _outline_color = c; }
void TextItem::set_align(HAlign a) { _align = a; }
void TextItem::set_wrap_width(float w) { _wrap_width = w; }
void TextItem::set_cache(TextCache* c) { _cache = c; }
Vec2 TextItem::size() const { return {}; }
int TextItem::line_count() const { return 0; }
std::optional<Rect2> TextItem::local_bounds() const { return std::nullopt; }
void TextItem::draw(CanvasBatch&, const Transform2D&, Color) const {}

void Camera2D::set_zoom(float z) { _zoom = z; }
// The limits are only stored: with zoom at 5, setting limits of 1 and 2 leaves it at 5, and
// set_zoom() does not consult them either.
void Camera2D::set_zoom_limits(float a, float b) { _min_zoom = a; _max_zoom = b; }
Vec2 Camera2D::viewport_size() const { return _viewport; }
void Camera2D::clamp() {}
void Camera2D::zoom_about(Vec2, float) {}
// This and screen_to_world() are both the identity, so a round trip gives back the same point
// whatever the zoom.
Vec2 Camera2D::world_to_screen(Vec2 w) const { return w; }
Vec2 Camera2D::screen_to_world(Vec2 s) const { return s; }
Transform2D Camera2D::view_transform() const { return {}; }
Rect2 Camera2D::visible_rect() const { return {}; }
bool Camera2D::is_current() const { return false; }
void Camera2D::make_current() {}
void Camera2D::enter_tree() {}
void Camera2D::exit_tree() {}

std::shared_ptr<Texture> TintCache::get(const std::shared_ptr<Texture>&, const TintMode&) { return nullptr; }
// Returns a copy of the source in its own colours, while get() yields null rather than the
// untinted texture.
Image TintCache::apply(const Image& s, const TintMode&) { return s; }
void TintCache::prune() {}
TintCache& TintCache::current() { static TintCache c; return c; }

CanvasBatch::CanvasBatch(Renderer& r, std::shared_ptr<Texture::Link> l, TextCache& t) : _renderer(r), _link(std::move(l)), _text(t) {}
void CanvasBatch::add_texture_rect(Texture&, const Transform2D&, Rect2, Rect2, Color, bool, bool) {}
void CanvasBatch::add_rect(const Transform2D&, Rect2, Color) {}
void CanvasBatch::add_mesh(const Mesh&, const Transform2D&, Color, Texture*) {}
void CanvasBatch::add_triangles(TextureId, std::span<const Vertex>, std::span<const int>) {}
// The visible rectangle and the clip are recorded, but the add_ calls queue nothing, so flush()
// has nothing to send.
void CanvasBatch::begin(Rect2 v) { _visible = v; }
void CanvasBatch::set_clip(std::optional<Recti> c) { _clip = c; }
void CanvasBatch::flush() {}

// Each renderer makes its own Link, so links are not shared between renderers. The cache pointer
// is stored unchecked and may be null.
CanvasRenderer::CanvasRenderer(Renderer& r, TextCache* t) : _renderer(r), _link(std::make_shared<Texture::Link>()), _text(t) {}
CanvasRenderer::~CanvasRenderer() {}
void CanvasRenderer::draw(const Node&, const Camera2D*) {}
void CanvasRenderer::render_frame(SceneTree&, Color) {}

}  // namespace quill
