#pragma once
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

// One language's speech-bubble lines: a set for each category of the English
// tables. The category names live once, in `categories`, so every language
// names the same ones and a missing set shows as an empty one.
struct LangChatter {
    using Lines = std::span<const std::string_view>;

    Lines move, wood, food, gold, stone, build, repair, farm, attack, hurt, soldier_hurt, tower, tower_kill, convert,
        relic, soldier_move;

    // Every category by name with its lines, in the English tables' order.
    std::vector<std::pair<std::string_view, Lines>> categories() const;
};

}  // namespace quill
