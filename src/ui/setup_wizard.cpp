/*
 * Leads the player from a welcome page through choosing a folder or disc image to a running import
 * and its result. Each page is built from nothing through new_page(), and _mode tells which one is
 * up: empty for welcome, then "browse", "progress" or "done". _folder, _choice and _disc_mode live
 * outside the pages, so a page can be rebuilt at any moment, such as after a resize. process()
 * drives the wizard and calls refresh() at intervals, which reads a snapshot of the importer and
 * moves on when it has ended. The ready page's button emits finished.
 */
#include "ui/setup_wizard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/ascii.h"
#include "engine/button.h"
#include "engine/canvas_layer.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/scroll_area.h"
#include "engine/style_box.h"
#include "engine/v_box.h"
#include "formats/iso_source.h"
#include "lang/lang.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

// What a line or button means, which sets its colour.
constexpr int PLAIN = 0;
constexpr int GOLD = 1;
constexpr int DIM = 2;
constexpr int RED = 3;
constexpr int GREEN = 4;
constexpr int WARNING = 5;

constexpr float DESIGN_HEIGHT = 1840.0f;
constexpr float MIN_SCALE = 0.45f;
constexpr float MAX_SCALE = 1.6f;
constexpr float MARGIN_X = 120.0f;
constexpr float MARGIN_Y = 60.0f;
constexpr float SPACING = 22.0f;
// A folder picked by the player may be huge; the list shows this many entries at most.
constexpr std::size_t MAX_LISTED = 2000;

Color colour_of(int kind) {
    switch (kind) {
        case GOLD: return {0.95f, 0.80f, 0.38f, 1.0f};
        case DIM: return {0.62f, 0.60f, 0.56f, 1.0f};
        case RED: return {0.93f, 0.36f, 0.30f, 1.0f};
        case GREEN: return {0.45f, 0.86f, 0.45f, 1.0f};
        case WARNING: return {1.0f, 0.42f, 0.36f, 1.0f};
        // PLAIN lands here, as does a number outside the list.
        default: return {0.94f, 0.92f, 0.88f, 1.0f};
    }
}

std::string tr(std::string_view english) { return Lang::instance().t(english); }

// Compares in lower case, so "apple" comes before "Banana" although capitals have the smaller
// codes. Only the last part of the path counts, which is enough inside one folder.
bool less_folded(const fs::path& a, const fs::path& b) {
    return Ascii::lower(a.filename().string()) < Ascii::lower(b.filename().string());
}

}  // namespace

SetupWizard::SetupWizard() : Node("SetupWizard") {}

SetupWizard::~SetupWizard() = default;

namespace {

std::function<bool()>& storage_check() {
    // A static inside the function exists from the first call on, so it does not depend on the
    // order in which globals are built.
    static std::function<bool()> check;
    return check;
}

}  // namespace

// With no check installed, access counts as granted.
bool SetupWizard::storage_ok() { return storage_check() ? storage_check()() : true; }

// Passing an empty function takes the check away again.
void SetupWizard::set_storage_check_for_test(std::function<bool()> check) { storage_check() = std::move(check); }

std::vector<SetupWizard::Root> SetupWizard::roots() {
    const char* env = std::getenv("HOME");
    // An unset or empty HOME gives "/", so the first entry, where browsing starts, is a real path
    // in either case.
    const fs::path home = env && *env ? fs::path(env) : fs::path("/");
    return {{"Home", home}, {"Downloads", home / "Downloads"}, {"Whole disk", "/"}};
}

std::string SetupWizard::time_line(const Importer::Snapshot& s) {
    std::string line;
    // Paused comes before the remark about an earlier import, and that remark goes away once 5
    // percent is reached.
    if (s.state == "paused") {
        line = tr("Paused.");
    } else if (s.resumed && s.fraction < 0.05) {
        line = tr("Continuing an earlier import.");
    }
    // A negative estimate means there is none, and the line then has no time in it.
    if (s.eta >= 0.0) {
        // Rounds up, so 61 seconds reads as 2 minutes, while 60 seconds or less, even 0, reads as
        // "a minute".
        const int minutes = static_cast<int>(std::ceil(s.eta / 60.0));
        const std::string left = minutes > 1 ? Format::of(tr("%d min"), minutes) : tr("a minute");
        line += Format::of(tr("   about %s left"), left);
    }
    return line;
}

void SetupWizard::enter_tree() {
    // Entering the tree a second time keeps the existing layer and the page on it.
    if (_layer) return;
    _layer = emplace_child<CanvasLayer>(1);
    show_welcome();
}

// Outside a tree there is no viewport to ask, so a fixed size stands in.
Vec2 SetupWizard::view() const { return tree() ? tree()->viewport_size() : Vec2{1280.0f, 720.0f}; }

// Sizes are given for a view 1840 high. A height of 920 gives 0.5, 720 would give 0.39 and is
// raised to 0.45, and 3680 would give 2.0 and is held at 1.6.
float SetupWizard::scale() const { return std::clamp(view().y / DESIGN_HEIGHT, MIN_SCALE, MAX_SCALE); }

VBox* SetupWizard::new_page() {
    if (_page) {
        // The old page is hidden at once but freed later, because this often runs inside the press
        // handler of a button on that very page.
        _page->hide();
        _page->queue_free();
    }
    // These point into the page being dropped. Only the progress page sets them again, and
    // refresh() tests them before use.
    _stage_line = _detail_line = _time_label = _percent = nullptr;
    _bar_done = _bar_left = nullptr;
    _pause = nullptr;
    // Remembered so process() can tell when the view has changed since this page was built.
    _built_for = view();
    const float k = scale();
    _page = _layer->emplace_child<Panel>("wizard");
    _page->set_fills_viewport(true);
    _page->set_style(
        StyleBox::flat({0.10f, 0.08f, 0.06f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, MARGIN_X * k, MARGIN_Y * k));
    auto* column = _page->emplace_child<VBox>("column");
    column->set_separation(SPACING * k);
    return column;
}

Label* SetupWizard::add_label(VBox* into, const std::string& text, float size, int kind, bool wrap) {
    auto* label = into->emplace_child<Label>(text);
    // Scaled and rounded to whole points, never under 1: size 26 at scale 0.45 is 11.7 and becomes
    // 12.
    label->set_font_size(std::max(1, static_cast<int>(std::lround(size * scale()))));
    label->set_color(colour_of(kind));
    label->set_wrap(wrap);
    label->set_h_size_flags(SizeExpandFill);
    return label;
}

Button* SetupWizard::add_button(VBox* into, const std::string& caption, int kind, float height) {
    auto* button = into->emplace_child<Button>(caption);
    const float k = scale();
    // The low buttons of the folder list get slightly smaller text than the full-height ones.
    button->set_font_size(std::max(1, static_cast<int>(std::lround((height < 100.0f ? 30.0f : 32.0f) * k))));
    button->set_custom_minimum_size({0.0f, height * k});
    // A plain button keeps the caption colour of its default style.
    if (kind != PLAIN) button->set_caption_color(Button::Look::Normal, colour_of(kind));
    return button;
}

// ---- pages -----------------------------------------------------------------

void SetupWizard::show_welcome() {
    // The empty mode marks the welcome page, and process() looks for it while waiting for file
    // access.
    _mode.clear();
    _disc_mode = false;
    VBox* c = new_page();
    add_label(c, "QuillmarshBeta", 64, GOLD);
    add_label(c,
              "This app plays with the graphics, sounds and rules of your own copy of Stonecrown. Nothing of the game "
              "is inside the app: it is imported from your game files once, on this device, and kept inside the app "
              "afterwards.",
              34, PLAIN);
    add_label(c,
              "The import takes a while (about 5 to 50 minutes, depending on the device). You can pause it, and if it "
              "is interrupted it continues where it stopped.",
              30, DIM);
    // Asked once, so the notice and the disabled buttons on this page agree.
    const bool access = storage_ok();
    if (!access) {
        // While this is set, process() keeps asking for access and builds the page again when it
        // is there, which enables the import buttons.
        _waiting_for_access = true;
        add_label(c,
                  "The app needs permission to read your files. Android asks for it in a separate screen: allow \"all "
                  "files access\" (or storage) for this app, then come back.",
                  30, RED);
        Button* grant = add_button(c, "Grant access to files", PLAIN);
        grant->own(grant->pressed.connect([this] { _waiting_for_access = true; }));
    }
    if (Importer::has_unfinished()) add_label(c, "An earlier import was not finished.", 30, GOLD);
    Button* folder = add_button(c, "Import from the game folder", GREEN);
    folder->own(folder->pressed.connect([this] {
        _disc_mode = false;
        show_browse();
    }));
    Button* disc = add_button(c, "Import from a CD or ISO image", PLAIN);
    disc->own(disc->pressed.connect([this] {
        _disc_mode = true;
        // Drops an image picked on an earlier visit, so the disc page starts without a choice.
        _choice.clear();
        show_browse();
    }));
    folder->set_disabled(!access);
    disc->set_disabled(!access);
}

void SetupWizard::show_browse() {
    _mode = "browse";
    // Only the first visit starts at the first root; later ones return to the folder last shown.
    if (_folder.empty()) _folder = roots().front().folder;
    VBox* c = new_page();
    add_label(c, _disc_mode ? "Where is the disc image?" : "Where is the game?", 64, GOLD);
    add_label(c,
              _disc_mode ? "Open the folder that holds the disc's ISO file and tap the file (it ends in .iso), or open "
                           "a folder with the unpacked disc (it contains setup.exe and setup-1.bin). Only the files "
                           "the game needs, about 190 MB, are copied out of it."
                         : "Open the folder that holds the game (it contains the folders Data and Bin), a USB drive or "
                           "SD card with it, or a folder one or two levels above.",
              28, DIM);

    auto* roots_row = c->emplace_child<HBox>("roots");
    roots_row->set_separation(SPACING * scale());
    for (const Root& r : roots()) {
        auto* b = roots_row->emplace_child<Button>(r.label);
        b->set_font_size(std::max(1, static_cast<int>(std::lround(26 * scale()))));
        b->set_custom_minimum_size({0.0f, 80.0f * scale()});
        // The folder is captured by value, because the list from roots() is gone after the loop.
        b->own(b->pressed.connect([this, folder = r.folder] { go_to(folder); }));
    }
    Label* path = add_label(c, _folder.string(), 28, GOLD, false);
    path->set_translated(false);

    bool can_start = false;
    if (_disc_mode) {
        // A folder that passes the quick check is itself taken as the disc source, which covers an
        // unpacked disc. An image already tapped keeps precedence.
        if (_choice.empty() && !IsoSource::quick_check(_folder).empty()) _choice = _folder;
        if (!_choice.empty()) {
            Label* l = add_label(c, tr("Disc image: ") + _choice.filename().string(), 28, GREEN);
            l->set_translated(false);
            can_start = true;
        }
    } else {
        // The root that is found can differ from the folder on show, so the label prints the root.
        // start_import() repeats this search.
        const std::string root = Importer::find_game_root(_folder);
        if (!root.empty()) {
            const Importer::CheckResult check = Importer::check(root);
            if (check.ok) {
                Label* l = add_label(c, tr("Game found: ") + root, 28, GREEN);
                l->set_translated(false);
                can_start = true;
            } else {
                std::string missing;
                // Puts a comma before each name except the first, giving "a, b".
                for (const auto& [rel, use] : check.missing) missing += (missing.empty() ? "" : ", ") + rel;
                Label* l = add_label(c, tr("This folder looks like the game but is missing: ") + missing, 26, RED);
                l->set_translated(false);
            }
        }
    }

    auto* scroll = c->emplace_child<ScrollArea>("folders");
    scroll->set_v_size_flags(SizeExpandFill);
    auto* list = scroll->emplace_child<VBox>("items");
    list->set_separation(SPACING * scale() / 2.0f);
    // At the root of the file system there is no parent, so the button is left out.
    if (!_folder.empty() && _folder != _folder.root_path()) {
        Button* up = add_button(list, "..  (up one folder)", PLAIN, 80.0f);
        up->own(up->pressed.connect([this] { go_to(_folder.parent_path()); }));
    }
    std::error_code ec;
    // The error code form reports an unreadable folder through ec instead of throwing, and the
    // page shows a line of text for it.
    fs::directory_iterator it(_folder, ec);
    if (ec) {
        add_label(list, "This folder cannot be opened.", 30, RED);
    } else {
        std::vector<fs::path> folders;
        std::vector<fs::path> images;
        std::size_t seen = 0;
        // The count includes hidden entries and plain files, so the limit bounds the reading and
        // not just the rows: of 3000 files, 2000 are looked at. The cut falls in directory order,
        // before sorting.
        for (; !ec && it != fs::directory_iterator() && seen < MAX_LISTED; it.increment(ec), ++seen) {
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.') continue;
            // Kept apart from ec, so one entry that cannot be examined counts as no folder and the
            // loop goes on.
            std::error_code dec;
            if (it->is_directory(dec)) {
                folders.push_back(it->path());
            } else if (_disc_mode && Ascii::lower(it->path().extension().string()) == ".iso") {
                // The extension is compared in lower case, so "GAME.ISO" is listed too. Folder
                // mode leaves images out.
                images.push_back(it->path());
            }
        }
        std::sort(folders.begin(), folders.end(), less_folded);
        std::sort(images.begin(), images.end(), less_folded);
        for (const fs::path& f : folders) {
            Button* b = add_button(list, f.filename().string(), PLAIN, 80.0f);
            b->set_translated(false);
            // Captured by value, since the sorted lists end with this function while the button
            // stays.
            b->own(b->pressed.connect([this, f] { go_to(f); }));
        }
        for (const fs::path& f : images) {
            Button* b = add_button(list, f.filename().string(), PLAIN, 80.0f);
            b->set_translated(false);
            // A tap on an image builds the page again, and this shows which one was taken.
            if (f == _choice) {
                for (Button::Look look : {Button::Look::Normal, Button::Look::Hover})
                    b->set_style(look, StyleBox::flat({0.34f, 0.25f, 0.14f, 1.0f}, colour_of(GREEN), 4.0f, 6.0f, 12.0f,
                                                      6.0f));
            }
            b->own(b->pressed.connect([this, f] { choose(f); }));
        }
        if (folders.empty() && images.empty())
            add_label(list, _disc_mode ? "(no folders or ISO files here)" : "(no folders here)", 28, DIM);
    }

    auto* row = c->emplace_child<HBox>("actions");
    row->set_separation(SPACING * scale());
    auto* back = row->emplace_child<Button>("Back");
    auto* start = row->emplace_child<Button>(_disc_mode ? "Import from this disc image" : "Import the game from here");
    for (Button* b : {back, start}) {
        b->set_font_size(std::max(1, static_cast<int>(std::lround(32 * scale()))));
        b->set_custom_minimum_size({0.0f, 100.0f * scale()});
        b->set_h_size_flags(SizeExpandFill);
    }
    start->set_caption_color(Button::Look::Normal, colour_of(GREEN));
    // Open only when a disc source was chosen or a complete game was found above.
    start->set_disabled(!can_start);
    back->own(back->pressed.connect([this] { show_welcome(); }));
    start->own(start->pressed.connect([this] { start_import(); }));
}

void SetupWizard::go_to(const fs::path& folder) {
    _folder = folder;
    // The choice belonged to the folder being left. Clearing it also lets show_browse() check the
    // new folder as an unpacked disc.
    _choice.clear();
    show_browse();
}

void SetupWizard::choose(const fs::path& image) {
    _choice = image;
    show_browse();
}

void SetupWizard::start_import() {
    // A new importer for each run, so a state left by an earlier one cannot be read as the result
    // of this one.
    _import = std::make_unique<Importer>();
    _stopping = false;
    if (_disc_mode) {
        _import->start_iso(_choice.string());
    } else {
        _import->start(Importer::find_game_root(_folder));
    }
    _until_refresh = 0.0;
    // Must come before refresh(), which does nothing unless the mode is "progress". The refresh
    // then fills the labels at once instead of at the next interval.
    show_progress();
    refresh();
}

void SetupWizard::show_progress() {
    _mode = "progress";
    VBox* c = new_page();
    add_label(c, "Importing the game", 64, GOLD);
    // The lines start empty, so whoever builds this page calls refresh() after it.
    _stage_line = add_label(c, "", 40, PLAIN);
    auto* bar = c->emplace_child<HBox>("bar");
    bar->set_separation(0.0f);
    bar->set_custom_minimum_size({0.0f, 60.0f * scale()});
    _bar_done = bar->emplace_child<Panel>("done");
    _bar_done->set_style(StyleBox::flat(colour_of(GREEN)));
    _bar_left = bar->emplace_child<Panel>("left");
    _bar_left->set_style(StyleBox::flat({0.25f, 0.22f, 0.18f, 1.0f}));
    for (Panel* p : {_bar_done, _bar_left}) {
        p->set_h_size_flags(SizeExpandFill);
        p->set_v_size_flags(SizeExpandFill);
    }
    _percent = add_label(c, "0%", 28, DIM);
    _percent->set_translated(false);
    _detail_line = add_label(c, "", 32, PLAIN);
    _time_label = add_label(c, "", 28, GOLD);
    _time_label->set_translated(false);
    add_label(c,
              "Keep the app open and the screen on. If Android closes the app, open it again and choose the same "
              "folder: the import continues where it stopped.",
              26, DIM);
    _pause = add_button(c, "Pause", PLAIN);
    _pause->own(_pause->pressed.connect([this] {
        if (!_import) return;
        if (_import->snapshot().state == "paused") {
            _import->resume();
            _pause->set_caption("Pause");
        } else {
            _import->pause();
            _pause->set_caption("Continue");
        }
        refresh();
    }));
    Button* stop_button = add_button(c, "Stop", WARNING);
    stop_button->own(stop_button->pressed.connect([this] { stop(); }));
    // This page is also rebuilt while a stop is under way, and then neither button may be pressed
    // again.
    if (_stopping) {
        _pause->set_disabled(true);
        stop_button->set_disabled(true);
    }
}

// Stop never holds the interface: the page says it is stopping, and the
// refresh polls until the worker has ended.
void SetupWizard::stop() {
    // A second press, or one with no import, has no effect.
    if (!_import || _stopping) return;
    _stopping = true;
    _import->cancel();
    // Built again so that both buttons come up disabled, and the refresh then puts the stopping
    // text in place.
    show_progress();
    refresh();
}

void SetupWizard::show_ready() {
    // In this mode process() neither polls the importer nor rebuilds the page, so the result stays
    // up until a button is pressed.
    _mode = "done";
    VBox* c = new_page();
    add_label(c, "The game is ready", 64, GOLD);
    add_label(c, "Everything was imported. You do not need the game folder any more; the app keeps its own copy.", 34,
              PLAIN);
    Button* start = add_button(c, "Start the game", GREEN);
    start->own(start->pressed.connect([this] { finished.emit(); }));
}

void SetupWizard::show_failure(const std::string& message) {
    _mode = "done";
    VBox* c = new_page();
    add_label(c, "The import stopped", 64, GOLD);
    add_label(c, message, 34, RED);
    add_label(c, "Check that the folder is a complete copy of the game, then try again; finished parts are not redone.",
              30, DIM);
    Button* back = add_button(c, "Back", PLAIN);
    back->own(back->pressed.connect([this] { show_welcome(); }));
}

// ---- the import ------------------------------------------------------------

Status SetupWizard::wait_for_import(double seconds) const {
    // Blocks the caller, looking every 20 ms until the import has ended. Success means only that
    // it is no longer running or paused; one that ended in an error returns success too. A paused
    // import uses up the whole time.
    if (!_import) return fail("no import was started");
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Looked at before the deadline, so even a wait of 0 seconds notices an import that has
        // ended.
        const std::string state = _import->snapshot().state;
        if (state != "running" && state != "paused") return {};
        if (std::chrono::steady_clock::now() >= until) return fail("the import is still " + state);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void SetupWizard::process(double real_dt) {
    // Asks for access only on the welcome page, so a late grant does not pull the player away from
    // another one.
    if (_mode.empty() && _waiting_for_access && storage_ok()) {
        _waiting_for_access = false;
        show_welcome();
    }
    if (_mode == "progress") {
        // Counts down in real time. start_import() sets it to 0, so the first call after a start
        // refreshes too.
        _until_refresh -= real_dt;
        if (_until_refresh <= 0.0) {
            _until_refresh = REFRESH_SECONDS;
            refresh();
        }
    }
    // The page follows the screen's size.
    if (_page && (view().x != _built_for.x || view().y != _built_for.y)) {
        // new_page() records the new size, so each change leads to one rebuild and not one per
        // call.
        if (_mode.empty()) {
            show_welcome();
        } else if (_mode == "browse") {
            show_browse();
        } else if (_mode == "progress") {
            show_progress();
            // The rebuilt page has empty labels, which would otherwise stay so until the next
            // interval.
            refresh();
        }
    }
}

void SetupWizard::refresh() {
    if (!_import || _mode != "progress") return;
    const Importer::Snapshot s = _import->snapshot();
    // Any state besides these two counts as ended, whatever its name.
    const bool over = s.state != "running" && s.state != "paused";
    // Handled before the results below, so an import that the player stopped goes back to the
    // welcome page even if it ended in an error.
    if (_stopping) {
        if (!over) {
            if (_time_label) _time_label->set_text(tr("Stopping the import..."));
            return;
        }
        // Waiting is left until the state says the work has ended, so the interface is not held up
        // for the length of the import.
        _import->wait();
        _stopping = false;
        // A stop that came after the last checkpoint finds the import complete.
        if (s.state == "done") {
            show_ready();
        } else {
            show_welcome();
        }
        return;
    }
    if (s.state == "done") {
        _import->wait();
        show_ready();
        return;
    }
    if (s.state == "error") {
        _import->wait();
        show_failure(tr(s.error));
        return;
    }
    // Ended without a result or an error, and without a stop from this page: start over from the
    // welcome page.
    if (over) {
        _import->wait();
        show_welcome();
        return;
    }
    if (_stage_line) _stage_line->set_text(s.stage);
    if (_detail_line) _detail_line->set_text(s.detail);
    if (_time_label) _time_label->set_text(time_line(s));
    // One number feeds both text and bar. A fraction of 0.1234 gives 123, shown as "12%" and as
    // bar parts of 123 to 877. The percentage is cut, not rounded, so 0.999 still reads "99%".
    const int permille = static_cast<int>(std::clamp(s.fraction, 0.0, 1.0) * 1000.0);
    if (_percent) _percent->set_text(std::to_string(permille / 10) + "%");
    if (_bar_done && _bar_left) {
        // Stretch ratios of zero would collapse the box's sharing.
        _bar_done->set_stretch_ratio(std::max(1, permille));
        // At the ends the smaller part keeps a sliver: 1 to 1000 at the start and 1000 to 1 when
        // full.
        _bar_left->set_stretch_ratio(std::max(1, 1000 - permille));
    }
}

}  // namespace quill
