/*
 * Checks that key names and key values map onto each other, that aliases and letter case fold to
 * one key, and that other text gives Unknown. The loop relies on the enum running without gaps
 * from 1 to Minus, so a key placed after Minus would go untested.
 */
#include "engine/input_event.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(KeyNames, EveryKeyRoundTripsAndAliasesFold) {
    for (int i = 1; i <= static_cast<int>(Key::Minus); ++i) {
        auto key = static_cast<Key>(i);
        EXPECT_EQ(key_from_name(key_name(key)), key) << key_name(key);
    }
    EXPECT_EQ(key_name(Key::Back), "back");
    EXPECT_EQ(key_from_name("ESC"), Key::Escape);
    EXPECT_EQ(key_from_name("Return"), Key::Enter);
    EXPECT_EQ(key_from_name("F10"), Key::F10);
    EXPECT_EQ(key_from_name("7"), Key::Num7);
    EXPECT_EQ(key_from_name(""), Key::Unknown);
    EXPECT_EQ(key_from_name("unknown"), Key::Unknown);
    EXPECT_EQ(key_from_name("escape "), Key::Unknown);
}

}  // namespace
}  // namespace quill
