#pragma once
// Repeat wrapping for devices that only clamp: triangles whose texture coordinates leave 0..1
// are cut along the whole-number lines of u and v, and each piece is moved back into 0..1.
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

bool needsRepeatTiling(const Vertex* vertices, int vertexCount);

// Writes the cut triangles to out (cleared first). A triangle spanning more than 64 tiles either
// way is passed through uncut: the picture would be noise at that density anyway.
void tileForRepeat(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   std::vector<Vertex>& outVertices, std::vector<int>& outIndices);

}  // namespace engine
