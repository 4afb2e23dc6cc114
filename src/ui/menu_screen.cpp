/*
 * Runs the life of a menu page: the first attach calls build, which typically makes a sheet and
 * fills its column, and later attaches keep that content. make_sheet sets the unit u that
 * scroll_column also uses, so it has to come first. To rebuild, a page clears itself and builds
 * again, with the old content freed late enough for a running button handler to finish.
 */
#include "ui/menu_screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/v_box.h"
#include "ui/menu_kit.h"
#include "ui/parchment.h"
#include "ui/touch_scroll.h"

namespace quill {

MenuScreen::MenuScreen() : MenuScreen("MenuScreen") {}

MenuScreen::MenuScreen(std::string name) : Control(std::move(name)) {
    set_input_filter(InputFilter::Stop);
    set_h_size_flags(SizeExpandFill);
    set_v_size_flags(SizeExpandFill);
}

MenuScreen::~MenuScreen() = default;

// Outside a tree there is no viewport to ask, so a fixed size stands in.
Vec2 MenuScreen::view_size() const {
    if (SceneTree* t = tree()) return t->viewport_size();
    return {1280.0f, 720.0f};
}

VBox* MenuScreen::make_sheet(float w, float h, const std::string& title, float side) {
    const Vec2 view = view_size();
    u = MenuKit::unit(view);
    const float sw = std::min(w * u, SCREEN_SHARE * view.x);
    const float sh = std::min(h * u, SCREEN_SHARE * view.y);
    auto paper = std::make_unique<Parchment>();
    paper->set_custom_minimum_size({sw, sh});
    const float pad = std::min(sw, sh) * 0.1f;
    // The side margin is the larger of two rules: a 1500 by 800 sheet has pad 80, and 127.5 (8.5%
    // of the width) beats 104, giving 127.
    const float across = std::floor(std::max(1.3f * pad, sw * side));
    paper->set_margins(across, std::floor(0.95f * pad), across, std::floor(0.85f * pad));
    sheet = add_child(std::move(paper));
    body = sheet->emplace_child<VBox>("body");
    body->set_separation(14.0f * u);
    if (!title.empty()) body->add_child(MenuKit::label(title, 66.0f * u, MenuKit::INK, HAlign::Center, true));
    return body;
}

void MenuScreen::back() { closed.emit(); }

void MenuScreen::open(std::unique_ptr<MenuScreen> page) {
    // With no stack listening, the page is simply destroyed on return.
    if (opened && page) opened(std::move(page));
}

void MenuScreen::enter_tree() {
    Control::enter_tree();
    if (_built) return;
    // Set before build runs, so attaching again cannot fill the page twice.
    _built = true;
    build();
}

void MenuScreen::free_children(Node& parent) {
    // Works from a copy, because removing a child changes the list being walked.
    std::vector<Node*> old;
    for (const auto& c : parent.children()) old.push_back(c.get());
    for (Node* n : old) {
        if (n->is_inside_tree()) {
            // Hidden at once and freed after the event, so a handler of a
            // button on the old content runs to its end.
            n->hide();
            n->queue_free();
        } else {
            parent.remove_child(n);
        }
    }
}

void MenuScreen::clear_page() {
    // The built flag stays set, so the caller must run build itself; the pointers are cleared
    // because their targets are about to go.
    free_children(*this);
    sheet = nullptr;
    body = nullptr;
}

void MenuScreen::layout_children() {
    const Rect2 all{0.0f, 0.0f, size().x, size().y};
    for_each_layout_child([&](Control& c) { fit_child(c, all); });
}

VBox* MenuScreen::scroll_column(VBox& col, std::string name, float gap) {
    auto* scroll = col.emplace_child<TouchScroll>(std::move(name));
    scroll->set_scroll_horizontal(false);
    scroll->set_v_size_flags(SizeExpandFill);
    auto* rows = scroll->emplace_child<VBox>("rows");
    rows->set_h_size_flags(SizeExpandFill);
    rows->set_separation(gap * u);
    return rows;
}

}  // namespace quill
