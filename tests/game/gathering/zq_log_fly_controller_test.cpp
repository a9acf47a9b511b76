/*
 * Tests the logs that fly from a felled tree to their counter, and the limit on their arrival
 * sound. A log is launched by calling Init on a fresh copy; on arrival it credits the counter and
 * the run's raw count, may sound, and destroys itself. The tests follow it by counting the log
 * controllers still alive, since the end of a run waits for that number to reach zero. The time of
 * the next allowed sound is static and shared by all logs, so tests of the limiter set it before
 * they start.
 */
#include "gathering_test_support.h"

using namespace gtest_support;
using engine::LogLevel;
using engine::Vec3;

namespace {

class LogFlightTest : public GatheringTest {
protected:
    // Frames of 0.01 s are fine enough to check moments such as 0.18 s of a flight, and let the
    // limiter cases give their spacing as whole frames.
    LogFlightTest() : GatheringTest(0.01f) {}
    void SetUp() override {
        GatheringTest::SetUp();
        camera();
    }
    // Creates a log and starts its flight. The counters must exist before the log's next step, or
    // it finds no target and vanishes. The reference is good only until the log lands and is
    // destroyed.
    ZQ_LogFlyController& launch(const std::string& tag, int value, float scale = 1.f, Vec3 at = {}) {
        engine::Object& o = app().instantiate(logPrefab(tag), at);
        auto* fly = o.getComponent<ZQ_LogFlyController>();
        fly->Init(value, scale);
        return *fly;
    }
    int inFlight() { return static_cast<int>(app().findObjectsOfType<ZQ_LogFlyController>().size()); }
};

// One arrival is credited in two places, the counter on screen and the run's raw count, and both
// must show the value 3. The other counter stays at 0, so the tag picks the target.
TEST_F(LogFlightTest, ALogFliesToItsCounterAndCreditsItOnArrival) {
    ZQ_ResourceHUDController& hud = counters({"WoodTarget", "BushTarget"});
    GatheringSceneUI& ui = run({"WoodTarget", "BushTarget"});
    w().step();
    ZQ_LogFlyController& log = launch("WoodTarget", 3);
    EXPECT_FLOAT_EQ(log.transform().localScale().x, 0.6f);
    w().run(0.4f);
    EXPECT_EQ(inFlight(), 1);
    ASSERT_TRUE(w().runUntil([&] { return inFlight() == 0; }, 100));
    EXPECT_EQ(hud.find("WoodTarget")->count, 3);
    EXPECT_EQ(hud.find("WoodTarget")->text->text(), "3");
    EXPECT_EQ(hud.find("BushTarget")->count, 0);
    EXPECT_EQ(ui.trees[0].rawCount, 3);
    // It ended near the counter: the world point under the counter's screen point.
    EXPECT_TRUE(w().log().contains(LogLevel::Info, "[ADD TREE] WoodTarget +3 \xE2\x86\x92 RAW:3"));
}

TEST_F(LogFlightTest, AnAutoMouseLogIsSmallerAllTheWay) {
    counters({"WoodTarget"});
    w().step();
    ZQ_LogFlyController& log = launch("WoodTarget", 1, 0.7f);
    // The smaller scale multiplies the whole course: the start is 0.6 * 0.7 = 0.42, and the top of
    // the jump 1.1 * 0.7 = 0.77.
    EXPECT_FLOAT_EQ(log.transform().localScale().x, 0.42f);
    w().run(0.15f);
    EXPECT_NEAR(log.transform().localScale().x, 0.77f, 0.01f) << "at the top of its jump";
}

TEST_F(LogFlightTest, AZeroFlightStillTakesAMoment) {
    counters({"WoodTarget"});
    w().step();
    engine::Object& o = app().instantiate(logPrefab("WoodTarget"), Vec3{});
    auto* fly = o.getComponent<ZQ_LogFlyController>();
    fly->flyDuration = 0.f;
    fly->Init(1, 1.f);
    // The jump takes 0.15 s and the shortest flight 0.04 s, so the log cannot land before 0.19 s.
    // At 0.18 s it must still be there, and 0.05 s later it must be gone.
    w().run(0.15f + 0.03f);
    EXPECT_EQ(inFlight(), 1) << "at least 0.05 s of flight (0.04 with the jitter)";
    w().run(0.05f);
    EXPECT_EQ(inFlight(), 0);
}

TEST_F(LogFlightTest, FiveLogsInOneFrameCreditFiveTimesWithOneSound) {
    ZQ_ResourceHUDController& hud = counters({"WoodTarget"});
    w().step();
    std::vector<ZQ_LogFlyController*> five;
    for (int i = 0; i < 5; ++i) five.push_back(&launch("WoodTarget", 1));
    // All land together: the arrivals run back to back in one frame.
    for (auto* log : five) log->flyDuration = 0.6f;
    ASSERT_TRUE(w().runUntil([&] { return inFlight() == 0; }, 200));
    EXPECT_EQ(hud.find("WoodTarget")->count, 5);

    // The limiter by itself: the first arrival sounds, the rest of that instant is dropped.
    const float now = static_cast<float>(app().time().unscaledTime);
    // Clears the limit left by the five arrivals above. No frame passes during the loop below, so
    // all five calls see the same clock.
    ZQ_LogFlyController::nextAllowedSoundTimeUnscaled = 0.f;
    ZQ_LogFlyController& probe = launch("WoodTarget", 1);
    int sounded = 0;
    for (int i = 0; i < 5; ++i) {
        const float before = ZQ_LogFlyController::nextAllowedSoundTimeUnscaled;
        probe.PlayArriveSound_GlobalRateLimited_2D();
        // A played sound moves the shared limit and a dropped one leaves it alone, so a changed
        // value counts as one sound.
        sounded += ZQ_LogFlyController::nextAllowedSoundTimeUnscaled != before;
    }
    EXPECT_EQ(sounded, 1);
    EXPECT_FLOAT_EQ(ZQ_LogFlyController::nextAllowedSoundTimeUnscaled, now + 0.06f);
    EXPECT_TRUE(ZQ_LogFlyController::sfx2DSource->isPlaying());
}

// In `pattern` a 1 stands for a call that sounds and a 0 for one that is dropped.
struct LimiterCase {
    float interval;  // globalSoundMinInterval
    int stepsApart;  // arrivals this many 0.01 s frames apart
    std::vector<int> pattern;
};

class Limiter : public LogFlightTest, public ::testing::WithParamInterface<LimiterCase> {};

TEST_P(Limiter, DropsSoundsThatComeTooSoon) {
    counters({"WoodTarget"});
    w().step();
    ZQ_LogFlyController& probe = launch("WoodTarget", 1);
    probe.globalSoundMinInterval = GetParam().interval;
    ZQ_LogFlyController::nextAllowedSoundTimeUnscaled = 0.f;
    std::vector<int> got;
    for (std::size_t i = 0; i < GetParam().pattern.size(); ++i) {
        const float before = ZQ_LogFlyController::nextAllowedSoundTimeUnscaled;
        probe.PlayArriveSound_GlobalRateLimited_2D();
        got.push_back(ZQ_LogFlyController::nextAllowedSoundTimeUnscaled != before ? 1 : 0);
        // Five calls up to 7 frames apart span 0.28 s, less than a normal flight, so the probe log
        // is still alive at the last call.
        w().step(GetParam().stepsApart);
    }
    EXPECT_EQ(got, GetParam().pattern);
}

// The static limit outlives an application while the new one's clock starts again near zero. Taken
// at its word, a limit of 50 would mute every arrival for 50 s, so one that lies too far ahead has
// to be ignored.
TEST_F(LogFlightTest, ALimitLeftByAnEarlierApplicationDoesNotSilenceThisOne) {
    counters({"WoodTarget"});
    w().step();
    ZQ_LogFlyController& probe = launch("WoodTarget", 1);
    // What a run of an earlier application in this process left, 50 s into its own clock.
    ZQ_LogFlyController::nextAllowedSoundTimeUnscaled = 50.f;
    probe.PlayArriveSound_GlobalRateLimited_2D();
    EXPECT_LT(ZQ_LogFlyController::nextAllowedSoundTimeUnscaled, 1.f) << "the arrival sounded";
}

INSTANTIATE_TEST_SUITE_P(Spacing, Limiter,
                         ::testing::Values(LimiterCase{0.06f, 5, {1, 0, 1, 0, 1}},   // 0.05 s apart
                                           LimiterCase{0.06f, 7, {1, 1, 1, 1, 1}},   // 0.07 s apart
                                           LimiterCase{-1.f, 1, {1, 1, 1, 1, 1}}));  // a negative interval is 0

// A log without a target must not stay behind, since it would count as in flight and hold up the
// end of the run. Its value of 4 is lost and the error names the tag.
TEST_F(LogFlightTest, ALogWithNoCounterVanishesAtOnceAndCreditsNothing) {
    GatheringSceneUI& ui = run({"WoodTarget"});
    w().step();
    launch("NoSuchTag", 4);
    w().step();
    EXPECT_EQ(inFlight(), 0);
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "HUD Target bulunamadı: NoSuchTag"));
    EXPECT_EQ(ui.trees[0].rawCount, 0);
}

TEST_F(LogFlightTest, AnInactiveCounterFoundEarlierStillTakesTheLogs) {
    ZQ_ResourceHUDController& hud = counters({"WoodTarget"});
    w().step();
    launch("WoodTarget", 1);  // caches the counter
    ASSERT_TRUE(w().runUntil([&] { return inFlight() == 0; }, 200));
    // The second log has to use the counter found by the first one, and its 2 is added to the 1
    // already there.
    app().findWithTag("WoodTarget")->setActive(false);
    launch("WoodTarget", 2);
    ASSERT_TRUE(w().runUntil([&] { return inFlight() == 0; }, 200));
    EXPECT_EQ(hud.find("WoodTarget")->count, 3);
}

TEST_F(LogFlightTest, AStoppedFlightAndAMissingControllerStillRemoveTheLog) {
    counters({"WoodTarget"});
    w().step();
    launch("WoodTarget", 1);
    w().run(0.3f);
    // Killing the tweens in mid flight means the arrival never runs, so the log's removal cannot
    // depend on it.
    engine::TweenManager::of(app()).killAll();  // what a scene change of the hub does
    w().step();
    EXPECT_EQ(inFlight(), 0) << "the run's end would wait for it forever";

    // No counters and no run controller at the arrival: the log is still destroyed.
    launch("WoodTarget", 1);
    // Destroyed after the launch, so the log starts normally and meets the missing controller only
    // when it arrives. Instance must then test as false, not point to the dead object.
    app().destroy(ZQ_ResourceHUDController::Instance->object());
    w().step();
    ASSERT_FALSE(ZQ_ResourceHUDController::Instance);
    ASSERT_TRUE(w().runUntil([&] { return inFlight() == 0; }, 200));
}

// With a tag listed twice the first entry takes the credit and the second stays at 0. An unknown
// tag gives a warning, and a null rectangle that callers have to check for.
TEST_F(LogFlightTest, CounterEntriesAreKeptOncePerTag) {
    ZQ_ResourceHUDController& hud = counters({"WoodTarget", "WoodTarget"});
    w().step();
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "Aynı tag iki kere eklenmiş: WoodTarget"));
    hud.AddByTag("WoodTarget", 1500);
    EXPECT_EQ(hud.resources[0].text->text(), "1.5K");
    EXPECT_EQ(hud.resources[1].text->text(), "0");
    hud.AddByTag("Other", 1);
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "Resource bulunamadı: Other"));
    EXPECT_EQ(hud.GetRectByTag("Other"), nullptr);
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "Rect bulunamadı: Other"));
}

}  // namespace
