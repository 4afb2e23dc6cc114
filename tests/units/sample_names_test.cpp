#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/defs.h"
#include "core/rules.h"
#include "lang/lang.h"
#include "lang/lang_es.h"
#include "lang/lang_pt.h"
#include "sample_store.h"

namespace quill {
namespace {

// The names of the imported rules and of the fixed definitions read in the
// chosen language where the table lists them, in English where it does not,
// and follow every switch.
TEST(SampleNames, ShownInTheChosenLanguageWhereTheTableListsThem) {
    ASSERT_TRUE(test::SampleStore::load());
    Lang& lang = Lang::instance();
    lang.start();
    const Rules& rules = Rules::instance();
    const struct {
        const char* code;
        std::span<const std::pair<std::string_view, std::string_view>> ui;
    } languages[] = {{"es", LangEs::UI}, {"pt", LangPt::UI}, {"es", LangEs::UI}};
    std::set<std::string> unlisted;
    std::size_t listed = 0;
    for (const auto& l : languages) {
        SCOPED_TRACE(l.code);
        lang.set_language(l.code, false);
        const std::map<std::string_view, std::string_view> table(l.ui.begin(), l.ui.end());
        auto check = [&](const std::string& name, const std::string& english) {
            if (english.empty()) return;
            auto it = table.find(english);
            if (it == table.end()) {
                unlisted.insert(english);
                EXPECT_EQ(name, english);
            } else {
                ++listed;
                EXPECT_EQ(name, it->second) << english;
            }
        };
        for (const UnitRow& u : rules.units()) check(u.name, u.name_en);
        for (const TechRow& t : rules.techs()) check(t.name, t.name_en);
        for (const RulesTables::CivInfo& c : rules.civ_info()) check(c.name, c.name_en);
        EXPECT_EQ(Defs::building("tc")->levels[3].name, table.at("Imperial Town Center"));
        EXPECT_EQ(Defs::building("gate")->name, table.at("Gate"));
    }
    // Every civilization and the common units are listed.
    for (const char* english : {"Britons", "Koreans", "Villager", "Man-at-Arms", "Loom", "Castle"}) {
        EXPECT_FALSE(unlisted.contains(english)) << english;
    }
    EXPECT_GT(listed, 3 * 200u);
    lang.set_language("en", false);
    EXPECT_EQ(rules.civ_info().front().name, "Britons");
    test::SampleStore::unload();
}

}  // namespace
}  // namespace quill
