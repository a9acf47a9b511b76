// The run's status icons: which tree and axe pictures the statistics select, and the frog
// badge shown only for a chance above 0, decided once. (Statistics hold finite numbers only, so
// the icons' own guards against NaN and infinities are not reachable from here.)
#include "game/gathering/run_status_icons.h"

#include <cmath>

#include "gathering_test_support.h"

using namespace gtest_support;

namespace {

// The icon tests compare sprites by identity: they make a list of distinct sprites, step the
// world, and look up which one the image holds.
class StatusIconTest : public GatheringTest {
protected:
    engine::Image& image() {
        engine::Object& o = app().createObject("Icon", &canvas().object());
        return o.addComponent<engine::Image>();
    }
    // Returns the position of the sprite on show, or -1 when the image holds none of them, which
    // includes an image with no sprite.
    int shownIndex(const engine::Image& img, const std::vector<engine::SpritePtr>& sprites) const {
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (img.sprite == sprites[i]) return static_cast<int>(i);
        return -1;
    }
    // Each sprite is a new object with its own width (8, 9, 10 and so on), so no two in a list
    // compare equal.
    std::vector<engine::SpritePtr> sprites(int n) {
        std::vector<engine::SpritePtr> out;
        for (int i = 0; i < n; ++i) out.push_back(sprite(8 + i, 8));
        return out;
    }
};

// The values follow the order of the statistics in the test. The sprite count may be smaller than
// the number of statistics, to reach the upper limit.
struct TreeIconCase {
    const char* what;
    std::vector<double> values;  // of Tree, AppleTree, TreeBush
    int sprites;
    int shown;
};

class TreeIcon : public StatusIconTest, public ::testing::WithParamInterface<TreeIconCase> {};

TEST_P(TreeIcon, TheLastStatisticOfAtLeastOneSelectsItsSprite) {
    const TreeIconCase& c = GetParam();
    const std::vector<PlayerStat> stats{PlayerStat::Tree, PlayerStat::AppleTree, PlayerStat::TreeBush};
    // Each case must give three values, as they are indexed without a check.
    for (std::size_t i = 0; i < stats.size(); ++i) PlayerData::Set(stats[i], c.values[i]);
    auto& icon = app().createObject("TreeIcon").addComponent<ZQ_TreeIconManager>();
    icon.treeImage = &image();
    icon.treeSprites = sprites(c.sprites);
    icon.treeStatsToCheck = stats;
    w().step();
    EXPECT_EQ(shownIndex(*icon.treeImage, icon.treeSprites), c.shown) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, TreeIcon,
                         ::testing::Values(TreeIconCase{"3, 0, 1: the third", {3, 0, 1}, 3, 2},
                                           TreeIconCase{"0, 0, 0.5: the first", {0, 0, 0.5}, 3, 0},
                                           TreeIconCase{"5, 2, 0: the second", {5, 2, 0}, 3, 1},
                                           TreeIconCase{"a hit beyond the last sprite shows the last", {0, 0, 4}, 2, 1},
                                           TreeIconCase{"a huge value counts", {1, 1e300, 0}, 3, 1},
                                           TreeIconCase{"just below one does not", {1, 0.999, 0}, 3, 0},
                                           TreeIconCase{"below zero does not count", {-3, 1, -0.5}, 3, 1}));

TEST_F(StatusIconTest, TheTreeIconFollowsItsStatisticsEachFrameAndNeedsAllItsParts) {
    auto& icon = app().createObject("TreeIcon").addComponent<ZQ_TreeIconManager>();
    engine::Image& img = image();
    icon.treeImage = &img;
    icon.treeSprites = sprites(2);
    icon.treeStatsToCheck = {PlayerStat::Tree, PlayerStat::AppleTree};
    PlayerData::Set(PlayerStat::Tree, 5);
    w().step();
    EXPECT_EQ(shownIndex(img, icon.treeSprites), 0);
    // A later statistic wins by position, not by size: AppleTree at 1 replaces Tree at 5.
    PlayerData::Set(PlayerStat::AppleTree, 1);
    w().step();
    EXPECT_EQ(shownIndex(img, icon.treeSprites), 1);
    // With an empty list the manager must leave before writing. Had it treated this like "no
    // statistic reached 1", it would have put the first sprite into the cleared image.
    icon.treeStatsToCheck.clear();
    img.sprite = nullptr;
    w().step();
    EXPECT_EQ(img.sprite, nullptr) << "nothing to check: the image is left alone";
}

// The chosen index is the axe statistic rounded down, then held between 0 and the last sprite.
struct AxeIconCase {
    double axeIndex;
    int sprites;
    int shown;
};

class AxeIcon : public StatusIconTest, public ::testing::WithParamInterface<AxeIconCase> {};

TEST_P(AxeIcon, AxeIndexFlooredAndHeldInRangeSelectsTheAxe) {
    const AxeIconCase& c = GetParam();
    PlayerData::Set(PlayerStat::AxeIndex, c.axeIndex);
    auto& icon = app().createObject("AxeIcon").addComponent<ZQ_AxeIconManager>();
    icon.axeSprite = &image();
    icon.axeSprites = sprites(c.sprites);
    w().step();
    EXPECT_EQ(shownIndex(*icon.axeSprite, icon.axeSprites), c.shown) << c.axeIndex;
}

// 3.99 gives 3, -1 gives 0, and 9 with four sprites gives 3. The two values of 1e30 in size do not
// fit an int, and converting them directly is undefined in C++, so the range has to be applied
// before the conversion.
INSTANTIATE_TEST_SUITE_P(Table, AxeIcon,
                         ::testing::Values(AxeIconCase{2.7, 4, 2}, AxeIconCase{-1, 4, 0}, AxeIconCase{9, 4, 3},
                                           AxeIconCase{0, 1, 0}, AxeIconCase{1e30, 4, 3}, AxeIconCase{-1e30, 4, 0},
                                           AxeIconCase{3.99, 4, 3}));

// Tries each missing part in turn, first sprites without an image, then an image without sprites.
// A selected index of -1 means that nothing has been chosen.
TEST_F(StatusIconTest, AnAxeIconWithoutItsImageOrSpritesDoesNothing) {
    auto& icon = app().createObject("AxeIcon").addComponent<ZQ_AxeIconManager>();
    icon.axeSprites = sprites(2);
    w().step();
    EXPECT_EQ(icon.SelectedIndex(), -1);
    engine::Image& img = image();
    icon.axeSprite = &img;
    icon.axeSprites.clear();
    w().step();
    EXPECT_EQ(img.sprite, nullptr);
}

TEST_F(StatusIconTest, TheFrogBadgeIsDecidedOnceBeforeItsFirstFrame) {
    struct Case {
        double chance;
        bool shown;
    };
    // The limit is strict: 0 and below hide the badge, while even 0.01 shows it.
    for (Case c : {Case{0, false}, Case{-1, false}, Case{0.01, true}, Case{25, true}}) {
        // Must be set before the badge is made, because the first step settles the decision.
        PlayerData::Set(PlayerStat::ChanceOfFrog, c.chance);
        engine::Object& badge = app().createObject("Frog");
        badge.addComponent<ZQ_FrogChanceController>();
        w().step();
        EXPECT_EQ(badge.activeSelf(), c.shown) << c.chance;
        // Moves the chance to the other side of the limit, to 0 for a shown badge and 50 for a
        // hidden one, so a badge that kept following it would flip within the three frames.
        PlayerData::Set(PlayerStat::ChanceOfFrog, c.shown ? 0 : 50);
        w().step(3);
        EXPECT_EQ(badge.activeSelf(), c.shown) << "later changes are not followed";
        app().destroy(badge);
    }
}

}  // namespace
