#pragma once
#include <string>

#include "engine/color.h"
#include "ui/menu_screen.h"

namespace quill {

class BoxContainer;
class GameLog;
class Hud;
class Label;
class VBox;

// The list of session logs: each with its start, length, size, errors and
// how the run before it ended; opens, deletes, deletes all, and switches
// logging for the sessions to come. Read afresh each time it fills.
class LogsScreen : public MenuScreen {
public:
    static constexpr Color PROBLEM_RED{1.0f, 0.6f, 0.5f, 1.0f};

    LogsScreen();

    Hud* hud = nullptr;
    GameLog* log = nullptr;  // the app's log when left empty

    // The row text of a session: "%s   %d min   %d KB", errors, exit.
    static std::string row_text(const std::string& started, int64_t seconds, int64_t size, int errors,
                                const std::string& exit, bool bad);

    void refill();
    void choose(int segment);
    void ask_delete_all();
    const std::string& status() const { return _status_text; }

protected:
    void build() override;
    void visibility_changed() override;

private:
    GameLog* service() const;

    Label* _status = nullptr;
    VBox* _rows = nullptr;
    BoxContainer* _switch = nullptr;
    std::string _status_text;
};

}  // namespace quill
