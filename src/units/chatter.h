#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas_item.h"

namespace quill {

class MapObject;
class Mob;

// A short remark in a bubble over one of the player's units or towers, and
// the class-level service that decides whether one is made. A bubble is a
// child of its speaker (named "Chatter"), so it moves with it and can never
// outlive it; a speaker shows at most one. Bubbles live on real time: game
// speed and pause do not change them.
class Chatter : public CanvasItem {
public:
    static constexpr int FONT_SIZE = 17;
    static constexpr int DEPTH = 60;
    static constexpr double SOLID_FOR = 2.6;  // real seconds
    static constexpr double LIFE = 3.2;
    static constexpr float LIFT = 26.0f;  // above the health bar
    static constexpr float BUILDING_LIFT = 10.0f;
    static constexpr const char* NODE_NAME = "Chatter";

    // The switch (the settings key "chatter").
    static inline bool enabled = true;
    // The current language's lines of a category; none means the English.
    static inline std::function<std::vector<std::string>(std::string_view)> translated;

    // Hooks the speakers (villagers, soldiers, buildings) to say(), the
    // lines to the translation service, and reads the switch from the
    // settings; the match start and a loaded game call it.
    static void install();

    // The English lines of a category; empty for a category not known.
    static std::span<const char* const> lines(std::string_view category);
    static std::span<const std::string_view> categories();

    // Maybe shows one bubble on the speaker (a unit or a building).
    static Chatter* say(MapObject& speaker, std::string_view category, double chance = 1.0);
    // Up to two of the units speak; soldiers with `soldier_category` when given.
    static void say_some(std::span<Mob* const> units, std::string_view category,
                         std::string_view soldier_category = {});
    // The bubble the speaker shows, if any.
    static Chatter* bubble_of(const MapObject& speaker);

    explicit Chatter(std::string text);

    const std::string& text() const { return _text; }
    double t = 0.0;
    // Opacity for the bubble's age: 1 until SOLID_FOR, then down to 0 at LIFE.
    static double alpha_at(double t);

    void process(double real_dt) override;

private:
    void _build();

    std::string _text;
};

}  // namespace quill
