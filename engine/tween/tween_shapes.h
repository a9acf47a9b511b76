#pragma once
// The curves behind punch, shake and path tweens, as functions of eased progress in [0, 1].
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine::detail {

// Offset factor of a punch: `swings` half-waves of decreasing size, the back-swings scaled by
// `elasticity`; 0 at both ends.
float punchShape(float x, int swings, float elasticity);

// Offset of a shake: straight moves between `segments` - 1 random points around the start, each
// turned about half a circle from the last (give or take `randomness` degrees), smaller and
// smaller with `fadeOut`; 0 at both ends. The points follow from `seed` alone.
Vec3 shakeOffset(float x, Vec3 strength, int segments, float randomness, std::uint32_t seed, bool fadeOut);

// Paths are uniform Catmull-Rom curves through `points`, the end points standing in for their
// missing neighbours. The table holds the arc length at `resolution` samples per segment, so a
// path tween moves at even speed.
void buildPathTable(const std::vector<Vec3>& points, int resolution, std::vector<float>& lengths);
// The point at fraction x of the path's length (x beyond [0, 1] stays at the ends).
Vec3 pathPoint(const std::vector<Vec3>& points, int resolution, const std::vector<float>& lengths, float x);

}  // namespace engine::detail
