/*
 * Creates the market and confirm dialogs for a display and carries out what they lead to. build()
 * must run first: until then open_market() and ask() do nothing. Deconstruction takes two steps,
 * with ask_deconstruct() storing the selected building in _target and deconstruct_target() acting
 * on it once the player agrees.
 */
#include "hud/match_dialogs.h"

#include <memory>
#include <utility>

#include "core/defs.h"
#include "engine/format.h"
#include "hud/confirm_dialog.h"
#include "hud/controller.h"
#include "hud/hud.h"
#include "hud/market_dialog.h"
#include "lang/lang.h"
#include "units/building.h"
#include "units/game_map.h"

namespace quill {

MatchDialogs::MatchDialogs(GameMap& map, Controller& controller) : _map(map), _controller(controller) {}

void MatchDialogs::build(Hud& hud) {
    // A rebuild may come from a page's handler: the old dialogs go at the
    // end of the frame.
    for (Ref<Node>* old : {&_old_market, &_old_confirm}) {
        // Null on the first build, or when the old dialog is already gone.
        if (Node* n = old->get()) n->queue_free();
    }
    _hud = &hud;
    _market = hud.add_child(std::make_unique<MarketDialog>(_map, hud, hud.s));
    _confirm = hud.add_child(std::make_unique<ConfirmDialog>(hud, hud.s));
    // Remembered for the next build, which frees these two after they have been replaced.
    _old_market = Ref<Node>(_market);
    _old_confirm = Ref<Node>(_confirm);
    hud.add_dialog(std::string(MarketDialog::NAME), _market);
    hud.add_dialog(std::string(ConfirmDialog::NAME), _confirm);
}

void MatchDialogs::open_market() {
    if (!_market || !_hud) return;
    // Filled before it opens, so the prices are those of this moment.
    _market->fill();
    _hud->open_dialog(MarketDialog::NAME);
}

void MatchDialogs::ask(const std::string& question, const std::string& yes_label, std::function<void()> yes,
                       std::string back) {
    if (!_confirm) return;
    _confirm->ask(question, yes_label, std::move(yes), std::move(back));
}

std::string MatchDialogs::deconstruct_question(const Building& building) {
    const Lang& lang = Lang::instance();
    std::string q = Format::of(lang.t("Deconstruct the %s?"), building.title());
    const std::string refund = Defs::cost_text(building.refund_cost());
    // An empty cost text means no refund, which gets its own sentence instead of a blank amount.
    q += refund.empty() ? lang.t("\nNothing is refunded.") : Format::of(lang.t("\nYou get back %s."), refund);
    return q;
}

void MatchDialogs::ask_deconstruct() {
    Building* b = _controller.sel_b.get();
    // A building of kind "tc" is never offered for deconstruction.
    if (!MapObject::valid(b) || b->kind == "tc") return;
    // The target is fixed now, so a selection changed while the question is open does not redirect
    // the answer.
    _target = Ref<Building>(b);
    ask(deconstruct_question(*b), Lang::instance().t("Yes, deconstruct"), [this] { deconstruct_target(); });
}

void MatchDialogs::deconstruct_target() {
    Building* b = _target.get();
    // Cleared before acting, so one question removes one building at most. The building may have
    // gone since the question, hence the second validity check.
    _target = Ref<Building>();
    if (!MapObject::valid(b)) return;
    const std::string said = _map.deconstruct(*b);
    _controller.clear_selection();
    // The message goes in as an argument of "%s", so a percent sign in it is not read as a format.
    if (!said.empty() && _hud) _hud->show_toast("%s", {said}, "good");
}

}  // namespace quill
