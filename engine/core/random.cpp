/*
 * Turns one xorshift state of four 32-bit words into floats, integers and points in a circle or
 * sphere. Draws of one kind shift what later calls of another return.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {

Random& Random::shared() {
    static Random r;
    return r;
}

void Random::initState(std::uint32_t seed) {
    // Seeding as a Mersenne-style linear recurrence spreads a small seed over the whole state.
    s_[0] = seed;
    s_[1] = s_[0] * 1812433253u + 1u;
    s_[2] = s_[1] * 1812433253u + 1u;
    s_[3] = s_[2] * 1812433253u + 1u;
    // Xorshift never leaves an all-zero state, so one word must be nonzero.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::nextUInt() {
    std::uint32_t t = s_[0];
    std::uint32_t s = s_[3];
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s;
    t ^= t << 11;
    t ^= t >> 8;
    s_[3] = t ^ s ^ (s >> 19);
    return s_[3];
}

float Random::value() {
    // 23 random bits mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(nextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The 64-bit difference keeps extreme limits from overflowing int. For range(3, 7) the span is
    // 4, and a draw of 10 gives 3 + 2 = 5.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(nextUInt() % span));
}

Vec2 Random::insideUnitCircle() {
    float a = value() * 2.f * kPi;
    // Half the radius encloses a quarter of the area, so value() 0.25 must give 0.5.
    float r = std::sqrt(value());
    return {std::cos(a) * r, std::sin(a) * r};
}

Vec3 Random::onUnitSphere() {
    float z = range(-1.f, 1.f);
    float a = value() * 2.f * kPi;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {std::cos(a) * r, std::sin(a) * r, z};
}

// Volume grows with the cube of the radius: value() 0.125 gives 0.5.
Vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
