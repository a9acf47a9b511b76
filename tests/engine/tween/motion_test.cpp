/*
 * Plays punches, shakes, paths and rotations in a simulated world and judges the whole motion, not
 * just where it ends. The usual pattern is to create an object, start a tween, let record step the
 * world and collect one value per frame, then check the samples for range, direction, speed or
 * final value. Samples begin after the first step, so tests that need the starting pose add it
 * themselves. Worlds are local to a test or case, but the random generator is shared, so the test
 * that compares shakes seeds it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// Steps until the tween is gone, recording `read` after every frame.
template <class T>
std::vector<T> record(engine::testing::World& world, const Tween& t, const std::function<T()>& read) {
    std::vector<T> out;
    // The cap turns a tween that never ends into a failed check instead of a hung run. A tween
    // that is already inactive gives an empty result, which callers must rule out before using
    // back() or min_element.
    for (int i = 0; i < 100000 && t.isActive(); ++i) {
        world.step();
        out.push_back(read());
    }
    return out;
}

// The text in `what` is not just a label: it selects both the property that is read and the punch
// that is started.
struct PunchCase {
    const char* what;
    Vec3 strength;
    float duration;
    int vibrato;
    float elasticity;
};

TEST(MotionTest, PunchesSwingOutAndSettleOnTheStartValue) {
    const PunchCase cases[] = {
        {"scale", {0.07f, 0.07f, 0.07f}, 0.14f, 6, 0.75f},
        {"scale", {0.18f, 0.18f, 0.18f}, 0.24f, 10, 0.65f},
        {"position", {0.f, 0.5f, 0.f}, 1.f, 10, 1.f},
        {"rotation", {0.f, 0.f, 15.f}, 0.5f, 8, 0.3f},
    };
    for (const PunchCase& c : cases) {
        engine::testing::World world;
        Object& o = world.app().createObject("o");
        Transform& tf = o.transform();
        tf.setLocalPosition({1.f, 2.f, 0.f});
        tf.setLocalScale({1.2f, 1.2f, 1.f});
        tf.setLocalEulerAngles({0.f, 0.f, 33.f});
        const std::string what = c.what;
        // Typed as std::function so that record can deduce T from it; a bare lambda needs the type
        // spelled out, as in record<Vec3> further down.
        std::function<Vec3()> read = [&] {
            return what == "scale" ? tf.localScale() : what == "position" ? tf.localPosition() : tf.localEulerAngles();
        };
        // Read before the punch is created, since every offset below is measured from it.
        const Vec3 start = read();
        Tween t = what == "scale"      ? tween::punchScale(o, c.strength, c.duration, c.vibrato, c.elasticity)
                  : what == "position" ? tween::punchPosition(o, c.strength, c.duration, c.vibrato, c.elasticity)
                                       : tween::punchRotation(o, c.strength, c.duration, c.vibrato, c.elasticity);
        const std::vector<Vec3> path = record(world, t, read);
        ASSERT_FALSE(path.empty());
        // Exact equality on purpose: a punch must restore the start value itself, or repeated
        // punches would make the object drift.
        EXPECT_EQ(path.back(), start) << what << ": back exactly where it began";
        const float strength = c.strength.length();
        float peak = 0.f;
        for (const Vec3& p : path) {
            const Vec3 d = p - start;
            peak = std::max(peak, d.length());
            // Projects the offset onto the strength as a signed fraction, so subtracting that
            // share leaves only the sideways part. For strength (0, 0.5, 0) and offset (0, 0.25,
            // 0) this is 0.125 / 0.25 = 0.5, and nothing is left over.
            const float along = (d.x * c.strength.x + d.y * c.strength.y + d.z * c.strength.z) / (strength * strength);
            EXPECT_LT((d - c.strength * along).length(), 1e-4f) << what << ": along the strength, never sideways";
        }
        // The lower bound catches a punch that hardly moves, which would pass every other check
        // here.
        EXPECT_GT(peak, 0.5f * strength) << what;
        EXPECT_LE(peak, strength * 1.0001f) << what;
    }
}

TEST(MotionTest, ElasticityScalesTheBackSwing) {
    for (float elasticity : {0.f, 1.f}) {
        engine::testing::World world(1.f / 120.f);
        Object& o = world.app().createObject("o");
        // Linear easing keeps the swings evenly timed, and 120 frames for 4 swings sample each
        // peak closely. The -0.7 limit below leaves room for a frame that just misses the -0.75
        // peak.
        Tween t = tween::punchPosition(o, {1.f, 0.f, 0.f}, 1.f, 4, elasticity).ease(Ease::Linear);
        const std::vector<float> xs = record<float>(world, t, [&] { return o.transform().localPosition().x; });
        const float lowest = *std::min_element(xs.begin(), xs.end());
        if (elasticity == 0.f)
            EXPECT_GE(lowest, 0.f) << "no swing behind the start";
        else
            EXPECT_LT(lowest, -0.7f) << "the second swing is 3/4 of the push, all of it backwards";
    }
}

TEST(MotionTest, ShakeStaysWithinItsStrengthAndSettles) {
    engine::testing::World world;
    Object& tree = world.app().createObject("tree");
    tree.transform().setLocalPosition({1.f, 2.f, 0.f});
    const Vec3 strength{0.22f, 0.22f, 0.f};
    Tween t = tween::shakePosition(tree, strength, 0.22f, 22, 90.f, true, false);
    const std::vector<Vec3> path = record<Vec3>(world, t, [&] { return tree.transform().localPosition(); });
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), (Vec3{1.f, 2.f, 0.f}));
    float widest = 0.f;
    for (const Vec3& p : path) {
        // The limit holds for each axis on its own, so the distance checked after the loop may
        // exceed 0.22 on a diagonal.
        EXPECT_LE(std::fabs(p.x - 1.f), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(p.y - 2.f), strength.y + 1e-5f);
        EXPECT_EQ(p.z, 0.f);
        widest = std::max(widest, Vec3::distance(p, {1.f, 2.f, 0.f}));
    }
    // Without this a shake that never moved the tree would pass, as it stays within all the
    // limits.
    EXPECT_GT(widest, 0.05f);
}

TEST(MotionTest, ShakeDrawsFromTheSharedGenerator) {
    std::vector<Vec3> runs[2];
    for (auto& run : runs) {
        engine::testing::World world;
        // Seeded again for each run, before the shake is created: the generator outlives the
        // world, so the second run would otherwise continue from where the first left it.
        Random::shared().initState(12345);
        Object& o = world.app().createObject("o");
        Tween t = tween::shakePosition(o, {1.f, 1.f, 1.f}, 0.5f, 10);
        run = record<Vec3>(world, t, [&] { return o.transform().localPosition(); });
    }
    EXPECT_EQ(runs[0], runs[1]) << "the same seed gives the same shake";
}

TEST(MotionTest, ShakeFadesOutAndSnaps) {
    engine::testing::World world;
    Object& faded = world.app().createObject("faded");
    Object& snapped = world.app().createObject("snapped");
    snapped.transform().setLocalPosition({3.f, 4.f, 0.f});
    Tween t = tween::shakePosition(faded, {1.f, 1.f, 0.f}, 2.f, 10, 90.f, true).ease(Ease::Linear);
    tween::shakePosition(snapped, {5.f, 5.f, 0.f}, 2.f, 10, 90.f, false, true);
    std::vector<float> offsets;
    // Steps by hand because two objects are read per frame. Only the first tween is watched; the
    // other has the same 2 s duration, which is why the snapped object can be expected at rest
    // after the loop.
    while (t.isActive()) {
        world.step();
        offsets.push_back(faded.transform().localPosition().length());
        const Vec3 s = snapped.transform().localPosition();
        EXPECT_EQ(s.x, std::round(s.x));
        EXPECT_EQ(s.y, std::round(s.y));
    }
    const std::size_t n = offsets.size();
    // Compares the largest offset in the first and last 30% of the frames, for 100 samples 0 to 29
    // against 70 to 99. Single frames would not do, since a shake may pass near its centre at any
    // time.
    const float early = *std::max_element(offsets.begin(), offsets.begin() + static_cast<long>(n * 3 / 10));
    const float late = *std::max_element(offsets.begin() + static_cast<long>(n * 7 / 10), offsets.end());
    EXPECT_LT(late, 0.5f * early);
    EXPECT_EQ(snapped.transform().localPosition(), (Vec3{3.f, 4.f, 0.f}));
}

TEST(MotionTest, PathPassesThroughItsPointsAtEvenSpeed) {
    engine::testing::World world(1.f / 240.f);
    Object& log = world.app().createObject("log");
    const std::vector<Vec3> points = {{2.f, 2.f, 0.f}, {4.f, 0.f, -1.f}, {6.f, 3.f, 0.f}};
    Tween t = tween::path(log, points, 2.f, 10).ease(Ease::Linear);
    // The starting position goes in first so that the first frame's movement is measured too.
    std::vector<Vec3> trail = {log.transform().position()};
    for (const Vec3& p : record<Vec3>(world, t, [&] { return log.transform().position(); })) trail.push_back(p);
    EXPECT_EQ(trail.back(), points.back());

    std::vector<float> steps;
    float length = 0.f;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        steps.push_back(Vec3::distance(trail[i - 1], trail[i]));
        length += steps.back();
    }
    // The mean distance per frame serves as the yardstick: on an evenly sampled curve any point
    // has a sample about half a step away, so a full step is a fair limit for passing through it.
    const float perFrame = length / static_cast<float>(steps.size());
    for (const Vec3& p : points) {
        float nearest = 1e9f;
        for (const Vec3& q : trail) nearest = std::min(nearest, Vec3::distance(p, q));
        EXPECT_LT(nearest, perFrame) << "passes (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    const auto [slowest, fastest] = std::minmax_element(steps.begin(), steps.end());
    // A frame without movement makes the slowest step zero and the ratio infinite, so a stall
    // fails here too.
    EXPECT_LT(*fastest / *slowest, 1.05f) << "even speed along the curve";
}

TEST(MotionTest, PathEasingRunsAlongTheArc) {
    engine::testing::World world(1.f / 240.f);
    Object& o = world.app().createObject("o");
    Tween t = tween::path(o, {{3.f, 3.f, 0.f}, {6.f, 0.f, 0.f}}, 1.f, 10).ease(Ease::InCubic);
    std::vector<Vec3> trail = {o.transform().position()};
    for (const Vec3& p : record<Vec3>(world, t, [&] { return o.transform().position(); })) trail.push_back(p);
    float total = 0.f, firstHalf = 0.f;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        const float d = Vec3::distance(trail[i - 1], trail[i]);
        total += d;
        // One second at 240 frames puts the halfway time at frame 120, and segment i ends at frame
        // i. InCubic at 0.5 gives 0.5^3 = 0.125 of the arc length.
        if (i <= 120) firstHalf += d;
    }
    EXPECT_NEAR(firstHalf / total, 0.125f, 0.0025f) << "InCubic covers an eighth of the way in half the time";
}

struct RotationCase {
    float from;
    float to;
    RotateMode mode;
    float end;      // where the angle ends
    float through;  // an angle passed on the way
};

TEST(MotionTest, RotationTakesTheShortestWayOrTheWholeAngle) {
    // Shortest turns by the difference wrapped to at most half a turn: 350 to 10 is -340, which
    // becomes +20 and ends at 370, not 10, while 0 to -300 becomes +60. Full turns by the plain
    // difference, even beyond a whole turn.
    const RotationCase cases[] = {
        {350.f, 10.f, RotateMode::Shortest, 370.f, 360.f},
        {0.f, -300.f, RotateMode::Shortest, 60.f, 30.f},
        {0.f, -300.f, RotateMode::Full, -300.f, -150.f},
        {0.f, 720.f, RotateMode::Full, 720.f, 400.f},
    };
    for (const RotationCase& c : cases) {
        engine::testing::World world;
        Object& o = world.app().createObject("o");
        o.transform().setLocalRotationZ(c.from);
        Tween t = tween::localRotateZ(o, c.to, 0.5f, c.mode);
        const std::vector<float> angles = record<float>(world, t, [&] { return o.transform().localRotationZ(); });
        EXPECT_NEAR(angles.back(), c.end, 1e-3f) << c.from << " to " << c.to;
        const auto [lo, hi] = std::minmax_element(angles.begin(), angles.end());
        // The angle in between proves the direction: a turn from 350 down to 10 would never reach
        // 360.
        EXPECT_TRUE(*lo <= c.through && c.through <= *hi) << c.from << " to " << c.to;
        // The start angle is not among the samples, so it is added to the minimum by hand. The
        // check then fails if the angle ever dips below both ends.
        EXPECT_GE(std::min(*lo, c.from), std::min(c.from, c.end) - 1e-3f) << "no detour";
    }
}

TEST(MotionTest, EulerRotationWrapsEachAngle) {
    engine::testing::World world;
    Object& axe = world.app().createObject("axe");
    axe.transform().setLocalEulerAngles({0.f, 10.f, 0.f});
    tween::localRotateTo(axe, {0.f, 0.f, 190.f}, 0.25f);
    world.step(20);
    // Each angle takes its own shortest way: 0 to 190 wraps to -170, while y simply returns from
    // 10 to 0.
    EXPECT_NEAR(axe.transform().localEulerAngles().z, -170.f, 1e-3f);
    EXPECT_NEAR(axe.transform().localEulerAngles().y, 0.f, 1e-3f);
}

}  // namespace
