/*
 * Numbers the player's statistics and ties each number to its text name and, for some, to a
 * starting value. A single macro list is expanded twice, once into enumerators and once into
 * strings, so a member's value is also the index of its name. Going from number to name is an
 * array access usable at compile time; going from name to number is a search implemented in the
 * source file. Compile-time checks on the total catch a list that has grown or shrunk unnoticed.
 */
#pragma once
// Every number the game keeps about the player. The member names are the keys of the saved
// statistics text and the order is arithmetic elsewhere (animal counts at 30 + kind, island
// locks at 66 + island), so both are part of the save format: append-only, spelling kept.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// One list drives the enumeration and its names so the two cannot drift apart.
// clang-format off
#define TF_PLAYER_STAT_LIST(X)                                                                     \
    X(Gold) X(XP) X(Respawn) X(RunTime) X(GoldChest) X(RedChest) X(GoldChestPosibility)            \
    X(RedChestPosibility) X(Tree) X(AutumnTree)                                                    \
    X(Brich) X(SakuraTree) X(Billet) X(WinterTree) X(TreeXPCount) X(AutumnTreeXPCount)             \
    X(BrichXPCount) X(SakuraTreeXPCount) X(BilletXPCount) X(TotalGoldMultiplier)                   \
    X(TreeGoldMultiplier) X(BilletGoldMultiplier) X(BrichGoldMultiplier)                           \
    X(SakuraTreeGoldMultiplier) X(AutumnTreeGoldMultiplier) X(ChickenProgressBarDuration)          \
    X(SheepProgressBarDuration) X(CowProgressBarDuration) X(GoatProgressBarDuration)               \
    X(PigProgressBarDuration)                                                                      \
    X(ChickenCount) X(CowCount) X(SheepCount) X(PigCount) X(GoatCount) X(EggCount) X(WoolCount)    \
    X(HornCount) X(MilkCount) X(FertilizerCount)                                                   \
    X(MouseHitTimer) X(MouseHitRadius) X(AutoMouseHitTimer) X(AutoMouseHitRadius)                  \
    X(AutoMouseHitEnable) X(AutoMouseSpeed) X(AutoMouseWaitTime) X(AutoMouseCount)                 \
    X(AxeCriticalDamage) X(AxeCriticalChance)                                                      \
    X(AxeStrength) X(AppleTree) X(AppleTreeXPCount) X(AppleTreeGoldMultiplier)                     \
    X(WinterTreeXPCount) X(WinterTreeGoldMultiplier) X(TreeHealt) X(AutumnTreeHealt)               \
    X(BrichHealt) X(SakuraTreeHealt)                                                               \
    X(BilletHealt) X(WinterTreeHealt) X(AppleHealt) X(AxeIndex) X(YellowChest)                     \
    X(YellowChestPosibility) X(ChickenLockButton) X(SheepLockButton) X(GoatLockButton)             \
    X(CowLockButton)                                                                               \
    X(PigLockButton) X(IslandIndex) X(ChickenOtoButtonTimer) X(SheepOtoButtonTimer)                \
    X(GoatOtoButtonTimer) X(CowOtoButtonTimer) X(PigOtoButtonTimer) X(ChickenHoldButtonTimer)      \
    X(SheepHoldButtonTimer) X(GoatHoldButtonTimer)                                                 \
    X(CowHoldButtonTimer) X(PigHoldButtonTimer) X(ChickenHoldButtonReward)                         \
    X(SheepHoldButtonReward) X(GoatHoldButtonReward) X(CowHoldButtonReward)                        \
    X(PigHoldButtonReward) X(MoneyTree) X(MoneyTreeGoldMultiplier) X(MoneyTreeHealt)               \
    X(DiaomondTree) X(DiaomondTreeGoldMultiplier) X(DiaomondTreeHealt) X(TreeOtherVersion)         \
    X(AppleTreeOtherVersion) X(BrichOtherVersion) X(SakuraOtherVersion) X(AutumnOtherVersion)      \
    X(WinterOtherVersion) X(MoneyOtherVersion)                                                     \
    X(DiamondOtherVersion) X(TreeWoodCount) X(AppleTreeWoodCount) X(BrichWoodCount)                \
    X(SakuraWoodCount) X(AutumnWoodCount) X(WinterWoodCount) X(MoneyWoodCount)                     \
    X(DiamondWoodCount) X(TotalChance)                                                             \
    X(ChanceOfFrog) X(TreeBush) X(TreeBushHealt) X(TreeBushOtherVersion) X(TreeBushWoodCount)      \
    X(AppleTreeBush) X(AppleTreeBushHealt) X(AppleTreeBushOtherVersion)                            \
    X(AppleTreeBushWoodCount) X(AutumnBush)                                                        \
    X(AutumnBushHealt) X(AutumnBushOtherVersion) X(AutumnBushWoodCount) X(ExtraTreeWoodCount)      \
    X(ExtraAppleTreeWoodCount) X(ExtraBrichWoodCount) X(ExtraSakuraWoodCount)                      \
    X(ExtraAutumnWoodCount) X(ExtraWinterWoodCount) X(ExtraMoneyWoodCount)                         \
    X(ExtraDiamondWoodCount) X(ExtraTreeWoodChance) X(ExtraAppleTreeWoodChance)                    \
    X(ExtraBrichWoodChance) X(ExtraSakuraWoodChance) X(ExtraAutumnWoodChance)                      \
    X(ExtraWinterWoodChance) X(ExtraMoneyWoodChance) X(ExtraDiamondWoodChance)                     \
    X(AutoMouseStrength)                                                                           \
    X(RainbowTime) X(RainbowDropChance) X(RainbowStrength) X(RainbowEnable) X(CloverDropChance)    \
    X(BeamChance) X(BeamCount) X(BeamDamage) X(BeamCritChance) X(BeamCritMultiplier)               \
    X(BeamRadius) X(ChickenChestCount) X(ChickenChestHealt) X(ChickenChestEggCount)                \
    X(ChickenChestExtraEggChance) X(ChickenChestExtraEggCount) X(SheepChestCount)                  \
    X(SheepChestHealt) X(SheepChestEggCount) X(SheepChestExtraEggChance)                           \
    X(SheepChestExtraEggCount) X(GoatChestCount) X(GoatChestHealt) X(GoatChestEggCount)            \
    X(GoatChestExtraEggChance) X(GoatChestExtraEggCount) X(CowChestCount) X(CowChestHealt)         \
    X(CowChestEggCount) X(CowChestExtraEggChance)                                                  \
    X(CowChestExtraEggCount) X(PigChestCount) X(PigChestHealt) X(PigChestEggCount)                 \
    X(PigChestExtraEggChance) X(PigChestExtraEggCount) X(ChickenChestGoldMultiplayer)              \
    X(SheepChestGoldMultiplayer) X(GoatChestGoldMultiplayer) X(CowChestGoldMultiplayer)            \
    X(PigChestGoldMultiplayer) X(SakuraBush) X(SakuraBushHealt) X(SakuraBushOtherVersion)          \
    X(SakuraBushWoodCount) X(TreeInstantRespawnChance) X(AppleTreeInstantRespawnChance)            \
    X(BrichInstantRespawnChance) X(SakuraInstantRespawnChance) X(AutumnInstantRespawnChance)       \
    X(WinterInstantRespawnChance) X(MoneyInstantRespawnChance) X(DiamondInstantRespawnChance)      \
    X(TreeBushInstantRespawnChance) X(AppleTreeBushInstantRespawnChance)                           \
    X(AutumnBushInstantRespawnChance) X(SakuraBushInstantRespawnChance) X(AutoMouseCritChance)     \
    X(AutoMouseCritDamage) X(TreeWoodValue)                                                        \
    X(AppleTreeWoodValue) X(BrichWoodValue) X(SakuraWoodValue) X(AutumnWoodValue)                  \
    X(WinterWoodValue) X(MoneyTreeWoodValue) X(DiamondWoodValue) X(VNIndex) X(BirchBush)           \
    X(BirchBushHealt)                                                                              \
    X(BirchBushOtherVersion) X(BirchBushWoodCount) X(BirchBushInstantRespawnChance) X(WinterBush)  \
    X(WinterBushHealt) X(WinterBushOtherVersion) X(WinterBushWoodCount)                            \
    X(WinterBushInstantRespawnChance) X(MoneyBush) X(MoneyBushHealt)                               \
    X(MoneyBushOtherVersion) X(MoneyBushWoodCount) X(MoneyBushInstantRespawnChance)                \
    X(DiamondBush) X(DiamondBushHealt) X(DiamondBushOtherVersion) X(DiamondBushWoodCount)          \
    X(DiamondBushInstantRespawnChance) X(DayCount) X(BeamRainbowColor)                             \
    X(CloverBonusChance) X(CloverDuration) X(CloverEnable) X(AnimalDefaultValue)                   \
    X(FinishHitRadius) X(FinishHitSpeed)
// clang-format on

enum class PlayerStat : std::int32_t {
// Turns each list entry into a bare enumerator. None has an explicit value, so Gold is 0 and each
// later one is its predecessor plus one. An entry inserted before ChickenCount would move that
// member from 30 to 31, and code computing 30 + kind would then pick the wrong statistic.
#define TF_PLAYER_STAT_MEMBER(name) name,
    // The animals do not come in the same order in each group. The counts run Chicken 30, Cow 31,
    // Sheep 32, Pig 33, Goat 34, while the lock buttons run Chicken 66, Sheep 67, Goat 68, Cow 69,
    // Pig 70. An offset that is right for one group therefore selects another animal in the other:
    // offset 1 is the cow among the counts but the sheep among the locks.
    TF_PLAYER_STAT_LIST(TF_PLAYER_STAT_MEMBER)
#undef TF_PLAYER_STAT_MEMBER
};

// Derived from the last list entry: FinishHitSpeed is 235, which gives 236. When a statistic is
// appended, this line has to name the new last member. If it kept naming the old one, the name
// array below would receive one initialiser too many and fail to compile.
inline constexpr std::size_t kPlayerStatCount = static_cast<std::size_t>(PlayerStat::FinishHitSpeed) + 1;
// Makes a change in the list's length a deliberate act, since the number has to be edited along
// with it. It sees only the length: swapping two entries or respelling one in the middle keeps 236
// and passes, although both break existing saves.
static_assert(kPlayerStatCount == 236);

// The # operator turns the entry itself into a literal, so X(ChickenCount) becomes "ChickenCount"
// at index 30. Unusual spellings such as Brich are therefore data: after a respelling,
// PlayerStatFromName would no longer find the name held in an older save. The views point at
// string literals and never dangle. PlayerStatName indexes this array without a range check, so a
// raw number must be known to lie in 0..235 before it is cast to PlayerStat.
inline constexpr std::array<std::string_view, kPlayerStatCount> kPlayerStatNames = {
#define TF_PLAYER_STAT_NAME(name) #name,
    TF_PLAYER_STAT_LIST(TF_PLAYER_STAT_NAME)
#undef TF_PLAYER_STAT_NAME
};

// The member's name as saved; valid for every member.
constexpr std::string_view PlayerStatName(PlayerStat stat) { return kPlayerStatNames[static_cast<std::size_t>(stat)]; }

// The member with exactly this name (case-sensitive), if any.
std::optional<PlayerStat> PlayerStatFromName(std::string_view name);

// One row of the starting table. Having no row differs from having a row with 0: RainbowEnable is
// listed with 0 and so has a starting value, while GoldChest has no row at all.
struct PlayerStatDefault {
    // The statistic itself rather than its name, so a misspelt row fails to compile.
    PlayerStat stat;
    // A double because one type has to serve for amounts, switches and fractions: 1000000 for XP,
    // 1 for AutoMouseHitEnable, 0.5 for MouseHitRadius. Whole numbers stay exact up to 2^53.
    double value;
};

// The 116 statistics filled in when missing, in the order they are inserted (and saved).
std::span<const PlayerStatDefault> PlayerStatDefaults();
