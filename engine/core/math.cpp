/*
 * Converts colours between RGB and HSV, and supplies the out-of-line numeric helpers for stepping,
 * rounding, wrapping and noise. The functions keep no state, so a result depends on the arguments
 * alone. Some lean on others: roundToInt goes through roundHalfEven and then saturateToInt, while
 * pingPong and deltaAngle reduce their input with repeat before folding or re-centring it.
 * perlinNoise hashes the corners of a grid cell through a fixed table, then blends their
 * gradients.
 */
#include "engine/core/math.h"

#include <cfenv>
#include <cstdint>
#include <limits>

namespace engine {

Color Color::fromHSV(float h, float s, float v) {
    h = h - std::floor(h);
    float c = v * s;
    float hp = h * 6.f;
    float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0, g = 0, b = 0;
    // The wheel is cut into six sectors; c is the strongest channel and x the one rising or
    // falling beside it. h = 0.5 gives hp = 3 and x = c, so green and blue match: cyan. A tiny
    // negative h can round to exactly 1 after wrapping; hp is then 6 and the remainder brings it
    // back to sector 0.
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c;
            g = x;
            break;
        case 1:
            r = x;
            g = c;
            break;
        case 2:
            g = c;
            b = x;
            break;
        case 3:
            g = x;
            b = c;
            break;
        case 4:
            r = x;
            b = c;
            break;
        default:
            r = c;
            b = x;
            break;
    }
    float m = v - c;
    return {r + m, g + m, b + m, 1.f};
}

void Color::toHSV(float& h, float& s, float& v) const {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    float d = mx - mn;
    v = mx;
    s = mx > 0.f ? d / mx : 0.f;
    if (d <= 0.f) {
        h = 0.f;
        return;
    }
    if (mx == r)
        h = std::fmod((g - b) / d, 6.f);
    else if (mx == g)
        h = (b - r) / d + 2.f;
    else
        h = (r - g) / d + 4.f;
    h /= 6.f;
    // fmod keeps the sign, so hues between magenta and red arrive negative: (1, 0, 0.5) gives
    // -0.5, then -0.083, and ends at 0.917.
    if (h < 0.f) h += 1.f;
}

namespace math {

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 d = target - current;
    float dist = d.length();
    // The zero test matters when maxDelta is negative: without it, equal points would divide by a
    // zero distance.
    if (dist <= maxDelta || dist == 0.f) return target;
    return current + d / dist * maxDelta;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.length();
    if (dist <= maxDelta || dist == 0.f) return target;
    return current + d / dist * maxDelta;
}

bool approximately(float a, float b) {
    // The absolute floor is a few denormals, so values near zero compare by their relative size too.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.f);
}

double roundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    double fl = std::floor(v);
    double diff = v - fl;
    if (diff > 0.5) return fl + 1.0;
    if (diff < 0.5) return fl;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has the odd
    // floor -3, so it gives -2.
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

int roundToInt(float v) { return saturateToInt(roundHalfEven(static_cast<double>(v))); }

int saturateToInt(double v) {
    // Comparisons with NaN are false, so it would otherwise reach the cast, which is undefined for
    // values an int cannot hold.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::int64_t saturateToInt64(double v) {
    if (std::isnan(v)) return 0;
    // The int64 maximum has no exact double; this literal is 2^63, the first value past it, so it
    // must be caught before the cast.
    if (v >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

float repeat(float t, float length) {
    if (length <= 0.f) return 0.f;
    // floor makes negatives wrap upwards: t = -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range, so length itself can be returned.
    return clamp(t - std::floor(t / length) * length, 0.f, length);
}

float pingPong(float t, float length) {
    if (length <= 0.f) return 0.f;
    t = repeat(t, length * 2.f);
    // Folds the second half back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.f);
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    // A half turn stays +180.
    if (d > 180.f) d -= 360.f;
    return d;
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

namespace {
// Ken Perlin's reference permutation.
const std::uint8_t kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
// The mask also wraps negative indexes, so the noise repeats every 256 cells along both axes.
inline int perm(int i) { return kPerm[i & 255]; }
// Slope and curvature are 0 at t = 0 and t = 1, so neighbouring cells join smoothly.
inline float fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }
inline float grad(int h, float x, float y) {
    switch (h & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

float perlinNoise(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
    float xf = x - fx, yf = y - fy;
    float u = fade(xf), v = fade(yf);
    int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    // Blends along x first, then along y. At whole coordinates the offsets, u and v are 0, so n is
    // 0 and the result 0.5.
    float x1 = lerpUnclamped(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    float x2 = lerpUnclamped(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    float n = lerpUnclamped(x1, x2, v);  // roughly [-1, 1]
    return clamp01((n + 1.f) * 0.5f);
}

}  // namespace math
}  // namespace engine
