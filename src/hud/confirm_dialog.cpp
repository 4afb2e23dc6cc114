/*
 * Asks a yes or no question and holds the action until it is answered. ask stores the action and
 * the dialog to go back to before it opens; yes and no both empty the action, so one question runs
 * it at most once.
 */
#include "hud/confirm_dialog.h"

#include <cmath>
#include <utility>

#include "engine/button.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/v_box.h"
#include "hud/hud.h"
#include "lang/lang.h"

namespace quill {

ConfirmDialog::ConfirmDialog(Hud& hud, float s)
    : HudDialog(std::string(NAME), Lang::instance().t("Are you sure?"), TITLE, 760.0f, s), _hud(hud) {
    VBox& body = new_body();
    _question = label(body, "", 34, Hud::INK);
    auto* row = body.emplace_child<HBox>("Answers");
    row->set_separation(std::floor(16.0f * s));
    row->set_alignment(BoxContainer::Alignment::Center);
    _yes = button(*row, Lang::instance().t("Yes"), {320.0f, 120.0f}, 32, Hud::DANGER, [this] { yes(); });
    button(*row, Lang::instance().t("No"), {320.0f, 120.0f}, 34, Hud::PANEL_IN, [this] { no(); });
}

void ConfirmDialog::ask(const std::string& question, const std::string& yes_label, std::function<void()> action,
                        std::string back) {
    _question->set_text(question);
    _yes->set_caption(yes_label);
    _action = std::move(action);
    _back = std::move(back);
    _hud.set_confirm_return(_back);
    // Opening focuses the first enabled button: "Yes".
    _hud.open_dialog(NAME);
}

void ConfirmDialog::yes() {
    // Moved out and emptied before it runs, so an action that asks a further question does not
    // lose the new action ask stores.
    std::function<void()> action = std::move(_action);
    _action = nullptr;
    // Closed before the action runs; the other way round, this would close a dialog the action
    // opens.
    _hud.open_dialog("");
    if (action) action();
}

void ConfirmDialog::no() {
    _action = nullptr;
    _hud.open_dialog(_back);
}

}  // namespace quill
