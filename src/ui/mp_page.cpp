/*
 * Gives the online pages a shared background, a build that runs once and an optional status line.
 */
#include "ui/mp_page.h"

#include "engine/label.h"

namespace quill {

MpPage::MpPage(std::string name) : Panel(std::move(name)) {
    set_fills_viewport(true);
    set_style(StyleBox::flat({0.16f, 0.12f, 0.08f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 24.0f, 16.0f));
}

void MpPage::enter_tree() {
    Panel::enter_tree();
    // A page can enter the tree again; without this test build would add its children a second
    // time.
    if (_built) return;
    _built = true;
    build();
}

void MpPage::back() {
    if (close) close();
}

const std::string& MpPage::status() const {
    static const std::string none;
    return _status ? _status->text() : none;
}

void MpPage::add_status_line(Node& parent) {
    _status = parent.emplace_child<Label>("");
    _status->set_translated(false);
    _status->set_wrap(true);
}

void MpPage::set_status(const std::string& text, Color color) {
    // Without an earlier add_status_line the text is dropped.
    if (!_status) return;
    _status->set_text(text);
    _status->set_color(color);
}

}  // namespace quill
