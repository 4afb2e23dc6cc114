/*
 * Checks that a Result holds either a value or an error message, and that Status and Refusal
 * report success or failure without carrying a value. Two small helpers, one returning a Result
 * and one a Status, produce both outcomes.
 */
#include "engine/result.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/refusal.h"

namespace quill {
namespace {

Result<int> half(int n) {
    if (n % 2) return fail("odd: " + std::to_string(n));
    return n / 2;
}

Status check(bool good) {
    if (!good) return fail("bad");
    return {};
}

TEST(Result, CarriesAValueOrItsMessage) {
    auto a = half(8);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(*a, 4);
    EXPECT_EQ(a.error(), "");
    auto b = half(3);
    EXPECT_FALSE(b);
    EXPECT_EQ(b.error(), "odd: 3");
    EXPECT_EQ(b.value_or(-1), -1);

    EXPECT_TRUE(check(true).ok());
    EXPECT_EQ(check(false).error(), "bad");

    // Move-only values and a failure passed up unchanged.
    auto up = [](bool good) -> Result<std::unique_ptr<int>> {
        if (!good) return check(false).failure();
        return std::make_unique<int>(7);
    };
    // The first star reaches the unique_ptr inside the Result, the second the int it owns.
    EXPECT_EQ(**up(true), 7);
    EXPECT_EQ(up(false).error(), "bad");

    // A string value is never mistaken for a failure.
    Result<std::string> s = std::string("");
    EXPECT_TRUE(s.ok());
}

TEST(Refusal, EmptyMeansGoAhead) {
    EXPECT_TRUE(Refusal().ok());
    auto r = Refusal::because("Needs %s", {"Feudal Age"});
    EXPECT_TRUE(r.refused());
    // The placeholder stays unfilled; its argument is kept separately.
    EXPECT_EQ(r.reason(), "Needs %s");
    EXPECT_EQ(r.args().at(0), "Feudal Age");
}

}  // namespace
}  // namespace quill
