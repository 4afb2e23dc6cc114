#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/panel.h"

namespace quill {

class Control;
class Controller;
class GameMap;
class Label;
class VBox;

// The selection card of the bottom bar: an icon and a title, the health
// and progress bars with their texts, and a body text, filled from
// SelectionInfo at every sync and after every selection change. The icon is
// made again only when its key changes.
class SelectionPanel : public Panel {
public:
    using IconMaker = std::function<std::unique_ptr<Control>(const std::string& key, Color tint, float px)>;

    SelectionPanel(GameMap& map, Controller& controller, float s = 1.0f);

    IconMaker make_icon;

    void update_card();

    const Label& title() const { return *_title; }
    const Label& body() const { return *_body; }
    const Label& health_text() const { return *_health_text; }
    const Label& progress_text() const { return *_progress_text; }
    bool health_shown() const;
    bool progress_shown() const;
    const std::string& icon_key() const { return _icon_key; }

private:
    float px(float design) const { return design * _s; }

    GameMap& _map;
    Controller& _controller;
    float _s;
    Control* _icon = nullptr;
    Label* _title = nullptr;
    Panel* _health = nullptr;
    Panel* _health_fill = nullptr;
    Label* _health_text = nullptr;
    Panel* _progress = nullptr;
    Panel* _progress_fill = nullptr;
    Label* _progress_text = nullptr;
    Label* _body = nullptr;
    std::string _icon_key = "-";
};

}  // namespace quill
