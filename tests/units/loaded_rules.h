#pragma once
#include <gtest/gtest.h>

#include "../core/rules_doc.h"
#include "../core/town_rules.h"
#include "core/defs.h"
#include "core/rules.h"

namespace quill::test {

// The town rules loaded for the life of a test, before its map is made, as
// the app loads them; the fixed definitions come back to their defaults
// after.
struct LoadedRules {
    explicit LoadedRules(const RulesDoc& rules = town()) {
        Defs::restore_defaults();
        EXPECT_TRUE(Rules::instance().load_from(rules.doc));
    }
    ~LoadedRules() {
        Rules::instance().clear();
        Defs::restore_defaults();
    }
    LoadedRules(const LoadedRules&) = delete;
    LoadedRules& operator=(const LoadedRules&) = delete;
};

}  // namespace quill::test
