#include "ui/boot.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/game_data.h"
#include "core/graphics.h"
#include "engine/canvas_layer.h"
#include "engine/log_sink.h"
#include "engine/scene_registry.h"
#include "engine/scene_tree.h"
#include "engine/text_item.h"
#include "lang/lang.h"
#include "ui/main.h"

namespace quill {

namespace {

constexpr int NOTICE_PX = 18;
constexpr float NOTICE_MARGIN = 24.0f;

}  // namespace

void Boot::register_scene(SceneRegistry& registry) {
    registry.register_scene(std::string(SCENE), [] { return std::make_unique<Boot>(); });
}

Boot::Boot() : Node("Boot") {}

Boot::~Boot() = default;

void Boot::enter_tree() {
    if (_routed) return;
    _routed = true;
    Graphics::apply();
    if (GameData::ready()) {
        if (tree()) tree()->change_scene(Main::TITLE);
        return;
    }
    log_info("[boot] " + std::string(NO_STORE));
    show_notice();
}

void Boot::show_notice() {
    const Vec2 view = tree() ? tree()->viewport_size() : Vec2{1280.0f, 720.0f};
    auto layer = std::make_unique<CanvasLayer>(1);
    auto text = std::make_unique<TextItem>("notice");
    text->set_text(Lang::instance().t(std::string(NO_STORE)));
    text->set_size_px(NOTICE_PX);
    text->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
    text->set_align(HAlign::Center);
    text->set_wrap_width(std::max(view.x - 2.0f * NOTICE_MARGIN, 1.0f));
    text->set_position({NOTICE_MARGIN, std::max(view.y / 2.0f - NOTICE_PX * 2.0f, 0.0f)});
    _notice = text.get();
    layer->add_child(std::move(text));
    add_child(std::move(layer));
}

}  // namespace quill
