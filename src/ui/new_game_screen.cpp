/*
 * Builds the setup page for a game against computer players and saves what was chosen when the
 * game is started. load copies the stored settings into members, build draws the controls from
 * them, and the controls' callbacks write back to those members; nothing is saved before start, so
 * Cancel keeps the old settings. The option rows come from one table, choices(), whose row numbers
 * index _values too. A change in the number or civilization of computer players redraws their
 * rows, and the hint follows each change of team.
 */
#include "ui/new_game_screen.h"

#include <algorithm>
#include <memory>

#include "core/defs.h"
#include "core/rules.h"
#include "engine/ascii.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/grid.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/v_box.h"
#include "lang/lang.h"
#include "ui/civ_pick_screen.h"
#include "ui/menu_kit.h"
#include "ui/touch_scroll.h"

namespace quill {

namespace {

template <size_t N>
std::vector<std::string> strings(const std::array<std::string_view, N>& a) {
    return {a.begin(), a.end()};
}

// The stored value is the lowercased name, so calling this once for each form gives values and
// captions of the same order and length.
std::vector<std::string> map_size_values(bool lower) {
    std::vector<std::string> out;
    for (const GameSetup::MapSize& m : GameSetup::MAP_SIZES)
        out.push_back(lower ? Ascii::lower(m.name) : std::string(m.name));
    return out;
}

const std::vector<std::string> TEAMS = {"None", "1", "2", "3", "4"};

int civ_count() { return static_cast<int>(Rules::instance().civ_info().size()); }

}  // namespace

NewGameScreen::NewGameScreen() : MenuScreen("NewGameScreen") {}

// In each row values[i] belongs to captions[i], because a pressed segment reports just its index.
// The order of the rows must stay that of _values in load: swapping two here would mix up, say,
// the stored resources and victory settings.
const std::vector<NewGameScreen::Choice>& NewGameScreen::choices() {
    static const std::vector<Choice> rows = {
        {"Game Type", "mode", strings(GameSetup::MODES), strings(GameSetup::MODE_NAMES)},
        {"Starting Resources", "resources", strings(GameSetup::RESOURCES), strings(GameSetup::RESOURCE_NAMES)},
        {"Victory", "victory", strings(GameSetup::VICTORIES), strings(GameSetup::VICTORY_NAMES)},
        {"Map", "reveal", strings(GameSetup::REVEALS), strings(GameSetup::REVEAL_NAMES)},
        {"Map Size", "map_size", map_size_values(true), map_size_values(false)},
        {"Difficulty", "difficulty", strings(Defs::DIFFICULTY_ORDER), {"Easy", "Medium", "Hard"}},
    };
    return rows;
}

// Warns when every computer player shares the player's team. Team 0 means none, so one such
// opponent is an enemy: teams 2 and 2 with player team 2 give the hint, teams 2 and 0 do not. With
// no computer players the hint stays empty.
std::string_view NewGameScreen::hint(const std::vector<GameSetup::AiEntry>& ai, int player_team) {
    if (ai.empty()) return {};
    for (const GameSetup::AiEntry& e : ai) {
        if (e.team == 0 || e.team != player_team) return {};
    }
    return NO_ENEMIES;
}

// Trims each line, then shortens three newlines in a row to two. The order matters: in "a\n \n\nb"
// the space hides the run of newlines until it is trimmed away, and the result is "a\n\nb".
std::string NewGameScreen::description(std::string_view raw) {
    std::string joined;
    size_t from = 0;
    bool first = true;
    // Using <= lets the loop take the empty piece after a final newline, so that newline is kept.
    // After the last piece, from is one past the size, which ends the loop.
    while (from <= raw.size()) {
        size_t to = raw.find('\n', from);
        if (to == std::string_view::npos) to = raw.size();
        if (!first) joined += '\n';
        first = false;
        joined += Ascii::trim(raw.substr(from, to - from), " \t\r\v\f");
        from = to + 1;
    }
    std::string out;
    for (size_t i = 0; i < joined.size();) {
        if (joined.compare(i, 3, "\n\n\n") == 0) {
            out += "\n\n";
            i += 3;
        } else {
            out += joined[i++];
        }
    }
    return out;
}

// An unknown key, or a call before load has filled _values, gives an empty string.
const std::string& NewGameScreen::choice(std::string_view key) const {
    static const std::string none;
    const auto& rows = choices();
    for (size_t i = 0; i < rows.size() && i < _values.size(); ++i) {
        if (rows[i].key == key) return _values[i];
    }
    return none;
}

void NewGameScreen::load() {
    // std::clamp needs an upper bound that is not below the lower one, so this is at least 1 even
    // with an empty civilization list.
    const int civs = std::max(1, civ_count());
    _civ = std::clamp(Defs::load_civ(), 1, civs);
    _ai = GameSetup::load_ai();
    // A stored civilization the rules do not list shows, and is kept, as Random.
    for (GameSetup::AiEntry& e : _ai) {
        if (e.civ > civ_count()) e.civ = 0;
    }
    _team = GameSetup::load_player_team();
    // Same order as the rows of choices().
    _values = {GameSetup::load_mode(),   GameSetup::load_resources(), GameSetup::load_victory(),
               GameSetup::load_reveal(), GameSetup::load_map_size(),  Defs::load_difficulty()};
}

void NewGameScreen::build() {
    load();
    VBox* col = make_sheet(2150.0f, 1380.0f, "New Game");
    auto* columns = col->emplace_child<HBox>("columns");
    columns->set_separation(36.0f * u);
    columns->set_v_size_flags(SizeExpandFill);

    auto* left = columns->emplace_child<VBox>("left");
    left->set_separation(8.0f * u);
    left->set_h_size_flags(SizeExpandFill);
    left->add_child(MenuKit::label("Civilization", 44.0f * u, MenuKit::INK_SOFT, HAlign::Left, true));
    auto* grid = left->emplace_child<Grid>("civilizations");
    grid->set_columns(3);
    grid->set_separation(8.0f * u, 8.0f * u);
    // pick_civ restyles every button in this list, so it must hold none from an earlier build.
    _civ_buttons.clear();
    const auto& civs = Rules::instance().civ_info();
    for (size_t i = 0; i < civs.size(); ++i) {
        // Civilizations count from 1, as 0 stands for Random among the computer players; the entry
        // at index 0 is number 1.
        const int k = static_cast<int>(i) + 1;
        auto b = MenuKit::button(
            civs[i].name, [this, k] { pick_civ(k); }, u, 290.0f, 80.0f, 36.0f);
        b->set_translated(false);
        b->set_h_size_flags(SizeExpandFill);
        _civ_buttons.push_back(grid->add_child(std::move(b)));
    }
    auto* lower = left->emplace_child<TouchScroll>("players");
    lower->set_v_size_flags(SizeExpandFill);
    auto* players = lower->emplace_child<VBox>("players column");
    players->set_separation(8.0f * u);
    players->add_child(MenuKit::label("Opponents", 40.0f * u, MenuKit::INK_SOFT, HAlign::Left, true));
    players->add_child(MenuKit::segmented(
        {"0", "1", "2", "3", "4"}, static_cast<int>(_ai.size()), [this](int n) { set_opponents(n); }, u, 36.0f, 72.0f));
    players->add_child(MenuKit::label("Your team", 40.0f * u, MenuKit::INK_SOFT, HAlign::Left, true));
    // A team's number equals its index in TEAMS, with 0 for "None", so the pressed index is stored
    // unchanged.
    players->add_child(MenuKit::segmented(
        TEAMS, _team, [this](int t) { set_player_team(t); }, u, 36.0f, 72.0f));
    _ai_rows = players->emplace_child<VBox>("computer players");
    _ai_rows->set_separation(8.0f * u);
    _hint = players->add_child(MenuKit::label({}, 32.0f * u, MenuKit::INK_SOFT));

    auto* right = columns->emplace_child<VBox>("right");
    right->set_separation(10.0f * u);
    right->set_h_size_flags(SizeExpandFill);
    auto* well = right->add_child(MenuKit::well(u));
    well->set_custom_minimum_size({0.0f, 330.0f * u});
    auto* about = well->emplace_child<TouchScroll>("description");
    _description = about->add_child(MenuKit::label({}, 34.0f * u, MenuKit::LIGHT));
    _description->set_translated(false);
    auto* rest = right->emplace_child<TouchScroll>("choices");
    rest->set_v_size_flags(SizeExpandFill);
    auto* rows = rest->emplace_child<VBox>("choice rows");
    rows->set_separation(8.0f * u);
    const auto& table = choices();
    for (size_t r = 0; r < table.size(); ++r) {
        rows->add_child(
            MenuKit::label(std::string(table[r].heading), 40.0f * u, MenuKit::INK_SOFT, HAlign::Left, true));
        const auto& values = table[r].values;
        const auto it = std::find(values.begin(), values.end(), _values[r]);
        const int marked = it == values.end() ? 0 : static_cast<int>(it - values.begin());
        rows->add_child(MenuKit::segmented(
            table[r].captions, marked, [this, r](int i) { set_choice(r, i); }, u, 36.0f, 72.0f));
    }

    auto* buttons = col->emplace_child<HBox>("buttons");
    buttons->set_separation(40.0f * u);
    auto go = MenuKit::button(
        "Start Game", [this] { start(); }, u, 600.0f, 96.0f, 50.0f, MenuKit::TITLE_YELLOW);
    go->set_h_size_flags(SizeExpandFill);
    buttons->add_child(std::move(go));
    auto cancel = MenuKit::button(
        "Cancel", [this] { back(); }, u, 600.0f, 96.0f, 50.0f);
    cancel->set_h_size_flags(SizeExpandFill);
    buttons->add_child(std::move(cancel));

    // These come last: the rows and the hint need their containers, and pick_civ needs the buttons
    // and the description label.
    rebuild_ai_rows();
    pick_civ(_civ);
}

void NewGameScreen::pick_civ(int k) {
    const auto& civs = Rules::instance().civ_info();
    // An out-of-range number changes nothing, which also covers an empty list, where load leaves
    // _civ at 1.
    if (k < 1 || k > static_cast<int>(civs.size())) return;
    _civ = k;
    for (size_t i = 0; i < _civ_buttons.size(); ++i) {
        if (static_cast<int>(i) + 1 == k) {
            MenuKit::set_selected_look(*_civ_buttons[i], u);
        } else {
            MenuKit::set_normal_look(*_civ_buttons[i], u);
        }
    }
    if (_description) {
        _description->set_text(description(Lang::instance().civ_text(k, civs[static_cast<size_t>(k - 1)].text)));
    }
}

// Entries that stay keep their civilization and team: going from 3 to 1 keeps the first, and going
// back to 2 adds a default entry, not the old one.
void NewGameScreen::set_opponents(int n) {
    n = std::clamp(n, 0, GameSetup::MAX_AI);
    while (static_cast<int>(_ai.size()) < n) _ai.push_back({});
    _ai.resize(static_cast<size_t>(n));
    rebuild_ai_rows();
}

void NewGameScreen::set_player_team(int t) {
    _team = std::clamp(t, 0, GameSetup::MAX_TEAM);
    update_hint();
}

void NewGameScreen::set_choice(size_t row, int index) {
    const auto& table = choices();
    if (row >= table.size() || index < 0 || static_cast<size_t>(index) >= table[row].values.size()) return;
    _values[row] = table[row].values[static_cast<size_t>(index)];
}

void NewGameScreen::rebuild_ai_rows() {
    if (!_ai_rows) return;
    // The callbacks of a row hold its index in _ai, so the rows are made anew whenever the list
    // changes size.
    free_children(*_ai_rows);
    const auto& civs = Rules::instance().civ_info();
    for (size_t i = 0; i < _ai.size(); ++i) {
        _ai_rows
            ->add_child(
                MenuKit::label(Format::of(Lang::instance().t("Computer player %d"), static_cast<int64_t>(i + 1)),
                               36.0f * u, MenuKit::INK, HAlign::Left, true))
            ->set_translated(false);
        auto* row = _ai_rows->emplace_child<HBox>("computer player");
        row->set_separation(14.0f * u);
        const int civ = _ai[i].civ;
        const bool random = civ <= 0 || civ > static_cast<int>(civs.size());
        auto pick = MenuKit::button(
            random ? std::string("Random") : civs[static_cast<size_t>(civ - 1)].name,
            [this, i] {
                auto picker = std::make_unique<CivPickScreen>();
                picker->current = _ai[i].civ;
                // The callback holds an index, not a reference, and tests it before use, because
                // _ai could be shorter by the time it runs.
                picker->own(picker->chosen.connect([this, i](int k) {
                    if (i < _ai.size()) _ai[i].civ = k;
                    rebuild_ai_rows();
                }));
                open(std::move(picker));
            },
            u, 300.0f, 76.0f, 34.0f);
        // The word Random is translated; a civilization's name shows as the rules list it.
        pick->set_translated(random);
        pick->set_h_size_flags(SizeExpandFill);
        row->add_child(std::move(pick));
        auto teams = MenuKit::segmented(
            TEAMS, _ai[i].team,
            [this, i](int t) {
                if (i < _ai.size()) _ai[i].team = t;
                update_hint();
            },
            u, 32.0f, 68.0f);
        teams->set_h_size_flags(SizeExpandFill);
        teams->set_stretch_ratio(1.6f);
        row->add_child(std::move(teams));
    }
    update_hint();
}

void NewGameScreen::update_hint() {
    if (_hint) _hint->set_text(std::string(hint(_ai, _team)));
}

void NewGameScreen::start() {
    Defs::save_civ(_civ);
    Defs::save_difficulty(choice("difficulty"));
    // The kind of opponent follows from the list: no computer players means "raids", one or more
    // "rival".
    Defs::save_opponent(_ai.empty() ? "raids" : "rival");
    GameSetup::save_ai(_ai);
    GameSetup::save_player_team(_team);
    GameSetup::save_map_size(choice("map_size"));
    GameSetup::save_mode(choice("mode"));
    GameSetup::save_resources(choice("resources"));
    GameSetup::save_victory(choice("victory"));
    GameSetup::save_reveal(choice("reveal"));
    // Emitted last, so whoever starts the game on this signal finds the settings already saved.
    start_requested.emit();
}

}  // namespace quill
