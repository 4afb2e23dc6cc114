/*
 * Asks the server for its statistics once, when the page is built, and turns the reply into two
 * tables, one of running matches and one of finished games. build makes the empty list and the
 * status line and sends the request; fill then appends headings, notes and striped lines to _lines
 * and clears nothing, so it relies on running once per page. Numbers are clamped and names cleaned
 * before they are formatted. line_texts reads the finished list back from the node tree.
 */
#include "ui/mp_stats_screen.h"

#include <algorithm>
#include <functional>

#include "engine/button.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/translation.h"
#include "engine/v_box.h"
#include "net/mp_api.h"
#include "ui/flags.h"
#include "ui/touch_scroll.h"

namespace quill {

namespace {

constexpr float LINE_HEIGHT = 30.0f;
constexpr float FLAG_HEIGHT = 18.0f;
constexpr Color HEAD_BAND{0.10f, 0.07f, 0.04f, 1.0f};
constexpr Color BODY_BAND{0.20f, 0.15f, 0.10f, 1.0f};
constexpr Color BODY_BAND_LIGHT{0.25f, 0.19f, 0.13f, 1.0f};
constexpr std::size_t MAX_ROWS = 100;
// The server's numbers are clamped before they show: a century of play, and
// resources no match can gather, are as far as the columns go.
constexpr int64_t MAX_SECONDS = 100LL * 365 * 24 * 3600;
constexpr int64_t MAX_RESOURCES = 999'999'999'999LL;

// A missing key counts as 0 and shows as "0:00". The upper limit of 3,153,600,000 seconds does not
// fit a signed 32-bit integer, hence int64_t all the way to clock.
int64_t seconds_of(const JsonValue& row, const char* key) {
    return std::clamp<int64_t>(Json::get_int(row, key, 0), 0, MAX_SECONDS);
}

// One table cell: it takes its share of the line whatever its text needs,
// and cuts off what does not fit.
class StatsCell : public Control {
public:
    StatsCell() : Control("cell") { set_clip_contents(true); }
    // The minimum width is zero, so a long name cannot widen its column and push the lines of a
    // table out of step.
    Vec2 content_minimum_size() const override { return {0.0f, LINE_HEIGHT}; }

protected:
    void layout_children() override {
        for_each_layout_child([this](Control& c) { c.set_rect({0.0f, 0.0f, size().x, size().y}); });
    }
};

}  // namespace

MpStatsScreen::MpStatsScreen(Ref<MpApi> session) : MpPage("MpStatsScreen"), api(session) {}

std::string MpStatsScreen::clock(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    return Format::of("%d:%02d", seconds / 60, seconds % 60);
}

std::string MpStatsScreen::grouped(int64_t number) {
    // The magnitude as unsigned, so the lowest number has one too.
    uint64_t n = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits still to come is a multiple of three: with
        // seven digits that is before i = 1 (six left) and i = 4 (three left). The i > 0 test
        // keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return number < 0 ? "-" + out : out;
}

void MpStatsScreen::build() {
    auto* column = emplace_child<VBox>("column");
    column->set_separation(8.0f);
    auto* title = column->emplace_child<Label>("Stats");
    title->set_font_size(30);
    title->set_bold(true);
    auto* list = column->emplace_child<TouchScroll>("stats");
    list->set_scroll_horizontal(false);
    list->set_v_size_flags(SizeExpandFill);
    _lines = list->emplace_child<VBox>("lines");
    _lines->set_h_size_flags(SizeExpandFill);
    _lines->set_separation(0.0f);
    add_status_line(*column);
    set_status(Translation::tr("Loading..."), INK_SOFT);
    auto* back_button = column->emplace_child<HBox>("buttons")->emplace_child<Button>("Back");
    back_button->own(back_button->pressed.connect([this] { back(); }));

    MpApi* s = api.get();
    if (!s) return;
    // The request goes last, since the reply writes to the list and the status line made above.
    // _life goes with the page, so a reply that comes after closing finds alive expired and leaves
    // without touching this.
    std::weak_ptr<int> alive = _life;
    s->stats([this, alive](const JsonValue& r) {
        if (alive.expired()) return;
        fill(r);
    });
}

void MpStatsScreen::fill(const JsonValue& reply) {
    if (!MpApi::ok(reply)) {
        set_status(MpApi::error_text(MpApi::error_code(reply)), DANGER);
        return;
    }
    set_status("", INK);
    auto name = [](const JsonValue& r, const char* key) { return MpApi::safe(Json::get_string(r, key, ""), 16); };

    heading(Translation::tr("Playing now"));
    const JsonValue* running = Json::get_array(reply, "running");
    if (!running || running->empty()) {
        note(Translation::tr("Nobody is playing a game right now."));
    } else {
        table_line({Cell{Translation::tr("Player")}, Cell{Translation::tr("Opponent")},
                    Cell{Translation::tr("Playing for")}, Cell{}},
                   true, 0);
        int i = 0;
        for (const JsonValue& m : *running) {
            // Entries that are not objects are skipped without counting, so the stripes keep
            // alternating and the limit of 100 applies to lines shown.
            if (!m.is_object() || static_cast<std::size_t>(i) >= MAX_ROWS) continue;
            ++i;
            table_line({Cell{name(m, "a"), Json::get_string(m, "a_cc", "xx")},
                        Cell{name(m, "b"), Json::get_string(m, "b_cc", "xx")}, Cell{clock(seconds_of(m, "age"))},
                        Cell{}},
                       false, i);
        }
    }

    heading(Translation::tr("Last 10 games"));
    const JsonValue* games = Json::get_array(reply, "games");
    if (!games || games->empty()) {
        note(Translation::tr("No games have been finished yet."));
        return;
    }
    table_line({Cell{Translation::tr("Winner")}, Cell{Translation::tr("Loser")}, Cell{Translation::tr("Time")},
                Cell{Translation::tr("Resources left")}},
               true, 0);
    int i = 0;
    for (const JsonValue& g : *games) {
        if (!g.is_object() || static_cast<std::size_t>(i) >= MAX_ROWS) continue;
        ++i;
        Cell host{name(g, "host"), Json::get_string(g, "host_cc", "xx")};
        Cell guest{name(g, "guest"), Json::get_string(g, "guest_cc", "xx")};
        // Compared as sent, not as shown: two long names can become equal once cut to 16. With
        // host "ann", guest "bob" and winner "bob", the line starts with bob.
        bool host_won = Json::get_string(g, "winner", "") == Json::get_string(g, "host", "");
        // A missing or negative amount becomes -1 and shows as "-", while a real 0 shows as "0".
        int64_t left = std::clamp<int64_t>(Json::get_int(g, "resources", -1), -1, MAX_RESOURCES);
        table_line({host_won ? host : guest, host_won ? guest : host, Cell{clock(seconds_of(g, "seconds"))},
                    Cell{left < 0 ? "-" : grouped(left)}},
                   false, i);
    }
}

void MpStatsScreen::heading(const std::string& text) {
    auto* l = _lines->emplace_child<Label>(text);
    l->set_translated(false);
    l->set_bold(true);
    // The 8 extra units together with the bottom alignment leave a gap above the heading, not
    // below it.
    l->set_custom_minimum_size({0.0f, LINE_HEIGHT + 8.0f});
    l->set_v_align(VAlign::Bottom);
}

void MpStatsScreen::note(const std::string& text) {
    auto* l = _lines->emplace_child<Label>(text);
    l->set_translated(false);
    l->set_color(MUTED);
    l->set_wrap(true);
}

void MpStatsScreen::table_line(const std::array<Cell, 4>& cells, bool head, int index) {
    auto* band = _lines->emplace_child<Panel>("line");
    // Body lines count from 1, so the first takes the darker band and the second the lighter one.
    Color fill = head ? HEAD_BAND : (index % 2 == 0 ? BODY_BAND_LIGHT : BODY_BAND);
    band->set_style(StyleBox::flat(fill, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 6.0f, 0.0f));
    band->set_h_size_flags(SizeExpandFill);
    auto* row = band->emplace_child<HBox>("cells");
    row->set_separation(6.0f);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        auto* cell = row->emplace_child<StatsCell>();
        cell->set_h_size_flags(SizeExpandFill);
        // The ratios add up to 10.2: of 1020 units the cells get 300, 300, 190 and 230, in head
        // and body lines alike, which keeps the columns aligned.
        cell->set_stretch_ratio(WIDTHS[c]);
        Control* holder = cell;
        if (!cells[c].cc.empty()) {
            auto* pair = cell->emplace_child<HBox>("flag_name");
            pair->set_separation(6.0f);
            pair->add_child(Flags::rect(cells[c].cc, FLAG_HEIGHT));
            holder = pair;
        }
        auto* text = holder->emplace_child<Label>(cells[c].text);
        text->set_translated(false);
        text->set_wrap(false);
        text->set_v_align(VAlign::Center);
        text->set_h_size_flags(SizeExpandFill);
        text->set_color(head ? GOLD : INK);
        if (cells[c].cc.empty() && c >= 2) text->set_align(HAlign::Right);
    }
}

std::vector<std::string> MpStatsScreen::line_texts() const {
    std::vector<std::string> out;
    if (!_lines) return out;
    // The walk goes depth first and stops at each label, so cells come in column order whether or
    // not a flag box wraps them. An empty last cell leaves a trailing " | ".
    std::function<void(const Node&, std::string&)> gather = [&](const Node& n, std::string& line) {
        if (const auto* l = dynamic_cast<const Label*>(&n)) {
            line += (line.empty() ? "" : " | ") + l->text();
            return;
        }
        for (const auto& c : n.children()) gather(*c, line);
    };
    for (const auto& child : _lines->children()) {
        if (child->is_queued_for_deletion()) continue;
        std::string line;
        gather(*child, line);
        out.push_back(line);
    }
    return out;
}

}  // namespace quill
