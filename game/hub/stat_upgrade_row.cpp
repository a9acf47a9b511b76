#include "game/hub/stat_upgrade_row.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "game/player_data/player_data.h"

int StatUpgradeRow::LevelOf(const std::vector<float>& values, double statValue) {
    const float s = static_cast<float>(statValue);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (engine::math::approximately(s, values[i])) return static_cast<int>(i) + 1;
    return 0;
}

int StatUpgradeRow::CurrentLevel() const { return LevelOf(values, PlayerData::Get(stat)); }

bool StatUpgradeRow::CheckPrices(const char* owner) const {
    if (costs.size() >= values.size()) return true;
    engine::logError(owner, ": the row \"", displayName, "\" (", PlayerStatName(stat), ") has ", values.size(),
                     " values but ", costs.size(), " prices; levels ", costs.size() + 1, " to ", values.size(),
                     " count as maxed");
    return false;
}
