/*
 * Turns an object's height into sorting orders for its renderers.
 */
#include "game/gathering/depth_sort_by_y.h"

#include <cmath>

#include "engine/core/math.h"

void DepthSortByY::Apply() {
    // Steps of 4 leave room for offsets 0 to 3: at 100 per unit, y 1.25 gives -500.
    const double rank = -std::round(static_cast<double>(transform().position().y) * ordersPerUnit) * 4.0;
    const int base = engine::math::saturateToInt(rank);
    for (const Entry& e : renderers)
        if (e.renderer) e.renderer->sortingOrder = engine::math::saturateToInt(static_cast<double>(base) + e.offset);
}
