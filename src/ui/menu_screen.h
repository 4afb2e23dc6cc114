#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/control.h"
#include "engine/signal.h"

namespace quill {

class Parchment;
class VBox;

// The base of every menu page: a full-screen layer that takes every touch
// landing on it, with a torn parchment sheet in its middle. A page builds
// its content the first time it is attached, so its owner sets its fields
// before pushing it. It asks its stack to close it (`closed`) or to push
// another page on top (`open`); the stack owns it and frees it only after
// the event that closed it has been handled.
class MenuScreen : public Control {
public:
    static constexpr float SHEET_SIDE = 0.085f;
    static constexpr float SCREEN_SHARE = 0.96f;

    MenuScreen();
    explicit MenuScreen(std::string name);
    ~MenuScreen() override;

    float u = 1.0f;
    VBox* body = nullptr;
    Parchment* sheet = nullptr;

    // Sets `u` from the drawing area, adds a sheet of at least w by h units
    // (within 96% of the screen) and the column inside it, with a title row
    // when one is given; returns the column.
    VBox* make_sheet(float w, float h, const std::string& title = {}, float side = SHEET_SIDE);
    // The drawing area the page is built for.
    Vec2 view_size() const;

    // Emits `closed`; pages may refuse or do work first.
    virtual void back();
    // Asks the stack to push `page` on top of this one.
    void open(std::unique_ptr<MenuScreen> page);

    Signal<> closed;
    // The stack's answer to `open`; set when the page is pushed.
    std::function<void(std::unique_ptr<MenuScreen>)> opened;

    bool built() const { return _built; }
    // Removes every child of `parent`; those in the tree are hidden at once
    // and freed after the current event.
    static void free_children(Node& parent);
    void enter_tree() override;

protected:
    // A column that scrolls vertically and fills what is left of `col`,
    // its rows `gap` units apart.
    VBox* scroll_column(VBox& col, std::string name, float gap);
    // Fills the page; runs once, on the first attach.
    virtual void build() {}
    // Removes everything on the page (freed after the current event) so
    // build can run again.
    void clear_page();
    void layout_children() override;

private:
    bool _built = false;
};

}  // namespace quill
