#pragma once
// The one shared random generator of the game (xorshift128, re-seedable).
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0x5eed1234u) { initState(seed); }

    // The generator every part of the game draws from.
    static Random& shared();

    void initState(std::uint32_t seed);
    std::uint32_t nextUInt();

    // [min, max], both ends included.
    float range(float min, float max);
    // [min, max), the upper end excluded; returns min when max <= min.
    int range(int min, int max);
    // [0, 1], both ends included.
    float value();
    Vec2 insideUnitCircle();
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();

private:
    std::uint32_t s_[4];
};

}  // namespace engine
