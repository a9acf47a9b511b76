// Tweens and sequences of no length (a duration at or below the time step the manager can
// tell apart) that loop forever: the frame goes on, the tween holds its end and stays alive.
#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

TEST(ZeroLengthLoopTest, AForeverLoopingTweenOfNoLengthHoldsItsEndAndTheFrameGoesOn) {
    struct Case {
        float duration;
        Loop type;
    };
    const Case cases[] = {{1e-6f, Loop::Yoyo}, {1e-9f, Loop::Restart}, {5e-7f, Loop::Incremental}, {0.f, Loop::Yoyo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        engine::testing::World world(0.125f);
        float v = 0.f, other = 0.f;
        Tween t = tween::to([&] { return v; }, [&](float x) { v = x; }, 4.f, c.duration).loops(-1, c.type);
        tween::to([&] { return other; }, [&](float x) { other = x; }, 1.f, 1.f).ease(Ease::Linear);
        world.step(4);
        EXPECT_TRUE(t.isActive());
        EXPECT_EQ(v, 4.f);
        EXPECT_FLOAT_EQ(other, 0.5f) << "the rest of the frame still runs";
    }
}

TEST(ZeroLengthLoopTest, AForeverLoopingSequenceOfNoLengthEndsAndTheFrameGoesOn) {
    for (const float seconds : {1e-6f, 1e-9f}) {
        SCOPED_TRACE(seconds);
        engine::testing::World world(0.125f);
        float v = 0.f;
        Sequence seq = tweens().sequence();
        seq.append(tween::to([&] { return v; }, [&](float x) { v = x; }, 2.f, seconds));
        seq.appendInterval(seconds);
        seq.loops(-1);
        world.step(4);
        EXPECT_EQ(v, 2.f);
        EXPECT_FALSE(seq.isActive());
        EXPECT_TRUE(world.log().contains(LogLevel::Warning, "no length cannot loop"));
    }
}

}  // namespace
