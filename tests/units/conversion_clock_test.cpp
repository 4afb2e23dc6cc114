/*
 * Checks the clock that decides when a conversion takes, by stepping it with seeded random numbers
 * and comparing the time needed with a least and a sure time. Further tests cover the progress it
 * reports and the recharge time that follows.
 */
#include "units/conversion_clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/rng.h"

namespace quill {
namespace {

// Game seconds until the clock takes, stepping 0.05.
double seconds_to_take(bool faith, uint64_t seed) {
    Rng rng(seed);
    ConversionClock c;
    double t = 0.0;
    while (!c.advance(0.05, faith, rng)) t += 0.05;
    // The step that succeeds ends the loop before it is added, so it is counted here: success on
    // the first call gives 0.05.
    return t + 0.05;
}

TEST(ConversionClockTest, TakesBetweenTheLeastAndTheSureTimeWithAndWithoutFaith) {
    const struct {
        bool faith;
        double least, sure;  // game seconds
    } cases[] = {{false, 4.0 / 1.5, 10.0 / 1.5}, {true, 4.0, 10.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faith);
        double earliest = 1e9, latest = 0.0, sum = 0.0;
        constexpr int RUNS = 400;
        for (int i = 0; i < RUNS; ++i) {
            const double t = seconds_to_take(c.faith, uint64_t(i) + 1);
            earliest = std::min(earliest, t);
            latest = std::max(latest, t);
            sum += t;
        }
        // The slack of 0.06 covers one step of 0.05. Without Faith the bound is 2.667 + 0.667 -
        // 0.06 = 3.27 game seconds.
        EXPECT_GE(earliest, c.least + 1.0 / 1.5 - 0.06);  // the first roll comes a clock second after the least
        EXPECT_LE(latest, c.sure + 0.06);
        EXPECT_LT(earliest, c.sure - 0.5);  // rolls do take early
        EXPECT_GT(sum / RUNS, c.least);
    }
    // Against Faith nothing has happened at 3.6 game seconds.
    for (int i = 0; i < 50; ++i) EXPECT_GT(seconds_to_take(true, uint64_t(i) + 7), 3.6);
}

TEST(ConversionClockTest, ProgressAgreesWithTheSureTimeOfTheTarget) {
    ConversionClock c;
    c.t = 6.0;
    // The sure time is 10 clock seconds, or 15 against Faith: 6 / 10 = 0.6 and 6 / 15 = 0.4. Past
    // it progress stays at 1, and a NAN time counts as none.
    EXPECT_DOUBLE_EQ(c.progress(false), 0.6);
    EXPECT_DOUBLE_EQ(c.progress(true), 0.4);
    c.t = 20.0;
    EXPECT_DOUBLE_EQ(c.progress(false), 1.0);
    c.t = NAN;
    EXPECT_DOUBLE_EQ(c.progress(false), 0.0);
    Rng rng(1);
    EXPECT_FALSE(c.advance(NAN, false, rng));
    EXPECT_FALSE(c.advance(-1.0, false, rng));
}

TEST(ConversionClockTest, RechargeTimesByRateAndCivilization) {
    const struct {
        double slot;
        int civ;
        double seconds;
    } cases[] = {{0.0, 1, 41.67}, {0.0, 14, 33.33}, {0.0, 16, 33.33}, {0.0, 17, 33.33},
                 {3.0, 1, 22.22}, {-2.0, 2, 41.67}, {NAN, 17, 33.33}};
    // A slot of zero, below zero or NAN falls back to a rate set by the civilization; 3.0 is used
    // as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.civ);
        EXPECT_NEAR(ConversionClock::recharge_time(ConversionClock::faith_rate(c.slot, c.civ)), c.seconds, 0.01);
    }
    EXPECT_NEAR(ConversionClock::recharge_time(0.0), 41.67, 0.01);  // never a division by zero
}

}  // namespace
}  // namespace quill
