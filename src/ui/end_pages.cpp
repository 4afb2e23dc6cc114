/*
 * Writes the closing texts of a match and puts them on a button menu. The victory and defeat
 * builders each make their text from the map's time, reason and wave count, then hand it to one
 * shared page builder that adds the entries. Online and offline matches differ in both wording and
 * entries. The texts are translated here, before they reach the page.
 */
#include "ui/end_pages.h"

#include <cmath>
#include <utility>

#include "engine/format.h"
#include "engine/json.h"
#include "lang/lang.h"
#include "ui/button_menu.h"
#include "units/game_map.h"
#include "units/map_actor.h"

namespace quill {

namespace {

// These two figures only fill the victory texts; changing them does not change how long a Wonder
// or the relics must be held.
constexpr int WONDER_YEARS = 200;
constexpr int RELIC_YEARS = 200;

// Drops the fraction and makes the value fit an int. Negative, infinite and NaN times become 0,
// and very long ones stop at 1e9, because converting an out-of-range double to int is undefined.
int whole_seconds(double game_time) {
    if (!std::isfinite(game_time) || game_time < 0.0) return 0;
    return int(std::min(game_time, 1e9));
}

}  // namespace

std::string EndPages::clock(double game_time) {
    const int s = whole_seconds(game_time);
    // For example, 125.9 becomes 125 seconds and reads "2:05". Minutes are not split into hours,
    // so 3725 reads "62:05".
    return Format::of("%d:%02d", s / 60, s % 60);
}

int EndPages::waves(const MapActor* actor) {
    if (!actor) return 0;
    // The count is read from the actor's snapshot under "wave"; a missing key gives 0 and a
    // negative number is raised to 0.
    return int(std::max<int64_t>(0, Json::get_int(actor->snapshot(), "wave", 0)));
}

std::string EndPages::victory_info(const GameMap& map, bool online) {
    const Lang& lang = Lang::instance();
    const int s = whole_seconds(map.game_time);
    if (online) {
        // Online, any reason other than "opponent_left" is told as the fall of the Town Center.
        const std::string reason = map.victory_reason == "opponent_left"
                                       ? lang.t("The other player left the game.")
                                       : lang.t("You destroyed the other player's Town Center.");
        return reason + "\n" + Format::of(lang.t("You won after %d:%02d."), s / 60, s % 60);
    }
    std::string reason;
    if (map.victory_reason == "wonder") {
        reason = Format::of(lang.t("Your Wonder stood for %d years."), WONDER_YEARS);
    } else if (map.victory_reason == "relics") {
        reason = Format::of(lang.t("Your Monasteries held every relic for %d years."), RELIC_YEARS);
    } else {
        // Offline, every reason other than "wonder" and "relics" ends here.
        reason = lang.t("The rival's base lies in ruins.");
    }
    // A raids match counts the director's waves; a rival match the rival's.
    const MapActor* counter = map.rival.get() ? map.rival.get() : map.director.get();
    return reason + "\n" +
           Format::of(lang.t("You won after %d:%02d, against %d attack waves."), s / 60, s % 60, waves(counter));
}

std::string EndPages::defeat_info(const GameMap& map, bool online) {
    const Lang& lang = Lang::instance();
    const int s = whole_seconds(map.game_time);
    const std::string fallen = lang.t("Your last Town Center has fallen.");
    if (online) return fallen + "\n" + Format::of(lang.t("You lasted %d:%02d."), s / 60, s % 60);
    // A rival is checked first, as in the victory text: with one its attacks are counted, without
    // one the director's raids.
    if (map.rival.get()) {
        return fallen + "\n" +
               Format::of(lang.t("You lasted %d:%02d and survived %d attacks."), s / 60, s % 60,
                          waves(map.rival.get()));
    }
    return fallen + "\n" +
           Format::of(lang.t("You lasted %d:%02d and survived %d raids."), s / 60, s % 60, waves(map.director.get()));
}

std::unique_ptr<ButtonMenu> EndPages::page(std::string title, std::string info, bool online, const Ways& ways) {
    auto p = std::make_unique<ButtonMenu>();
    p->title_text = std::move(title);
    p->info_text = std::move(info);
    p->can_close = false;
    // Wraps a way in a closure holding its own copy, so the caller's Ways need not outlive the
    // page. An unset way gives a button that does nothing.
    const auto run = [](const std::function<void()>& f) {
        return [f] {
            if (f) f();
        };
    };
    if (!online) {
        p->entries.push_back({"Load", run(ways.load)});
        p->entries.push_back({"Restart", run(ways.restart)});
    }
    p->entries.push_back({"Main Menu", run(ways.main_menu)});
    return p;
}

std::unique_ptr<ButtonMenu> EndPages::victory(const GameMap& map, bool online, const Ways& ways) {
    auto p = page("Victory!", victory_info(map, online), online, ways);
    if (!online) {
        p->can_close = true;
        // The entry belongs to the page it closes, so the plain pointer is good for as long as the
        // button exists.
        ButtonMenu* raw = p.get();
        p->entries.insert(p->entries.begin(), {"Keep playing", [raw] { raw->back(); }});
    }
    return p;
}

std::unique_ptr<ButtonMenu> EndPages::defeat(const GameMap& map, bool online, const Ways& ways) {
    return page("Defeat", defeat_info(map, online), online, ways);
}

}  // namespace quill
