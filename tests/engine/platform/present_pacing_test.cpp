// The check of whether presents wait for the display, on a fake clock: a frame loop over a fake
// backend whose presents either return at once or wait for the next refresh.
#include "engine/platform/present_pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/platform/backend.h"
#include "engine/testing/world.h"

namespace {

constexpr double kHz = 60.0;
constexpr double kPeriod = 1.0 / kHz;

// A backend on a fake clock: each frame's drawing takes work(frame) seconds, a present that
// waits for the display ends on the next refresh, and the loop's sleeps move the clock on.
class FakeBackend : public engine::Backend {
public:
    FakeBackend(bool displayWaits, std::function<double(int)> work) : waits_(displayWaits), work_(std::move(work)) {}

    const char* name() const override { return "fake"; }
    bool init(engine::App&, const engine::BackendConfig&) override { return true; }
    void pollEvents(engine::App&) override {}
    void render(engine::App&) override {
        clock_ += work_(frame_++);
        if (waits_) clock_ = std::ceil(clock_ / kPeriod - 1e-9) * kPeriod;
        presents.push_back(clock_);
        pacing.presented();
    }
    double now() const override { return clock_; }
    bool pacesFrames() const override { return pacing.presentsWait(); }
    void sleepFor(double seconds) override {
        clock_ += seconds;
        ++sleeps;
    }

    engine::PresentPacing pacing{[this] { return clock_; }, kHz};
    std::vector<double> presents;
    int sleeps = 0;

private:
    bool waits_;
    std::function<double(int)> work_;
    double clock_ = 0.0;
    int frame_ = 0;
};

// 90 slow frames (a busy machine, a slow first scene): longer than the refresh period.
double slowStart(int frame) { return frame < 90 ? 0.040 : 0.001; }

double lastInterval(const FakeBackend& b) { return b.presents.back() - b.presents[b.presents.size() - 2]; }

class PresentPacingTest : public ::testing::Test {
protected:
    engine::testing::World world;
};

}  // namespace

TEST_F(PresentPacingTest, ASlowStartThenInstantPresentsEndsUpPaced) {
    FakeBackend backend(false, slowStart);
    engine::runLoop(world.app(), backend, 300, 0.f, 60);
    EXPECT_FALSE(backend.pacing.presentsWait());
    EXPECT_GT(backend.sleeps, 100);
    EXPECT_NEAR(lastInterval(backend), 1.0 / 60, 1e-9) << "the loop sleeps to the target frame time";
    EXPECT_LT(backend.pacing.lastMedian(), 0.75 * kPeriod);
}

TEST_F(PresentPacingTest, AVsyncedDisplayIsLeftToVsyncThroughASlowStart) {
    FakeBackend backend(true, slowStart);
    engine::runLoop(world.app(), backend, 300, 0.f, 60);
    EXPECT_TRUE(backend.pacing.presentsWait());
    EXPECT_EQ(backend.sleeps, 0);
    EXPECT_NEAR(lastInterval(backend), kPeriod, 1e-9);
    EXPECT_NEAR(backend.pacing.lastMedian(), kPeriod, 1e-9);
}

// Outliers do not sway the median: a window of instant presents with a few very slow ones, and
// the slow presents right after a recheck (a scene build, a resize) are not counted at all.
TEST(PresentPacing, JudgesByTheMedianAndSkipsThePresentsAfterARecheck) {
    double clock = 0.0;
    engine::PresentPacing pacing([&] { return clock; }, kHz);
    auto present = [&](double after) {
        clock += after;
        return pacing.presented();
    };
    for (int i = 0; i < engine::PresentPacing::kSettlePresents; ++i) EXPECT_FALSE(present(0.5));
    for (int i = 0; i < engine::PresentPacing::kWindow - 1; ++i) EXPECT_FALSE(present(i % 5 == 0 ? 0.2 : 0.002));
    EXPECT_TRUE(present(0.002)) << "the window's median is an instant present";
    EXPECT_FALSE(pacing.presentsWait());

    pacing.recheck();
    EXPECT_TRUE(pacing.presentsWait()) << "judging again, the loop does not sleep";
    for (int i = 0; i < engine::PresentPacing::kSettlePresents; ++i) present(1.0);  // the scene build
    for (int i = 0; i < engine::PresentPacing::kWindow; ++i) present(kPeriod);
    EXPECT_TRUE(pacing.presentsWait());
    EXPECT_NEAR(pacing.lastMedian(), kPeriod, 1e-12);
}
