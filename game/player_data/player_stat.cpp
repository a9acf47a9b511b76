/*
 * Turns a statistic's name back into its enumerator and holds the table of starting values. Lookup
 * goes through an index of enumerators ordered by name, built on the first call and read-only
 * afterwards. The starting values are a constant table handed out as a view, so neither function
 * copies data or changes shared state.
 */
#include "game/player_data/player_stat.h"

#include <algorithm>

namespace {

// Names sorted once for binary search; the load runs this for every saved piece.
struct NameIndex {
    std::array<PlayerStat, kPlayerStatCount> byName{};
    NameIndex() {
        // Relies on the enumerators running from 0 without gaps, so that casting each index yields
        // a real member.
        for (std::size_t i = 0; i < kPlayerStatCount; ++i) byName[i] = static_cast<PlayerStat>(i);
        // Comparison is by character code, and a prefix sorts first: Gold comes before GoldChest.
        // The search below must order names the same way.
        std::sort(byName.begin(), byName.end(),
                  [](PlayerStat a, PlayerStat b) { return PlayerStatName(a) < PlayerStatName(b); });
    }
};

using enum PlayerStat;

// Row order is not enum order (TreeWoodCount follows Tree), and sorting the rows would change the
// order in which they are inserted. A row with 0, such as Gold, still supplies a value, whereas a
// statistic without a row, such as Respawn, gets none from here.
constexpr PlayerStatDefault kDefaults[] = {
    {Gold, 0},
    {XP, 1000000},
    {RunTime, 10},
    {Tree, 5},
    {TreeWoodCount, 1},
    {TreeBushWoodCount, 5},
    {SakuraWoodCount, 1},
    {SakuraBushWoodCount, 10},
    {AppleTreeWoodCount, 1},
    {AppleTreeBushWoodCount, 5},
    {BirchBushWoodCount, 15},
    {AutumnWoodCount, 1},
    {AutumnBushWoodCount, 30},
    {WinterBushWoodCount, 20},
    {MoneyBushWoodCount, 20},
    {DiamondBushWoodCount, 20},
    {BrichWoodCount, 1},
    {DiamondWoodCount, 1},
    {MoneyWoodCount, 1},
    {WinterWoodCount, 1},
    {TreeWoodValue, 2},
    {SakuraWoodValue, 35},
    {AppleTreeWoodValue, 7},
    {AutumnWoodValue, 400},
    {BrichWoodValue, 100},
    {DiamondWoodValue, 20000},
    {MoneyTreeWoodValue, 8000},
    {WinterWoodValue, 1600},
    {TreeXPCount, 10},
    {AutumnTreeXPCount, 1},
    {BrichXPCount, 1},
    {SakuraTreeXPCount, 1},
    {AppleTreeGoldMultiplier, 1},
    {BilletXPCount, 1},
    {TotalGoldMultiplier, 1},
    {TreeGoldMultiplier, 1},
    {BilletGoldMultiplier, 1},
    {BrichGoldMultiplier, 1},
    {SakuraTreeGoldMultiplier, 1},
    {AutumnTreeGoldMultiplier, 1},
    {MoneyTreeGoldMultiplier, 1},
    {DiaomondTreeGoldMultiplier, 1},
    {WinterTreeGoldMultiplier, 1},
    {ChickenProgressBarDuration, 10},
    {CowProgressBarDuration, 10},
    {GoatProgressBarDuration, 10},
    {SheepProgressBarDuration, 10},
    {PigProgressBarDuration, 10},
    {MouseHitRadius, 0.5},
    {MouseHitTimer, 1},
    {AutoMouseHitEnable, 1},
    {AutoMouseHitTimer, 1},
    {AutoMouseSpeed, 1},
    {AutoMouseWaitTime, 1},
    {AxeCriticalDamage, 2},
    {AxeCriticalChance, 0},
    {AxeStrength, 1},
    {AppleHealt, 10},
    {AutumnTreeHealt, 640},
    {BilletHealt, 10},
    {BrichHealt, 160},
    {SakuraTreeHealt, 40},
    {TreeHealt, 4},
    {WinterTreeHealt, 2560},
    {MoneyTreeHealt, 10000},
    {DiaomondTreeHealt, 40000},
    {AutoMouseCount, 0},
    {AutoMouseStrength, 2},
    {AutoMouseHitRadius, 0.5},
    {ChickenHoldButtonTimer, 2},
    {ChickenHoldButtonReward, 2},
    {SheepHoldButtonTimer, 2},
    {SheepHoldButtonReward, 180},
    {GoatHoldButtonTimer, 2},
    {GoatHoldButtonReward, 2000},
    {CowHoldButtonTimer, 2},
    {CowHoldButtonReward, 50000},
    {PigHoldButtonTimer, 2},
    {PigHoldButtonReward, 500000},
    {RainbowDropChance, 0},
    {RainbowStrength, 3},
    {RainbowTime, 3},
    {RainbowEnable, 0},
    {CloverDropChance, 0},
    {BeamChance, 5},
    {BeamCount, 0},
    {BeamRadius, 1},
    {BeamDamage, 10},
    {ChickenChestHealt, 5},
    {SheepChestHealt, 50},
    {CowChestHealt, 11000},
    {GoatChestHealt, 700},
    {PigChestHealt, 40000},
    {ExtraTreeWoodCount, 1},
    {ExtraSakuraWoodCount, 1},
    {ExtraAppleTreeWoodCount, 1},
    {ExtraAutumnWoodCount, 1},
    {ExtraBrichWoodCount, 3},
    {ExtraWinterWoodCount, 1},
    {ExtraMoneyWoodCount, 1},
    {ExtraDiamondWoodCount, 1},
    {ChickenChestExtraEggCount, 1},
    {SheepChestExtraEggCount, 1},
    {CowChestExtraEggCount, 1},
    {GoatChestExtraEggCount, 1},
    {PigChestExtraEggCount, 1},
    {ChickenChestGoldMultiplayer, 1},
    {SheepChestGoldMultiplayer, 1},
    {CowChestGoldMultiplayer, 1},
    {PigChestGoldMultiplayer, 1},
    {GoatChestGoldMultiplayer, 1},
    {DayCount, 1},
    {ChanceOfFrog, 0},
    {CloverBonusChance, 5},
    {CloverDuration, 3},
    {AnimalDefaultValue, 1},
};
// Checks the number of rows only; a row swapped for another statistic passes.
static_assert(std::size(kDefaults) == 116);

}  // namespace

std::optional<PlayerStat> PlayerStatFromName(std::string_view name) {
    // Built once, on the first call; C++ makes that initialisation thread-safe.
    static const NameIndex index;
    const auto it = std::lower_bound(index.byName.begin(), index.byName.end(), name,
                                     [](PlayerStat s, std::string_view n) { return PlayerStatName(s) < n; });
    // The search yields the first name not less than the one asked for, so equality must still be
    // tested: "Goldx" lands on HornCount and gives nullopt. "gold" sorts after all the capitalised
    // names and reaches end(), which must be tested before dereferencing.
    if (it == index.byName.end() || PlayerStatName(*it) != name) return std::nullopt;
    return *it;
}

// The view refers to static storage, so it stays valid for the whole run.
std::span<const PlayerStatDefault> PlayerStatDefaults() { return kDefaults; }
