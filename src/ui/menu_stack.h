#pragma once
#include <memory>
#include <vector>

#include "engine/control.h"
#include "engine/ref.h"
#include "engine/signal.h"

namespace quill {

class MenuScreen;

// An ordered list of pages, bottom first, of which only the top one shows.
// It covers the screen, letting touches through while empty and taking them
// while it holds a page. It owns its pages and frees each one after the
// event that closed it has been handled (the tree's deferred free), so a
// handler that closes or replaces its own page runs to its end.
class MenuStack : public Control {
public:
    MenuStack();
    ~MenuStack() override;

    // Hides the top page, adds `page` on top and attaches it (a page
    // attached for the first time builds now). Returns it.
    MenuScreen* push(std::unique_ptr<MenuScreen> page);
    // The top page's back; nothing on an empty stack.
    void back();
    // Releases every page at once without `emptied`.
    void clear();
    bool is_open() const { return !_pages.empty(); }
    size_t depth() const { return _pages.size(); }
    MenuScreen* top() const;

    // The last page closed through its own `closed`.
    Signal<> emptied;

    void process(double real_dt) override;

protected:
    void layout_children() override;

private:
    void close(MenuScreen* page);
    void release(MenuScreen* page);

    std::vector<Ref<MenuScreen>> _pages;
    // Pages closed while the stack is outside a tree, freed on its next frame.
    std::vector<std::unique_ptr<Node>> _released;
};

}  // namespace quill
