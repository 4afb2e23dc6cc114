// The English remarks, by situation.
#include <array>
#include <string_view>

#include "units/chatter.h"

namespace quill {

namespace {

// Chatter::say() uses these lines only when the translation hook gives none for the category. It
// takes a random number modulo the pool's size: with these 18 lines, a draw of 40 gives index 4,
// "Going."
constexpr const char* MOVE[] = {
    "On my way.",
    "Walking, walking.",
    "Right, over there then.",
    "My feet have opinions about this.",
    "Going.",
    "If you say so.",
    "Is it far?",
    "A stroll. Lovely.",
    "Moving out.",
    "Mind the mud.",
    "Off I go.",
    "There? Fine.",
    "I'll get there eventually.",
    "Shortest way, I promise.",
    "Any reason, or just exercise?",
    "Sure, why not.",
    "Heading out.",
    "Point me and I walk.",
};
// The length comes from the initialiser and Table's span picks it up, so a line can be added or
// removed without touching a count.
constexpr const char* WOOD[] = {
    "Trees again.",
    "Timber!",
    "Chop, chop.",
    "Another splinter coming up.",
    "Axe is sharp, I'm not.",
    "The forest won't mind.",
    "Wood, yes.",
    "I'll bring you a log or ten.",
    "Sorry, tree.",
    "Every house starts with a tree.",
    "Off to the woods.",
    "My back already hurts.",
    "Lumber it is.",
    "Nice trees over there.",
    "Mind your toes.",
};
// At least one line has to stay in each table: say() reads an empty span as an unknown category
// and shows nothing, even if a translation has lines for it.
constexpr const char* FOOD[] = {
    "Food, my favourite.",
    "Dinner duty.",
    "I'll try not to eat it all.",
    "Fresh food coming.",
    "Bring a basket, they said.",
    "Something to eat, at last.",
    "Hungry work.",
    "Filling the larder.",
    "Off to find supper.",
    "No one starves on my watch.",
    "Gathering, gathering.",
};
constexpr const char* GOLD[] = {
    "Shiny!",
    "Gold, you say?",
    "I'll keep none of it. Honest.",
    "Digging for riches.",
    "Pick and shovel.",
    "Somebody has to be rich.",
    "Gold it is.",
    "Heavy, but worth it.",
    "To the mine.",
    "Counting coins already.",
    "Mine, mine, mine.",
};
constexpr const char* STONE[] = {
    "Rocks. Wonderful.",
    "Stone, heavy as ever.",
    "Off to the quarry.",
    "Breaking rocks again.",
    "Walls don't build themselves.",
    "Another day, another boulder.",
    "Stone it is.",
    "Mind the dust.",
    "My hammer's ready.",
    "Chip, chip, chip.",
    "Solid choice.",
};
constexpr const char* BUILD[] = {
    "Let's build something.",
    "Hammer time.",
    "I'll have it up in no time.",
    "Plans? Who needs plans.",
    "Building, aye.",
    "Bricks and mortar.",
    "It'll stand. Probably.",
    "A fine spot for it.",
    "Measure twice, hammer once.",
    "Up it goes.",
    "On the job.",
    "Nails, where are my nails?",
    "Another one? Sure.",
    "Best builder in the village.",
    "Foundations first.",
    "It'll be lovely.",
};
constexpr const char* REPAIR[] = {
    "I'll patch it up.",
    "Who broke this?",
    "Good as new, soon.",
    "A bit of glue and hope.",
    "Fixing it.",
    "Holes again.",
    "On it.",
    "Repairs, repairs.",
    "Nothing a hammer can't fix.",
    "Hold still, building.",
    "I'll mend it.",
};
constexpr const char* FARM[] = {
    "Back to the fields.",
    "Seeds in, food out.",
    "Farming, the quiet life.",
    "Rows and rows.",
    "Grow, little ones.",
    "My field, my rules.",
    "Sowing.",
    "Weather looks fine.",
    "Plough ready.",
    "Crops won't tend themselves.",
    "Dirt under the nails again.",
};
constexpr const char* ATTACK[] = {
    "Charge!",
    "For the crown!",
    "They'll regret this.",
    "At them!",
    "With pleasure.",
    "Attack!",
    "No mercy.",
    "Steel ready.",
    "Let's make it quick.",
    "Follow me!",
    "They won't know what hit them.",
    "Forward!",
    "Finally, some action.",
    "Into the fray.",
    "Show them our colours!",
};
// say() does not match the category to the speaker, so a soldier given "hurt" could call itself a
// villager; the caller has to choose between this pool and SOLDIER_HURT.
constexpr const char* HURT[] = {
    "Ouch!",         "Hey, that hurt!",
    "Help!",         "I'm just a villager!",
    "Not the face!", "Somebody do something!",
    "Why me?",       "That'll leave a mark.",
    "Run!",          "I didn't sign up for this.",
    "Ow, ow, ow.",   "Guards!",
    "Leave me be!",  "I have a family!",
    "Not fair!",
};
constexpr const char* SOLDIER_HURT[] = {
    "Just a scratch.",    "Is that all?",   "I've had worse.", "Hold the line!",  "They hit back!",
    "Need a medic here.", "Keep fighting!", "That stung.",     "Still standing.", "Steady!",
};
constexpr const char* TOWER[] = {
    "Arrows away!",
    "Enemy in range!",
    "Loose!",
    "Fire at will.",
    "They came too close.",
    "Welcome, stranger.",
    "Keep your heads down.",
    "From up here, I never miss.",
    "Aim true.",
    "Another volley!",
    "Nobody passes.",
    "Tower's awake.",
    "Target spotted.",
};
// A kill does not replace a TOWER remark that is still up: say() makes no second bubble until the
// first has run its 3.2 seconds.
constexpr const char* TOWER_KILL[] = {
    "Got one!",
    "Down he goes.",
    "Bullseye!",
    "Next!",
    "That's for the wall.",
    "Stay down.",
    "Clean shot.",
    "One less.",
    "Did you see that?",
    "Right between the eyes.",
    "Well aimed.",
    "The tower wins again.",
    "Should've stayed home.",
    "Gone.",
    "Another for the tally.",
};
constexpr const char* CONVERT[] = {
    "Welcome, friend.",
    "See the light.",
    "Another soul saved.",
    "You're one of us now.",
    "Faith moves armies.",
    "Your doubts are gone.",
    "Join us.",
    "Blessings upon you.",
    "The word is strong.",
    "Peace be with you.",
    "Our side has better bread.",
};
// No memory of the last line is kept, so with eight lines the same remark comes twice running
// about one time in eight.
constexpr const char* RELIC[] = {
    "A holy relic!",  "Handle with care.", "It belongs in the monastery.", "Heavy with faith.", "This will pay nicely.",
    "Relic secured.", "Praise be.",        "I'll keep it safe.",
};
// say_some() gives this pool to soldiers when its soldier_category is "soldier_move"; with that
// argument left empty they speak from the common category.
constexpr const char* SOLDIER_MOVE[] = {
    "Marching.",  "Yes, commander.", "On the double.",   "Moving.",
    "Aye.",       "Forward march.",  "As ordered.",      "Left, right, left.",
    "Formation!", "Understood.",     "Taking position.",
};

// Both members are views, the name of a string literal and the span of one of the arrays above.
// Those last for the whole program, which is why lines() can hand out the span without a copy.
struct Table {
    std::string_view name;
    std::span<const char* const> lines;
};

// The names are the keys that say() looks up, so renaming one silences callers that still pass the
// old word. The order here is also the order of categories(). A name entered twice would be listed
// twice, but only its first table would be found.
constexpr std::array TABLES{
    Table{"move", MOVE},
    Table{"wood", WOOD},
    Table{"food", FOOD},
    Table{"gold", GOLD},
    Table{"stone", STONE},
    Table{"build", BUILD},
    Table{"repair", REPAIR},
    Table{"farm", FARM},
    Table{"attack", ATTACK},
    Table{"hurt", HURT},
    Table{"soldier_hurt", SOLDIER_HURT},
    Table{"tower", TOWER},
    Table{"tower_kill", TOWER_KILL},
    Table{"convert", CONVERT},
    Table{"relic", RELIC},
    Table{"soldier_move", SOLDIER_MOVE},
};

// Built at compile time from TABLES and sized by it, so a new entry there is enough to keep the
// two in step. It outlives every caller, so categories() may return a span over it.
constexpr std::array<std::string_view, TABLES.size()> NAMES = [] {
    std::array<std::string_view, TABLES.size()> n{};
    for (size_t i = 0; i < TABLES.size(); ++i) n[i] = TABLES[i].name;
    return n;
}();

}  // namespace

// The comparison is exact: "Move" matches nothing, since case counts, and gets the empty span on
// which say() shows no bubble.
std::span<const char* const> Chatter::lines(std::string_view category) {
    for (const Table& t : TABLES) {
        if (t.name == category) return t.lines;
    }
    return {};
}

std::span<const std::string_view> Chatter::categories() { return NAMES; }

}  // namespace quill
