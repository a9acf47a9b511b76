/*
 * Checks how sequences place their steps on one timeline and play them: order, leftover time,
 * callbacks, loops, early ends, dying targets and refused tweens. Most tests build a sequence from
 * linear tweens on plain floats, step the world by a fixed frame time and compare values or frame
 * numbers worked out from the timeline. Composition comes before the first step, because a
 * sequence that has started takes no more tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// Exact in binary, so step ends such as 0.25 and 0.5 fall exactly on a frame and the frame numbers
// below are certain.
constexpr float kDt = 0.125f;

// Holds v by reference, so the variable must outlive the tween. The linear ease makes the value
// proportional to elapsed time.
Tween linear(float& v, float end, float duration) {
    return tween::to([&v] { return v; }, [&v](float x) { v = x; }, end, duration).ease(Ease::Linear);
}

long frame(engine::testing::World& w) { return w.app().time().frameCount; }

TEST(SequenceTest, AppendedStepsHandTheirLeftoverTimeOn) {
    engine::testing::World world(0.25f);
    float a = 0.f, b = -5.f, c = 0.f;
    long completedAt = -1, firstDoneAt = -1;
    Sequence seq = tweens().sequence();
    // The steps fill 0 to 0.3, 0.3 to 0.6 and 0.6 to 1.0, while frames end at 0.25, 0.5, 0.75 and
    // 1.0. Frames therefore straddle the joins, which is what puts the handing over of time to the
    // test.
    seq.append(linear(a, 1.f, 0.3f).onComplete([&] { firstDoneAt = frame(world); }));
    seq.append(linear(b, 1.f, 0.3f)).append(linear(c, 1.f, 0.4f));
    seq.onComplete([&] { completedAt = frame(world); });
    world.step();
    EXPECT_NEAR(a, 0.25f / 0.3f, 1e-5f);
    EXPECT_EQ(b, -5.f) << "not reached yet";
    world.step();
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(firstDoneAt, 2) << "a step's own completion runs when the timeline passes its end";
    // At 0.5 s the second step is 0.2 s in: -5 + 6 * 2/3 = -1. Starting it only on the next frame
    // would leave it at -5.
    EXPECT_NEAR(b, -5.f + 6.f * (0.2f / 0.3f), 1e-5f) << "0.2 s left over from the first step";
    world.step();
    EXPECT_EQ(b, 1.f);
    EXPECT_NEAR(c, 0.15f / 0.4f, 1e-5f);
    world.step();
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(completedAt, 4);
    EXPECT_FALSE(seq.isActive());
}

TEST(SequenceTest, JoinInsertIntervalsAndPrependPlaceTheSteps) {
    engine::testing::World world(kDt);
    float v[4] = {-1.f, -1.f, -1.f, -1.f};  // a, b, c, d
    Sequence seq = tweens().sequence();
    seq.append(linear(v[0], 1.f, 0.5f));
    seq.join(linear(v[1], 1.f, 0.25f));
    seq.appendInterval(0.25f);
    seq.append(linear(v[2], 1.f, 0.25f));
    seq.insert(0.125f, linear(v[3], 1.f, 0.25f));
    // Shifts everything placed so far. Before it c ran from 0.75 to 1.0 and the whole lasted 1.0;
    // afterwards c runs from 1.25 to 1.5.
    seq.prependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.duration(), 1.5f);

    long firstMove[4] = {-1, -1, -1, -1};
    long arrived[4] = {-1, -1, -1, -1};
    for (int f = 1; f <= 14; ++f) {
        world.step();
        for (int k = 0; k < 4; ++k) {
            // A step that begins exactly at a frame's end has made no progress yet, so its first
            // move shows one frame later: a begins at 0.5, frame 4, and moves in frame 5.
            if (firstMove[k] < 0 && v[k] != -1.f) firstMove[k] = f;
            if (arrived[k] < 0 && v[k] == 1.f) arrived[k] = f;
        }
    }
    // a 0.5-1.0, b 0.5-0.75, c 1.25-1.5, d 0.625-0.875 (in frames of 1/8 s)
    const long expectedMove[4] = {5, 5, 11, 6};
    const long expectedArrival[4] = {8, 6, 12, 7};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(firstMove[k], expectedMove[k]) << "step " << k;
        EXPECT_EQ(arrived[k], expectedArrival[k]) << "step " << k;
    }
}

TEST(SequenceTest, CallbacksRunOnTheFrameTheTimelinePassesThem) {
    engine::testing::World world(kDt);
    float a = 0.f, b = 0.f;
    std::vector<std::string> log;
    auto note = [&](const std::string& what) { log.push_back(what + "@" + std::to_string(frame(world))); };
    Sequence seq = tweens().sequence();
    seq.append(linear(a, 1.f, 0.5f));
    // Reads a inside the callback to show that a step ending at the same moment has already
    // written its final value.
    seq.appendCallback([&] { note(a == 1.f ? "after a (a done)" : "after a (a running)"); });
    // Added after the callback at 0.5 but placed before it, so the log shows that position on the
    // timeline decides the order.
    seq.insertCallback(0.25f, [&] { note("quarter"); });
    seq.append(linear(b, 1.f, 0.25f));
    seq.appendCallback([&] { note("end"); });
    seq.onComplete([&] { note("complete"); });
    world.step(8);
    // Position divided by 0.125 gives the frame: 0.25 is 2, 0.5 is 4, 0.75 is 6. At the shared end
    // the last callback comes before the completion, and the two spare frames must add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"quarter@2", "after a (a done)@4", "end@6", "complete@6"}));
}

TEST(SequenceTest, RestartLoopsBeginFromTheStartStateEachTime) {
    engine::testing::World world(kDt);
    Object& axe = world.app().createObject("axe");
    axe.transform().setLocalRotationZ(-30.f);
    int strikes = 0;
    Sequence seq = tweens().sequence(axe);
    seq.append(tween::localRotateZ(axe, 10.f, 0.25f).ease(Ease::Linear));
    seq.appendCallback([&] { ++strikes; });
    seq.append(tween::localRotateZ(axe, 0.f, 0.25f).ease(Ease::Linear));
    seq.appendInterval(0.25f);
    seq.loops(-1).realTime();
    std::vector<float> angles;
    for (int f = 0; f < 13; ++f) {
        world.step();
        angles.push_back(axe.transform().localRotationZ());
    }
    // One round is 0.75 s, or 6 frames. The sixth frame ends exactly on the join, so it already
    // shows the next round's start of -30 instead of the 0 held during the interval.
    const std::vector<float> cycle = {-10.f, 10.f, 5.f, 0.f, 0.f, -30.f};
    for (std::size_t f = 0; f < angles.size(); ++f)
        EXPECT_NEAR(angles[f], cycle[f % cycle.size()], 1e-4f) << "frame " << f + 1;
    // The callback sits at 0.25 s of each round, so it runs in frames 2 and 8; the third would
    // come in frame 14, one past the end.
    EXPECT_EQ(strikes, 2);
    EXPECT_TRUE(seq.isActive());
}

TEST(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    engine::testing::World world(kDt);
    float a = 0.f, b = 0.f;
    Sequence seq = tweens().sequence();
    seq.append(linear(a, 1.f, 0.5f)).append(linear(b, 1.f, 0.5f)).loops(2, Loop::Yoyo);
    world.step(10);  // 0.25 s into the way back
    // 1.25 s is 0.25 s back from the end, so the timeline stands at 0.75: a is still complete and
    // b is half way.
    EXPECT_EQ(a, 1.f);
    EXPECT_NEAR(b, 0.5f, 1e-6f);
    world.step(6);
    // After 16 frames, 2 s, the way back is done and both steps are at their start values.
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(b, 0.f);
    EXPECT_FALSE(seq.isActive());
}

TEST(SequenceTest, InnerLoopsCountInTheTimelineAndEndOnTheirValue) {
    engine::testing::World world(1.f / 16.f);
    Object& tree = world.app().createObject("tree");
    float after = 0.f;
    Sequence seq = tweens().sequence(tree);
    seq.append(tween::punchScale(tree, {0.5f, 0.5f, 0.5f}, 0.25f, 6, 0.75f));
    // Two loops of 0.125 s take 0.25 s, as long as the punch it joins, so the next step begins at
    // 0.25 and the total is 0.5.
    seq.join(tween::localRotateZ(tree, 10.f, 0.125f).ease(Ease::Linear).loops(2, Loop::Yoyo));
    seq.append(linear(after, 1.f, 0.25f));
    EXPECT_FLOAT_EQ(seq.duration(), 0.5f);
    world.step(2);
    EXPECT_NEAR(tree.transform().localRotationZ(), 10.f, 1e-4f);
    world.step(2);
    // An even number of yoyo loops ends on the start value, so the finished step must leave 0
    // behind and not its target of 10.
    EXPECT_EQ(tree.transform().localRotationZ(), 0.f);
    EXPECT_EQ(tree.transform().localScale(), Vec3::one());
    EXPECT_EQ(after, 0.f);
    world.step();
    // One frame of 1/16 s is a quarter of the 0.25 s step.
    EXPECT_NEAR(after, 0.25f, 1e-6f);
}

TEST(SequenceTest, StepsReadTheirStartWhenTheyBegin) {
    engine::testing::World world(kDt);
    Object& log = world.app().createObject("log");
    Sequence seq = tweens().sequence(log);
    seq.append(tween::moveY(log, 2.f, 0.25f));
    seq.append(tween::moveTo(log, {3.f, 0.f, 0.f}, 0.25f).ease(Ease::Linear));
    world.step(3);
    // 0.375 s is half way through the second move. Had its start been read at creation, y would
    // have stayed at 0 instead of going from 2 to 1.
    const Vec3 p = log.transform().position();
    EXPECT_NEAR(p.x, 1.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.f, 1e-5f) << "the move starts from the height the first step reached";
}

TEST(SequenceTest, CompletingJumpsToTheEndWithoutInnerCallbacks) {
    engine::testing::World world(kDt);
    float a = 0.f, b = 0.f, c = 0.f;
    int inner = 0, outer = 0, killed = 0;
    Sequence seq = tweens().sequence();
    seq.append(linear(a, 1.f, 0.5f)).appendCallback([&] { ++inner; }).append(linear(b, 1.f, 0.5f));
    seq.onComplete([&] { ++outer; }).onKill([&] { ++killed; });
    Sequence stopped = tweens().sequence().append(linear(c, 1.f, 1.f));
    world.step(2);
    // Both steps jump to their ends, including b, which had not begun. The callback between them
    // is skipped, while the sequence's own completion and kill callbacks each run once.
    seq.complete();
    stopped.kill();
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(killed, 1);
    // Unlike complete, kill leaves the value where it was: 0.25 s of a 1 s step. The further
    // frames below show that it stays there.
    EXPECT_NEAR(c, 0.25f, 1e-6f);
    world.step(4);
    EXPECT_NEAR(c, 0.25f, 1e-6f);
    EXPECT_EQ(tweens().liveTweens(), 0) << "a sequence's tweens go with it";
}

TEST(SequenceTest, TargetsDyingInsideAndUnderASequence) {
    engine::testing::World world(kDt);
    Object& axe = world.app().createObject("axe");
    Object& text = world.app().createObject("text");
    float v = 0.f, w = 0.f;
    bool completed = false, textCallbacks = false;
    // This sequence has no target of its own; only its first step depends on the axe. The second
    // sequence is tied to the text as a whole.
    Sequence seq = tweens().sequence();
    seq.append(tween::moveX(axe, 5.f, 0.25f)).append(linear(v, 1.f, 0.25f)).onComplete([&] { completed = true; });
    Sequence owned = tweens().sequence(text);
    owned.append(linear(w, 1.f, 1.f)).onComplete([&] { textCallbacks = true; }).onKill([&] { textCallbacks = true; });
    world.app().destroy(axe);
    world.app().destroy(text);
    world.step(4);
    EXPECT_EQ(v, 1.f) << "a step whose target died is skipped, the rest plays";
    EXPECT_TRUE(completed);
    EXPECT_FALSE(owned.isActive());
    // Losing the target ends a sequence silently, with neither its completion nor its kill
    // callback.
    EXPECT_FALSE(textCallbacks);
    // The objects are destroyed before the first step, yet one frame of 0.125 s still plays.
    EXPECT_NEAR(w, 0.125f, 1e-6f) << "stopped with its target after the first frame";
}

TEST(SequenceTest, RefusesTweensItCannotTake) {
    engine::testing::World world(kDt);
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    Tween running = linear(c, 1.f, 1.f);
    // Gets the first tween under way, which is what makes it unfit for a sequence later on.
    world.step();
    Tween shared = linear(b, 1.f, 0.25f);
    Sequence first = tweens().sequence().append(shared);
    // Both tweens are refused, the first because another sequence has it and the second because it
    // is running, so this sequence stays empty.
    Sequence second = tweens().sequence().append(shared).append(running);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "already belongs to a sequence"));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "has already started"));
    // Still accepted, as no frame has passed since the sequence was made; after the next step it
    // is closed.
    first.append(linear(a, 1.f, 0.25f));
    world.step();
    Tween late = linear(d, 5.f, 0.25f);
    first.append(late);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "once it has started"));
    // Two frames are the late tween's full 0.25 s, so it reaches 5 outside the sequence.
    world.step(2);
    EXPECT_EQ(d, 5.f) << "the refused tween runs on its own";
    EXPECT_EQ(b, 1.f);
    EXPECT_FALSE(second.isActive()) << "an empty sequence completes at once";
}

TEST(SequenceTest, RealTimeSequenceRunsWhileTheGameIsStopped) {
    engine::testing::World world(kDt);
    world.app().time().timeScale = 0.f;
    float a = 0.f, b = 0.f;
    Sequence real = tweens().sequence().append(linear(a, 1.f, 0.25f)).realTime();
    // The same step on game time acts as the control: with a time scale of 0 it must not move
    // while the other finishes.
    tweens().sequence().append(linear(b, 1.f, 0.25f));
    world.step(2);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 0.f);
    EXPECT_FALSE(real.isActive());
}

}  // namespace
