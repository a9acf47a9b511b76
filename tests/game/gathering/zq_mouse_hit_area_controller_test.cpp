/*
 * Checks the circle that follows the pointer and strikes the trees under it, the rainbow mode that
 * shortens its interval, and the pulse and scale of its sprite. The strike tests plant a tree,
 * switch the circle on, move the pointer and step the world. They then read how many chop sounds
 * are held, which stands in for the number of strikes because the sounds outlast the test. The
 * statistics set in SetUp are the base values, and a test overrides the ones it needs before it
 * steps a frame.
 */
#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Vec3;

namespace {

class HitCircleTest : public GatheringTest {
protected:
    void SetUp() override {
        GatheringTest::SetUp();
        PlayerData::Set(PlayerStat::MouseHitRadius, 0.5);
        PlayerData::Set(PlayerStat::MouseHitTimer, 1);
        PlayerData::Set(PlayerStat::RainbowStrength, 3);
        PlayerData::Set(PlayerStat::RainbowTime, 3);
        PlayerData::Set(PlayerStat::AxeStrength, 1);
        // With AxeStrength 1 the tree outlives every strike made here. A felled tree would be
        // switched off and give its sound slots back, which would spoil the count.
        PlayerData::Set(PlayerStat::TreeHealt, 1000);
        camera();
    }
    // The pointer over a world point.
    void pointAt(Vec3 p) { w().pointerMove(screenOf(p)); }
    // A tree whose chop sound outlasts the test, so every strike holds one sound slot.
    ZQ_TreeChopController& tree(Vec3 at) {
        TreeOptions o;
        o.chopLength = 100.f;
        return looseTree(at, o);
    }
    // This counts the slots held now over all trees, so it only ever grows while the long clips
    // play. It can pass 1 because the circle strikes even while earlier chops still sound.
    static int strikes() { return ZQ_TreeChopController::activeHitSounds(); }
};

TEST_F(HitCircleTest, OffUntilSwitchedOnThenHitsAtOnceAndEveryInterval) {
    tree({1, 1, 0});
    ZQ_MouseHitAreaController& circle = hitCircle();
    pointAt({1, 1.5f, 0});
    // Two full intervals, enough for an enabled circle to have struck.
    w().run(2.f);
    EXPECT_FALSE(circle.enabled()) << "its own start switches it off";
    EXPECT_EQ(strikes(), 0);

    circle.SwitchOn();
    w().run(0.3f);
    EXPECT_EQ(strikes(), 1) << "the first enabled frame strikes";
    EXPECT_NEAR(circle.transform().position().x, 1.f, 1e-3f) << "it follows the pointer";
    // 0.9 s since switching on, still short of the 1 s interval; the next 0.15 s goes past it.
    w().run(0.6f);
    EXPECT_EQ(strikes(), 1);
    w().run(0.15f);
    EXPECT_EQ(strikes(), 2) << "a second strike one interval later";

    pointAt({-5, -3, 0});
    // Longer than one interval, so a strike falls due over empty ground.
    w().run(1.1f);
    EXPECT_EQ(strikes(), 2) << "nothing under the circle, nothing struck";
}

TEST_F(HitCircleTest, SwitchedOnBeforeItsOwnStartItStaysOn) {
    tree({0, 0, 0});
    ZQ_MouseHitAreaController& circle = hitCircle();
    circle.SwitchOn();  // the run may start first
    pointAt({0, 0.5f, 0});
    w().run(0.3f);
    EXPECT_TRUE(circle.enabled());
    EXPECT_EQ(strikes(), 1);
}

TEST_F(HitCircleTest, AFrameLongerThanTheIntervalStillStrikesOnce) {
    PlayerData::Set(PlayerStat::MouseHitTimer, 0.1);
    tree({0, 0, 0});
    ZQ_MouseHitAreaController& circle = hitCircle();
    circle.SwitchOn();
    pointAt({0, 0.5f, 0});
    w().step();
    EXPECT_EQ(strikes(), 1);
    // The first strike left 0.1 s to wait. This frame overshoots by 0.2 s, yet gives one strike,
    // and the wait starts again at 0.1 s, so 0.09 s is too short and 0.02 s more is enough.
    app().step(0.3f, 0.3f);  // three intervals long
    EXPECT_EQ(strikes(), 2);
    app().step(0.09f, 0.09f);
    EXPECT_EQ(strikes(), 2) << "the time past zero is dropped: a full interval to the next";
    app().step(0.02f, 0.02f);
    EXPECT_EQ(strikes(), 3);
}

// The interval is timer plus finish, divided by the strength only in rainbow mode, with the
// strength taken as at least 1: (1 + 0.5) / 1 = 1.5.
struct IntervalCase {
    double timer, finish, rainbow, strength;
    float interval;
};

class Interval : public HitCircleTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(Interval, ComesFromTheStatisticsAndRainbowMode) {
    const IntervalCase& c = GetParam();
    PlayerData::Set(PlayerStat::MouseHitTimer, c.timer);
    PlayerData::Set(PlayerStat::FinishHitSpeed, c.finish);
    PlayerData::Set(PlayerStat::RainbowEnable, c.rainbow);
    PlayerData::Set(PlayerStat::RainbowStrength, c.strength);
    EXPECT_FLOAT_EQ(hitCircle().GetHitInterval(), c.interval);
}

INSTANTIATE_TEST_SUITE_P(Stats, Interval,
                         ::testing::Values(IntervalCase{1, 0, 0, 3, 1.f}, IntervalCase{1, 0, 1, 3, 1.f / 3.f},
                                           IntervalCase{1, 0.5, 1, 0.5, 1.5f},  // strength below 1: unchanged
                                           IntervalCase{0.8, -0.3, 0, 3, 0.5f}));

TEST_F(HitCircleTest, RainbowModeAddsUpAndEndsWithTheDefaultLook) {
    ZQ_MouseHitAreaController& circle = hitCircle();
    auto& animator = circle.object().addComponent<engine::SpriteAnimator>();
    // Off at first, so that only the rainbow effect can have enabled it.
    animator.setEnabled(false);
    circle.SwitchOn();
    w().step();
    circle.StartRainbowEffect();
    circle.StartRainbowEffect();  // a second catch during the mode extends it
    EXPECT_EQ(PlayerData::Get(PlayerStat::RainbowEnable), 1.0);
    EXPECT_TRUE(animator.enabled());
    // Two catches of RainbowTime 3 each.
    EXPECT_NEAR(circle.rainbowTimer(), 6.f, 1e-4f);
    circle.radiusSprite->sprite = damaged_[0];  // as the rainbow animation would show
    w().run(5.9f);
    EXPECT_EQ(PlayerData::Get(PlayerStat::RainbowEnable), 1.0);
    w().run(0.2f);
    EXPECT_EQ(PlayerData::Get(PlayerStat::RainbowEnable), 0.0);
    EXPECT_FALSE(animator.enabled());
    EXPECT_EQ(circle.radiusSprite->sprite, circle.DefaultSprite);
    // Exactly zero: the overrun of the last frame is not kept.
    EXPECT_EQ(circle.rainbowTimer(), 0.f);
}

TEST_F(HitCircleTest, TheCircleIsDrawnAsWideAsItsDiameter) {
    ZQ_MouseHitAreaController& circle = hitCircle();  // its sprite is 2 units wide
    w().step();
    EXPECT_FLOAT_EQ(circle.radius(), 0.5f);
    // Diameter over sprite width: 2 x 0.5 / 2 = 0.5.
    EXPECT_FLOAT_EQ(circle.radiusSprite->transform().localScale().x, 0.5f);

    // A sprite without width leaves the scale alone instead of dividing by zero.
    auto flat = engine::Sprite::create(engine::Texture2D::create(4, 4), {0, 0, 0, 4});
    ZQ_MouseHitAreaController& other = hitCircle();
    other.radiusSprite->sprite = flat;
    w().step();
    EXPECT_EQ(other.radiusSprite->transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(HitCircleTest, APulseStartsOnlyWhenNoneRunsAndEndsAtRest) {
    tree({0, 0, 0});
    ZQ_MouseHitAreaController& circle = hitCircle();
    circle.SwitchOn();
    pointAt({0, 0.5f, 0});
    w().step();
    ASSERT_TRUE(circle.pulseActive());
    const Vec3 rest{0.5f, 0.5f, 1.f};
    w().step(3);
    const Vec3 mid = circle.radiusSprite->transform().localScale();
    EXPECT_GT(mid.x, rest.x);
    circle.TriggerHitPulse();  // during a pulse: ignored
    // A restarted pulse would have moved the scale away from its value in mid-growth.
    EXPECT_EQ(circle.radiusSprite->transform().localScale(), mid);
    // The limit of 600 makes a pulse that never ends fail the test instead of hanging it.
    ASSERT_TRUE(w().runUntil([&] { return !circle.pulseActive(); }, 600));
    EXPECT_EQ(circle.radiusSprite->transform().localScale(), rest);
}

}  // namespace
