/*
 * Evaluates the offsets behind punch, shake and path motion from plain inputs, holding no state
 * between calls. Punch and shake split progress into equal pieces and work inside the current one,
 * while a path first needs a table of running arc lengths. buildPathTable fills that table and
 * pathPoint searches it, so both must get the same points and resolution, and the table must be
 * rebuilt when either changes.
 */
#include "engine/tween/tween_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// A well-mixed hash of (seed, i) mapped to [-1, 1].
float hashUnit(std::uint32_t seed, std::uint32_t i) {
    std::uint32_t x = seed ^ (i * 0x9e3779b9u);
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so 0 maps to -1 and 16777215
    // to about 1.
    return static_cast<float>(x >> 8) * (2.f / 16777215.f) - 1.f;
}

Vec3 shakePoint(int i, int segments, Vec3 strength, float randomness, std::uint32_t seed, bool fadeOut) {
    // Both ends are pinned to zero so the shake starts and finishes at rest; with one segment
    // there is no inner point and the offset stays zero throughout.
    if (i <= 0 || i >= segments) return {};
    const float amp = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(segments) : 1.f;
    // Hash index 0 gives the base direction shared by the whole shake, and i * kPi flips it at
    // each point. Inner points have i >= 1, so their indices (3 and 4, then 5 and 6) never collide
    // with 0 or with each other.
    const float angle = hashUnit(seed, 0) * kPi + static_cast<float>(i) * kPi +
                        hashUnit(seed, static_cast<std::uint32_t>(2 * i + 1)) * randomness * kDeg2Rad;
    const float z = hashUnit(seed, static_cast<std::uint32_t>(2 * i + 2));
    return {std::cos(angle) * strength.x * amp, std::sin(angle) * strength.y * amp, z * strength.z * amp};
}

// Control points of a segment, the end points standing in for their missing neighbours.
struct Segment {
    Vec3 p0, p1, p2, p3;
    // Expects s from 0 to last - 1. With two points A and B the clamping gives A, A, B, B.
    Segment(const std::vector<Vec3>& p, int s) {
        const int last = static_cast<int>(p.size()) - 1;
        p0 = p[static_cast<std::size_t>(std::max(s - 1, 0))];
        p1 = p[static_cast<std::size_t>(s)];
        p2 = p[static_cast<std::size_t>(std::min(s + 1, last))];
        p3 = p[static_cast<std::size_t>(std::min(s + 2, last))];
    }
    // Runs from p1 at t = 0 to p2 at t = 1, so consecutive segments join without a gap.
    Vec3 at(float t) const {
        const float t2 = t * t;
        return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
                (p1 * 3.f - p0 - p2 * 3.f + p3) * (t2 * t)) *
               0.5f;
    }
    // Length of the derivative of at() by t; a change to the curve there must be repeated here or
    // the arc lengths no longer match.
    float speed(float t) const {
        return ((p2 - p0) + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * (2.f * t) +
                (p1 * 3.f - p0 - p2 * 3.f + p3) * (3.f * t * t))
                   .length() *
               0.5f;
    }
};

}  // namespace

float punchShape(float x, int swings, float elasticity) {
    if (x <= 0.f || x >= 1.f || swings < 1) return 0.f;
    const float s = x * static_cast<float>(swings);
    // Holding k at swings - 1 keeps the last half-wave's size at 1 / swings. With 2 swings, x =
    // 0.25 gives 1 and x = 0.75 gives -0.5 * elasticity.
    const int k = std::min(static_cast<int>(s), swings - 1);
    const float local = s - static_cast<float>(k);
    const float amp = static_cast<float>(swings - k) / static_cast<float>(swings);
    const float sign = (k & 1) ? -elasticity : 1.f;
    return sign * amp * std::sin(kPi * local);
}

Vec3 shakeOffset(float x, Vec3 strength, int segments, float randomness, std::uint32_t seed, bool fadeOut) {
    if (x <= 0.f || x >= 1.f || segments < 1) return {};
    // With 4 segments, x = 0.625 gives s = 2.5: halfway between points 2 and 3. Both points are
    // recomputed from the seed, so the arguments must stay the same for the length of a shake.
    const float s = x * static_cast<float>(segments);
    const int k = std::min(static_cast<int>(s), segments - 1);
    const float f = s - static_cast<float>(k);
    const Vec3 a = shakePoint(k, segments, strength, randomness, seed, fadeOut);
    const Vec3 b = shakePoint(k + 1, segments, strength, randomness, seed, fadeOut);
    return a + (b - a) * f;
}

void buildPathTable(const std::vector<Vec3>& points, int resolution, std::vector<float>& lengths) {
    lengths.clear();
    if (points.size() < 2) return;
    const int segments = static_cast<int>(points.size()) - 1;
    const int res = std::max(resolution, 1);
    const float h = 1.f / static_cast<float>(res);
    // One entry per sample plus the leading 0: 3 points at resolution 10 give 21 entries. Entry j
    // belongs to segment j / res, which is how pathPoint finds its way back.
    lengths.reserve(static_cast<std::size_t>(segments * res + 1));
    lengths.push_back(0.f);
    float total = 0.f;
    for (int s = 0; s < segments; ++s) {
        const Segment seg(points, s);
        for (int j = 0; j < res; ++j) {
            const float t = static_cast<float>(j) * h;
            // Simpson's rule on the speed: the arc, not the chord.
            total += h * (seg.speed(t) + 4.f * seg.speed(t + 0.5f * h) + seg.speed(t + h)) / 6.f;
            lengths.push_back(total);
        }
    }
}

Vec3 pathPoint(const std::vector<Vec3>& points, int resolution, const std::vector<float>& lengths, float x) {
    if (points.empty()) return {};
    if (points.size() < 2 || lengths.size() < 2 || x <= 0.f) return points.front();
    if (x >= 1.f) return points.back();
    const int res = std::max(resolution, 1);
    const float total = lengths.back();
    // Points that all coincide give a path of no length, which has no fraction to look up.
    if (total <= 0.f) return points.back();
    const float target = x * total;
    // Sample j covers [lengths[j], lengths[j + 1]].
    auto it = std::upper_bound(lengths.begin(), lengths.end(), target);
    // upper_bound finds the first entry beyond target, so the sample starts one before it, past
    // any samples of zero length. For lengths 0, 2, 5 and target 3, j is 1 and f is 1/3. The clamp
    // covers a target that reaches the last entry.
    const int j = std::clamp(static_cast<int>(it - lengths.begin()) - 1, 0, static_cast<int>(lengths.size()) - 2);
    const float span = lengths[static_cast<std::size_t>(j + 1)] - lengths[static_cast<std::size_t>(j)];
    const float f = span > 0.f ? (target - lengths[static_cast<std::size_t>(j)]) / span : 0.f;
    // Within the sample the speed along the curve changes; taking it as changing linearly
    // between the sample's ends keeps the motion even where the curve slows down.
    const Segment seg(points, j / res);
    const float h = 1.f / static_cast<float>(res);
    const float t0 = static_cast<float>(j % res) * h;
    const float v0 = seg.speed(t0);
    const float v1 = seg.speed(t0 + h);
    // Solves v0 * tau + (v1 - v0) * tau^2 / 2 = c for tau. The form 2c / (v0 + root) avoids
    // dividing by v1 - v0, which is zero at steady speed. For v0 = 1, v1 = 3, f = 0.5: c = 1, root
    // = 2.236, tau = 0.618, later than half because the sample starts slowly.
    const float c = f * (v0 + v1) * 0.5f;
    const float root = std::sqrt(std::max(0.f, v0 * v0 + f * (v1 * v1 - v0 * v0)));
    const float tau = v0 + root > 0.f ? 2.f * c / (v0 + root) : f;
    return seg.at(t0 + h * std::clamp(tau, 0.f, 1.f));
}

}  // namespace engine::detail
