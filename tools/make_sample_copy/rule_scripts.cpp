/*
 * Builds a set of computer-player rule scripts as text and returns them in a map keyed by number.
 * Each script comes from one function, which fills a Text and puts header() in front. The scripts
 * name each other in load lines and share constants, goals and timers by word, so a renamed word
 * has to change in every function that uses it. The entry script loads the constants, sets the
 * first goals, loads the main rules, which bring in most of the others, and ends with a random
 * opening. Rules are tried in load order on every pass, so the later of two that set the same
 * number wins.
 */
#include "make_sample_copy/rule_scripts.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace quill {

namespace {

// Script text with the classic files' CR LF line ends.
class Text {
public:
    // The default empty view gives a bare CR LF, and so does an empty string in a lines() list,
    // which is how blank lines get into a script.
    Text& line(std::string_view s = {}) {
        _s.append(s);
        _s.append("\r\n");
        return *this;
    }
    Text& lines(std::initializer_list<std::string_view> all) {
        for (std::string_view s : all) line(s);
        return *this;
    }
    // One rule on its own lines: conditions, the arrow, actions.
    Text& rule(std::initializer_list<std::string_view> conditions, std::initializer_list<std::string_view> actions) {
        // The conditions must hold together for the actions to run, and the actions run from top
        // to bottom. One condition (true) and one action (disable-self) come out as five lines:
        // the opening, the condition, the arrow, the action and the closing bracket. The strings
        // are copied as they stand, so brackets have to balance within each one.
        line("(defrule");
        for (std::string_view c : conditions) line(std::string("    ") + std::string(c));
        line("=>");
        for (std::string_view a : actions) line(std::string("    ") + std::string(a));
        line(")");
        return *this;
    }
    // Moves the text out, so this has to be the last call on the object.
    std::string take() { return std::move(_s); }

private:
    std::string _s;
};

// The semicolons make these lines comments to the script reader. Title and description are pasted
// in unchanged, so neither may hold a line break, or what follows it would be read as script.
std::string header(std::string_view title, std::string_view what) {
    return std::string("; ") + std::string(title) + "\r\n; " + std::string(what) +
           "\r\n; Written for the Quillmarsh sample copy.\r\n\r\n";
}

// Goals and timers are numbered separately, so goal 1 and timer 1 do not clash, but two goals with
// one number would overwrite each other. The plans are not goals: they are the values that
// gl-strategy can hold.
std::string constants() {
    Text t;
    t.lines({"; goals",
             "(defconst gl-strategy 1)",
             "(defconst gl-age-goal 2)",
             "(defconst gl-attack-wave 3)",
             "(defconst gl-boom 4)",
             "(defconst gl-walls 5)",
             "(defconst gl-next-target 6)",
             "",
             "; timers",
             "(defconst t-attack 1)",
             "(defconst t-chat 2)",
             "(defconst t-walls 3)",
             "(defconst t-market 4)",
             "(defconst t-resign 5)",
             "",
             "; plans",
             "(defconst plan-boom 1)",
             "(defconst plan-rush 2)",
             "(defconst plan-tower 3)",
             "(defconst plan-castle 4)",
             ""});
    // The easy test sits in the else branch of the hard one, hence the two #end-if lines, and each
    // word is defined once whichever branch is taken. Hard gives 42 villagers and waves of 24
    // soldiers every 600 seconds, easy gives 22, 10 and 1200, and any other level 32, 16 and 900.
    // A new level has to define all three words, since the other scripts use them without a check.
    t.lines({"#load-if-defined DIFFICULTY-HARD", "(defconst villager-goal 42)", "(defconst attack-size 24)",
             "(defconst attack-every 600)", "#else", "#load-if-defined DIFFICULTY-EASY", "(defconst villager-goal 22)",
             "(defconst attack-size 10)", "(defconst attack-every 1200)", "#else", "(defconst villager-goal 32)",
             "(defconst attack-size 16)", "(defconst attack-every 900)", "#end-if", "#end-if", ""});
    // The lower soldier cap leaves room for villagers under a limit of 100: even on the hard level
    // 50 soldiers and 42 villagers make 92.
    t.lines({"#load-if-defined POPULATION-CAP-100", "(defconst soldier-cap 50)", "#else", "(defconst soldier-cap 80)",
             "#end-if", "(defconst house-margin 5)", "(defconst farm-goal 10)", "(defconst town-size 22)",
             "(defconst villager-goal-feudal villager-goal)"});
    return header("Vorlaund constants", "Numbers every other script reads: goals, timers, targets.") + t.take();
}

// The order of the lines matters: the constants come first because the first rule already uses
// town-size, and the opening comes last so that it can change what was set before it.
std::string entry() {
    Text t;
    t.line("(load \"Vorlaund Constants\")");
    // Runs once, because of (disable-self). The builder cap of 6 is a starting value: gather()
    // sets it again from the number of villagers, so it lasts only in a death match, where
    // gather() is not loaded.
    t.rule({"(true)"},
           {"(set-strategic-number sn-percent-civilian-builders 20)",
            "(set-strategic-number sn-cap-civilian-builders 6)",
            "(set-strategic-number sn-maximum-town-size town-size)", "(generate-random-number 100)", "(disable-self)"});
    // This default has to stand before the openings. In the same first pass the opening's own
    // one-time rule then replaces it: rush() and tower() put in their plan, and supplement()
    // confirms plan-boom.
    t.rule({"(true)"}, {"(set-goal gl-strategy plan-boom)", "(set-goal gl-age-goal feudal-age)", "(disable-self)"});
    t.line("(load \"ai vorlaund rules\")");
    t.line("; one of three openings, by weight");
    // The weights are percentages and add up to 100 (40 + 35 + 25), so some opening is picked in
    // each game. A fourth one has to take its share from these three.
    t.line("(load-random 40 \"vorlaund rush\" 35 \"vorlaund supplement\" 25 \"vorlaund tower\")");
    return header("Random game", "Entry script: sets up the numbers and loads the rules.") + t.take();
}

// The building and training rules carry no (disable-self), so they are tried on every pass and
// also replace losses: when the only mill burns down its count is 0 again and a new one is
// ordered.
std::string main_rules() {
    Text t;
    // A death match starts with full stocks, so its script takes the place of gather(). Both set
    // the gatherer shares, and loading them together would let the later one undo the other.
    t.lines({"#load-if-defined DEATH-MATCH", "(load \"vorlaund deathmatch\")", "#else", "(load \"vorlaund gather\")",
             "#end-if", "(load \"vorlaund difficulty loads\")", "(load \"vorlaund map loads\")",
             "(load \"vorlaund civ loads\")", ""});
    t.line("; villagers until the goal for the age");
    // The limit of 22 has to stay above the 20 villagers that the feudal-age research below waits
    // for, or training here would stop short of it. From the feudal age on villager-goal takes
    // over: 22, 32 or 42 by level.
    t.rule({"(current-age == dark-age)", "(civilian-population < 22)", "(can-train villager)"}, {"(train villager)"});
    t.rule({"(current-age >= feudal-age)", "(civilian-population < villager-goal)", "(can-train villager)"},
           {"(train villager)"});
    t.line("; houses ahead of the population");
    // With house-margin at 5, a house is ordered once 4 or fewer places are free. The test on
    // population-headroom ends this at the population limit, where more houses would add nothing.
    // The next rule orders the first house whatever the headroom is.
    t.rule({"(housing-headroom < house-margin)", "(population-headroom > 0)", "(can-build house)"}, {"(build house)"});
    t.rule({"(building-type-count-total house == 0)", "(can-build house)"}, {"(build house)"});
    t.line("; drop sites");
    // The counts ending in -total include buildings still going up, so the order is not repeated
    // while the first camp is under construction. The villager numbers stagger the first
    // buildings: lumber camp at 7, mill at 9, barracks at 12, mining camp at 14.
    t.rule({"(building-type-count-total lumber-camp == 0)", "(civilian-population >= 7)", "(can-build lumber-camp)"},
           {"(build lumber-camp)"});
    // Further camps follow the trees as they are cut: when the nearest wood is more than 6 tiles
    // from a drop site another camp is ordered, up to four in all.
    t.rule({"(dropsite-min-distance wood > 6)", "(building-type-count-total lumber-camp < 4)",
            "(can-build lumber-camp)"},
           {"(build lumber-camp)"});
    t.rule({"(building-type-count-total mill == 0)", "(civilian-population >= 9)", "(can-build mill)"},
           {"(build mill)"});
    t.rule({"(building-type-count-total mining-camp == 0)", "(civilian-population >= 14)", "(resource-found gold)",
            "(can-build mining-camp)"},
           {"(build mining-camp)"});
    // Gold and stone camps share one count. After the first camp, placed when gold is found, this
    // rule can add two more near stone.
    t.rule({"(dropsite-min-distance stone > 8)", "(current-age >= castle-age)",
            "(building-type-count-total mining-camp < 3)", "(can-build mining-camp)"},
           {"(build mining-camp)"});
    t.line("; farms when the bushes and sheep are gone");
    // The idle test holds back a new farm until each standing one has a farmer. farm-goal is 10;
    // from the castle age the next rule goes on to 16, and there a wood stock above 300 takes the
    // place of the idle test.
    t.rule({"(sheep-and-forage-too-far)", "(idle-farm-count == 0)", "(building-type-count-total farm < farm-goal)",
            "(can-build farm)"},
           {"(build farm)"});
    t.rule({"(current-age >= castle-age)", "(building-type-count-total farm < 16)", "(wood-amount > 300)",
            "(can-build farm)"},
           {"(build farm)"});
    t.line("; military buildings by age");
    t.rule({"(building-type-count-total barracks == 0)", "(civilian-population >= 12)", "(can-build barracks)"},
           {"(build barracks)"});
    t.rule({"(current-age >= feudal-age)", "(building-type-count-total archery-range == 0)",
            "(can-build archery-range)"},
           {"(build archery-range)"});
    t.rule({"(current-age >= feudal-age)", "(building-type-count-total blacksmith == 0)", "(can-build blacksmith)"},
           {"(build blacksmith)"});
    t.rule({"(current-age >= castle-age)", "(building-type-count-total stable == 0)", "(can-build stable)"},
           {"(build stable)"});
    t.rule({"(current-age >= castle-age)", "(building-type-count-total monastery == 0)", "(gold-amount > 200)",
            "(can-build monastery)"},
           {"(build monastery)"});
    t.rule({"(current-age >= castle-age)", "(building-type-count-total university == 0)", "(can-build university)"},
           {"(build university)"});
    t.rule({"(current-age >= castle-age)", "(building-type-count-total siege-workshop == 0)",
            "(can-build siege-workshop)"},
           {"(build siege-workshop)"});
    // The limit of 3 counts the town center the game begins with, so two are added.
    t.rule({"(current-age >= castle-age)", "(building-type-count-total town-center < 3)", "(wood-amount > 400)",
            "(can-build town-center)"},
           {"(build town-center)"});
    t.rule({"(current-age >= imperial-age)", "(building-type-count-total barracks < 2)", "(can-build barracks)"},
           {"(build barracks)"});
    t.line("; the ages");
    // Each age waits for something the rules above bring about: 20 villagers, then a blacksmith,
    // then the full villager-goal. The blacksmith is counted without -total, so one still under
    // construction does not do.
    t.rule({"(current-age == dark-age)", "(civilian-population >= 20)", "(can-research feudal-age)"},
           {"(research feudal-age)", "(set-goal gl-age-goal castle-age)"});
    t.rule({"(current-age == feudal-age)", "(building-type-count blacksmith >= 1)", "(can-research castle-age)"},
           {"(research castle-age)", "(set-goal gl-age-goal imperial-age)"});
    // Training stops as soon as villager-goal is reached, so this has to be >= and not >. With a
    // goal of 32 the 32nd villager is the last one trained and also the one that opens this rule.
    t.rule({"(current-age == castle-age)", "(civilian-population >= villager-goal)", "(can-research imperial-age)"},
           {"(research imperial-age)"});
    // Puts 30 percent of the incoming gold aside, so that soldiers cannot use up what the castle
    // age costs. It needs the rule after it: without the release, that gold would stay out of
    // reach of ordinary spending.
    t.rule({"(current-age == feudal-age)", "(gold-amount < 200)"},
           {"(set-escrow-percentage gold 30)", "(disable-self)"});
    t.rule({"(current-age >= castle-age)"},
           {"(release-escrow gold)", "(set-escrow-percentage gold 0)", "(disable-self)"});
    // The easy level goes without full_tech(), so the late technologies listed there are left out
    // of its games.
    t.lines({"", "(load \"vorlaund upgrades\")", "(load \"vorlaund groups\")", "(load \"vorlaund castle\")",
             "(load \"vorlaund market\")", "(load \"vorlaund fishboat\")", "(load \"vorlaund diplomacy\")",
             "(load \"vorlaund resign\")", "(load \"vorlaund wonder\")", "#load-if-not-defined DIFFICULTY-EASY",
             "(load \"vorlaund full tech\")", "#end-if"});
    return header("Ai Vorlaund rules", "The economy: villagers, houses, drop sites, farms, buildings, ages.") +
           t.take();
}

// The share rules fire on every pass while their age lasts and form the base that later rules
// correct. Each set of four adds up to 100, such as 60 + 35 + 5 + 0 in the dark age, so a share
// raised here has to be taken from another.
std::string gather() {
    Text t;
    t.line("; gatherer shares by age");
    t.rule({"(current-age == dark-age)"}, {"(set-strategic-number sn-food-gatherer-percentage 60)",
                                           "(set-strategic-number sn-wood-gatherer-percentage 35)",
                                           "(set-strategic-number sn-gold-gatherer-percentage 5)",
                                           "(set-strategic-number sn-stone-gatherer-percentage 0)"});
    t.rule({"(current-age == feudal-age)"}, {"(set-strategic-number sn-food-gatherer-percentage 45)",
                                             "(set-strategic-number sn-wood-gatherer-percentage 35)",
                                             "(set-strategic-number sn-gold-gatherer-percentage 15)",
                                             "(set-strategic-number sn-stone-gatherer-percentage 5)"});
    // castle() sets plan-castle when it orders the castle. Stone then gets 15 percent instead of
    // 5, taken in equal parts from food (40 to 35) and wood (30 to 25). The next rule tests the
    // exact opposite, so just one of the two applies.
    t.rule({"(current-age >= castle-age)", "(goal gl-strategy plan-castle)"},
           {"(set-strategic-number sn-food-gatherer-percentage 35)",
            "(set-strategic-number sn-wood-gatherer-percentage 25)",
            "(set-strategic-number sn-gold-gatherer-percentage 25)",
            "(set-strategic-number sn-stone-gatherer-percentage 15)"});
    t.rule({"(current-age >= castle-age)", "(not (goal gl-strategy plan-castle))"},
           {"(set-strategic-number sn-food-gatherer-percentage 40)",
            "(set-strategic-number sn-wood-gatherer-percentage 30)",
            "(set-strategic-number sn-gold-gatherer-percentage 25)",
            "(set-strategic-number sn-stone-gatherer-percentage 5)"});
    t.line("; builders");
    // The three bands meet without a gap or an overlap: 2 builders up to 9 villagers, 5 from 10 to
    // 24, and 8 from 25 on. They keep firing, so the cap also drops back when villagers are lost.
    t.rule({"(civilian-population < 10)"}, {"(set-strategic-number sn-cap-civilian-builders 2)"});
    t.rule({"(civilian-population >= 10)", "(civilian-population < 25)"},
           {"(set-strategic-number sn-cap-civilian-builders 5)"});
    t.rule({"(civilian-population >= 25)"}, {"(set-strategic-number sn-cap-civilian-builders 8)"});
    t.line("; a low stock pulls gatherers over");
    // These corrections have to stay below the age rules, which set the base shares again on every
    // pass and would overwrite them. That also undoes them: once wood is back at 100 this rule
    // stops firing and the base share returns. The two cannot fire together, since one needs food
    // above 600 and the other below 100.
    t.rule({"(wood-amount < 100)", "(food-amount > 600)"}, {"(set-strategic-number sn-wood-gatherer-percentage 45)"});
    t.rule({"(food-amount < 100)", "(wood-amount > 600)"}, {"(set-strategic-number sn-food-gatherer-percentage 55)"});
    // gl-walls becomes 1 when tower() orders its wall, so the extra stone is dug only for a town
    // that is walling itself in.
    t.rule({"(stone-amount < 100)", "(current-age >= castle-age)", "(goal gl-walls 1)"},
           {"(set-strategic-number sn-stone-gatherer-percentage 20)"});
    // A strategic number keeps its last value, so the second rule is needed to send villagers back
    // to work after a raid.
    t.rule({"(town-under-attack)"}, {"(set-strategic-number sn-allow-civilian-defense 1)"});
    t.rule({"(not (town-under-attack))"}, {"(set-strategic-number sn-allow-civilian-defense 0)"});
    // Runs once, after 30 minutes of play at the earliest, and replaces the town size that entry()
    // or map_loads() had set.
    t.rule({"(game-time > 1800)", "(current-age >= castle-age)"},
           {"(set-strategic-number sn-maximum-town-size 30)", "(disable-self)"});
    return header("Vorlaund gather", "Who gathers what, and how many build.") + t.take();
}

// One research rule per line of the table: the age it waits for and the
// technology word.
void research_rules(Text& t, std::initializer_list<std::pair<std::string_view, std::string_view>> rows) {
    // The rows become rules in the same order, so technologies further up get the first call on
    // the stock in each pass. The age test is >=, so one that could not be paid for in its own age
    // is still taken up later. No (disable-self) is needed, because can-research stops holding
    // once the research has begun.
    for (const auto& [age, tech] : rows) {
        const std::string can = "(can-research " + std::string(tech) + ")";
        const std::string act = "(research " + std::string(tech) + ")";
        // rule() takes views into these strings, some of them temporaries that end with the
        // statement. That works because it copies the text before it returns; it must not keep the
        // views.
        t.rule({std::string("(current-age >= ") + std::string(age) + ")", can}, {act});
    }
}

std::string upgrades() {
    Text t;
    t.line("; economy first");
    research_rules(t, {{"dark-age", "ri-loom"},
                       {"feudal-age", "ri-double-bit-axe"},
                       {"feudal-age", "ri-horse-collar"},
                       {"feudal-age", "ri-wheelbarrow"},
                       {"feudal-age", "ri-gold-mining"},
                       {"castle-age", "ri-bow-saw"},
                       {"castle-age", "ri-heavy-plow"},
                       {"castle-age", "ri-hand-cart"},
                       {"castle-age", "ri-stone-mining"},
                       {"imperial-age", "ri-two-man-saw"},
                       {"imperial-age", "ri-crop-rotation"}});
    t.line("; the army's upgrades");
    // The rules name an age but no building. can-research covers that: it holds only when the
    // building that offers the technology stands and the price can be paid.
    research_rules(t, {{"feudal-age", "ri-fletching"},       {"feudal-age", "ri-forging"},
                       {"feudal-age", "ri-scale-mail"},      {"feudal-age", "ri-padded-archer-armor"},
                       {"feudal-age", "ri-man-at-arms"},     {"castle-age", "ri-bodkin-arrow"},
                       {"castle-age", "ri-iron-casting"},    {"castle-age", "ri-chain-mail"},
                       {"castle-age", "ri-crossbow"},        {"castle-age", "ri-long-swordsman"},
                       {"castle-age", "ri-pikeman"},         {"castle-age", "ri-elite-skirmisher"},
                       {"castle-age", "ri-bloodlines"},      {"castle-age", "ri-husbandry"},
                       {"imperial-age", "ri-blast-furnace"}, {"imperial-age", "ri-plate-mail"},
                       {"imperial-age", "ri-arbalest"},      {"imperial-age", "ri-two-handed-swordsman"},
                       {"imperial-age", "ri-cavalier"},      {"imperial-age", "ri-chemistry"}});
    t.line("; towns hold out longer");
    research_rules(t,
                   {{"feudal-age", "ri-town-watch"}, {"castle-age", "ri-masonry"}, {"castle-age", "ri-murder-holes"}});
    return header("Vorlaund upgrades", "Technologies in the order they pay back.") + t.take();
}

// Only the militia, archer and knight rules look at soldier-cap. The other units are held by their
// own small counts, so the army can go somewhat past the cap.
std::string groups() {
    Text t;
    t.line("; what the barracks, range and stable turn out");
    // The == keeps this rule to the feudal age. Later on knights take the place of this line,
    // except for the peoples that civ_loads() gives it to as their favourite.
    t.rule({"(current-age == feudal-age)", "(military-population < soldier-cap)", "(can-train militiaman-line)",
            "(unit-type-count-total militiaman-line < 6)"},
           {"(train militiaman-line)"});
    t.rule({"(current-age >= feudal-age)", "(military-population < soldier-cap)", "(can-train archer-line)",
            "(unit-type-count-total archer-line < 12)"},
           {"(train archer-line)"});
    // An answer to what the enemy fields: spearmen from the third scout cavalry rider on, and in
    // the next rule skirmishers from the fifth archer on, at most 8 of each.
    t.rule({"(current-age >= feudal-age)", "(players-unit-type-count any-enemy scout-cavalry-line > 2)",
            "(can-train spearman-line)", "(unit-type-count-total spearman-line < 8)"},
           {"(train spearman-line)"});
    t.rule({"(current-age >= feudal-age)", "(players-unit-type-count any-enemy archer-line > 4)",
            "(can-train skirmisher-line)", "(unit-type-count-total skirmisher-line < 8)"},
           {"(train skirmisher-line)"});
    t.rule({"(current-age >= castle-age)", "(military-population < soldier-cap)", "(can-train knight-line)",
            "(unit-type-count-total knight-line < 10)"},
           {"(train knight-line)"});
    t.rule({"(current-age >= castle-age)", "(can-train scout-cavalry-line)",
            "(unit-type-count-total scout-cavalry-line < 2)"},
           {"(train scout-cavalry-line)"});
    t.rule({"(current-age >= castle-age)", "(can-train mangonel-line)", "(unit-type-count-total mangonel-line < 3)"},
           {"(train mangonel-line)"});
    t.rule({"(current-age >= castle-age)", "(can-train battering-ram-line)",
            "(unit-type-count-total battering-ram-line < 2)"},
           {"(train battering-ram-line)"});
    // Counted without -total, since a monastery under construction trains nobody.
    t.rule({"(current-age >= castle-age)", "(building-type-count monastery >= 1)", "(can-train monk)",
            "(unit-type-count-total monk < 3)"},
           {"(train monk)"});
    t.line("; attack waves on a timer");
    // Starts the timer once. After that the two rules below keep it running. Each has to disable
    // and enable it again, because a timer that has run out stays triggered, and the attack order
    // would go out on every pass.
    t.rule({"(current-age >= feudal-age)"}, {"(enable-timer t-attack attack-every)", "(disable-self)"});
    t.rule({"(timer-triggered t-attack)", "(military-population >= attack-size)"},
           {"(set-strategic-number sn-percent-attack-soldiers 70)", "(attack-now)", "(set-goal gl-attack-wave 1)",
            "(disable-timer t-attack)", "(enable-timer t-attack attack-every)"});
    // A wave that is too small gets another look after 120 seconds instead of a whole
    // attack-every. On the middle level, 15 soldiers when the timer ends at 900 seconds mean a new
    // look at 1020, while 16 mean an attack and the next look at 1800.
    t.rule({"(timer-triggered t-attack)", "(military-population < attack-size)"},
           {"(disable-timer t-attack)", "(enable-timer t-attack 120)"});
    // For a badly outnumbered army, at least 31 enemy soldiers against 9 or fewer: everyone
    // answers a sighted enemy, from 18 tiles away.
    t.rule({"(players-military-population any-enemy > 30)", "(military-population < 10)",
            "(current-age >= feudal-age)"},
           {"(set-strategic-number sn-percent-enemy-sighted-response 100)",
            "(set-strategic-number sn-enemy-sighted-response-distance 18)"});
    return header("Vorlaund groups", "Training and the attack waves.") + t.take();
}

std::string castle() {
    Text t;
    // Changing the plan here has effects elsewhere: gather() sends more villagers to stone, and
    // rush() rules that still wait on plan-rush stop. The count test keeps it to one castle, and a
    // lost castle is ordered again once 650 stone is there.
    t.rule({"(current-age >= castle-age)", "(building-type-count-total castle == 0)", "(stone-amount >= 650)",
            "(can-build castle)"},
           {"(build castle)", "(set-goal gl-strategy plan-castle)"});
    // These units come out of the castle itself, so the test uses the count of finished castles.
    t.rule({"(building-type-count castle >= 1)", "(can-train my-unique-unit)",
            "(unit-type-count-total my-unique-unit < 10)"},
           {"(train my-unique-unit)"});
    t.rule({"(current-age >= imperial-age)", "(can-research my-unique-research)"}, {"(research my-unique-research)"});
    t.rule({"(current-age >= imperial-age)", "(can-train my-unique-unit-line)"}, {"(train my-unique-unit-line)"});
    t.rule({"(building-type-count castle >= 1)", "(can-train trebuchet)", "(unit-type-count-total trebuchet < 2)",
            "(current-age >= imperial-age)"},
           {"(train trebuchet)"});
    // A petard is used up when it explodes, so the count falls and the rule refills it to two.
    t.rule({"(building-type-count castle >= 1)", "(can-train petard)", "(unit-type-count-total petard < 2)"},
           {"(train petard)"});
    return header("Vorlaund castle", "Castles, unique units and siege.") + t.take();
}

// The thresholds lie far apart so that trades do not chase each other. Selling needs gold below
// 100 and buying needs more than 1200, so a sale cannot lead straight into a purchase.
std::string market() {
    Text t;
    t.rule({"(current-age >= castle-age)", "(building-type-count-total market == 0)", "(can-build market)"},
           {"(build market)"});
    t.rule({"(building-type-count market >= 1)", "(food-amount > 1500)", "(gold-amount < 100)",
            "(can-sell-commodity food)"},
           {"(sell-commodity food)"});
    t.rule({"(building-type-count market >= 1)", "(wood-amount > 1500)", "(gold-amount < 100)",
            "(can-sell-commodity wood)"},
           {"(sell-commodity wood)"});
    // The price test stops the buying when stone costs 200 or more, since each purchase drives the
    // price up.
    t.rule({"(building-type-count market >= 1)", "(gold-amount > 1200)", "(stone-amount < 100)",
            "(commodity-buying-price stone < 200)", "(can-buy-commodity stone)"},
           {"(buy-commodity stone)"});
    t.rule({"(building-type-count market >= 1)", "(can-train trade-cart)", "(unit-type-count-total trade-cart < 4)"},
           {"(train trade-cart)"});
    return header("Vorlaund market", "Trades when a stock runs over.") + t.take();
}

// The dock waits for the feudal age, and fishing ships are trained up to six, counting those in
// training.
std::string fishboat() {
    Text t;
    t.rule({"(building-type-count-total dock == 0)", "(current-age >= feudal-age)", "(can-build dock)"},
           {"(build dock)"});
    t.rule({"(building-type-count dock >= 1)", "(unit-type-count-total fishing-ship < 6)", "(can-train fishing-ship)"},
           {"(train fishing-ship)"});
    t.rule({"(current-age >= castle-age)", "(can-research ri-gillnets)"}, {"(research ri-gillnets)"});
    // main_rules() loads this script on every map, so the warship rules come with it. map_loads()
    // adds the island version on top of them.
    t.line("(load \"vorlaund warboat\")");
    return header("Vorlaund fishboat", "Docks and fishing ships.") + t.take();
}

// Both versions share the first two rules. The island one goes on to three docks and to cannon
// galleons, and its header title differs to match the name in the load line.
std::string warboat(bool island) {
    Text t;
    t.rule({"(building-type-count dock >= 1)", "(warboat-count < 6)", "(can-train galley-line)"},
           {"(train galley-line)"});
    t.rule({"(current-age >= castle-age)", "(can-research ri-careening)"}, {"(research ri-careening)"});
    if (island) {
        t.rule({"(building-type-count-total dock < 3)", "(can-build dock)"}, {"(build dock)"});
        t.rule({"(current-age >= imperial-age)", "(can-train cannon-galleon-line)"}, {"(train cannon-galleon-line)"});
    }
    return header(island ? "Vorlaund warboat island" : "Vorlaund warboat", "War at sea.") + t.take();
}

// gl-boom is the switch for this whole opening: the rules after the first one test it, so clearing
// it ends them together.
std::string supplement() {
    Text t;
    t.line("; a second opening: many villagers before the first soldier");
    t.rule({"(true)"}, {"(set-goal gl-strategy plan-boom)", "(set-goal gl-boom 1)", "(disable-self)"});
    // Orders a second town center already in the feudal age, before the castle-age rule in
    // main_rules() that goes up to three.
    t.rule({"(goal gl-boom 1)", "(current-age == feudal-age)", "(building-type-count-total town-center < 2)",
            "(can-build town-center)"},
           {"(build town-center)"});
    // Lifts the villager limit to 40, past the 22 that main_rules() allows in the dark age. At 40
    // the next rule clears gl-boom. The rule that sets it has disabled itself by then, so falling
    // back to 39 does not start the boom again.
    t.rule({"(goal gl-boom 1)", "(civilian-population < 40)", "(can-train villager)"}, {"(train villager)"});
    t.rule({"(goal gl-boom 1)", "(civilian-population >= 40)"}, {"(set-goal gl-boom 0)"});
    t.rule({"(goal gl-boom 1)", "(current-age >= feudal-age)", "(can-research ri-horse-collar)"},
           {"(research ri-horse-collar)"});
    return header("Vorlaund supplement", "A boom opening.") + t.take();
}

// Its one-time rule replaces the plan set by entry(). The tower and wall rules do not test the
// plan, so they go on after castle() has changed it.
std::string tower() {
    Text t;
    t.rule({"(true)"}, {"(set-goal gl-strategy plan-tower)", "(disable-self)"});
    // build-forward places the towers toward the enemy instead of at home. Three is the limit,
    // each ordered with at least 125 stone in stock.
    t.rule({"(current-age >= feudal-age)", "(building-type-count-total watch-tower < 3)", "(stone-amount >= 125)",
            "(can-build watch-tower)"},
           {"(build-forward watch-tower)"});
    t.rule({"(current-age >= castle-age)", "(can-research ri-guard-tower)"}, {"(research ri-guard-tower)"});
    t.rule({"(current-age >= imperial-age)", "(can-research ri-keep)"}, {"(research ri-keep)"});
    // gl-walls makes this a single order: the rule needs 0 and sets 1. That 1 also opens the gate
    // rule below and the extra stone share in gather().
    t.rule({"(current-age >= feudal-age)", "(goal gl-walls 0)", "(can-build-wall-with-escrow 2 stone-wall-line)"},
           {"(build-wall 2 stone-wall-line)", "(set-goal gl-walls 1)"});
    // The gate waits until more than 80 percent of the wall stands. The 2 has to be the same in
    // the wall, percentage and gate lines, as they speak of one ring.
    t.rule({"(goal gl-walls 1)", "(wall-completed-percentage 2 > 80)", "(can-build-gate-with-escrow 2)"},
           {"(build-gate 2)"});
    return header("Vorlaund tower", "Towers and a ring of walls.") + t.take();
}

// Every rule after the first asks for plan-rush, so any change of gl-strategy calls off what is
// left of the rush.
std::string rush() {
    Text t;
    t.rule({"(true)"}, {"(set-goal gl-strategy plan-rush)", "(disable-self)"});
    // Two villagers earlier than the barracks rule in main_rules(), which waits for 12.
    t.rule({"(goal gl-strategy plan-rush)", "(current-age == dark-age)", "(building-type-count-total barracks == 0)",
            "(civilian-population >= 10)", "(can-build barracks)"},
           {"(build barracks)"});
    t.rule({"(goal gl-strategy plan-rush)", "(unit-type-count-total militiaman-line < 5)",
            "(can-train militiaman-line)"},
           {"(train militiaman-line)"});
    // Training stops at five counting those in training, but the attack asks for five finished
    // militia. Switching to plan-boom in the same rule keeps the attack order from going out again
    // on the next pass.
    t.rule({"(goal gl-strategy plan-rush)", "(unit-type-count militiaman-line >= 5)", "(current-age-time > 60)"},
           {"(attack-now)", "(set-goal gl-strategy plan-boom)"});
    // Gives the rush up when an enemy reaches the feudal age first, since dark-age militia would
    // then meet better troops.
    t.rule({"(goal gl-strategy plan-rush)", "(players-current-age any-enemy >= feudal-age)",
            "(current-age == dark-age)"},
           {"(set-goal gl-strategy plan-boom)"});
    return header("Vorlaund rush", "Militia early, then back to the economy.") + t.take();
}

std::string difficulty_loads() {
    Text t;
    t.rule({"(difficulty == easiest)"}, {"(set-strategic-number sn-percent-attack-soldiers 40)", "(disable-self)"});
    t.rule({"(difficulty <= hard)"}, {"(set-strategic-number sn-percent-attack-soldiers 90)", "(disable-self)"});
    t.lines({"#load-if-defined DIFFICULTY-EASY"});
    // Without (disable-self) this holds the share at 0 for the first 1200 seconds, over the values
    // set above it. The first timed wave cannot come sooner, as attack-every is 1200 on this level
    // and starts with the feudal age; groups() then sets the share to 70 itself.
    t.rule({"(game-time < 1200)"}, {"(set-strategic-number sn-percent-attack-soldiers 0)"});
    t.lines({"#end-if", "#load-if-defined DIFFICULTY-HARD"});
    // Lets the hard level advance after 300 seconds without the 20 villagers that main_rules()
    // asks for.
    t.rule({"(game-time > 300)", "(current-age == dark-age)", "(can-research feudal-age)"}, {"(research feudal-age)"});
    // The extra 50 food is given once, and only in the first minute of a game with low resources.
    t.rule({"(starting-resources == low-resources)", "(game-time < 60)"},
           {"(cc-add-resource food 50)", "(disable-self)"});
    t.lines({"#end-if"});
    return header("Vorlaund difficulty loads", "What changes with the level.") + t.take();
}

// Each size is set once, in the first pass, and replaces the 22 from entry(). Where two cases
// apply the later one counts: a tiny Arabia ends at 16, not 20.
std::string map_loads() {
    Text t;
    t.rule({"(map-type arabia)"}, {"(set-strategic-number sn-maximum-town-size 20)", "(disable-self)"});
    t.lines({"#load-if-defined TINY-MAP"});
    t.rule({"(true)"}, {"(set-strategic-number sn-maximum-town-size 16)", "(disable-self)"});
    t.lines({"#end-if", "#load-if-defined LARGE-MAP"});
    t.rule({"(true)"}, {"(set-strategic-number sn-maximum-town-size 30)", "(disable-self)"});
    // The island script has rules of its own for docks and ships, so nothing more than the load is
    // needed here.
    t.lines({"#end-if", "#load-if-defined ISLANDS-MAP", "(load \"vorlaund warboat island\")", "#end-if"});
    return header("Vorlaund map loads", "Town size and water by map.") + t.take();
}

std::string civ_loads() {
    struct Civ {
        const char* define;
        const char* word;
        const char* unit;
    };
    // Each row holds the symbol tested while loading, the word used in the rule and the unit line
    // to train. A new people needs all three.
    const Civ CIVS[] = {
        {"BRITON-CIV", "briton", "archer-line"},         {"FRANKISH-CIV", "frankish", "knight-line"},
        {"GOTHIC-CIV", "gothic", "militiaman-line"},     {"TEUTONIC-CIV", "teutonic", "militiaman-line"},
        {"JAPANESE-CIV", "japanese", "militiaman-line"}, {"CHINESE-CIV", "chinese", "archer-line"},
        {"BYZANTINE-CIV", "byzantine", "spearman-line"}, {"PERSIAN-CIV", "persian", "knight-line"},
        {"SARACEN-CIV", "saracen", "camel-line"},        {"TURKISH-CIV", "turkish", "scout-cavalry-line"},
        {"VIKING-CIV", "viking", "militiaman-line"},     {"MONGOL-CIV", "mongol", "cavalry-archer-line"},
        {"CELTIC-CIV", "celtic", "militiaman-line"},     {"SPANISH-CIV", "spanish", "knight-line"},
        {"AZTEC-CIV", "aztec", "eagle-warrior-line"},    {"MAYAN-CIV", "mayan", "eagle-warrior-line"},
        {"HUN-CIV", "hun", "cavalry-archer-line"},       {"KOREAN-CIV", "korean", "archer-line"}};
    Text t;
    for (const Civ& c : CIVS) {
        // Each block stands between its own #load-if-defined and #end-if, so only the rule for the
        // player's people is loaded. For Britons that is the archer line, from the castle age and
        // up to 15, beyond the 12 that groups() allows. The rule does not look at soldier-cap.
        t.line(std::string("#load-if-defined ") + c.define);
        const std::string civ = std::string("(civ-selected ") + c.word + ")";
        const std::string can = std::string("(can-train ") + c.unit + ")";
        const std::string count = std::string("(unit-type-count-total ") + c.unit + " < 15)";
        // The last argument is a temporary string, which lives until rule() has copied it.
        t.rule({civ, "(current-age >= castle-age)", can, count}, {std::string("(train ") + c.unit + ")"});
        t.line("#end-if");
    }
    return header("Vorlaund civ loads", "Each people's favourite line.") + t.take();
}

// Every row waits for the imperial age. main_rules() loads this script last, so in a pass the
// upgrades and troops above it are paid for first.
std::string full_tech() {
    Text t;
    research_rules(t, {{"imperial-age", "ri-champion"},
                       {"imperial-age", "ri-halberdier"},
                       {"imperial-age", "ri-paladin"},
                       {"imperial-age", "ri-hussar"},
                       {"imperial-age", "ri-siege-onager"},
                       {"imperial-age", "ri-siege-ram"},
                       {"imperial-age", "ri-ring-archer-armor"},
                       {"imperial-age", "ri-plate-barding"},
                       {"imperial-age", "ri-treadmill-crane"},
                       {"imperial-age", "ri-architecture"}});
    return header("Vorlaund full tech", "Everything else, once the economy is full.") + t.take();
}

// Each game gets two talkers: one fixed by the level, bully on hard and boomer otherwise, and one
// drawn at random. The weights 50, 30 and 20 add up to 100, so the draw does not come up empty.
std::string diplomacy() {
    Text t;
    t.rule({"(true)"}, {"(set-stance any-enemy enemy)", "(disable-self)"});
    t.lines({"#load-if-defined DIFFICULTY-HARD", "(load \"vorlaund dip bully\")", "#else",
             "(load \"vorlaund dip boomer\")", "#end-if",
             "(load-random 50 \"vorlaund dip insult\" 30 \"vorlaund dip feeder\" 20 \"vorlaund dip liar\")"});
    return header("Vorlaund diplomacy", "Stances and talk.") + t.take();
}

// Both remarks are said once: the first after two minutes, the second from the castle age on, when
// an enemy has the smaller army. The words go between quotes in the script unescaped, so they must
// not hold a quotation mark.
std::string chatter(std::string_view title, std::string_view first, std::string_view second) {
    Text t;
    t.rule({"(game-time > 120)"},
           {std::string("(chat-to-player every-enemy \"") + std::string(first) + "\")", "(disable-self)"});
    t.rule({"(players-military-population any-enemy < military-population)", "(current-age >= castle-age)"},
           {std::string("(chat-to-player every-enemy \"") + std::string(second) + "\")", "(disable-self)"});
    return header(title, "Words at the table.") + t.take();
}

std::string resign() {
    Text t;
    // Nothing is left to play with: no villagers, no soldiers and no finished town center. The 600
    // seconds keep a slow start from being taken for a defeat.
    t.rule({"(civilian-population == 0)", "(military-population == 0)", "(building-type-count town-center == 0)",
            "(game-time > 600)"},
           {"(chat-to-player every-enemy \"Well played.\")", "(resign)"});
    // A lost position is given another minute. The rule after this one asks again for fewer than 3
    // soldiers, so an army that has recovered by then plays on.
    t.rule({"(players-military-population any-enemy > 60)", "(military-population < 3)", "(civilian-population < 5)"},
           {"(enable-timer t-resign 60)", "(disable-self)"});
    t.rule({"(timer-triggered t-resign)", "(military-population < 3)"}, {"(resign)"});
    return header("Vorlaund resign", "When to give up.") + t.take();
}

std::string wonder() {
    Text t;
    // Each stock has to be above 1000 on its own; a surplus of wood does not make up for missing
    // stone.
    t.rule({"(current-age >= imperial-age)", "(wood-amount > 1000)", "(stone-amount > 1000)", "(gold-amount > 1000)",
            "(can-build wonder)"},
           {"(build wonder)"});
    // The two extra scripts belong to games that a wonder can win, so they are loaded only when
    // that victory is switched on.
    t.lines({"#load-if-defined VICTORY-WONDER", "(load \"wonder rush\")", "(load \"wonder kill\")", "#end-if"});
    return header("Vorlaund wonder", "A wonder when the stock is full.") + t.take();
}

// The shares (40 + 30 + 20 + 10) are set once and hold for the whole game, since there is no
// gather() here to change them by age.
std::string deathmatch() {
    Text t;
    t.rule({"(true)"}, {"(set-strategic-number sn-food-gatherer-percentage 40)",
                        "(set-strategic-number sn-wood-gatherer-percentage 30)",
                        "(set-strategic-number sn-gold-gatherer-percentage 20)",
                        "(set-strategic-number sn-stone-gatherer-percentage 10)", "(disable-self)"});
    // These three advance as soon as the price can be paid, without the villager and blacksmith
    // tests in main_rules().
    t.rule({"(current-age == dark-age)", "(can-research feudal-age)"}, {"(research feudal-age)"});
    t.rule({"(current-age == feudal-age)", "(can-research castle-age)"}, {"(research castle-age)"});
    t.rule({"(current-age == castle-age)", "(can-research imperial-age)"}, {"(research imperial-age)"});
    // Has no timer, so the attack order is repeated on every pass while there are 20 soldiers or
    // more.
    t.rule({"(military-population >= 20)"}, {"(attack-now)"});
    return header("Vorlaund deathmatch", "Full stocks: straight to the ages and the army.") + t.take();
}

// The -total count switches from one rule to the other when the wonder is begun. Half the
// villagers then build, where entry() allowed 20 percent. If the wonder is destroyed, the count is
// 0 and it is ordered again.
std::string wonder_rush() {
    Text t;
    t.rule({"(current-age >= imperial-age)", "(building-type-count-total wonder == 0)", "(can-build wonder)"},
           {"(build wonder)"});
    t.rule({"(building-type-count-total wonder >= 1)"}, {"(set-strategic-number sn-percent-civilian-builders 50)"});
    return header("Wonder rush", "All stocks into the wonder.") + t.take();
}

// Goes on firing while an enemy wonder stands, and sends the whole army instead of the 70 percent
// of an ordinary wave.
std::string wonder_kill() {
    Text t;
    t.rule({"(players-building-type-count any-enemy wonder >= 1)"},
           {"(set-strategic-number sn-percent-attack-soldiers 100)", "(attack-now)"});
    return header("Wonder kill", "Everyone at the enemy's wonder.") + t.take();
}

}  // namespace

// The numbers run from 60001 to 60029 without a gap. Assigning through [] means that a number used
// twice would silently replace the earlier script, so a new one takes the next free number. Load
// lines go by name, so the order here has no effect on the order in which scripts are loaded.
std::map<int, std::string> RuleScripts::texts() {
    std::map<int, std::string> s;
    s[60001] = main_rules();
    s[60002] = deathmatch();
    s[60003] = upgrades();
    s[60004] = fishboat();
    s[60005] = chatter("Vorlaund dip liar", "We come in peace.", "Peace was never an option.");
    s[60006] = warboat(false);
    s[60007] = supplement();
    s[60008] = difficulty_loads();
    s[60009] = full_tech();
    s[60010] = map_loads();
    s[60011] = civ_loads();
    s[60012] = tower();
    s[60013] = diplomacy();
    s[60014] = castle();
    s[60015] = resign();
    s[60016] = wonder();
    s[60017] = market();
    s[60018] = chatter("Vorlaund dip boomer", "Our fields are wide.", "Our granaries are full.");
    s[60019] = gather();
    s[60020] = chatter("Vorlaund dip feeder", "Take what you need.", "Our gifts are at an end.");
    s[60021] = groups();
    s[60022] = chatter("Vorlaund dip insult", "Your walls are made of mud.", "Your army is made of farmers.");
    s[60023] = chatter("Vorlaund dip bully", "Pay us or burn.", "You should have paid.");
    s[60024] = warboat(true);
    s[60025] = rush();
    s[60026] = entry();
    s[60027] = constants();
    s[60028] = wonder_rush();
    s[60029] = wonder_kill();
    return s;
}

}  // namespace quill
