/*
 * Shows an audit table for each computer player and judges from it whether that player's resources
 * add up. build() creates the labels once and keeps pointers to them in _players; fill() then only
 * rewrites their texts, first at the end of build() and later from process(). Each fill turns a
 * rival's audit into figures with books(), and heading() puts the verdict into words. Players are
 * matched to rivals by seat.
 */
#include "ui/rivals_screen.h"

#include <cmath>
#include <cstdlib>

#include "ai/ai_engine.h"
#include "ai/rival.h"
#include "core/defs.h"
#include "core/rules.h"
#include "engine/ascii.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/grid.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/v_box.h"
#include "hud/glyph.h"
#include "hud/hud.h"
#include "lang/lang.h"
#include "ui/menu_kit.h"
#include "units/game_map.h"

namespace quill {

namespace {

constexpr const char* AGE_NAMES[] = {"Dark Age", "Feudal Age", "Castle Age", "Imperial Age"};
// One entry for the glyph column, then COLUMNS names in the order in which books() lists a row's
// figures; changing one order means changing the other.
constexpr const char* COLUMN_NAMES[] = {"", "Stock", "Gathered", "Per min", "Spent", "Market", "Free", "Unexplained"};
// Subtracted from an alliance group to get the team number shown: group 12 reads as team 2.
constexpr int TEAM_BASE = 10;

std::unique_ptr<Label> cell(std::string text, float px, Color c) {
    auto l = MenuKit::label(std::move(text), px, c, HAlign::Right);
    l->set_h_size_flags(SizeExpandFill);
    return l;
}

}  // namespace

RivalsScreen::RivalsScreen() : MenuScreen("RivalsScreen") {}

RivalsScreen::Books RivalsScreen::books(const JsonValue& audit, double minutes) {
    Books out;
    // Keeps the division below away from zero at the start of a game: 12 gathered at minute 0
    // counts as 120 a minute.
    minutes = std::max(minutes, MIN_MINUTES);
    bool granted = false;
    for (size_t i = 0; i < Defs::RES_NAMES.size(); ++i) {
        const JsonValue* r = Json::get_object(audit, std::string(Defs::RES_NAMES[i]));
        // A resource absent from the audit, or a missing key, reads as 0.
        const auto at = [&](const char* key) { return r ? Json::get_int(*r, key, 0) : int64_t(0); };
        const int64_t gathered = at("gathered");
        out.rows[i] = {at("stock"),      gathered,       std::llround(double(gathered) / minutes),
                       at("spent"),      at("bartered"), at("granted"),
                       at("unexplained")};
        granted = granted || at("granted") != 0;
        // Signs are dropped so that errors cannot cancel out: +6 wood and -6 food make 12, which
        // exceeds FAIR_SLACK.
        out.offset += std::llabs(at("unexplained"));
    }
    out.fair = !granted && out.offset <= FAIR_SLACK;
    return out;
}

// A civilization that is not in the rules, or has no name there, is shown by its number.
std::string RivalsScreen::civ_name(int civ) {
    for (const auto& c : Rules::instance().civs())
        if (c.id == civ && !c.name.empty()) return Lang::instance().civ_text(civ, c.name);
    return std::to_string(civ);
}

std::string RivalsScreen::heading(int seat, const std::string& civ, int age, std::optional<int> group, const Books& b) {
    const Lang& lang = Lang::instance();
    // A group equal to the player's own seat means that it stands alone, just like having no
    // group.
    const std::string team = !group || *group == seat ? lang.t("no team")
                                                      : Format::of(lang.t("team %d"), *group - TEAM_BASE);
    const std::string verdict = b.fair ? lang.t("plays fair") : Format::of(lang.t("CHECK: off by %d"), b.offset);
    return Format::of(lang.t("Computer player %d - %s - %s - %s - %s"), seat, civ,
                      lang.t(AGE_NAMES[std::clamp(age, 0, 3)]), team, verdict);
}

void RivalsScreen::build() {
    VBox* col = make_sheet(1600.0f, 1250.0f, "Rivals' economy", 0.055f);
    VBox* rows = scroll_column(*col, "rivals", 16.0f);
    // Without a HUD or a map no player is added, and the page shows the line saying there are
    // none.
    GameMap* map = hud ? hud->map : nullptr;
    const float px = 32.0f * u;
    if (map)
        for (const Ref<MapActor>& a : map->rivals) {
            auto* r = dynamic_cast<Rival*>(a.get());
            if (!r) continue;
            Player p;
            p.seat = r->seat;
            p.heading = rows->add_child(MenuKit::label({}, 36.0f * u, MenuKit::INK, HAlign::Left, true));
            // Touch has no hover: what a tooltip would say is shown under the heading.
            p.detail = rows->add_child(MenuKit::label({}, 30.0f * u, MenuKit::INK_SOFT));
            auto* well = rows->add_child(MenuKit::well(u));
            auto* grid = well->emplace_child<Grid>("books");
            // The extra column holds the resource glyph. The grid is filled row by row, so each
            // row must add exactly COLUMNS + 1 children or the later ones shift.
            grid->set_columns(COLUMNS + 1);
            grid->set_separation(18.0f * u, 6.0f * u);
            for (const char* name : COLUMN_NAMES) grid->add_child(cell(name, px, MenuKit::LIGHT));
            for (size_t i = 0; i < Defs::RES_NAMES.size(); ++i) {
                grid->add_child(Glyph::make(std::string(Defs::RES_NAMES[i]), 40.0f * u));
                for (int c = 0; c < COLUMNS; ++c) {
                    p.cells[i][size_t(c)] = grid->add_child(cell("0", px, MenuKit::LIGHT));
                    p.cells[i][size_t(c)]->set_translated(false);
                }
            }
            // Called once per player while building; fill() does not touch these lines, so it
            // leaves them as they were when the page was built.
            if (script_lists) script_lists(*r, *rows, u);
            p.heading->set_translated(false);
            p.detail->set_translated(false);
            _players.push_back(p);
        }
    if (_players.empty()) rows->add_child(MenuKit::label("There are no computer players in this game.", 38.0f * u));
    col->add_child(MenuKit::button(
        "Back", [this] { back(); }, u, 500.0f, 92.0f, 46.0f));
    fill();
}

void RivalsScreen::fill() {
    // Reset before the early return, so that without a map the next try also waits a full REFRESH.
    _since = 0.0;
    GameMap* map = hud ? hud->map : nullptr;
    if (!map) return;
    const double minutes = map->game_time / 60.0;
    const Lang& lang = Lang::instance();
    for (Player& p : _players) {
        // Looked up by seat on each fill, as no pointer to the rival is kept. If none is found,
        // the labels keep their last figures.
        auto* r = dynamic_cast<Rival*>(map->rival_of(p.seat));
        if (!r) continue;
        const Books b = books(r->audit(), minutes);
        for (size_t i = 0; i < b.rows.size(); ++i)
            for (int c = 0; c < COLUMNS; ++c) p.cells[i][size_t(c)]->set_text(std::to_string(b.rows[i][size_t(c)]));
        p.heading->set_text(heading(p.seat, civ_name(r->civ), r->age, map->alliances.group_of(p.seat), b));
        p.detail->set_text(Format::of(lang.t("%d villagers, %d soldiers, %d buildings, population %d"), r->workers(),
                                      static_cast<int64_t>(r->soldiers().size()),
                                      static_cast<int64_t>(r->buildings().size()), r->pop()));
    }
}

// Static, so the scale `u` has to be passed in. A player without a script engine gets no lines.
void RivalsScreen::rule_lists(Rival& r, VBox& below, float u) {
    const AiEngine* ai = r.scripts();
    if (!ai) return;
    const Lang& lang = Lang::instance();
    const std::string missing = ai->missing_text(LISTED), fired = ai->fired_text(LISTED);
    for (const std::string& line : {Format::of(lang.t("Not served: %s"), missing.empty() ? lang.t("nothing") : missing),
                                    Format::of(lang.t("Rules fired: %s"), fired.empty() ? lang.t("none") : fired)}) {
        Label* l = below.add_child(MenuKit::label(line, 28.0f * u, MenuKit::INK_SOFT));
        // The line is already translated and filled in, so the label must not treat it as a text
        // to look up.
        l->set_translated(false);
        l->set_wrap(true);
    }
}

std::vector<std::string> RivalsScreen::headings() const {
    std::vector<std::string> out;
    for (const Player& p : _players) out.push_back(p.heading ? p.heading->text() : std::string());
    return out;
}

void RivalsScreen::process(double real_dt) {
    MenuScreen::process(real_dt);
    // Time counts only while the page shows, so a hidden page does no audits.
    if (!built() || !visible()) return;
    _since += real_dt;
    // fill() sets the timer to zero and drops any excess: with frames of 0.2 seconds the refresh
    // comes every 0.6.
    if (_since >= REFRESH) fill();
}

}  // namespace quill
