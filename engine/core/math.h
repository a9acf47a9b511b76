/*
 * Defines the vectors, colour and rectangle that the engine passes around by value, along with
 * scalar and blending helpers. The types are plain floats without range checks; their arithmetic
 * operators return new values, apart from the compound assignments, which change the object in
 * place. Short functions are defined here, many of them constexpr, and longer ones are defined in
 * math.cpp. The lerp overloads limit their factor through clamp01, while lerpUnclamped takes it as
 * given.
 */
#pragma once
// Small value types and helpers shared by the whole engine.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
// Transform keeps its angles in degrees and multiplies by this before calling cos and sin, which
// take radians.
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

struct Vec2 {
    float x = 0.f, y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where lengths are merely compared: test it against the squared radius.
    constexpr float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // Lengths of 1e-5 or less give the zero vector instead of a division by almost nothing, so
        // callers must expect either a unit vector or zero.
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at depth 0.
    constexpr Vec3(Vec2 v, float z_ = 0.f) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact comparison, so the smallest rounding difference counts as a change. Transform's
    // setters rely on it to skip values that stay the same.
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 one() { return {1.f, 1.f, 1.f}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Color {
    // Opaque white by default, unlike the vectors and Rect, which start at zero; white leaves the
    // other colour unchanged in a multiplication.
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    // 0xRRGGBB or 0xRRGGBBAA given as bytes.
    static constexpr Color rgb8(int r, int g, int b, int a = 255) {
        // Nothing is clamped: inputs outside 0 to 255 give channels outside [0, 1]. rgb8(255, 51,
        // 0) becomes (1, 0.2, 0, 1).
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    // h, s, v in [0, 1]; h wraps.
    static Color fromHSV(float h, float s, float v);
    // Alpha is not returned and fromHSV sets it to 1, so a round trip needs withAlpha to keep
    // transparency. Greys give h = 0 and s = 0.
    void toHSV(float& h, float& s, float& v) const;
};

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    constexpr Rect() = default;
    // x and y are the minimum corner, and sizes are expected not to be negative: with a negative
    // width, contains is false for every point.
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // Touching edges count: Rect(0, 0, 1, 1) and Rect(1, 0, 1, 1) share just the line x = 1, yet
    // they overlap.
    constexpr bool overlaps(const Rect& o) const {
        return o.xMax() >= x && o.x <= xMax() && o.yMax() >= y && o.y <= yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

namespace math {
template <class T>
constexpr T clamp(T v, T lo, T hi) {
    // lo must not exceed hi: clamp(5, 8, 2) gives 8, but clamp(9, 8, 2) gives 2. A floating-point
    // NaN passes through, since both comparisons are false.
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) { return clamp(v, 0.f, 1.f); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Runs past the ends: from 10 to 20 with t = 1.5 this gives 25, where lerp stops at 20.
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}
inline Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Works with a above b too: inverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends give 0 rather
// than a division by zero.
constexpr float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.f; }
float moveTowards(float current, float target, float maxDelta);
Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// |a - b| below a millionth of the larger magnitude, with a floor of 8 times the smallest
// positive float (about 1.1e-44): in effect relative down to the denormals.
bool approximately(float a, float b);
// Rounds to the nearest whole number, halves to the even one (banker's rounding).
int roundToInt(float v);
// Returns a double so that whole numbers beyond the range of int survive; infinities and NaN come
// back unchanged.
double roundHalfEven(double v);
// Saturating float/double to int conversions (NaN gives 0).
int saturateToInt(double v);
std::int64_t saturateToInt64(double v);
// A length of 0 or less gives 0, here and in pingPong.
float repeat(float t, float length);
float pingPong(float t, float length);
// The shortest signed turn in degrees, above -180 and up to 180.
float deltaAngle(float current, float target);
// t is clamped, then eased at both ends: smoothStep(0, 10, 0.25) is 1.5625, where lerp gives 2.5.
float smoothStep(float from, float to, float t);
float perlinNoise(float x, float y);  // in [0, 1]
}  // namespace math

}  // namespace engine
