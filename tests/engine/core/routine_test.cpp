/*
 * Starts coroutines on a component inside a stepped test world and checks the frame on which they
 * resume, end or are stopped. Runner's routines push the current frame number into marks, and its
 * nested child pushes negative numbers, so one vector shows both timing and order. Each test
 * starts its work, steps the world a known number of frames, then reads marks, a captured variable
 * or the count of running routines. Where a wait is given in seconds and checked by frame, the
 * world is built with 0.1 so that seconds convert to frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/app.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

struct Runner : Component {
    std::vector<long> marks;
    Routine child() {
        marks.push_back(-1);
        co_await nextFrame();
        marks.push_back(-2);
    }
    // With frames of 0.1 the marks come out as 0, 5, 6, -1, -2, 7: the half second ends on frame
    // 5, the child starts on frame 6, and the last mark shares frame 7 with the child's end.
    Routine waits() {
        marks.push_back(time().frameCount);
        co_await wait(0.5f);
        marks.push_back(time().frameCount);
        co_await nextFrame();
        marks.push_back(time().frameCount);
        co_await child();
        marks.push_back(time().frameCount);
    }
    Routine forever() {
        for (;;) {
            marks.push_back(time().frameCount);
            co_await nextFrame();
        }
    }
};

TEST(RoutineTest, WaitsResumeOnTheRightFrames) {
    engine::testing::World world(0.1f);
    Runner& r = world.app().createObject("r").addComponent<Runner>();
    r.startRoutine(r.waits());
    ASSERT_EQ(r.marks.size(), 1u) << "runs at once until its first wait";
    EXPECT_EQ(r.marks[0], 0);
    world.step(4);
    EXPECT_EQ(r.marks.size(), 1u);
    world.step();  // time reaches 0.5 on frame 5
    ASSERT_EQ(r.marks.size(), 2u);
    EXPECT_EQ(r.marks[1], 5);
    world.step();
    EXPECT_EQ(r.marks[2], 6);
    EXPECT_EQ(r.marks[3], -1) << "a nested routine starts in the same frame";
    world.step();
    ASSERT_EQ(r.marks.size(), 6u);
    EXPECT_EQ(r.marks[4], -2);
    EXPECT_EQ(r.marks[5], 7) << "the parent resumes as soon as the child ends";
}

TEST(RoutineTest, StopsByHandleAndWithItsObject) {
    engine::testing::World world;
    Object& o = world.app().createObject("r");
    Runner& r = o.addComponent<Runner>();
    RoutineHandle h = r.startRoutine(r.forever());
    world.step(2);
    // One mark is made inside startRoutine and one more on each of the two frames, which gives 3.
    EXPECT_EQ(r.marks.size(), 3u);
    r.stopRoutine(h);
    world.step(2);
    EXPECT_EQ(r.marks.size(), 3u);

    // This start adds the fourth mark at once. The object is active again before the next step, so
    // a routine that was merely paused would push the count past 4.
    r.startRoutine(r.forever());
    o.setActive(false);
    o.setActive(true);
    world.step(2);
    EXPECT_EQ(r.marks.size(), 4u) << "deactivation stopped the routine for good";

    r.startRoutine(r.forever());
    world.app().destroy(o);
    world.step(3);
    EXPECT_EQ(world.app().routines().runningCount(), 0u);
}

TEST(RoutineTest, InvokeByNameAndCancel) {
    engine::testing::World world(0.1f);
    Runner& r = world.app().createObject("r").addComponent<Runner>();
    int calls = 0;
    // The delay of 0.3 falls between the two checks, at 0.2 and 0.4. Had the cancelled call run as
    // well, calls would be 101.
    r.invoke("Spawn", 0.3f, [&] { ++calls; });
    r.invoke("Other", 0.3f, [&] { calls += 100; });
    EXPECT_TRUE(r.isInvoking("Spawn"));
    r.cancelInvoke("Other");
    world.step(2);
    EXPECT_EQ(calls, 0);
    world.step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(r.isInvoking("Spawn"));
}

TEST(RoutineTest, WaitUntilAndRealTime) {
    engine::testing::World world(0.1f);
    world.app().time().timeScale = 0.5f;
    bool flag = false;
    long resumedAt = -1, realAt = -1;
    Runner& r = world.app().createObject("r").addComponent<Runner>();
    // A coroutine lambda reads its captures through the closure object, so the closure is held in
    // a named local that outlives the last resume.
    auto until = [&]() -> Routine {
        co_await waitUntil([&] { return flag; });
        resumedAt = r.time().frameCount;
    };
    auto real = [&]() -> Routine {
        // Three frames add up to 0.3 of real time but only 0.15 of scaled time, so a scaled wait
        // would still be pending on frame 3.
        co_await waitReal(0.25f);
        realAt = r.time().frameCount;
    };
    r.startRoutine(until());
    r.startRoutine(real());
    world.step(2);
    flag = true;
    world.step();
    EXPECT_EQ(resumedAt, 3);
    EXPECT_EQ(realAt, 3) << "real time ignores the time scale";
}

}  // namespace

namespace {

TEST(RoutineTest, DeactivationStopsRoutinesAfterEarlierOnesEndedEveryWay) {
    engine::testing::World world;
    Object& o = world.app().createObject("r");
    Runner& r = o.addComponent<Runner>();
    auto quick = [&]() -> Routine { co_return; };
    r.startRoutine(quick());  // ends at once
    RoutineHandle h = r.startRoutine(r.forever());
    r.stopRoutine(h);  // stopped by handle
    r.invoke("A", 0.f, [] {});
    world.step(2);  // ran and ended
    r.invoke("B", 5.f, [] {});
    r.cancelInvoke("B");  // cancelled
    // Only this routine is alive when the object goes inactive. Its first mark is made at once and
    // is already counted in before.
    r.startRoutine(r.forever());
    std::size_t before = r.marks.size();
    o.setActive(false);
    world.step(3);
    EXPECT_EQ(r.marks.size(), before);
    EXPECT_EQ(world.app().routines().runningCount(), 0u);
}

}  // namespace
