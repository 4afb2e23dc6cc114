/*
 * Drives timers with a hand-moved clock, so that seconds or minutes pass without waiting. A test
 * advances the clock and then calls tree.frame, during which a due timer emits timeout to the
 * connected handlers. The current clock is a shared global, so ClockScope has to outlive the
 * frames that read it.
 */
#include "engine/timer.h"

#include <gtest/gtest.h>

#include "engine/manual_clock.h"
#include "engine/scene_tree.h"
#include "engine/system_clock.h"

namespace quill {
namespace {

// Installs a manual clock for one test.
struct ClockScope {
    ManualClock clock;
    ClockScope() { Clock::set_current(&clock); }
    // Null brings back the system clock, as the end of the first test checks.
    ~ClockScope() { Clock::set_current(nullptr); }
};

TEST(Clock, CurrentIsInjectableAndMonotonic) {
    {
        ClockScope scope;
        EXPECT_EQ(&Clock::current(), &scope.clock);
        scope.clock.advance(1.5);
        scope.clock.advance(-3.0);  // ignored
        EXPECT_EQ(Clock::current().now_us(), 1'500'000);
        EXPECT_EQ(Clock::current().now_ms(), 1500);
    }
    SystemClock sys;
    int64_t a = sys.now_us();
    EXPECT_GE(sys.now_us(), a);
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::current()), nullptr);
}

TEST(Timer, RepeatsFromTheClockAndFiresOncePerLateFrame) {
    ClockScope scope;
    SceneTree tree;
    auto* t = tree.root().emplace_child<Timer>(0.5);
    int fired = 0;
    Connection c = t->timeout.connect([&] { ++fired; });
    t->start();
    for (int i = 0; i < 20; ++i) {  // 2 s in 0.1 s frames
        scope.clock.advance(0.1);
        tree.frame(0.1);
    }
    EXPECT_EQ(fired, 4);
    // A 3 s stall is one timeout, then the period starts afresh.
    scope.clock.advance(3.0);
    tree.frame(3.0);
    EXPECT_EQ(fired, 5);
    // A full period remains, as the next timeout is counted from the late frame.
    EXPECT_NEAR(t->time_left(), 0.5, 1e-6);
}

TEST(Timer, OneShotPauseStopAndAutostart) {
    ClockScope scope;
    SceneTree tree;
    auto* once = tree.root().emplace_child<Timer>(120.0, true);
    int fired = 0;
    Connection c = once->timeout.connect([&] { ++fired; });
    once->start();
    scope.clock.advance(100.0);
    // The frame delta is 0, yet 100 of the 120 seconds are gone: the timer measures by the clock,
    // not by the delta.
    tree.frame(0.0);
    EXPECT_NEAR(once->time_left(), 20.0, 1e-6);
    once->set_paused(true);
    scope.clock.advance(50.0);
    tree.frame(0.0);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(once->time_left(), 20.0, 1e-6);
    once->set_paused(false);
    // Paused time does not count: 100 s before the pause and 20 s after it make up the 120.
    scope.clock.advance(20.0);
    tree.frame(0.0);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(once->is_stopped());
    scope.clock.advance(500.0);
    tree.frame(0.0);
    EXPECT_EQ(fired, 1);

    // A handler may restart its own timer.
    Connection again = once->timeout.connect([&] {
        // The final count of 3 needs handlers to run in connection order: the counter above goes
        // first, so fired is 2 (restart), then 3 (no restart). Swapped, a third timeout would make
        // it 4.
        if (fired < 3) once->start(1.0);
    });
    once->start(1.0);
    for (int i = 0; i < 5; ++i) {
        scope.clock.advance(1.0);
        tree.frame(1.0);
    }
    EXPECT_EQ(fired, 3);

    auto* stopped = tree.root().emplace_child<Timer>(1.0);
    int s = 0;
    Connection cs = stopped->timeout.connect([&] { ++s; });
    stopped->start();
    stopped->stop();
    scope.clock.advance(2.0);
    tree.frame(0.0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(stopped->time_left(), 0.0);

    auto* bad = tree.root().emplace_child<Timer>(0.0);
    // A period of zero is refused: start leaves the timer stopped.
    bad->start();
    EXPECT_TRUE(bad->is_stopped());

    // The third argument starts the timer as it joins the tree, with no call to start.
    auto* autos = tree.root().add_child(std::make_unique<Timer>(0.25, false, true));
    EXPECT_FALSE(autos->is_stopped());
}

}  // namespace
}  // namespace quill
