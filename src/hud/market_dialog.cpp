/*
 * Lays out the trading rows and runs the trades their buttons ask for. fill() reads stock, fee and
 * prices from the map and rebuilds the body; each trade button calls trade(), which barters on the
 * map and then calls fill() again. Nothing shown is cached here, so fill() must run before the
 * dialog is opened.
 */
#include "hud/market_dialog.h"

#include <cmath>
#include <string>

#include "core/sfx.h"
#include "engine/button.h"
#include "engine/format.h"
#include "engine/h_box.h"
#include "engine/label.h"
#include "engine/refusal.h"
#include "engine/v_box.h"
#include "hud/glyph.h"
#include "hud/hud.h"
#include "lang/lang.h"
#include "units/game_map.h"

namespace quill {

namespace {

constexpr std::string_view GOODS[] = {"food", "wood", "stone"};

// Turns a resource key into the key of its translated name, "food" into "Food". Only a first
// letter from a to z changes; an empty name stays empty.
std::string capitalised(std::string_view res) {
    std::string s(res);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

MarketDialog::MarketDialog(GameMap& map, Hud& hud, float s)
    : HudDialog(std::string(NAME), Lang::instance().t("Market"), Hud::GOLD, 900.0f, s), _map(map), _hud(hud) {}

void MarketDialog::fill() {
    const Lang& lang = Lang::instance();
    VBox& body = new_body();
    // A stock without a gold entry counts as 0, since at() would throw on the missing key.
    const int gold = _map.stock.count("gold") ? _map.stock.at("gold") : 0;
    // Rounded rather than cut, so a fee of 0.15 shows as 15 even if the product falls just under
    // it.
    const int fee = int(std::lround(_map.barter_fee() * 100.0));
    label(body, Format::of(lang.t("You have %d gold. Trading fee %d%%; prices move with every trade."), gold, fee), 26,
          Hud::DIM);
    auto* rows = body.emplace_child<VBox>("Rows");
    rows->set_separation(std::floor(14.0f * s()));
    for (std::string_view res : GOODS) {
        auto* row = rows->emplace_child<HBox>(std::string(res));
        row->set_separation(std::floor(16.0f * s()));
        // Glyph sizes and separations are scaled here by hand, whereas label() and button() scale
        // their own: the 330 wide buttons below become 495 at scale 1.5.
        row->add_child(Glyph::make(std::string(res), 56.0f * s(), Hud::INK));
        Label* name = label(*row, lang.t(capitalised(res)), 30, Hud::INK);
        name->set_custom_minimum_size({std::floor(150.0f * s()), 0.0f});
        // Each handler captures its own copy of the name, as it runs long after this loop has
        // ended.
        const std::string r(res);
        button(*row, Format::of(lang.t("Sell 100\nget %d gold"), _map.barter_sell_gain(res)), {330.0f, 110.0f}, 26,
               TRADE_FILL, [this, r] { trade(r, true); });
        button(*row, Format::of(lang.t("Buy 100\npay %d gold"), _map.barter_buy_cost(res)), {330.0f, 110.0f}, 26,
               TRADE_FILL, [this, r] { trade(r, false); });
    }
    button(body, lang.t("Close"), {300.0f, 100.0f}, 34, Hud::PANEL_IN, [this] { _hud.open_dialog(""); });
}

void MarketDialog::trade(std::string_view res, bool sell) {
    const Refusal answer = _map.barter(res, sell);
    if (answer.refused()) {
        Hud::Args args;
        for (const std::string& a : answer.args()) args.emplace_back(a);
        _hud.show_toast(answer.reason(), args, "warn");
    }
    Sfx::instance().play("done");
    // This runs inside the handler of a button in the body being replaced. It relies on new_body()
    // deferring the free, so that button outlives the call.
    fill();
}

}  // namespace quill
