/*
 * Builds the title scene once, on first entering the tree: a backdrop, a page stack and a foot
 * column holding the toast and the version line. Menu entries either push another page on the
 * stack or change the scene through the tree. Continue and the Load Game page both end in load(),
 * which reports failure through the toast that process() later hides. Connections made for a page
 * are owned by that page, so they end with it.
 */
#include "ui/title_menu.h"

#include <string>
#include <utility>

#include "core/defs.h"
#include "engine/canvas_layer.h"
#include "engine/format.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/log_sink.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "engine/v_box.h"
#include "lang/lang.h"
#include "ui/about_screen.h"
#include "ui/backdrop.h"
#include "ui/button_menu.h"
#include "ui/main.h"
#include "ui/menu_kit.h"
#include "ui/menu_stack.h"
#include "ui/mp_scene.h"
#include "ui/new_game_screen.h"
#include "ui/options_screen.h"
#include "ui/save_game.h"
#include "ui/save_screen.h"

namespace quill {

void TitleMenu::register_scene(SceneRegistry& registry) {
    registry.register_scene(std::string(Main::TITLE), [] { return std::make_unique<TitleMenu>(); });
}

TitleMenu::TitleMenu() : Node("TitleMenu") {}

TitleMenu::~TitleMenu() = default;

void TitleMenu::enter_tree() {
    // Entering the tree again must not add a second set of nodes or a second input hook.
    if (_built) return;
    _built = true;
    // Runs before build(), because the main page made there already asks SaveGame for the newest
    // save.
    SaveGame::migrate();
    build();
    if (SceneTree* t = tree()) {
        own(t->add_input_hook([this](const InputEvent& e) {
            // Both keys act as back, but only Escape is left to a focused LineEdit; the Back key
            // goes to the stack even while a field is being edited.
            if (e.type != InputEvent::Type::KeyDown || (e.key != Key::Escape && e.key != Key::Back)) return false;
            // A field being edited takes its own Escape.
            if (e.key == Key::Escape && dynamic_cast<LineEdit*>(Control::focused())) return false;
            _stack->back();
            return true;
        }));
    }
}

void TitleMenu::build() {
    auto* layer = emplace_child<CanvasLayer>(1);
    auto* wall = layer->emplace_child<Backdrop>();
    wall->set_fills_viewport(true);
    _stack = layer->emplace_child<MenuStack>();

    const Vec2 view = tree() ? tree()->viewport_size() : Vec2{1280.0f, 720.0f};
    const float u = MenuKit::unit(view);
    auto* foot = layer->emplace_child<VBox>("foot");
    foot->set_fills_viewport(true);
    // The foot column fills the viewport and comes after the stack, so it has to ignore input for
    // the pages beneath it to be reached.
    foot->set_input_filter(InputFilter::Ignore);
    // This empty control takes the spare height and pushes the toast and version to the bottom.
    foot->emplace_child<Control>("above")->set_v_size_flags(SizeExpandFill);
    _toast = foot->add_child(MenuKit::label({}, 36.0f * u, MenuKit::WHITE, HAlign::Center, true));
    _toast->set_translated(false);
    _toast->set_outline(static_cast<int>(4.0f * u), MenuKit::CAPTION_OUTLINE);
    _toast->hide();
    // The pattern is translated before the version number goes in, so the finished text must not
    // be looked up again; hence set_translated(false).
    auto version = MenuKit::label(Format::of(Lang::instance().t("Version %s"), Defs::app_version()), 30.0f * u,
                                  {1.0f, 1.0f, 1.0f, 0.75f}, HAlign::Center);
    version->set_translated(false);
    version->set_wrap(false);
    version->set_custom_minimum_size({0.0f, 52.0f * u});
    foot->add_child(std::move(version));
    foot->add_child(MenuKit::spacer(12.0f * u));

    _stack->push(main_page());
    // Backing out of the last page lands here, and the new main page looks up the newest save
    // again.
    own(_stack->emptied.connect([this] { _stack->push(main_page()); }));
}

std::unique_ptr<ButtonMenu> TitleMenu::main_page() {
    auto page = std::make_unique<ButtonMenu>();
    page->title_text = "Quillmarsh";
    const JsonValue newest = SaveGame::latest();
    const std::string slot = Json::get_string(newest, "path", "");
    // The path is copied into the callback, so Continue keeps to the save found when this page was
    // made. With no save the path is empty, which sets the entry's flag, and load() would return
    // on it anyway.
    page->entries.push_back({"Continue", [this, slot] { load(slot); }, slot.empty()});
    page->entries.push_back({"New Game", [this] {
                                 auto ng = std::make_unique<NewGameScreen>();
                                 ng->own(ng->start_requested.connect([this] {
                                     if (SceneTree* t = tree()) t->change_scene(Main::SCENE);
                                 }));
                                 _stack->push(std::move(ng));
                             }});
    page->entries.push_back(
        {"Load Game", [this] {
             auto saves = std::make_unique<SaveScreen>();
             saves->mode = SaveScreen::Mode::Load;
             saves->own(saves->chosen.connect([this](const std::string& path, const std::string&) { load(path); }));
             _stack->push(std::move(saves));
         }});
    page->entries.push_back({"Multiplayer", [this] {
                                 if (SceneTree* t = tree()) t->change_scene(MpScene::SCENE);
                             }});
    page->entries.push_back({"Options", [this] { open_options(); }});
    page->entries.push_back({"About", [this] { _stack->push(std::make_unique<AboutScreen>()); }});
    page->last_text = "Quit";
    page->last_cb = [this] {
        if (SceneTree* t = tree()) t->request_quit();
    };
    return page;
}

void TitleMenu::open_options() {
    auto options = std::make_unique<OptionsScreen>();
    options->own(options->scale_changed.connect([this] { rebuild_for_options(); }));
    _stack->push(std::move(options));
}

// The order matters: the main page goes in first so that back from the options page leads to it.
void TitleMenu::rebuild_for_options() {
    // No emptied answer runs in between: the new main page lies under a
    // fresh options page, both at the new size.
    _stack->clear();
    _stack->push(main_page());
    open_options();
}

// An empty slot or a missing tree is ignored silently. A failed load is logged with its path and
// error, while the player sees only the translated general message.
void TitleMenu::load(const std::string& slot) {
    SceneTree* t = tree();
    if (slot.empty() || !t) return;
    if (Status loaded = Main::load_save(*t, slot); !loaded) {
        log_warning("[save] " + slot + " could not be loaded: " + loaded.error());
        show_toast(Lang::instance().t(std::string(LOAD_FAILED)));
    }
}

// A second message replaces the first and starts the full TOAST_SECONDS again; messages don't
// queue.
void TitleMenu::show_toast(std::string_view text) {
    if (!_toast) return;
    _toast->set_text(std::string(text));
    _toast->show();
    _toast_left = TOAST_SECONDS;
}

// The time left falls by each step, so 3 seconds at steps of 0.5 ends on the sixth call. After
// that the first line returns early, so hiding happens once per toast. Clearing the text keeps
// toast() empty while nothing shows.
void TitleMenu::process(double real_dt) {
    if (_toast_left <= 0.0) return;
    _toast_left -= real_dt;
    if (_toast_left <= 0.0 && _toast) {
        _toast->hide();
        _toast->set_text({});
    }
}

}  // namespace quill
