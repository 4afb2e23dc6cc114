/*
 * Runs the script parser over short texts and compares what it keeps, reads, loads and reports. A
 * text passes through the preprocessor, then the reader, which makes nested values, and then the
 * top-level forms, which define constants, add rules or load further scripts. Results are mostly
 * compared as printed strings, next to the list of errors, because bad input is reported there
 * while parsing goes on.
 */
#include "ai/ai_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/rng.h"

namespace quill {
namespace {

std::string printed(const std::vector<AiValue>& forms) {
    std::string s;
    for (const AiValue& f : forms) s += f.print() + "|";
    return s;
}

// Gives one string for all rules in load order, each as script number, conditions, "=>", actions
// and "|". A rule of script 60027 with one condition and no action reads "60027:(goal 1 6)=>|".
std::string printed_rules(const AiParser& p) {
    std::string s;
    for (const AiRule& r : p.rules()) {
        s += std::to_string(r.file) + ":";
        for (const AiValue& c : r.conditions) s += c.print();
        s += "=>";
        for (const AiValue& a : r.actions) s += a.print();
        s += "|";
    }
    return s;
}

struct Parse {
    // Must stay above parser: members are initialised in the order they are declared, and the
    // constructor hands rng to the parser.
    Rng rng{7};
    AiParser parser;
    explicit Parse(std::map<int, std::string> texts, std::set<std::string, std::less<>> defines = {"A"})
        : parser(std::move(texts), std::move(defines), rng) {}
};

TEST(AiParser, PreprocessorDirectivesWithAndWithoutCarriageReturnsAndTabs) {
    struct Case {
        const char* text;
        const char* kept;
    };
    // Directive lines vanish, known or not, and all three kinds of line end come out as a newline.
    // In the nested case the outer condition is off, so the inner #else must not switch z on. In
    // the sixth case nothing is open: the first #end-if is passed over, but from the #else on
    // nothing is kept, not even z after the next #end-if. Names are case-sensitive, and a missing
    // name counts as not defined.
    const Case cases[] = {
        {"x\n#load-if-defined A\ny\n#else\nz\n#end-if\nw", "x\ny\nw"},
        {"x\r\n#load-if-defined A\r\ny\r\n#else\r\nz\r\n#end-if\r\nw", "x\ny\nw"},
        {"x\r#load-if-defined\tA\r\ty\r#end-if\rw", "x\n\ty\nw"},
        {"#load-if-not-defined A\ny\n#else\nz\n#end-if", "z"},
        {"#load-if-defined B\n#load-if-defined A\ny\n#else\nz\n#end-if\nq\n#else\nr\n#end-if", "r"},
        {"  #end-if\nx\n#else\ny\n#end-if\nz", "x"},
        {"#load-if-defined a\ny\n#end-if\nz", "z"},
        {"#load-if-defined\ny\n#end-if\nz", "z"},
        {"#unknown\nx\n#\ny", "x\ny"},
    };
    for (const Case& c : cases) {
        Parse p({});
        EXPECT_EQ(p.parser.preprocess(c.text), c.kept) << c.text;
    }
}

TEST(AiParser, ReaderValuesAndErrors) {
    struct Case {
        const char* text;
        const char* forms;
        std::vector<std::string> errors;
    };
    // Whole numbers are normalised (+5 to 5, 007 to 7) and held at the 64-bit limits. A semicolon
    // hides the rest of its line, but inside quotes it is text, as is a bracket. Words and strings
    // outside any list are dropped without an error. A list left open is dropped whole and
    // reported once, even with two brackets missing.
    const Case cases[] = {
        {"(a +5 -3 007 1.5 1e3 + - \"B c\") x \"y\"", "(a 5 -3 7 1.5 1e3 + - \"B c\")|", {}},
        {"(a 99999999999999999999 -99999999999999999999)", "(a 9223372036854775807 -9223372036854775808)|", {}},
        {"(a ; (b\n c)(d(e)f)", "(a c)|(d (e) f)|", {}},
        {"(a \"x;y)\" b) )", "(a \"x;y)\" b)|", {"unbalanced )"}},
        {"(a (b", "", {"unbalanced ("}},
        {"(a \"open", "", {"unbalanced ("}},
        {"(a\tb\rc)", "(a b c)|", {}},
    };
    for (const Case& c : cases) {
        Parse p({});
        EXPECT_EQ(printed(p.parser.read(c.text)), c.forms) << c.text;
        EXPECT_EQ(p.parser.errors(), c.errors) << c.text;
    }
    Parse p({});
    std::vector<AiValue> v = p.parser.read("(x 5 1.5)");
    ASSERT_EQ(v.size(), 1u);
    // The printed form cannot show the kind, so it is checked directly: 5 is a number, while 1.5
    // stays a word.
    EXPECT_EQ(v[0].items[1].kind, AiValue::Kind::Int);
    EXPECT_EQ(v[0].items[2].kind, AiValue::Kind::Word);
}

TEST(AiParser, NestingPastTheCapIsRefusedWithItsOwnError) {
    const int cap = AiParser::MAX_DEPTH;
    std::string ok = std::string(std::size_t(cap), '(') + std::string(std::size_t(cap), ')');
    // The overlong form is dropped whole with a single error, and reading resumes after its last
    // bracket, so both neighbours survive.
    std::string deep = "(keep)" + std::string(100000, '(') + std::string(100000, ')') + "(after)";
    Parse p({});
    EXPECT_EQ(p.parser.read(ok).size(), 1u);
    EXPECT_TRUE(p.parser.errors().empty());
    EXPECT_EQ(printed(p.parser.read(deep)), "(keep)|(after)|");
    EXPECT_EQ(p.parser.errors(), std::vector<std::string>{"nesting deeper than 128 levels"});
}

TEST(AiParser, ConstantsRulesAndTheirSubstitution) {
    // A constant's name is replaced anywhere but at the head of a list or in quotes: (goal goal c)
    // becomes (goal 9 5). A value is fixed when it is defined, so d stays 5 after c becomes 6, and
    // only later rules see the 6. A second "=>" is skipped and what follows it still counts as
    // actions. Malformed defconst forms, the empty list and the bare x pass without an error.
    Parse p({{60027, "(defconst c 5)(defconst goal 9)(defconst d c)(defconst l (x c))\n"
                     "(defrule (goal goal c) (not (goal 1 \"c\")) => (set-goal goal d) => (y l))\n"
                     "(defconst c 6)(defrule (goal 1 c))(defrule)\n"
                     "(defconst)(defconst 5 6)"},
             {60026, "(frobnicate 1) (3) () x"}});
    EXPECT_EQ(p.parser.load_all(), 3);
    EXPECT_EQ(printed_rules(p.parser),
              "60027:(goal 9 5)(not (goal 1 \"c\"))=>(set-goal 9 5)(y (x 5))|60027:(goal 1 6)=>|60027:=>|");
    EXPECT_EQ(p.parser.rules()[2].id, 2);
    EXPECT_EQ(p.parser.consts().at("d"), AiValue::integer(5));
    EXPECT_EQ(p.parser.errors(),
              (std::vector<std::string>{"unknown top-level form: frobnicate", "unknown top-level form: 3"}));
}

TEST(AiParser, ConstantsThatGrowPastTheCapsDropTheirFormWithAnError) {
    // Each constant doubles the one before: without a bound this is 2^40 values.
    std::string text = "(defconst c0 (x))";
    for (int k = 1; k <= 40; ++k)
        text += "(defconst c" + std::to_string(k) + " (x c" + std::to_string(k - 1) + " c" + std::to_string(k - 1) +
                "))";
    // Each constant nests one deeper than the one before.
    text += "(defconst n0 (x))";
    for (int k = 1; k <= 200; ++k) text += "(defconst n" + std::to_string(k) + " (x n" + std::to_string(k - 1) + "))";
    text += "(defrule (true) => (a c40))(defrule (true) => (a n199))(defrule (true) => (a c10))";
    Parse p({{60027, text}});
    p.parser.load(60027);
    // Constants past the caps are never defined (their names stay words),
    // so every rule stays within them.
    ASSERT_EQ(p.parser.rules().size(), 3u);
    for (const AiRule& r : p.parser.rules()) {
        const std::string s = r.actions[0].print();
        int depth = 0, deepest = 0;
        for (char ch : s) {
            depth += ch == '(' ? 1 : ch == ')' ? -1 : 0;
            deepest = std::max(deepest, depth);
        }
        // Brackets in the printed action show its depth, and spaces stand in for its number of
        // values, as they separate the items of a list.
        EXPECT_LE(deepest, AiParser::MAX_DEPTH + 1);
        EXPECT_LE(std::size_t(std::count(s.begin(), s.end(), ' ')), AiParser::MAX_VALUES);
    }
    const std::string c10 = p.parser.rules()[2].actions[0].print();
    // Each step holds two copies of the last plus one x: 1, 3, 7 and so on, which is 2^11 - 1 =
    // 2047 for c10.
    EXPECT_EQ(std::count(c10.begin(), c10.end(), 'x'), 2047);
    ASSERT_FALSE(p.parser.errors().empty());
    EXPECT_EQ(p.parser.errors()[0], "constants make a form of script 60027 nest deeper than 128 levels or hold more "
                                    "than 65536 values");
}

TEST(AiParser, LoadChainsCyclesDoubleLoadsAndNames) {
    // A load puts the other script's rules in at that very place: e1, then r1 and g, then r2, and
    // e2 last. A script already loaded or still being loaded is skipped silently, which ends the
    // cycle from 60019 back to 60001. A load without a quoted name is ignored as well.
    Parse p({{60027, "(defrule (c))"},
             {60026, "(defrule (e1))(load \"AI Vorlaund Rules\")(defrule (e2))(load \"vorlaund gather\")"
                     "(load \"no such\tscript\")(load \"vorlaund market\")(load word)"},
             {60001, "(defrule (r1))(load \"vorlaund gather\")(defrule (r2))"},
             {60019, "(defrule (g))(load \"randomgame\")(load \"ai vorlaund rules\")"}});
    EXPECT_EQ(p.parser.load_all(), 6);
    EXPECT_EQ(printed_rules(p.parser), "60027:(c)=>|60026:(e1)=>|60001:(r1)=>|60019:(g)=>|60001:(r2)=>|60026:(e2)=>|");
    EXPECT_EQ(p.parser.loaded(), (std::vector<int>{60027, 60026, 60001, 60019}));
    // The tab is gone from the quoted name, which joins the two words. The second script has a
    // known name but no text.
    EXPECT_EQ(p.parser.errors(),
              (std::vector<std::string>{"unknown script name: no suchscript", "script 60017 is not available"}));
}

TEST(AiParser, WeightedRandomLoadsFollowTheGenerator) {
    const std::map<int, std::string> base = {{60027, ""},
                                             {60025, "(defrule (rush))"},
                                             {60007, "(defrule (supplement))"},
                                             {60012, "(defrule (tower))"}};
    auto chosen = [&](const std::string& entry, uint64_t seed) {
        std::map<int, std::string> t = base;
        t[60026] = entry;
        Rng rng(seed);
        // A second generator with the same seed, which the parser does not touch, lets the caller
        // repeat the parser's first draw.
        Rng copy(seed);
        AiParser parser(t, {}, rng);
        parser.load_all();
        std::string s = printed_rules(parser);
        return std::make_pair(s, copy);
    };
    const std::string three = "(load-random 40 \"vorlaund rush\" 35 \"vorlaund supplement\" 25 \"vorlaund tower\" 9)";
    std::set<std::string> seen;
    for (uint64_t seed = 0; seed < 20; ++seed) {
        auto [rules, rng] = chosen(three, seed);
        // Weights 40, 35 and 25 split the roll into 1-40, 41-75 and 76-100. The 9 at the end has
        // no script name and must not count, or the draw would run to 109 and no longer match this
        // one.
        const int64_t roll = rng.randi_range(1, 100);
        EXPECT_EQ(rules, roll <= 40   ? "60025:(rush)=>|"
                         : roll <= 75 ? "60007:(supplement)=>|"
                                      : "60012:(tower)=>|")
            << seed;
        EXPECT_EQ(rules, chosen(three, seed).first);
        seen.insert(rules);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Weights that add up to zero load nothing.
    EXPECT_EQ(chosen("(load-random 0 \"vorlaund rush\" 0 \"vorlaund tower\")", 3).first, "");
    EXPECT_EQ(chosen("(load-random 1 \"vorlaund rush\" x \"vorlaund tower\")", 3).first, "60025:(rush)=>|");
    // The sum of these two weights does not fit in a signed 64-bit number, yet one of the scripts
    // must still be chosen.
    EXPECT_EQ(chosen("(load-random 9223372036854775807 \"vorlaund rush\" 9223372036854775807 \"vorlaund tower\")", 3)
                  .first.empty(),
              false);
}

TEST(AiParser, QuotedScriptTextLosesControlCharactersAndIsCut) {
    // Only the control characters go; the printable "[2J" after the escape character stays.
    EXPECT_EQ(AiParser::quote("a\x1b[2Jb\nc\x7f"), "a[2Jbc");
    const std::string cut = AiParser::quote(std::string(500, 'x'));
    EXPECT_EQ(cut, std::string(AiParser::MAX_QUOTE, 'x') + "...");
    Parse p({{60027, "(" + std::string(300, 'z') + "\x07)"}});
    p.parser.load(60027);
    ASSERT_EQ(p.parser.errors().size(), 1u);
    EXPECT_LE(p.parser.errors()[0].size(), 130u);
    EXPECT_EQ(p.parser.errors()[0].find('\x07'), std::string::npos);
}

}  // namespace
}  // namespace quill
