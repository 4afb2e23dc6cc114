/*
 * Asks a question above two buttons that share a row. The factory fills in the texts and the
 * action before the page is built, since building reads the texts once. Both answers close the
 * page, and only the yes button goes on to the stored action.
 */
#include "ui/confirm_screen.h"

#include "engine/button.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/v_box.h"
#include "ui/menu_kit.h"

namespace quill {

ConfirmScreen::ConfirmScreen() : MenuScreen("ConfirmScreen") {}

std::unique_ptr<ConfirmScreen> ConfirmScreen::make(std::string message, std::string yes_text,
                                                   std::function<void()> action, std::string no_text) {
    auto page = std::make_unique<ConfirmScreen>();
    page->message = std::move(message);
    page->yes_text = std::move(yes_text);
    page->on_yes = std::move(action);
    page->no_text = std::move(no_text);
    return page;
}

// With no action set, this just closes the page.
void ConfirmScreen::yes() {
    // The page is freed only after this event, so the action still runs
    // with it in place.
    std::function<void()> action = on_yes;
    back();
    if (action) action();
}

void ConfirmScreen::build() {
    VBox* col = make_sheet(1050.0f, 600.0f);
    auto text = MenuKit::label(message, 46.0f * u, MenuKit::INK, HAlign::Center, true);
    text->set_v_align(VAlign::Center);
    // The text takes the spare height, which keeps the answers at the bottom of the sheet.
    text->set_v_size_flags(SizeExpandFill);
    col->add_child(std::move(text));
    auto* row = col->emplace_child<HBox>("answers");
    row->set_separation(30.0f * u);
    auto y = MenuKit::button(
        yes_text, [this] { yes(); }, u, 400.0f, 96.0f, 46.0f);
    // Both buttons expand, so they share the row's width.
    y->set_h_size_flags(SizeExpandFill);
    row->add_child(std::move(y));
    auto n = MenuKit::button(
        no_text, [this] { back(); }, u, 400.0f, 96.0f, 46.0f);
    n->set_h_size_flags(SizeExpandFill);
    row->add_child(std::move(n));
}

}  // namespace quill
