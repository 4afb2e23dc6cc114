#include "ui/mp_page.h"

namespace quill {

MpPage::MpPage(std::string name) : Panel(std::move(name)) {
    set_fills_viewport(true);
    set_style(StyleBox::flat({0.16f, 0.12f, 0.08f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 24.0f, 16.0f));
}

void MpPage::back() {
    if (close) close();
}

}  // namespace quill
