#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/panel.h"

namespace quill {

class Label;

// A page of the online pages' stack. The stack that holds it fills the
// hooks: push puts a page on top, close takes this one off. back() is the
// page's own back action (the stack calls it for the device's back key
// too); a page may refuse by doing nothing.
class MpPage : public Panel {
public:
    static constexpr Color DANGER{0.86f, 0.30f, 0.24f, 1.0f};
    static constexpr Color INK_SOFT{0.80f, 0.74f, 0.62f, 1.0f};
    static constexpr Color INK{0.95f, 0.92f, 0.84f, 1.0f};
    static constexpr Color MUTED{0.62f, 0.60f, 0.56f, 1.0f};

    explicit MpPage(std::string name);

    std::function<void(std::unique_ptr<MpPage>)> push;
    std::function<void()> close;

    virtual void back();
    // Called when the page becomes the top one again.
    virtual void shown() {}
    // The status line's text as shown.
    const std::string& status() const;

    void enter_tree() override;

protected:
    // Builds the page the first time it enters the tree.
    virtual void build() {}
    // The page's status line, placed under `parent`.
    void add_status_line(Node& parent);
    // Texts come translated and filled: the line shows them as they are.
    void set_status(const std::string& text, Color color);

private:
    bool _built = false;
    Label* _status = nullptr;
};

}  // namespace quill
