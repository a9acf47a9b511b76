#include "game/hub/progress_bar_type.h"

#include <cmath>

int AnimalCountFromStat(double value) {
    const float f = static_cast<float>(value);
    if (!(f > 0.f)) return 0;  // negative, zero and NaN
    if (f >= static_cast<float>(kMaxAnimalsPerKind)) return kMaxAnimalsPerKind;
    return static_cast<int>(std::floor(f));
}
