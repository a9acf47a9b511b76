// The axe upgrade panel: rows of the current axe, the next axe, and the axe's picture.
#include <string>

#include "game/hub/zq_axe_upgrade_manager.h"
#include "tests/game/hub/upgrade_test_support.h"

using namespace engine;

namespace {

// The tests store an axe index and axe statistics, build a panel with one group of tables per axe,
// step the world and read the widgets. The index picks the group, and its rows are dealt to the
// same set of buttons whichever axe is current. Because the axes share their statistics, changing
// axe changes what a stored number means: strength 3 is the top for axe 0 and matches nothing for
// axe 1. A test that changes PlayerData behind the panel's back calls RefreshAll before it reads
// the labels again.
class AxeUpgradeTest : public hubtest::UpgradeTest {
protected:
    using Row = RowWidgets<UpgradeButtonUI>;
    // Pointers to what the panel uses, for reading results; rows[k] is the widget set of the k-th
    // upgrade button. They go stale once the panel and its widgets are destroyed.
    struct Panel {
        ZQ_AxeUpgradeManager* m;
        std::vector<Row> rows;
        Object* next;
        Label* nextCost;
        Image* picture;
    };

    static AxeStatUpgrade axeRow(PlayerStat stat, std::vector<float> values, std::vector<double> costs) {
        AxeStatUpgrade r;
        r.displayName = std::string(PlayerStatName(stat));
        r.stat = stat;
        r.values = std::move(values);
        r.costs = std::move(costs);
        return r;
    }
    // The game's shape: three rows per axe over the same three statistics, higher tables each axe.
    static std::vector<AxeUpgradeGroup> fourAxes() {
        std::vector<AxeUpgradeGroup> g(4);
        for (int a = 0; a < 4; ++a) {
            // Axe a scales every number by a + 1, so strength runs {2, 3} for axe 0 and {8, 12}
            // for axe 3. Tables of neighbouring axes can share a number: critical chance 10 is the
            // top for axe 0 and the first entry for axe 1.
            const float k = static_cast<float>(a + 1);
            g[static_cast<std::size_t>(a)].stats = {
                axeRow(PlayerStat::AxeStrength, {2 * k, 3 * k}, {10 * k, 20 * k}),
                axeRow(PlayerStat::AxeCriticalChance, {5 * k, 10 * k}, {15 * k, 30 * k}),
                axeRow(PlayerStat::AxeCriticalDamage, {2.5f * k, 3 * k}, {20 * k, 40 * k}),
            };
        }
        return g;
    }

    // costs[i] is the price of moving on from axe i, which is why four axes need only three
    // prices.
    Panel panel(std::vector<AxeUpgradeGroup> groups = fourAxes(), std::vector<int> costs = {100, 1000, 10000},
                int buttons = 3, int sprites = 4) {
        Panel p{};
        made("AxeUpgrades", [&](Object& o) {
            p.m = &o.addComponent<ZQ_AxeUpgradeManager>();
            p.m->audioSource = &o.addComponent<AudioSource>();
            p.m->audioSource->playOnAwake = false;
            p.m->successSound = success_;
            p.m->failSound = fail_;
            p.m->axeUpgradeGroups = std::move(groups);
            p.m->axeIndexUpgradeCosts = std::move(costs);
            for (int k = 0; k < buttons; ++k) {
                const Row r = rowWidgets<UpgradeButtonUI>(rect("Row" + std::to_string(k)).object());
                p.m->upgradeButtons.emplace_back(r.ui);
                p.rows.push_back(r);
            }
            p.next = &rect("NextAxe").object();
            p.nextCost = &label("NextAxeCost");
            p.m->axeUpgradeButton = p.next;
            p.m->axeIndexCostText = p.nextCost;
            p.picture = &rect("Axe").object().addComponent<Image>();
            p.m->axeImage = p.picture;
            for (int s = 0; s < sprites; ++s) p.m->axeSprites.push_back(sprite("axe" + std::to_string(s)));
        });
        return p;
    }
    // Stores the last value of each table that fourAxes builds for this axe, such as 6, 20 and 6
    // for axe 1. The factors must be kept equal to those in fourAxes, or the rows stop reading as
    // maxed. A panel already on screen needs a refresh afterwards.
    static void maxAxe(int axe) {
        const float k = static_cast<float>(axe + 1);
        PlayerData::Set(PlayerStat::AxeStrength, 3 * k);
        PlayerData::Set(PlayerStat::AxeCriticalChance, 10 * k);
        PlayerData::Set(PlayerStat::AxeCriticalDamage, 3 * k);
    }
};

TEST_F(AxeUpgradeTest, TheNextAxeShowsOnceEveryRowIsMaxedWithItsPriceOrMax) {
    struct Case {
        double axe;
        bool maxed;
        std::vector<int> costs;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {0, false, {100, 1000, 10000}, false, ""},  {0, true, {100, 1000, 10000}, true, "100"},
        {2, true, {100, 1000, 10000}, true, "10K"}, {1, true, {100}, true, "MAX"},  // no price listed for axe 1
        {3, true, {100, 1000, 10000}, false, ""},                                   // the last axe
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axe);
        PlayerData::Set(PlayerStat::AxeIndex, c.axe);
        // Values stored by maxAxe last into the next case. Zero is in none of the tables, so it
        // puts all three rows back to level 0.
        PlayerData::Set(PlayerStat::AxeStrength, 0);
        PlayerData::Set(PlayerStat::AxeCriticalChance, 0);
        PlayerData::Set(PlayerStat::AxeCriticalDamage, 0);
        if (c.maxed) maxAxe(static_cast<int>(c.axe));
        Panel p = panel(fourAxes(), c.costs);
        w().step();
        EXPECT_EQ(p.next->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(p.nextCost->text(), c.text);
        }
        for (const Row& r : p.rows) EXPECT_EQ(r.gold->text(), c.maxed ? "MAX" : r.gold->text());
        app().destroy(p.m->object());
        w().step();
    }
}

// Axe 0 moves on for costs[0] = 100, and 100 - 100 = 0: having exactly the price is enough.
TEST_F(AxeUpgradeTest, BuyingTheNextAxeWithExactlyItsPriceLeavesNoGold) {
    maxAxe(0);
    PlayerData::Set(PlayerStat::Gold, 100);
    Panel p = panel();
    w().step();
    FirstEvent first;
    arm(first, {PlayerStat::Gold, PlayerStat::AxeIndex});
    p.m->UpgradeAxeIndex();
    EXPECT_EQ(heard(*p.m->audioSource), "success");
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeIndex), 1);
    EXPECT_EQ(first.order, (std::vector<PlayerStat>{PlayerStat::Gold, PlayerStat::AxeIndex}));
    EXPECT_EQ(first.seen[PlayerStat::Gold], 0.0);  // one save holds both
    EXPECT_EQ(first.seen[PlayerStat::AxeIndex], 1.0);
    // Axe 1's rows read level 0: the statistics hold axe 0's top values, not in the new tables.
    EXPECT_FALSE(p.next->activeSelf());
    EXPECT_EQ(p.picture->sprite->name(), "axe1");
    // Strength 3 is not in axe 1's {4, 6}, so the row starts at level 0 with that axe's first
    // price, 10 * 2.
    EXPECT_EQ(p.rows[0].gold->text(), "20");
    EXPECT_FLOAT_EQ(p.rows[0].fill->fillAmount, 0.f);
    // One short of the next price: the fail sound and nothing else.
    maxAxe(1);
    PlayerData::Set(PlayerStat::Gold, 999);
    p.m->RefreshAll();
    // Shown with 999 gold against a price of 1000: the button depends on the rows being maxed and
    // not on whether the player can pay.
    EXPECT_TRUE(p.next->activeSelf());
    p.m->UpgradeAxeIndex();
    EXPECT_EQ(heard(*p.m->audioSource), "fail");
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeIndex), 1);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 999);
}

TEST_F(AxeUpgradeTest, AtTheLastAxeTheNextAxeButtonHides) {
    PlayerData::Set(PlayerStat::AxeIndex, 3);
    PlayerData::Set(PlayerStat::Gold, 1e9);
    Panel p = panel();
    w().step();
    // Forced on after the panel has settled, so that only UpgradeAxeIndex can be what hides it.
    // The gold is ample, which rules out price as the reason that nothing is bought.
    p.next->setActive(true);
    p.m->UpgradeAxeIndex();
    EXPECT_FALSE(p.next->activeSelf());
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeIndex), 3);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 1e9);
}

TEST_F(AxeUpgradeTest, TheStoredAxeRoundsHalvesToEvenAndNeverBelowZero) {
    struct Case {
        double stored;
        int axe;
    };
    // The clamp at zero is particular to the axe: the animal panel keeps a stored -1 as it is.
    for (const Case c : {Case{-1, 0}, {1.5, 2}, {2.5, 2}, {0.5, 0}, {2.6, 3}, {1, 1}}) {
        SCOPED_TRACE(c.stored);
        PlayerData::Set(PlayerStat::AxeIndex, c.stored);
        Panel p = panel();
        w().step();
        EXPECT_EQ(p.m->AxeIndex(), c.axe);
        EXPECT_EQ(p.picture->sprite->name(), "axe" + std::to_string(c.axe));
        // No strength table matches the stored value, so the row shows its first price, which
        // tells the axes apart: a stored 1.5 reads axe 2 and shows 30.
        EXPECT_EQ(p.rows[0].gold->text(), std::to_string(10 * (c.axe + 1)));  // the axe's own table
        app().destroy(p.m->object());
        w().step();
    }
}

// The purchase stores the rounded index plus one, 2 + 1 = 3. Adding one to the stored 1.5 would
// give 2.5, which rounds back to axe 2, and the 10000 gold would have bought nothing.
TEST_F(AxeUpgradeTest, BuyingTheNextAxeFromAHalfStepLandsOnAWholeAxe) {
    PlayerData::Set(PlayerStat::AxeIndex, 1.5);  // reads axe 2
    maxAxe(2);
    PlayerData::Set(PlayerStat::Gold, 10000);
    Panel p = panel();
    w().step();
    p.m->UpgradeAxeIndex();
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeIndex), 3);
    EXPECT_EQ(p.m->AxeIndex(), 3);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
}

TEST_F(AxeUpgradeTest, AnAxePastTheLastGroupReadsTheLastWithAWarning) {
    PlayerData::Set(PlayerStat::AxeIndex, 7);
    // Six sprites for four groups keep the two limits apart. Index 7 is held to group 3 for the
    // rows but to sprite 5 for the picture, so the picture follows the stored index and not the
    // axe the rows settled on.
    Panel p = panel(fourAxes(), {100, 1000, 10000}, 3, 6);
    w().step();
    EXPECT_EQ(p.m->AxeIndex(), 3);
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "past the last axe"));
    EXPECT_EQ(p.rows[2].gold->text(), "80");  // axe 3's critical damage row
    EXPECT_FALSE(p.next->activeSelf());
    EXPECT_EQ(p.picture->sprite->name(), "axe5");  // beyond the sprites: the last sprite
}

TEST_F(AxeUpgradeTest, AGroupShorterThanTheButtonsHidesTheExtraButtons) {
    std::vector<AxeUpgradeGroup> groups = fourAxes();
    // Axe 1 keeps only its strength row, leaving the second and third buttons without a row to
    // show.
    groups[1].stats.resize(1);
    PlayerData::Set(PlayerStat::AxeIndex, 1);
    Panel p = panel(groups);
    w().step();
    EXPECT_TRUE(p.rows[0].control->object().activeSelf());
    EXPECT_FALSE(p.rows[1].control->object().activeSelf());
    EXPECT_FALSE(p.rows[2].control->object().activeSelf());
    EXPECT_EQ(p.rows[1].ui->data(), nullptr);
    // Back on a full axe, every button shows again.
    PlayerData::Set(PlayerStat::AxeIndex, 0);
    // A refresh must switch buttons on as well as off, or those hidden by the short group would
    // stay hidden on a full one.
    p.m->RefreshAll();
    for (const Row& r : p.rows) EXPECT_TRUE(r.control->object().activeSelf());
}

TEST_F(AxeUpgradeTest, ARowPurchaseSetsTheTableValueInOneSave) {
    PlayerData::Set(PlayerStat::Gold, 10);
    PlayerData::Set(PlayerStat::AxeStrength, 1);  // the default: off every table
    Panel p = panel();
    w().step();
    EXPECT_EQ(p.rows[0].gold->text(), "10");
    EXPECT_TRUE(p.rows[0].control->interactable);  // Gold equal to the price, compared as doubles
    FirstEvent first;
    arm(first, {PlayerStat::Gold, PlayerStat::AxeStrength});
    // Strength 1 is not in {2, 3}, so the click buys from level 0: 10 gold for the value 2, which
    // is level 1 of 2 and half the fill.
    p.rows[0].control->onClick.raise();
    EXPECT_EQ(heard(*p.m->audioSource), "success");
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeStrength), 2);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(first.seen[PlayerStat::Gold], 0.0);
    EXPECT_EQ(first.seen[PlayerStat::AxeStrength], 2.0);
    // The first message is written before the sale, the second after it with the value read back
    // from PlayerData.
    EXPECT_TRUE(w().log().contains("CurrentLevel before upgrade: 0, stat: AxeStrength, current value: 1"));
    EXPECT_TRUE(w().log().contains("Set new value: 2 for AxeStrength, now PlayerData: 2"));
    EXPECT_EQ(p.rows[0].gold->text(), "20");
    EXPECT_FLOAT_EQ(p.rows[0].fill->fillAmount, 0.5f);
    // The label and fill above are already new without a step; the tint is read after one, once
    // the button has had a chance to see that no gold is left.
    w().step();
    EXPECT_FALSE(p.rows[0].control->interactable);
    EXPECT_EQ(p.rows[0].control->colors.normalColor, UpgradeButtonUI::kCannotBuyColor);
    p.rows[0].control->onClick.raise();  // not enough now (the event bypasses the button's state)
    EXPECT_EQ(heard(*p.m->audioSource), "fail");
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeStrength), 2);
}

// With no row left to buy, nothing holds the player back: the next axe is offered at once for its
// usual 100, and all three row buttons are hidden.
TEST_F(AxeUpgradeTest, AnEmptyGroupCountsAsMaxed) {
    AxeUpgradeGroup empty;
    EXPECT_TRUE(empty.AllMaxed());
    std::vector<AxeUpgradeGroup> groups = fourAxes();
    groups[0].stats.clear();
    Panel p = panel(groups);
    w().step();
    EXPECT_TRUE(p.next->activeSelf());
    EXPECT_EQ(p.nextCost->text(), "100");
    for (const Row& r : p.rows) EXPECT_FALSE(r.control->object().activeSelf());
}

}  // namespace
