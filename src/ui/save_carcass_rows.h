#pragma once
#include "ui/save_section.h"

namespace quill {

// The food killed animals left, so a hunt goes on after a load: where each
// carcass lies ("p"), its food left ("food"), the facing ("f") and death
// animation ("d") its picture is the last frame of, and the game seconds
// before it rots away ("life").
class SaveCarcassRows : public SaveSection {
public:
    static constexpr size_t MAX_ROWS = 10000;
    static constexpr int64_t MAX_FOOD = 100000;
    static constexpr size_t MAX_KEY = 64;

    void write(const GameMap& map, JsonValue& doc) const override;
    Status check(JsonValue& doc, SaveCheck& check) const override;
    void read(GameMap& map, const JsonValue& doc) const override;
};

}  // namespace quill
