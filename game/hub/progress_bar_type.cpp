/*
 * Turns statistics, in single precision, into whole numbers: a bounded animal count and the index
 * of the island in view.
 */
#include "game/hub/progress_bar_type.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/player_data/player_data.h"

int AnimalCountFromStat(double value) {
    const float f = static_cast<float>(value);
    if (!(f > 0.f)) return 0;  // negative, zero and NaN
    // Tested before the cast, because converting a float too large for int is undefined.
    if (f >= static_cast<float>(kMaxAnimalsPerKind)) return kMaxAnimalsPerKind;
    return static_cast<int>(std::floor(f));
}

int IslandInView() { return engine::math::roundToInt(PlayerData::GetFloat(PlayerStat::IslandIndex)); }
