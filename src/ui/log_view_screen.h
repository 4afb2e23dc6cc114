#pragma once
#include <filesystem>
#include <string>

#include "ui/menu_screen.h"

namespace quill {

class GameLog;
class Hud;
class TextView;

// One session log, its newest lines in view, with its export, share, mail
// and delete buttons.
class LogViewScreen : public MenuScreen {
public:
    static constexpr std::string_view SAVED = "Saved to %s";
    static constexpr std::string_view NOT_SAVED =
        "Could not write to Downloads: allow all files access for the app in the Android settings";
    static constexpr std::string_view ON_CLIPBOARD =
        "The log text is on the clipboard: paste it into a mail or a message";

    LogViewScreen();

    Hud* hud = nullptr;
    GameLog* log = nullptr;  // the app's log when left empty
    std::filesystem::path path;
    // Where "Save to Downloads" copies to; empty: the Downloads folder.
    std::filesystem::path export_folder;

    void save_to_downloads();
    void share(bool mail);
    void delete_log();

    TextView* text_view() const { return _text; }
    // The last message shown, as its template and filled text.
    const std::string& last_toast() const { return _last_toast; }
    void process(double real_dt) override;

protected:
    void build() override;

private:
    GameLog* service() const;
    void toast(std::string_view tmpl, const std::string& arg = {});

    TextView* _text = nullptr;
    bool _scroll_pending = false;
    std::string _last_toast;
};

}  // namespace quill
