#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/assets.h"
#include "core/defs.h"
#include "core/game_data.h"
#include "core/rules.h"
#include "support/sample_copy.h"

namespace quill::test {

// The store the shared sample copy imports to, with its rules and pictures
// loaded as the app loads them: before a scenario's map is made, and put
// away after it.
struct SampleStore {
    static ::testing::AssertionResult load() {
        const SampleCopy& sample = SampleCopy::shared();
        if (!sample.ok()) return ::testing::AssertionFailure() << sample.error();
        ::unsetenv("STC_DATA");
        GameData::set_packed_dir_for_test(sample.store());
        GameData::rescan();
        Rules::instance().reload();
        if (!Rules::instance().loaded()) return ::testing::AssertionFailure() << "the sample rules did not load";
        Assets::instance().load_all();
        return ::testing::AssertionSuccess();
    }
    static void unload() {
        Rules::instance().clear();
        Defs::restore_defaults();
        GameData::set_packed_dir_for_test({});
        GameData::rescan();
    }
};

}  // namespace quill::test
