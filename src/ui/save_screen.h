#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/json.h"
#include "engine/signal.h"
#include "ui/menu_screen.h"

namespace quill {

class Button;
class LineEdit;
class VBox;

// The page of saved-game slots: pick one to load, or pick or name one to
// save into, and delete slots after a question. The page never reads or
// writes a saved game itself: it reports the chosen slot file and name, and
// its owner loads or saves. A typed name is only ever the slot's label; the
// file name is made from it by the slot rules.
class SaveScreen : public MenuScreen {
public:
    enum class Mode { Load, Save };
    static constexpr size_t MAX_NAME = 40;

    SaveScreen();

    Mode mode = Mode::Load;

    // The four texts of a slot row: name, civilization, game time, saved.
    static std::array<std::string, 4> row_texts(const JsonValue& entry);
    static std::string game_time_text(double seconds);
    // "saved" seconds since the epoch as local date and time to the minute.
    static std::string saved_text(double saved);
    // "Game" and the local date and time to the minute.
    static std::string default_name();

    const JsonValue& entries() const { return _entries; }
    const std::string& selected() const { return _selected; }
    LineEdit* name_field() const { return _name; }
    Button* ok_button() const { return _ok; }
    Button* delete_button() const { return _delete; }

    void select(const std::string& slot);
    void confirm();
    void ask_delete();
    void refresh();

    // The slot file and the name (empty in load mode).
    Signal<const std::string&, const std::string&> chosen;

protected:
    void build() override;

private:
    void repaint();
    const JsonValue* entry_of(const std::string& slot) const;

    JsonValue _entries = JsonValue::array();
    std::string _selected;
    VBox* _rows = nullptr;
    LineEdit* _name = nullptr;
    Button* _ok = nullptr;
    Button* _delete = nullptr;
};

}  // namespace quill
