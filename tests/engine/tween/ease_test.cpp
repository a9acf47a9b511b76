/*
 * Checks the easing curves numerically from four sides: known values at chosen times, the shared
 * end points, the symmetry within each family, and the height of one overshoot. The table pins
 * down individual curves, while two of the loops walk the Ease enum by its integer values up to
 * kEaseCount. Those loops pick up a newly added curve without being edited, as long as the enum
 * keeps its layout.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// A curve may have several rows, as OutBounce does for its middle and for the first impact at 1 /
// 2.75.
struct KeyPoint {
    Ease ease;
    float t;
    float expected;  // worked out by hand from the curve's closed form
};

// Values at t = 0.5 (and a few others) from the textbook formulas.
const std::vector<KeyPoint> kKeyPoints = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1.f - std::sqrt(0.5f)},  // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, 0.5f * (1.f - std::sqrt(0.5f))},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},   // 2^(10 (t - 1))
    {Ease::OutExpo, 0.5f, 0.96875f},  // 1 - 2^(-10 t)
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 1.f - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.25f, 0.5f * (1.f - std::sqrt(0.75f))},
    // t^2 ((s + 1) t - s) with s = 1.70158
    {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    {Ease::OutBack, 0.5f, 1.f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
    {Ease::InOutBack, 0.5f, 0.5f},
    // 2^(-10 t) sin((t - 0.075) 2 pi / 0.3) + 1 at 0.5: sin(5 pi / 6) / 32 + 1
    {Ease::OutElastic, 0.5f, 1.f + 1.f / 64.f},
    {Ease::InElastic, 0.5f, -1.f / 64.f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    // 7.5625 (t - 1.5 / 2.75)^2 + 0.75 at 0.5
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 1.f / 2.75f, 1.f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.5f * 0.234375f},
};

TEST(EaseTest, KeyPointsMatchTheClosedForms) {
    for (const KeyPoint& k : kKeyPoints)
        EXPECT_NEAR(evaluateEase(k.ease, k.t), k.expected, 2e-6f) << easeName(k.ease) << " at " << k.t;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        // Compared with a tolerance because curves built on sines or powers can miss the ends by a
        // rounding error.
        EXPECT_NEAR(evaluateEase(e, 0.f), 0.f, 1e-6f) << easeName(e);
        EXPECT_NEAR(evaluateEase(e, 1.f), 1.f, 1e-6f) << easeName(e);
    }
}

// Each family's Out is its In mirrored, and InOut is point-symmetric about the middle.
TEST(EaseTest, OutMirrorsInAndInOutIsSymmetric) {
    // Relies on the enum order: from InSine on, the values come in triples of In, Out, InOut. A
    // curve added outside that pattern would pair unrelated functions or push i + 2 past the last
    // one.
    for (int i = static_cast<int>(Ease::InSine); i < kEaseCount; i += 3) {
        const Ease in = static_cast<Ease>(i);
        const Ease out = static_cast<Ease>(i + 1);
        const Ease inOut = static_cast<Ease>(i + 2);
        // 1/64 is a power of two, so t adds up without rounding and reaches exactly 1, giving 65
        // samples.
        for (float t = 0.f; t <= 1.f; t += 1.f / 64.f) {
            EXPECT_NEAR(evaluateEase(out, t), 1.f - evaluateEase(in, 1.f - t), 2e-5f) << easeName(out) << " at " << t;
            EXPECT_NEAR(evaluateEase(inOut, t), 1.f - evaluateEase(inOut, 1.f - t), 2e-5f)
                << easeName(inOut) << " at " << t;
        }
    }
}

TEST(EaseTest, OutBackOvershootsByAboutTenPercent) {
    float peak = 0.f;
    // With s = 1.70158 the curve tops out at t = 1 - 2s / (3 (s + 1)), about 0.58, where it is
    // about 1.100005. Steps of 1/1024 pass near enough to that point for the 1e-4 tolerance.
    for (float t = 0.f; t <= 1.f; t += 1.f / 1024.f) peak = std::max(peak, evaluateEase(Ease::OutBack, t));
    EXPECT_NEAR(peak, 1.1f, 1e-4f);
}

}  // namespace
