#pragma once
// The animal kinds of the farm's production bars, and the statistics fixed to each kind. There
// is one island per kind, ordered differently (0 Chicken, 1 Sheep, 2 Goat, 3 Cow, 4 Pig).
#include <array>
#include <cstdint>
#include <string_view>

#include "game/player_data/player_stat.h"

enum class ProgressBarType : std::int32_t { Chicken = 0, Cow = 1, Sheep = 2, Pig = 3, Goat = 4 };

inline constexpr auto kProgressBarTypeNames =
    std::to_array<std::string_view>({"Chicken", "Cow", "Sheep", "Pig", "Goat"});

// The farm's one count: of animal kinds, and so of islands.
inline constexpr int kAnimalKindCount = static_cast<int>(kProgressBarTypeNames.size());

// The member's name, as the log lines write it; "Unknown" outside the enumeration.
constexpr std::string_view ProgressBarTypeName(ProgressBarType type) {
    const auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < kAnimalKindCount ? kProgressBarTypeNames[static_cast<std::size_t>(i)]
                                          : std::string_view("Unknown");
}

// The kind's animal count: ChickenCount + the kind's value; anything unknown counts as a chicken.
constexpr PlayerStat GetAnimalCountStat(ProgressBarType type) {
    const auto i = static_cast<std::int32_t>(type);
    if (i < 1 || i >= kAnimalKindCount) return PlayerStat::ChickenCount;
    return static_cast<PlayerStat>(static_cast<std::int32_t>(PlayerStat::ChickenCount) + i);
}

// The two chest statistics a purchase sets (its egg-count multipliers are the kind's tuning in
// hub.json, ProgressBarData::chestMultipliers).
struct ChestStats {
    PlayerStat count;
    PlayerStat eggCount;
};

constexpr ChestStats GetChestStats(ProgressBarType type) {
    using enum PlayerStat;
    switch (type) {
        case ProgressBarType::Cow:
            return {CowChestCount, CowChestEggCount};
        case ProgressBarType::Sheep:
            return {SheepChestCount, SheepChestEggCount};
        case ProgressBarType::Pig:
            return {PigChestCount, PigChestEggCount};
        case ProgressBarType::Goat:
            return {GoatChestCount, GoatChestEggCount};
        case ProgressBarType::Chicken:
            break;
    }
    return {ChickenChestCount, ChickenChestEggCount};
}

// The island in view: IslandIndex in single precision, rounded to the nearest whole number with
// halves to the even one (the production bars' upgrade buttons round it down instead).
int IslandInView();

// More animals of one kind than this is a corrupt count, not a farm: placing a billion animals
// would freeze the hub. Both the live farm and the catch-up production read counts through
// this, so they always agree on how many animals produce.
inline constexpr int kMaxAnimalsPerKind = 100;

// A count statistic as a number of animals: single precision, rounded down, never below 0
// (NaN counts as 0) and never above kMaxAnimalsPerKind.
int AnimalCountFromStat(double value);
