#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/signal.h"
#include "engine/vec2.h"
#include "importer/importer.h"

namespace quill {

class Button;
class CanvasLayer;
class Label;
class Panel;
class VBox;

// The screen a player meets while the game has no data: browses to the
// installed game folder or to a disc image, runs the import with a page
// that can pause, continue and stop it, and ends on a ready page whose
// button emits `finished`. Every page is rebuilt whole when it changes; the
// import is read only through its snapshot, four times a second.
class SetupWizard : public Node {
public:
    static constexpr double REFRESH_SECONDS = 0.25;

    struct Root {
        std::string label;
        std::filesystem::path folder;
    };

    SetupWizard();
    ~SetupWizard() override;

    void enter_tree() override;
    void process(double real_dt) override;

    // The player tapped "Start the game" after a finished import.
    Signal<> finished;

    // Whether the app can read the player's files (always, off Android).
    static bool storage_ok();
    // Stands in for the system's answer; an empty function restores it.
    static void set_storage_check_for_test(std::function<bool()> check);
    // The browser's roots, in the order shown.
    static std::vector<Root> roots();
    // The progress page's time line for a snapshot: its status, then the estimate.
    static std::string time_line(const Importer::Snapshot& s);

    // "" for the welcome page, "browse", "progress" or "done".
    const std::string& mode() const { return _mode; }
    // Stop was tapped and the import has not ended yet.
    bool stopping() const { return _stopping; }
    // For test scripts: blocks until the running import has ended, at most
    // `seconds`; fails when there is none or it runs on.
    Status wait_for_import(double seconds) const;

private:
    void show_welcome();
    void show_browse();
    void start_import();
    void show_progress();
    void show_ready();
    void show_failure(const std::string& message);
    void refresh();
    void stop();
    void go_to(const std::filesystem::path& folder);
    void choose(const std::filesystem::path& image);

    // A fresh page: the old one is dropped, a column is returned to fill.
    VBox* new_page();
    Label* add_label(VBox* into, const std::string& text, float size, int kind, bool wrap = true);
    Button* add_button(VBox* into, const std::string& caption, int kind, float height = 100.0f);
    float scale() const;
    Vec2 view() const;

    CanvasLayer* _layer = nullptr;
    Panel* _page = nullptr;
    std::unique_ptr<Importer> _import;
    std::string _mode;
    std::filesystem::path _folder;
    bool _disc_mode = false;
    std::filesystem::path _choice;
    double _until_refresh = 0.0;
    bool _waiting_for_access = false;
    bool _stopping = false;
    Vec2 _built_for{0.0f, 0.0f};

    Label* _stage_line = nullptr;
    Label* _detail_line = nullptr;
    Label* _time_label = nullptr;
    Label* _percent = nullptr;
    Panel* _bar_done = nullptr;
    Panel* _bar_left = nullptr;
    Button* _pause = nullptr;
};

}  // namespace quill
