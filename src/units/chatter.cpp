/*
 * Shows short remarks as bubbles over map objects. install() points the speakers' hooks at say(),
 * which draws a line and hangs a new bubble on the speaker as its child; say_some() shuffles a
 * group and calls say() for up to two of its members. From then on the bubble looks after itself:
 * process() adds real time to its age, fades it through alpha_at() and queues its removal at LIFE.
 * The switch and the translation hook are static, so all bubbles share them.
 */
#include "units/chatter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/defs.h"
#include "engine/rng.h"
#include "engine/shape.h"
#include "engine/text_cache.h"
#include "engine/text_item.h"
#include "lang/lang.h"
#include "units/building.h"
#include "units/mob.h"
#include "units/soldier.h"
#include "units/villager.h"

namespace quill {

namespace {

constexpr Color FILL{1.0f, 0.98f, 0.9f, 0.95f};
constexpr Color BORDER{0.2f, 0.14f, 0.06f, 1.0f};
constexpr Color INK{0.12f, 0.08f, 0.03f, 1.0f};
constexpr float PAD_X = 9.0f, PAD_Y = 5.0f, RADIUS = 9.0f, BORDER_W = 2.0f;

}  // namespace

void Chatter::install() {
    enabled = Defs::load_chatter();
    // The language is read at each remark, so a switch in the options shows
    // in the next bubble.
    translated = [](std::string_view category) { return Lang::instance().chatter(category); };
    Villager::speak = [](Mob& m, std::string_view c, double chance) { say(m, c, chance); };
    Soldier::speak = [](Mob& m, std::string_view c, double chance) { say(m, c, chance); };
    Building::speak = [](Building& b, std::string_view c, double chance) { say(b, c, chance); };
}

Chatter* Chatter::bubble_of(const MapObject& speaker) {
    for (const std::unique_ptr<Node>& c : speaker.children()) {
        if (auto* b = dynamic_cast<Chatter*>(c.get()); b && !b->is_queued_for_deletion()) return b;
    }
    return nullptr;
}

Chatter* Chatter::say(MapObject& speaker, std::string_view category, double chance) {
    // The chance is drawn before the other tests, so each call takes a number from the global
    // generator even when the switch is off. A category without English lines ends here, before a
    // translation is asked for.
    if (Rng::global().randf() > chance || !enabled || lines(category).empty() || !speaker.alive) return nullptr;
    if (bubble_of(speaker)) return nullptr;
    std::vector<std::string> pool = translated ? translated(category) : std::vector<std::string>{};
    if (pool.empty()) {
        for (const char* l : lines(category)) pool.emplace_back(l);
    }
    const std::string& line = pool[size_t(Rng::global().next_u32() % pool.size())];
    auto b = std::make_unique<Chatter>(line);
    // A building whose top() is -80 gets 26 + 80 + 10 = 116, which puts its bubble at y = -116.
    float lift = LIFT;
    if (const auto* m = dynamic_cast<const Mob*>(&speaker)) {
        lift += m->bar_y;
    } else if (const auto* bld = dynamic_cast<const Building*>(&speaker)) {
        lift += -bld->top() + BUILDING_LIFT;
    }
    b->set_position({0.0f, -lift});
    return speaker.add_child(std::move(b));
}

void Chatter::say_some(std::span<Mob* const> units, std::string_view category, std::string_view soldier_category) {
    if (!enabled || units.empty()) return;
    std::vector<Mob*> pick(units.begin(), units.end());
    // Shuffles a copy from the back, so the caller's order stays; a null among the first two uses
    // up its turn.
    for (size_t i = pick.size(); i > 1; --i) std::swap(pick[i - 1], pick[Rng::global().next_u32() % i]);
    for (size_t i = 0; i < std::min<size_t>(2, pick.size()); ++i) {
        Mob* u = pick[i];
        if (!u) continue;
        const bool soldier = dynamic_cast<Soldier*>(u) != nullptr;
        say(*u, soldier && !soldier_category.empty() ? soldier_category : category, 1.0);
    }
}

Chatter::Chatter(std::string text) : CanvasItem(NODE_NAME), _text(std::move(text)) {
    set_z_index(DEPTH);
    set_z_as_relative(false);
    _build();
}

double Chatter::alpha_at(double t) {
    // The negated test also gives 1 for a NaN age. At 2.9 seconds the result is 1 - 0.3 / 0.6 =
    // 0.5.
    if (!(t >= SOLID_FOR)) return 1.0;
    return std::clamp(1.0 - (t - SOLID_FOR) / (LIFE - SOLID_FOR), 0.0, 1.0);
}

void Chatter::_build() {
    TextCache& cache = TextCache::current();
    if (!cache.source()) return;  // nothing is drawn without a font
    const Vec2i size = cache.measure(_text, FONT_SIZE, FontStyle::Regular);
    const float w = float(size.x), h = float(size.y);
    auto* box = emplace_child<Shape>();
    // The 10 is PAD_Y above and below the text, so it must change with PAD_Y. Text of 80 by 20
    // gives a box from (-49, -30), 98 wide and 30 high, with its lower edge at y = 0.
    box->add_rounded_box({-w / 2 - PAD_X, -h - 10.0f, w + 2 * PAD_X, h + 10.0f}, RADIUS, FILL, BORDER_W, BORDER);
    const std::array<Vec2, 3> tip{Vec2{-6.0f, -1.0f}, Vec2{6.0f, -1.0f}, Vec2{0.0f, 8.0f}};
    box->add_convex(tip, FILL);
    box->add_line({-6.0f, 0.0f}, {0.0f, 8.0f}, BORDER_W, BORDER);
    box->add_line({6.0f, 0.0f}, {0.0f, 8.0f}, BORDER_W, BORDER);
    auto* label = emplace_child<TextItem>();
    label->set_size_px(FONT_SIZE);
    label->set_color(INK);
    label->set_text(_text);
    label->set_position({-w / 2, -h - 10.0f + PAD_Y});
}

void Chatter::process(double real_dt) {
    if (real_dt > 0.0 && std::isfinite(real_dt)) t += real_dt;
    if (t >= LIFE) {
        queue_free();
        return;
    }
    set_modulate(modulate().with_alpha(float(alpha_at(t))));
}

}  // namespace quill
