/*
 * Checks the numbers of the PlayerStat members, the names that stand for them in saved texts, and
 * the table of default values. Numbers and names are both fixed points: a shifted number breaks
 * code that computes members, and a changed name cuts off values saved under the old one.
 */
#include "game/player_data/player_stat.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PlayerStat, MembersOtherFeaturesComputeHaveTheirValues) {
    struct Case {
        PlayerStat stat;
        int value;
    };
    // Spot checks along the enumeration. A member inserted before ChickenCount, for example, would
    // move it from 30 to 31 and fail this test.
    const Case cases[] = {
        {PlayerStat::Gold, 0},
        {PlayerStat::XP, 1},
        {PlayerStat::ChickenCount, 30},
        {PlayerStat::GoatCount, 34},
        {PlayerStat::ChickenLockButton, 66},
        {PlayerStat::PigLockButton, 70},
        {PlayerStat::VNIndex, 207},
        {PlayerStat::DayCount, 228},
        {PlayerStat::FinishHitSpeed, 235},
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<int>(c.stat), c.value) << PlayerStatName(c.stat);
}

TEST(PlayerStat, EveryNameIsUniqueAndLeadsBackToItsMember) {
    std::set<std::string_view> seen;
    // Casting each index relies on the values running from 0 to kPlayerStatCount - 1 without gaps.
    for (std::size_t i = 0; i < kPlayerStatCount; ++i) {
        const auto stat = static_cast<PlayerStat>(i);
        const std::string_view name = PlayerStatName(stat);
        // insert reports false in second when the name is already there, which exposes two members
        // sharing one.
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(PlayerStatFromName(name), stat) << name;
    }
}

TEST(PlayerStat, LookupIsExactAndCaseSensitive) {
    EXPECT_EQ(PlayerStatFromName("DiaomondTreeHealt"), PlayerStat::DiaomondTreeHealt);
    // The lookup does not trim, so " Gold" is refused here; when a saved text is read, spaces
    // round a name are removed before this step.
    for (const char* notAName : {"gold", "GOLD", "Gold ", " Gold", "TreeHealth", "DiamondTree", "", "5", "Gold:"}) {
        EXPECT_EQ(PlayerStatFromName(notAName), std::nullopt) << '"' << notAName << '"';
    }
}

TEST(PlayerStat, DefaultTableHas116DistinctEntriesWithTheDocumentedEnds) {
    const auto defaults = PlayerStatDefaults();
    ASSERT_EQ(defaults.size(), 116u);
    std::set<PlayerStat> distinct;
    for (const auto& d : defaults) EXPECT_TRUE(distinct.insert(d.stat).second) << PlayerStatName(d.stat);

    EXPECT_EQ(defaults[1].stat, PlayerStat::XP);
    EXPECT_EQ(defaults[1].value, 1000000);
    EXPECT_EQ(defaults[111].stat, PlayerStat::DayCount);
    EXPECT_EQ(defaults[111].value, 1);
    // Only the two radii are not whole.
    for (const auto& d : defaults) {
        const bool radius = d.stat == PlayerStat::MouseHitRadius || d.stat == PlayerStat::AutoMouseHitRadius;
        // Casting to long long cuts off the fraction: 0.5 becomes 0 and differs, 5 stays 5. The
        // result must be the opposite of radius, so a fractional default elsewhere fails, and so
        // does a whole radius.
        EXPECT_EQ(d.value == static_cast<double>(static_cast<long long>(d.value)), !radius) << PlayerStatName(d.stat);
    }
}

}  // namespace
