/*
 * Exercises callbacks and weak handles while the things they refer to change or disappear. Signal
 * slots are lambdas that record their calls in locals, and some of them disconnect, connect, emit
 * again or destroy the signal in the middle of an emit. The Ref tests end a tracked object's life
 * and check that handles to it turn empty and stay so, also after conversion between base and
 * derived.
 */
#include "engine/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/tracked.h"

namespace quill {
namespace {

TEST(Signal, ConnectionsDisconnectWhenDestroyedOrAsked) {
    Signal<int, const std::string&> sig;
    std::vector<std::string> got;
    Connection a = sig.connect([&](int n, const std::string& s) { got.push_back("a" + std::to_string(n) + s); });
    {
        // b goes out of scope at the end of this block, which disconnects it before the second
        // emit.
        Connection b = sig.connect([&](int n, const std::string&) { got.push_back("b" + std::to_string(n)); });
        sig.emit(1, "x");
    }
    sig.emit(2, "y");
    EXPECT_TRUE(a.connected());
    a.disconnect();
    EXPECT_FALSE(a.connected());
    sig.emit(3, "z");
    EXPECT_EQ(got, (std::vector<std::string>{"a1x", "b1", "a2y"}));

    // Moving a connection keeps one slot; assigning over one ends the old.
    int hits = 0;
    Connection c = sig.connect([&](int, const std::string&) { ++hits; });
    Connection d = std::move(c);
    sig.emit(0, "");
    // The new slot is connected and then takes the place of the old one in d, so this emit adds 10
    // to the earlier 1 and the total is 11.
    d = sig.connect([&](int, const std::string&) { hits += 10; });
    sig.emit(0, "");
    EXPECT_EQ(hits, 11);
    EXPECT_EQ(sig.slot_count(), 1u);
    // After release the slot still fires without a Connection to hold it: 11 + 10 = 21.
    d.release();
    sig.emit(0, "");
    EXPECT_EQ(hits, 21);
}

TEST(Signal, EmitToleratesChangesFromSlots) {
    Signal<> sig;
    std::vector<int> order;
    // These live outside the slots because the first slot changes them by reference. A local
    // Connection in place of late would disconnect the new slot as soon as the lambda returned.
    Connection first, second, third, late;
    first = sig.connect([&] {
        order.push_back(1);
        first.disconnect();  // itself
        third.disconnect();  // one not yet called
        late = sig.connect([&] { order.push_back(4); });
    });
    second = sig.connect([&] { order.push_back(2); });
    third = sig.connect([&] { order.push_back(3); });
    sig.emit();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));  // new slot not called in this emit
    order.clear();
    sig.emit();
    // The first and third slots are gone for good, and the slot added during the previous emit now
    // runs after the older one.
    EXPECT_EQ(order, (std::vector<int>{2, 4}));
}

TEST(Signal, SlotMayDestroyTheSignal) {
    auto sig = std::make_unique<Signal<>>();
    int calls = 0;
    Connection a = sig->connect([&] {
        ++calls;
        // The signal dies while its own emit is still running, so emit must not touch the Signal
        // object once a slot has returned.
        sig.reset();
    });
    Connection b = sig->connect([&] { ++calls; });
    sig->emit();
    EXPECT_EQ(calls, 1);  // the rest were disconnected with the signal
    EXPECT_FALSE(b.connected());
}

TEST(Signal, NestedEmitSeesTheSameSlots) {
    Signal<int> sig;
    std::vector<int> seen;
    // Each call emits one level deeper until depth 2, so the same slot is entered three times
    // before the outer emit returns.
    Connection c = sig.connect([&](int depth) {
        seen.push_back(depth);
        if (depth < 2) sig.emit(depth + 1);
    });
    sig.emit(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

struct Thing : Tracked {
    int value = 0;
};
struct Special : Thing {};

TEST(Ref, GoesInvalidAndNeverAliasesANewerObject) {
    // Declared outside the block so that it outlives the object it refers to.
    Ref<Thing> stale;
    {
        Thing t;
        t.value = 7;
        stale = Ref<Thing>(t);
        Ref<Thing> copy = stale;
        EXPECT_TRUE(copy.valid());
        EXPECT_EQ(copy->value, 7);
        EXPECT_TRUE(copy == stale);
    }
    EXPECT_FALSE(stale.valid());
    EXPECT_EQ(stale.get(), nullptr);
    // Fill the same memory with new objects: the stale handle stays empty.
    for (int i = 0; i < 50; ++i) {
        auto fresh = std::make_unique<Thing>();
        Ref<Thing> r(fresh.get());
        EXPECT_FALSE(stale.valid());
        EXPECT_FALSE(r == stale);
    }
    // A copied object has its own identity.
    Thing a;
    Ref<Thing> ra(a);
    Thing b = a;
    Ref<Thing> rb(b);
    EXPECT_FALSE(ra == rb);
}

TEST(Ref, ConvertsAndCastsBetweenBaseAndDerived) {
    auto s = std::make_unique<Special>();
    Ref<Special> rs(s.get());
    Ref<Thing> rt = rs;
    EXPECT_EQ(rt.get(), s.get());
    EXPECT_EQ(rt.cast<Special>().get(), s.get());
    Thing plain;
    // The cast checks the object's real type: a plain Thing gives an empty handle, not a wrongly
    // typed one.
    EXPECT_FALSE(Ref<Thing>(plain).cast<Special>().valid());
    s.reset();
    // The converted handle follows the same object as rs, so it turns empty as well.
    EXPECT_FALSE(rt.valid());
    EXPECT_FALSE(Ref<Thing>(nullptr).valid());
}

}  // namespace
}  // namespace quill
