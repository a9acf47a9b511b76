/*
 * Runs tweens frame by frame in a test World and checks the values they write, the callbacks they
 * raise and what their handles report. A test builds its World before it starts a tween, ties the
 * tween to local variables through a getter and a setter, steps a known number of frames and
 * compares. The step counts follow from the frame length of 1/8 s: a tween of 0.5 s takes 4 frames
 * and one of 1 s takes 8. The locals are captured by reference, so they have to live for as long
 * as the World steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// Frames of 1/8 s add up exactly, so times in these tests land on frames.
constexpr float kDt = 0.125f;

// Both lambdas hold a reference to the caller's variable, so it must stay in place while the tween
// can run. The handle comes back by value, which lets callers chain settings such as ease() or
// delay() onto it.
Tween floatTween(float& v, float end, float duration) {
    return tween::to([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
}

TEST(TweenTest, GetterSetterTweenEasesToTheEndWithTheDefaultCurve) {
    engine::testing::World world(kDt);
    float v = 2.f;
    Tween t = floatTween(v, 10.f, 1.f);
    EXPECT_TRUE(t.isActive());
    world.step(4);  // half way: OutQuad gives 0.75 of the change
    EXPECT_NEAR(v, 2.f + 8.f * 0.75f, 1e-5f);
    world.step(4);
    // Compared exactly, without a tolerance: the last frame has to land on the end value itself
    // and not on a rounded result of the curve.
    EXPECT_EQ(v, 10.f);
    EXPECT_FALSE(t.isActive()) << "a finished tween is gone";
    world.step();
    EXPECT_EQ(v, 10.f);
}

TEST(TweenTest, DefaultEaseIsSettableForTheWholeGame) {
    engine::testing::World world(kDt);
    // Set before the tweens are made. Other tests in this file count on OutQuad as the default, so
    // the setting must not outlive this World.
    tweens().setDefaultEase(Ease::Linear);
    float a = 0.f, b = 0.f;
    floatTween(a, 1.f, 1.f);
    floatTween(b, 1.f, 1.f).ease(Ease::InQuad);
    world.step(4);
    EXPECT_NEAR(a, 0.5f, 1e-6f);
    // A tween's own ease wins over the default: half way, InQuad gives 0.5 * 0.5 = 0.25 where
    // Linear gives 0.5.
    EXPECT_NEAR(b, 0.25f, 1e-6f);
}

TEST(TweenTest, ValueTypesAllArrive) {
    engine::testing::World world(kDt);
    double d = 1.0;
    int i = 0;
    Vec2 v2{1, 1};
    Vec3 v3{0, 0, 0};
    Color c = Color::black();
    // Near 5e11 neighbouring floats lie 32768 apart, so the tolerance of 1.0 at half time fails if
    // the value passes through a float anywhere. The exact midpoint is 5e11 + 0.5 because the
    // start is 1.
    tween::to([&] { return d; }, [&](double x) { d = x; }, 1e12, 0.5f).ease(Ease::Linear);
    tween::to([&] { return i; }, [&](int x) { i = x; }, 7, 0.5f).ease(Ease::Linear);
    tween::to([&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2{3, -1}, 0.5f);
    tween::to([&] { return v3; }, [&](Vec3 x) { v3 = x; }, Vec3{1, 2, 3}, 0.5f);
    tween::to([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0.25f, 0.f}, 0.5f);
    // Two frames are 0.25 s, half of each duration. Only the two linear tweens are checked here;
    // the others use the default curve and are checked at their end.
    world.step(2);
    EXPECT_NEAR(d, 0.5e12, 1.0) << "doubles keep their precision";
    EXPECT_EQ(i, 4) << "3.5 rounds away from zero";
    world.step(2);
    EXPECT_EQ(d, 1e12);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(v2, (Vec2{3, -1}));
    EXPECT_EQ(v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 0.f}));
}

TEST(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
    engine::testing::World world(kDt);
    float v = 0.f;
    // The delay covers frames 1 and 2, and the 0.5 s of movement covers frames 3 to 6.
    Tween t = floatTween(v, 10.f, 0.5f).delay(0.25f).ease(Ease::Linear);
    world.step(1);
    EXPECT_FLOAT_EQ(t.elapsed(), 0.125f);
    v = 6.f;  // changed during the delay: the tween starts from here
    world.step(1);
    EXPECT_EQ(v, 6.f) << "the delay's last frame leaves no time over";
    world.step(2);
    // The start was read as 6 when the delay ended, so half way is 6 + (10 - 6) * 0.5 = 8. A start
    // read at creation would give 5.
    EXPECT_NEAR(v, 8.f, 1e-5f);
    EXPECT_FLOAT_EQ(t.elapsed(), 0.5f) << "the delay counts";
    world.step(2);
    EXPECT_EQ(v, 10.f);
}

TEST(TweenTest, RelativeAndFromTweens) {
    engine::testing::World world(kDt);
    float rel = 5.f, back = 5.f, given = 5.f;
    // The end value counts as an offset from the start: 5 + 2 = 7.
    floatTween(rel, 2.f, 0.5f).relative();
    // Without an argument, from() swaps the ends: the tween starts at the given 1 and returns to
    // the 5 the variable held, passing 3 half way.
    Tween t = floatTween(back, 1.f, 0.5f).ease(Ease::Linear).from();
    EXPECT_EQ(back, 1.f) << "from() jumps to the given value at once";
    // With an argument, only the start is replaced: 7 to 9, passing 8 half way.
    floatTween(given, 9.f, 0.5f).ease(Ease::Linear).from(7.f);
    world.step(2);
    EXPECT_NEAR(back, 3.f, 1e-6f);
    EXPECT_NEAR(given, 8.f, 1e-6f);
    world.step(2);
    EXPECT_EQ(rel, 7.f);
    EXPECT_EQ(back, 5.f);
    EXPECT_EQ(given, 9.f);
    EXPECT_FALSE(t.isActive());
}

// One row of the loop table. The tween goes from 0 to 3 in 1 s, linearly. Restart ends each loop
// at 3. Yoyo turns round every loop, so it ends at 0 after an even count and at 3 after an odd
// one. Incremental starts each loop where the last one ended, so its second loop runs from 3 to 6,
// with 4.5 in the middle, and three loops end at 9.
struct LoopCase {
    int loops;
    Loop type;
    float midSecondLoop;  // value half way through the second loop
    float end;
};

TEST(TweenTest, LoopsEndWhereTheirKindSays) {
    const LoopCase cases[] = {
        {2, Loop::Restart, 1.5f, 3.f}, {3, Loop::Restart, 1.5f, 3.f},     {2, Loop::Yoyo, 1.5f, 0.f},
        {3, Loop::Yoyo, 1.5f, 3.f},    {3, Loop::Incremental, 4.5f, 9.f},
    };
    for (const LoopCase& c : cases) {
        // A new World for each row keeps tweens and frame counts of one case out of the next.
        engine::testing::World world(kDt);
        float v = 0.f;
        int completions = 0;
        Tween t = floatTween(v, 3.f, 1.f).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] { ++completions; });
        // A loop is 8 frames, so 12 frames stop half way through the second one. The step below
        // runs what is left: 4 frames for two loops, 12 for three.
        world.step(12);
        EXPECT_NEAR(v, c.midSecondLoop, 1e-5f) << c.loops << " loops of kind " << static_cast<int>(c.type);
        world.step(8 * c.loops - 12);
        EXPECT_EQ(v, c.end) << c.loops << " loops of kind " << static_cast<int>(c.type);
        EXPECT_FALSE(t.isActive());
        // onComplete belongs to the whole tween and not to a single loop, so it runs once whatever
        // the loop count.
        EXPECT_EQ(completions, 1);
    }
}

TEST(TweenTest, EndlessLoopsRunUntilKilledAndCannotBeCompleted) {
    engine::testing::World world(kDt);
    float v = 0.f;
    bool completed = false;
    Tween t = floatTween(v, 1.f, 0.5f).ease(Ease::Linear).loops(-1, Loop::Yoyo).onComplete([&] { completed = true; });
    // A loop is 4 frames. After an even number of loops the yoyo is back at 0, and one more frame
    // is a quarter of the way up: 0.25.
    world.step(4 * 24 + 1);  // 24 whole loops and a frame: going up again
    EXPECT_TRUE(t.isActive());
    EXPECT_NEAR(v, 0.25f, 1e-5f);
    t.complete();
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(completed) << "an endless tween has no end to jump to";
    EXPECT_NEAR(v, 0.25f, 1e-5f);
}

TEST(TweenTest, KillWithAndWithoutCompleting) {
    engine::testing::World world(kDt);
    float a = 0.f, b = 0.f;
    std::vector<std::string> calls;
    Tween ta =
        floatTween(a, 4.f, 1.f).ease(Ease::Linear).onComplete([&] { calls.push_back("a complete"); }).onKill([&] {
            calls.push_back("a kill");
        });
    Tween tb =
        floatTween(b, 4.f, 1.f).ease(Ease::Linear).onComplete([&] { calls.push_back("b complete"); }).onKill([&] {
            calls.push_back("b kill");
        });
    world.step(2);
    ta.kill();
    tb.kill(true);
    EXPECT_EQ(a, 1.f) << "killed where it stood";
    EXPECT_EQ(b, 4.f) << "completed: at the end value";
    // Completing writes the end value and calls onComplete before onKill. A plain kill calls
    // onKill alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    world.step(4);
    EXPECT_EQ(a, 1.f);
    ta.kill(true);  // a dead handle does nothing
    EXPECT_EQ(calls.size(), 3u);
}

TEST(TweenTest, KillByTargetByIdAndAll) {
    engine::testing::World world(kDt);
    Object& tree = world.app().createObject("tree");
    Object& other = world.app().createObject("other");
    // A component on the tree's object, used as a target of its own next to the object itself.
    Component& part = tree.addComponent<Component>();
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    floatTween(a, 1.f, 1.f).target(tree);
    floatTween(b, 1.f, 1.f).target(part);
    floatTween(c, 1.f, 1.f).target(other);
    tween::moveTo(tree, {5, 0, 0}, 1.f);
    Sequence seq = tweens().sequence(tree).append(floatTween(d, 1.f, 1.f));
    floatTween(e, 1.f, 1.f).id("counter");

    EXPECT_TRUE(tweens().isTweening(tree));
    // Killing by component takes only the tween bound to that component. The tree's own tweens
    // stay alive for the next kill.
    EXPECT_EQ(tweens().kill(part, true), 1);
    EXPECT_EQ(b, 1.f);
    // The tween inside the sequence is not counted on its own, yet completing the sequence also
    // brings it to its end, so d becomes 1.
    EXPECT_EQ(tweens().kill(tree, true), 3) << "the float, the move and the sequence";
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(d, 1.f);
    EXPECT_EQ(tree.transform().position().x, 5.f);
    EXPECT_FALSE(seq.isActive());
    EXPECT_FALSE(tweens().isTweening(tree));
    EXPECT_TRUE(tweens().isTweening(other));
    EXPECT_EQ(tweens().killById("counter"), 1);
    // Only the tween bound to the other object is left by now.
    EXPECT_EQ(tweens().killAll(), 1);
    EXPECT_EQ(tweens().liveTweens(), 0);
    EXPECT_EQ(tweens().liveSequences(), 0);
}

TEST(TweenTest, TweenDiesQuietlyWithItsTarget) {
    engine::testing::World world(kDt);
    Object& o = world.app().createObject("drop");
    float v = 0.f;
    int writes = 0;
    bool anyCallback = false;
    Tween t = tween::to([&] { return v; }, [&](float x) { v = x, ++writes; }, 1.f, 1.f)
                  .target(o)
                  .onComplete([&] { anyCallback = true; })
                  .onKill([&] { anyCallback = true; });
    Tween move = tween::moveTo(o, {0, -12, 0}, 10.f);
    float free = 0.f;
    Tween unbound = floatTween(free, 1.f, 1.f);
    world.step(2);
    EXPECT_EQ(writes, 2);
    // Destruction is put off to the end of the next frame, so the tween still writes once more
    // during that frame, which makes the third write.
    world.app().destroy(o);
    world.step();  // the object goes at the end of this frame
    EXPECT_EQ(writes, 3);
    world.step(2);
    EXPECT_EQ(writes, 3) << "nothing is written to a destroyed target";
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(anyCallback) << "the callbacks may belong to the dead object";
    EXPECT_TRUE(unbound.isActive());
}

TEST(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    engine::testing::World world(kDt);
    // A scale of 0 stops game time, while the frames themselves go on and feed the real-time tween
    // its full 0.5 s.
    world.app().time().timeScale = 0.f;
    float scaled = 0.f, real = 0.f;
    floatTween(scaled, 1.f, 0.5f);
    floatTween(real, 1.f, 0.5f).realTime();
    world.step(4);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_EQ(real, 1.f);
    world.app().time().timeScale = 0.5f;
    // Four frames at half speed are 0.25 s of game time, and OutQuad at one half is 0.75.
    world.step(4);
    EXPECT_NEAR(scaled, 0.75f, 1e-6f) << "half speed: half way, OutQuad";
}

TEST(TweenTest, PauseAndPlay) {
    engine::testing::World world(kDt);
    float v = 0.f;
    Tween t = floatTween(v, 1.f, 0.5f).ease(Ease::Linear);
    world.step(1);
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    EXPECT_TRUE(t.isActive());
    // Frames spent paused do not count: the value stays at a quarter, and the three frames after
    // play() are exactly the rest.
    world.step(3);
    EXPECT_EQ(v, 0.25f);
    t.play();
    world.step(3);
    EXPECT_EQ(v, 1.f);
}

TEST(TweenTest, StaleHandleDoesNotReachTheTweenInItsSlot) {
    engine::testing::World world(kDt);
    float a = 0.f, b = 0.f;
    Tween old = floatTween(a, 1.f, 0.125f);
    world.step();
    ASSERT_FALSE(old.isActive());
    Tween fresh = floatTween(b, 1.f, 1.f);  // reuses the freed slot
    // Slots are used again, so a handle has to recognise its own tween and not just the slot.
    // Calls through the old handle must leave the new tween playing.
    old.kill();
    old.pause();
    EXPECT_TRUE(fresh.isPlaying());
    EXPECT_FALSE(old == fresh);
}

TEST(TweenTest, CallbacksMayKillTheirOwnTweenAndStartNewOnes) {
    engine::testing::World world(kDt);
    float v = 0.f, next = 0.f;
    int kills = 0;
    // Declared empty first, since the update callback captures the handle that the next statement
    // fills in.
    Tween t;
    t = floatTween(v, 1.f, 1.f)
            .onUpdate([&] {
                // OutQuad passes 0.5 on the third frame, at about 0.61. The kill then happens
                // while the tween is being updated, and onKill must still run only once.
                if (v > 0.5f) t.kill(true);
            })
            .onKill([&] { ++kills; });
    Tween chained;
    // The first tween ends on frame 2. The new one is started from inside its callback, reads 1 as
    // its start and needs 4 frames, so it is done by frame 6.
    floatTween(next, 1.f, 0.25f).onComplete([&] { chained = floatTween(next, 3.f, 0.5f); });
    world.step(4);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(v, 1.f) << "killed with completion from its own update";
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(chained.isActive());
    world.step(2);
    EXPECT_EQ(next, 3.f);
}

TEST(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    engine::testing::World world(kDt);
    std::vector<long> frames;
    tween::delayedCall(0.25f, [&] { frames.push_back(world.app().time().frameCount); });
    Tween cancelled = tween::delayedCall(0.25f, [&] { frames.push_back(-1); });
    cancelled.kill();
    world.step(4);
    // The delay of 0.25 s is over in the second frame. A single entry shows that the call is not
    // repeated and that the killed one never ran.
    EXPECT_EQ(frames, std::vector<long>{2});
}

TEST(TweenTest, CapacityGrowsWithOneWarningPerGrowth) {
    engine::testing::World world(kDt);
    tweens().setCapacity(4, 2);
    // Sized once and never grown, because each tween holds a reference to its element.
    std::vector<float> values(9, 0.f);
    // The fifth tween outgrows 4 places and the ninth outgrows 8, which makes two warnings and a
    // final capacity of 16.
    for (float& v : values) floatTween(v, 1.f, 0.25f);
    EXPECT_EQ(world.log().count(LogLevel::Warning), 2) << "4 -> 8 -> 16";
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "capacity raised to 8"));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "capacity raised to 16"));
    EXPECT_EQ(tweens().tweenCapacity(), 16);
    for (int i = 0; i < 3; ++i) tweens().sequence();
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "2 sequences alive at once"));
    world.step(2);
    // Tweens started before a growth must keep working after it, so all nine have to arrive.
    for (float v : values) EXPECT_EQ(v, 1.f);
}

// Waits for a tween in a routine and notes the frame in which it goes on; -1 means it has not. The
// handle must be set before the routine starts, as waitFor() awaits the member.
struct Awaiter : Component {
    Tween t;
    long resumedAt = -1;
    Routine waitFor() {
        co_await t;
        resumedAt = time().frameCount;
    }
};

TEST(TweenTest, RoutineAwaitsCompletionOrKill) {
    engine::testing::World world(kDt);
    float a = 0.f, b = 0.f;
    long completedAt = -1;
    Awaiter& done = world.app().createObject("a").addComponent<Awaiter>();
    Awaiter& killed = world.app().createObject("b").addComponent<Awaiter>();
    done.t = floatTween(a, 1.f, 0.5f).onComplete([&] { completedAt = world.app().time().frameCount; });
    // Far too long to finish within the test, so only the kill can end this wait.
    killed.t = floatTween(b, 1.f, 10.f);
    done.startRoutine(done.waitFor());
    killed.startRoutine(killed.waitFor());
    world.step(2);
    killed.t.kill();
    world.step(4);
    EXPECT_EQ(completedAt, 4);
    EXPECT_EQ(done.resumedAt, 5) << "the first routine pass after the completion";
    // Killed between frames 2 and 3, so the routine goes on in frame 3: a kill ends the wait just
    // as a completion does.
    EXPECT_EQ(killed.resumedAt, 3);

    Awaiter& late = world.app().createObject("c").addComponent<Awaiter>();
    late.t = done.t;  // already gone: no wait at all
    late.startRoutine(late.waitFor());
    // No step lies between the start and this check, so startRoutine() itself ran the routine past
    // the await.
    EXPECT_EQ(late.resumedAt, world.app().time().frameCount);
}

}  // namespace
