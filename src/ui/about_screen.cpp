/*
 * Builds the about page as one column on a sheet: name, version, the paragraphs in a scrolling box
 * and a back button, with sizes scaled by u.
 */
#include "ui/about_screen.h"

#include <string>

#include "core/defs.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/label.h"
#include "engine/v_box.h"
#include "lang/lang.h"
#include "ui/menu_kit.h"
#include "ui/touch_scroll.h"

namespace quill {

AboutScreen::AboutScreen() : MenuScreen("AboutScreen") {}

void AboutScreen::build() {
    VBox* col = make_sheet(1400.0f, 1000.0f, "About");
    col->add_child(MenuKit::label("Quillmarsh", 58.0f * u, MenuKit::INK_SOFT, HAlign::Center, true));
    auto version = MenuKit::label(Format::of(Lang::instance().t("Version %s"), Defs::app_version()), 40.0f * u,
                                  MenuKit::INK, HAlign::Center);
    // The pattern was translated before the version was put in, so the finished text must not be
    // looked up again.
    version->set_translated(false);
    col->add_child(std::move(version));
    auto* scroll = col->emplace_child<TouchScroll>("paragraphs");
    // The scroll box takes the height left over, so long paragraphs scroll while the button keeps
    // its place under them.
    scroll->set_v_size_flags(SizeExpandFill);
    auto* text = scroll->emplace_child<VBox>("text");
    text->set_separation(18.0f * u);
    for (std::string_view p : PARAGRAPHS) text->add_child(MenuKit::label(std::string(p), 38.0f * u));
    auto b = MenuKit::button(
        "Back", [this] { back(); }, u, 500.0f, 92.0f, 46.0f);
    b->set_h_size_flags(SizeShrinkCenter);
    col->add_child(std::move(b));
}

}  // namespace quill
