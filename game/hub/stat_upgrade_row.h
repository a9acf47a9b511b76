#pragma once
// One upgradable statistic of the hub's upgrade panels: a table of values and their Gold prices.
// The level is never stored: it is found by matching the statistic's present value against the
// table, and buying the next level sets (not adds) the statistic to the next value.
#include <string>
#include <vector>

#include "game/player_data/player_stat.h"

struct StatUpgradeRow {
    std::string displayName;  // the row's label (a key of the string tables)
    PlayerStat stat = PlayerStat::Gold;
    std::vector<float> values;  // the statistic after level i + 1; the count is the top level
    std::vector<double> costs;  // Gold price of level i + 1

    // Index + 1 of the first value approximately equal to the statistic read as a float; 0 when
    // none matches (a value changed elsewhere falls back to level 0).
    int CurrentLevel() const;
    static int LevelOf(const std::vector<float>& values, double statValue);
    // A level without a price cannot be bought, so it counts as the top.
    bool IsMaxed() const { return IsMaxedAt(CurrentLevel()); }
    bool IsMaxedAt(int level) const {
        return level >= static_cast<int>(values.size()) || level >= static_cast<int>(costs.size());
    }
    // Logs an error naming the row when some levels have no price; true when the row is whole.
    bool CheckPrices(const char* owner) const;
};
