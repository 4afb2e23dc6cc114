#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "hud/hud_dialog.h"

namespace quill {

class Button;
class Hud;
class Label;

// The display's "Are you sure?" question. "Yes" closes it, so the match
// resumes, and then runs the action; "No" and the back key return to the
// dialog it was asked from, or close it when there is none.
class ConfirmDialog : public HudDialog {
public:
    static constexpr std::string_view NAME = "confirm";
    static constexpr Color TITLE{1.0f, 0.7f, 0.5f, 1.0f};

    ConfirmDialog(Hud& hud, float s);

    void ask(const std::string& question, const std::string& yes_label, std::function<void()> yes,
             std::string back = {});
    void yes();
    void no();

    Label* question() const { return _question; }
    Button* yes_button() const { return _yes; }

private:
    Hud& _hud;
    Label* _question = nullptr;
    Button* _yes = nullptr;
    std::function<void()> _action;
    std::string _back;
};

}  // namespace quill
