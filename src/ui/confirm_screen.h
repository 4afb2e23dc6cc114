#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/menu_screen.h"

namespace quill {

// A question with a yes and a no button. Yes closes the page first and
// then runs the action, which may push another page or change the scene;
// no and the back key only close it.
class ConfirmScreen : public MenuScreen {
public:
    ConfirmScreen();

    std::string message;
    std::string yes_text = "Yes";
    std::string no_text = "Cancel";
    std::function<void()> on_yes;

    static std::unique_ptr<ConfirmScreen> make(std::string message, std::string yes_text, std::function<void()> action,
                                               std::string no_text = "Cancel");

    void yes();

protected:
    void build() override;
};

}  // namespace quill
