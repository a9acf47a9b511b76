/*
 * Checks the small building blocks of the engine core: events, math helpers, random numbers,
 * curves and noise. Most tests call a helper directly with chosen inputs and compare exact or
 * nearly exact results. Only the owned subscription needs a world, because its end is tied to a
 * component's destruction.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/core/app.h"
#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/testing/world.h"

using namespace engine;

// Handlers run in subscription order over a snapshot. raise(1) logs 1 and drops second, and the
// nested raise(2) logs 2 and lets adder subscribe late. Neither snapshot holds late, so seen is
// {1, 2}.
TEST(EventTest, HandlersMayUnsubscribeAndSubscribeWhileRaising) {
    Event<int> ev;
    std::vector<int> seen;
    Subscription second;
    Subscription first = ev.subscribe([&](int v) {
        seen.push_back(v);
        second.unsubscribe();     // removed during the raise: must not run now
        if (v == 1) ev.raise(2);  // raising again from a handler works over a new snapshot
    });
    second = ev.subscribe([&](int v) { seen.push_back(100 + v); });
    Subscription late;
    Subscription adder = ev.subscribe([&](int) {
        if (!late.active()) late = ev.subscribe([&](int v) { seen.push_back(1000 + v); });
    });
    ev.raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    seen.clear();
    // Assigning an empty Subscription ends the old one, so raise(3) reaches adder, which adds
    // nothing more, and late, which logs 1003.
    first = Subscription();
    ev.raise(3);
    EXPECT_EQ(seen, (std::vector<int>{1003}));
}

TEST(EventTest, OwnedSubscriptionEndsWithItsComponent) {
    engine::testing::World world;
    Event<> ev;
    int calls = 0;
    Object& o = world.app().createObject("o");
    struct C : Component {};
    C& c = o.addComponent<C>();
    ev.subscribe(c, [&] { ++calls; });
    ev.raise();
    world.app().destroy(o);
    // The component goes at the end of this step and takes its handler with it, so the second
    // raise adds no call.
    world.step();
    ev.raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ev.count(), 0u);
}

TEST(MathTest, RoundHalfToEvenAndSaturation) {
    struct Case {
        float in;
        int out;
    };
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, while 0.5 and -0.5 give 0.
    for (Case c : {Case{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}})
        EXPECT_EQ(math::roundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(math::saturateToInt(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(math::saturateToInt(-1e30), std::numeric_limits<int>::min());
    EXPECT_EQ(math::saturateToInt(std::nan("")), 0);
    EXPECT_EQ(math::moveTowards(0.f, 10.f, 3.f), 3.f);
    // 9 + 3 would overshoot to 12, so the result stops at the target, 10.
    EXPECT_EQ(math::moveTowards(9.f, 10.f, 3.f), 10.f);
    Color c = Color::fromHSV(1.f / 3.f, 1.f, 1.f);
    EXPECT_NEAR(c.g, 1.f, 1e-5);
    EXPECT_NEAR(c.r, 0.f, 1e-5);
}

TEST(MathTest, ApproximatelyIsRelativeDownToTheDenormalFloor) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool same;
    };
    // The tolerance grows with the values: at 20 a millionth is 0.00002, so a gap of 0.0001 is too
    // wide. Close to zero a fixed floor of 8 denormals takes over.
    const Case cases[] = {
        {1.f, 1.f + 5e-7f, true},   // within a millionth
        {1.f, 1.f + 2e-6f, false},  // beyond it
        {1e-7f, 1.05e-7f, false},   // both under the old 9.5e-7 floor, 5 % apart
        {1e-7f, 1e-7f, true},
        {0.f, 7.f * tiny, true},          // under 8 denormals
        {0.f, 8.f * tiny, false},         // at the floor: not below it
        {5.f * tiny, 12.f * tiny, true},  // 7 apart
        {0.f, 1e-43f, false},
        {-20.f, -20.f, true},
        {20.f, 20.0001f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math::approximately(c.a, c.b), c.same) << c.a << " vs " << c.b;
        EXPECT_EQ(math::approximately(c.b, c.a), c.same) << "symmetric: " << c.b << " vs " << c.a;
    }
}

TEST(RandomTest, RangesAndReseeding) {
    Random r(12345);
    std::set<int> ints;
    // Started at the wrong ends so that the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        // The int range leaves out its upper bound, giving 0, 1 or 2, while the float range may
        // return its upper bound.
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ints.insert(v);
        float f = r.range(2.f, 4.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LE(f, 4.f);
        float u = r.value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        ASSERT_LE(r.insideUnitCircle().length(), 1.0001f);
        ASSERT_LE(r.insideUnitSphere().length(), 1.0001f);
    }
    EXPECT_EQ(ints.size(), 3u);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    // An empty int range returns its bound.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.nextUInt(), b.nextUInt());
}

TEST(CurveTest, EaseInOutAndNoise) {
    AnimationCurve c = AnimationCurve::easeInOut(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(c.evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(c.evaluate(1), 10);
    // A straight line would already be at 1.0 here.
    EXPECT_LT(c.evaluate(0.1f), 1.0f) << "slow start";
    // Past the last key the curve holds its end value.
    EXPECT_FLOAT_EQ(c.evaluate(2), 10);
    for (float x = -3; x < 3; x += 0.37f)
        for (float y = -3; y < 3; y += 0.41f) {
            float n = math::perlinNoise(x, y);
            ASSERT_GE(n, 0.f);
            ASSERT_LE(n, 1.f);
        }
}
