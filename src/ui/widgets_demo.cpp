/*
 * Builds a sample page of engine widgets once, on first entering the tree, along with a dialog
 * that starts hidden. Most handlers report by writing to one shared status label, so a press, a
 * toggle or a submitted name shows its effect there. The dialog is built once and then only shown
 * and hidden. Each connection is owned by the widget that emits the signal and ends with it.
 */
#include "ui/widgets_demo.h"

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/canvas_layer.h"
#include "engine/center.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/margin.h"
#include "engine/modal_layer.h"
#include "engine/panel.h"
#include "engine/scene_registry.h"
#include "engine/scroll_area.h"
#include "engine/text_view.h"
#include "engine/v_box.h"

namespace quill {

// The registry gets a factory, so each call to it makes a new demo with its own play count and
// status.
void WidgetsDemo::register_scene(SceneRegistry& registry) {
    registry.register_scene(std::string(SCENE), [] { return std::make_unique<WidgetsDemo>(); });
}

WidgetsDemo::WidgetsDemo() : Node("WidgetsDemo") {}

void WidgetsDemo::enter_tree() {
    // A second entry into the tree keeps the widgets already built and their state.
    if (_built) return;
    _built = true;
    build();
}

void WidgetsDemo::build() {
    auto* layer = emplace_child<CanvasLayer>(1);
    auto* page = layer->emplace_child<Panel>("page");
    page->set_fills_viewport(true);
    page->set_style(StyleBox::flat({0.16f, 0.12f, 0.08f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 16.0f, 12.0f));
    auto* column = page->emplace_child<VBox>("column");
    column->set_separation(8.0f);

    auto* title = column->emplace_child<Label>("Widgets");
    title->set_font_size(28);
    title->set_bold(true);

    auto* row = column->emplace_child<HBox>("buttons");
    row->set_separation(8.0f);
    auto* play = row->emplace_child<Button>("Play");
    // _status is assigned only further down. The handler reads it through `this` when the button
    // is pressed, by which time build() has set it; a copy of the pointer taken here would be too
    // early. _dialog below relies on the same thing.
    play->own(play->pressed.connect([this] { _status->set_text("Played " + std::to_string(++_plays)); }));
    auto* toggle = row->emplace_child<Button>("Options");
    toggle->set_toggle_mode(true);
    toggle->own(toggle->toggled.connect([this](bool on) { _status->set_text(on ? "Options on" : "Options off"); }));
    // Has no handler, since it is there to show the disabled look.
    row->emplace_child<Button>("Locked")->set_disabled(true);
    auto* open = row->emplace_child<Button>("Dialog");
    open->own(open->pressed.connect([this] { _dialog->show(); }));

    _status = column->emplace_child<Label>("Ready");
    // The label shows text put together at run time, such as "Played 3", which is not meant for
    // translation.
    _status->set_translated(false);

    auto* name = column->emplace_child<LineEdit>("name");
    name->set_placeholder("Name");
    name->set_max_length(16);
    name->own(name->submitted.connect([this](const std::string& text) { _status->set_text("Name " + text); }));

    auto* list = column->emplace_child<ScrollArea>("list");
    list->set_v_size_flags(SizeExpandFill);
    // The list and the log both expand into the spare height; this ratio weighs the list's share
    // against the log, which keeps its default.
    list->set_stretch_ratio(2.0f);
    auto* items = list->emplace_child<VBox>("items");
    for (int i = 1; i <= ITEMS; ++i) {
        std::string caption = "Item " + std::to_string(i);
        auto* b = items->emplace_child<Button>(caption);
        b->set_translated(false);
        // The caption is captured by value because the local string is gone after this pass of the
        // loop, while the handler runs much later.
        b->own(b->pressed.connect([this, caption] { _status->set_text(caption); }));
    }

    auto* log = column->emplace_child<TextView>("log");
    log->set_v_size_flags(SizeExpandFill);
    std::string lines;
    // The whole text is joined first and set in one call, so the view receives its 500 lines once
    // instead of growing line by line.
    for (int i = 1; i <= 500; ++i) lines += "Line " + std::to_string(i) + " of a long read-only text\n";
    log->set_text(lines);

    // A child of the layer and not of the page, added after it, so the column's layout doesn't
    // place the dialog.
    _dialog = layer->emplace_child<ModalLayer>("dialog");
    _dialog->set_veil({0.0f, 0.0f, 0.0f, 0.5f});
    auto* middle = _dialog->emplace_child<Center>();
    middle->set_h_size_flags(SizeExpandFill);
    auto* box = middle->emplace_child<Panel>();
    box->set_style(
        StyleBox::flat({0.09f, 0.07f, 0.05f, 0.97f}, {0.62f, 0.48f, 0.24f, 1.0f}, 3.0f, 12.0f, 20.0f, 14.0f));
    auto* inner = box->emplace_child<VBox>();
    inner->emplace_child<Label>("Are you sure?");
    auto* close = inner->emplace_child<Button>("Close");
    close->own(close->pressed.connect([this] { _dialog->hide(); }));
    // Hidden last, once its content is in place; from here the Dialog button shows it and Close
    // hides it again.
    _dialog->hide();
}

}  // namespace quill
