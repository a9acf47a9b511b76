/*
 * Computes eased progress directly from t, with one switch case per curve and no state between
 * calls. An In form starts slowly, its Out form is the same shape turned round, and an InOut form
 * joins the two at t = 0.5. The Bounce cases all reduce to outBounce() and the Elastic ones share
 * elasticWave(). The input is not clamped in general; only some cases pin their ends.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Four arcs of the same parabola, each shifted to its own centre and lifted so that it peaks at 1.
// Since n is d squared, the first arc reaches 1 exactly at t = 1/d. For t = 0.5 the second arc
// applies: t becomes about -0.0455, and 0.0156 + 0.75 gives 0.7656.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with amplitude 1 and the classic period of 0.3 (0.45 for InOut).
float elasticWave(float u, float period) { return std::sin((u - period * 0.25f) * kTwoPi / period); }

}  // namespace

float evaluateEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;

        case Ease::InSine:
            return 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPiF * t) - 1.f);

        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // The same as 1 - (1 - t)^2: t = 0.5 gives 0.75.
            return t * (2.f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.f * t * t;
            // u falls from 1 to 0 over the second half; t = 0.75 gives u = 0.5 and a result of
            // 0.875.
            float u = -2.f * t + 2.f;
            return 1.f - u * u * 0.5f;
        }

        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.f;
            return u * u * u + 1.f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            // u rises from -1 to 0 here, so its cube is negative and is added to 1: t = 0.75 gives
            // -0.0625 + 1 = 0.9375.
            float u = 2.f * t - 2.f;
            return u * u * u * 0.5f + 1.f;
        }

        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.f;
            // An even power loses the sign of u, so it is subtracted from 1; the odd powers of
            // Cubic and Quint are added.
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.f * t * t * t * t;
            float u = t - 1.f;
            // u starts at -0.5, and 8 * 0.5^4 is 0.5, so both halves meet at 0.5. Quint needs 16
            // for the same reason.
            return 1.f - 8.f * u * u * u * u;
        }

        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.f;
            return u * u * u * u * u + 1.f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.f * t * t * t * t * t;
            float u = t - 1.f;
            return 16.f * u * u * u * u * u + 1.f;
        }

        // The exponential forms miss 0 and 1 by 2^-10; the ends are pinned.
        case Ease::InExpo:
            return t <= 0.f ? 0.f : std::exp2(10.f * (t - 1.f));
        case Ease::OutExpo:
            return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            if (t < 0.5f) return 0.5f * std::exp2(20.f * t - 10.f);
            return 0.5f * (2.f - std::exp2(-20.f * t + 10.f));

        case Ease::InCirc:
            // The fmax keeps sqrt from returning NaN when t lands slightly past 1.
            return 1.f - std::sqrt(std::fmax(0.f, 1.f - t * t));
        case Ease::OutCirc: {
            float u = t - 1.f;
            return std::sqrt(std::fmax(0.f, 1.f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return (1.f - std::sqrt(std::fmax(0.f, 1.f - 4.f * t * t))) * 0.5f;
            float u = 2.f * t - 2.f;
            return (std::sqrt(std::fmax(0.f, 1.f - u * u)) + 1.f) * 0.5f;
        }

        case Ease::InBack: {
            constexpr float s = kBackOvershoot;
            // Negative until t = s / (s + 1), about 0.63: this is the pull backwards before the
            // move.
            return t * t * ((s + 1.f) * t - s);
        }
        case Ease::OutBack: {
            constexpr float s = kBackOvershoot;
            float u = t - 1.f;
            return u * u * ((s + 1.f) * u + s) + 1.f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot too; the larger
            // constant, about 2.59, keeps it near 10 %.
            constexpr float s = kBackOvershoot * 1.525f;
            float u = 2.f * t;
            if (u < 1.f) return u * u * ((s + 1.f) * u - s) * 0.5f;
            u -= 2.f;
            return (u * u * ((s + 1.f) * u + s) + 2.f) * 0.5f;
        }

        case Ease::InElastic: {
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            float u = t - 1.f;
            // The wave is -1 at u = 0, so the minus sign makes the curve arrive at 1.
            return -std::exp2(10.f * u) * elasticWave(u, 0.3f);
        }
        case Ease::OutElastic: {
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return std::exp2(-10.f * t) * elasticWave(t, 0.3f) + 1.f;
        }
        case Ease::InOutElastic: {
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            float u = 2.f * t - 1.f;
            // Both branches give 0.5 at u = 0, where the wave is -1, so the halves join without a
            // jump.
            if (u < 0.f) return -0.5f * std::exp2(10.f * u) * elasticWave(u, 0.45f);
            return std::exp2(-10.f * u) * elasticWave(u, 0.45f) * 0.5f + 1.f;
        }

        case Ease::InBounce:
            // OutBounce played backwards and upside down.
            return 1.f - outBounce(1.f - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return (1.f - outBounce(1.f - 2.f * t)) * 0.5f;
            return outBounce(2.f * t - 1.f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

const char* easeName(Ease ease) {
    // Indexed by the enum's value, so the names must keep the order of Ease. A curve added without
    // its name would leave a null pointer at the end of the table.
    static constexpr const char* names[kEaseCount] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
    };
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? names[i] : "Unknown";
}

}  // namespace engine
