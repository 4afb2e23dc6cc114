/*
 * Keeps menu pages in a list and swaps which one is visible. push hides the page below and ties
 * the new page's `closed` to close, which drops it from the list, passes it to release and shows
 * the next page if the top one went. The input filter follows the list: Stop once a page is added,
 * Pass when none is left.
 */
#include "ui/menu_stack.h"

#include <algorithm>
#include <memory>

#include "ui/menu_screen.h"

namespace quill {

MenuStack::MenuStack() : Control("MenuStack") {
    set_fills_viewport(true);
    set_input_filter(InputFilter::Pass);
}

MenuStack::~MenuStack() = default;

MenuScreen* MenuStack::top() const { return _pages.empty() ? nullptr : _pages.back().get(); }

MenuScreen* MenuStack::push(std::unique_ptr<MenuScreen> page) {
    if (!page) return nullptr;
    if (MenuScreen* below = top()) below->hide();
    MenuScreen* raw = page.get();
    raw->opened = [this](std::unique_ptr<MenuScreen> next) { push(std::move(next)); };
    // Shared by pointer so that the flag outlives a single call of the handler: a page that emits
    // `closed` twice is closed once.
    auto once = std::make_shared<bool>(false);
    raw->own(raw->closed.connect([this, raw, once] {
        if (*once) return;
        *once = true;
        close(raw);
    }));
    // Listed before it is attached, so code that runs while the page builds already finds it as
    // top().
    _pages.emplace_back(raw);
    set_input_filter(InputFilter::Stop);
    add_child(std::move(page));
    return raw;
}

void MenuStack::back() {
    if (MenuScreen* t = top()) t->back();
}

void MenuStack::release(MenuScreen* page) {
    // The page may live on until the deferred free; without this it could still push onto the
    // stack.
    page->opened = nullptr;
    page->hide();
    if (page->is_inside_tree()) {
        page->queue_free();
    } else {
        _released.push_back(remove_child(page));
    }
}

void MenuStack::process(double real_dt) {
    _released.clear();
    Control::process(real_dt);
}

void MenuStack::close(MenuScreen* page) {
    auto it = std::find_if(_pages.begin(), _pages.end(), [page](const Ref<MenuScreen>& r) { return r.get() == page; });
    if (it == _pages.end()) return;
    // Read before the erase, which invalidates `it`. Closing a page further down leaves the
    // visible one alone.
    const bool was_top = it + 1 == _pages.end();
    _pages.erase(it);
    release(page);
    std::erase_if(_pages, [](const Ref<MenuScreen>& r) { return !r.valid(); });
    if (was_top) {
        if (MenuScreen* t = top()) t->show();
    }
    if (_pages.empty()) {
        set_input_filter(InputFilter::Pass);
        emptied.emit();
    }
}

void MenuStack::clear() {
    // The list is emptied first, so a close() set off during release finds no entry and returns
    // without emitting `emptied`.
    std::vector<Ref<MenuScreen>> pages = std::move(_pages);
    _pages.clear();
    for (const Ref<MenuScreen>& r : pages) {
        if (MenuScreen* p = r.get()) release(p);
    }
    set_input_filter(InputFilter::Pass);
}

void MenuStack::layout_children() {
    const Rect2 all{0.0f, 0.0f, size().x, size().y};
    for_each_layout_child([&](Control& c) { fit_child(c, all); });
}

}  // namespace quill
