// The animal upgrade panel: the row rule, purchases, the affordability tint and the island's
// picture, roots and buttons.
#include <cmath>
#include <string>

#include "game/hub/zq_animal_upgrade_manager.h"
#include "game/hub/zq_progress_manager.h"
#include "tests/game/hub/upgrade_test_support.h"

using namespace engine;

namespace {

// Apart from the first test, which reads levels from a bare row, the tests here store statistics,
// build a panel with panel() and let it set up its rows through a world step or RefreshAll. They
// then act through a button's click event, UpgradeStats or RefreshAll, and read back PlayerData,
// the widgets and the sound from the panel's audio source. PlayerData is the state everything
// shares: a row's level is worked out from the stored value and the row's table. It outlives a
// case within one test, so the looping tests store the values they depend on again each time
// round.
class AnimalUpgradeTest : public hubtest::UpgradeTest {
protected:
    using Row = RowWidgets<AnimalUpgradeButton>;
    // The callback fills r before made returns. Row holds pointers into the world, so a copy
    // refers to the same widgets and is of no use once their object is destroyed.
    Row row() {
        Row r{};
        made("Row", [&](Object& o) { r = rowWidgets<AnimalUpgradeButton>(o); });
        return r;
    }

    // The two lists run in step: at level n a purchase charges costs[n] and stores values[n]. With
    // values {8, 6, 4} and costs {30, 60, 90}, level 0 pays 30 for 8 and level 1 pays 60 for 6.
    static AnimalStatUpgrade upgrade(PlayerStat stat, std::vector<float> values, std::vector<double> costs,
                                     std::string name = "Faster eggs") {
        AnimalStatUpgrade u;
        u.displayName = std::move(name);
        u.stat = stat;
        u.values = std::move(values);
        u.costs = std::move(costs);
        return u;
    }

    // A panel with one entry per island; island `withRows` gets the given rows and buttons.
    ZQ_AnimalUpgradeManager& panel(std::vector<AnimalStatUpgrade> rows, std::vector<Row> buttons, int withRows = 0) {
        ZQ_AnimalUpgradeManager* m = nullptr;
        made("AnimalUpgrades", [&](Object& o) {
            m = &o.addComponent<ZQ_AnimalUpgradeManager>();
            m->audioSource = &o.addComponent<AudioSource>();
            // Nothing may sound until the panel plays something, because the tests tell a sale
            // from a refusal by what this source plays.
            m->audioSource->playOnAwake = false;
            m->successSound = success_;
            m->failSound = fail_;
            // Five groups make islands 0 to 4 valid indices, but only the one named by withRows
            // receives an entry; the other four stay empty.
            m->animalUpgradeGroups.resize(5);
            AnimalUpgradeEntry entry;
            entry.stats = std::move(rows);
            for (const Row& r : buttons) entry.buttons.emplace_back(r.ui);
            m->animalUpgradeGroups[static_cast<std::size_t>(withRows)].entries.push_back(std::move(entry));
        });
        return *m;
    }
    // Returns a reference into the panel's own vector, since UpgradeStats takes row addresses and
    // a button's stat() is compared by address. The island must be the one given to panel() as
    // withRows: the other groups have no entries[0].
    const AnimalStatUpgrade& first(ZQ_AnimalUpgradeManager& m, int island = 0) {
        return m.animalUpgradeGroups[static_cast<std::size_t>(island)].entries[0].stats[0];
    }
};

// A level is one more than the index of the first table entry that matches the stored value, or 0
// if none does. The row is maxed once the level reaches the table's length, so an empty table is
// maxed at level 0.
TEST_F(AnimalUpgradeTest, TheLevelIsTheFirstMatchingTableEntry) {
    struct Case {
        const char* what;
        double stored;
        std::vector<float> values;
        int level;
    };
    // The tolerance scales with the value: 6.000005 is off 6 by about 8 parts in ten million and
    // matches, while 6.0001 is off by about 17 in a million and does not. Near zero, 1.05e-7 and
    // 1e-7 differ by only 5e-9, yet that is 5 percent, so they stay separate entries.
    const Case cases[] = {
        {"off the table", 10, {8, 6, 4}, 0},
        {"first entry", 8, {8, 6, 4}, 1},
        {"last entry, maxed", 4, {8, 6, 4}, 3},
        {"a repeated value takes the first", 6, {8, 6, 6, 4}, 2},
        {"float-only difference", 0.1, {0.1f, 0.2f}, 1},  // 0.1 as a double is not 0.1f
        {"a millionth apart still matches", 6.000005, {8, 6}, 2},
        {"beyond a millionth does not", 6.0001, {8, 6}, 0},
        {"near zero, relative", 1e-7, {1.05e-7f, 1e-7f}, 2},  // the old absolute floor took entry 1
        {"absent statistic reads 0", 0, {0, 1}, 1},
        {"empty table", 5, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData::Set(PlayerStat::ChickenProgressBarDuration, c.stored);
        // Four prices cover the longest table in the cases. With fewer, the unpriced levels would
        // read as maxed and the IsMaxed check would no longer depend on the values alone.
        AnimalStatUpgrade u = upgrade(PlayerStat::ChickenProgressBarDuration, c.values, {1, 2, 3, 4});
        EXPECT_EQ(u.CurrentLevel(), c.level);
        EXPECT_EQ(u.IsMaxed(), c.level >= static_cast<int>(c.values.size()));
    }
}

// 9.5 matches none of 8, 6 and 4, so the row is at level 0. The purchase leaves 100 - 30 = 70 gold
// and overwrites 9.5 with 8; it does not work from the old value.
TEST_F(AnimalUpgradeTest, BuyingOffTheTableSetsTheFirstValueAndChargesTheFirstPrice) {
    // A skill node added to the statistic: it left the table, so the row starts again.
    PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 9.5);
    PlayerData::Set(PlayerStat::Gold, 100);
    Row r = row();
    ZQ_AnimalUpgradeManager& m = panel({upgrade(PlayerStat::ChickenProgressBarDuration, {8, 6, 4}, {30, 60, 90})}, {r});
    // The island is opened after the panel is built but before the step, which is early enough for
    // the row to be set up and show its price.
    PlayerData::Set(PlayerStat::ChickenLockButton, 1);
    w().step();
    EXPECT_EQ(r.gold->text(), "30");
    EXPECT_FLOAT_EQ(r.fill->fillAmount, 0.f);
    r.control->onClick.raise();
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenProgressBarDuration), 8);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 70);
    EXPECT_EQ(heard(*m.audioSource), "success");
    EXPECT_EQ(r.gold->text(), "60");  // refreshed after the purchase
    EXPECT_FLOAT_EQ(r.fill->fillAmount, 1.f / 3.f);
}

TEST_F(AnimalUpgradeTest, GoldEqualToThePriceBuysAndCountsAsAffordable) {
    PlayerData::Set(PlayerStat::ChickenLockButton, 1);
    PlayerData::Set(PlayerStat::Gold, 30);
    Row r = row();
    ZQ_AnimalUpgradeManager& m = panel({upgrade(PlayerStat::ChickenHoldButtonReward, {3, 4}, {30, 60})}, {r});
    w().step();
    EXPECT_TRUE(r.control->interactable);
    EXPECT_EQ(r.control->colors.normalColor, AnimalUpgradeButton::kCanBuyColor);
    // Only a step follows the change of gold, with no RefreshAll, so the button has to pick up the
    // new amount by itself.
    PlayerData::Set(PlayerStat::Gold, 29);
    w().step();
    EXPECT_FALSE(r.control->interactable);
    EXPECT_EQ(r.control->colors.normalColor, AnimalUpgradeButton::kCannotBuyColor);
    // Calling the manager directly goes round the disabled button: the purchase must make its own
    // check and leave both gold and statistic untouched when it refuses.
    m.UpgradeStats({&first(m)});
    EXPECT_EQ(heard(*m.audioSource), "fail");
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 29);
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenHoldButtonReward), 0);

    PlayerData::Set(PlayerStat::Gold, 30);
    // No step has run since gold went back to 30, so the tint is still from 29. The sale goes
    // through because UpgradeStats reads the stored gold at the moment of the call.
    m.UpgradeStats({&first(m)});
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenHoldButtonReward), 3);
}

TEST_F(AnimalUpgradeTest, TheTintReadsGoldAsAFloatWhileThePurchaseComparesDoubles) {
    struct Case {
        double gold, price;
        bool tint, buys;
    };
    // Above 16777216 a float holds only even numbers, and a tie goes to the even mantissa:
    // 16777217 drops to 16777216 and 16777219 rises to 16777220. The price is not narrowed in the
    // tint's comparison; if it were, the first case would have 16777216 on both sides and tint on.
    const Case cases[] = {
        {16777217.0, 16777217.0, false, true},  // Gold as a float is 16777216: tinted off, yet it buys
        {16777219.0, 16777220.0, true, false},  // as a float 16777220: tinted on, yet one short
        {1000.0, 1000.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        PlayerData::Set(PlayerStat::ChickenLockButton, 1);
        // A case that buys leaves 5 here, which is the top of the one-entry table. Without the
        // reset the next case would start maxed and fail for that reason and not because of its
        // gold.
        PlayerData::Set(PlayerStat::ChickenOtoButtonTimer, 0);
        PlayerData::Set(PlayerStat::Gold, c.gold);
        Row r = row();
        ZQ_AnimalUpgradeManager& m = panel({upgrade(PlayerStat::ChickenOtoButtonTimer, {5}, {c.price})}, {r});
        w().step(2);
        EXPECT_EQ(r.control->interactable, c.tint);
        m.UpgradeStats({&first(m)});
        EXPECT_EQ(heard(*m.audioSource), c.buys ? "success" : "fail");
        EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenOtoButtonTimer), c.buys ? 5 : 0);
        EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), c.buys ? c.gold - c.price : c.gold);
        // The old panel and button go before the next case stores its own gold, so that a single
        // row answers to it.
        app().destroy(m.object());
        app().destroy(r.control->object());
        w().step();
    }
}

// The stored 1 is the second of two entries, so the level is 2 of 2. Gold is far above both
// prices, which leaves the maxed level as the only ground for refusing.
TEST_F(AnimalUpgradeTest, AMaxedRowShowsMaxAndFailsToBuy) {
    PlayerData::Set(PlayerStat::ChickenLockButton, 1);
    PlayerData::Set(PlayerStat::Gold, 1000);
    PlayerData::Set(PlayerStat::ChickenHoldButtonTimer, 1);
    Row r = row();
    ZQ_AnimalUpgradeManager& m = panel({upgrade(PlayerStat::ChickenHoldButtonTimer, {1.5f, 1}, {10, 20})}, {r});
    w().step();
    EXPECT_EQ(r.gold->text(), "MAX");
    EXPECT_FLOAT_EQ(r.fill->fillAmount, 1.f);
    EXPECT_FALSE(r.control->interactable);
    // With 1000 gold, a tint that looked at gold alone would switch the button back on during
    // these steps.
    w().step(3);
    EXPECT_FALSE(r.control->interactable);  // the tint leaves a maxed row alone
    m.UpgradeStats({&first(m)});
    EXPECT_EQ(heard(*m.audioSource), "fail");
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 1000);
}

// Three values but one price: level 0 can be bought for 10, then level 1 finds no costs[1] and the
// row counts as maxed although 6 and 4 were never reached. The mismatch is logged as one error
// that names the row.
TEST_F(AnimalUpgradeTest, ARowWithFewerPricesThanValuesReadsTheUnpricedLevelsAsMaxed) {
    PlayerData::Set(PlayerStat::ChickenLockButton, 1);
    PlayerData::Set(PlayerStat::Gold, 1000);
    Row r = row();
    ZQ_AnimalUpgradeManager& m =
        panel({upgrade(PlayerStat::ChickenProgressBarDuration, {8, 6, 4}, {10}, "upgrades/chicken_time")}, {r});
    w().step();
    EXPECT_EQ(w().log().count(LogLevel::Error), 1);
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "\"upgrades/chicken_time\""));
    r.control->onClick.raise();
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenProgressBarDuration), 8);
    EXPECT_EQ(r.gold->text(), "MAX");  // level 1 has no price
    EXPECT_FALSE(r.control->interactable);
    // Gold stays at 1000 - 10 = 990, so the second attempt neither charges anything nor moves the
    // value past 8.
    m.UpgradeStats({&first(m)});
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 990);
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenProgressBarDuration), 8);
}

// Both rows go into one UpgradeStats call on island 1, which needs its own lock opened and
// IslandIndex set to 1 to be in view.
TEST_F(AnimalUpgradeTest, APurchaseIsOneSaveAndAnnouncesGoldFirst) {
    PlayerData::Set(PlayerStat::SheepLockButton, 1);
    PlayerData::Set(PlayerStat::IslandIndex, 1);
    PlayerData::Set(PlayerStat::Gold, 500);
    Row a = row(), b = row();
    ZQ_AnimalUpgradeManager& m = panel({upgrade(PlayerStat::SheepHoldButtonReward, {200, 250}, {100, 200}),
                                        upgrade(PlayerStat::SheepOtoButtonTimer, {30, 20}, {150, 300})},
                                       {a, b}, 1);
    w().step();
    const auto& rows = m.animalUpgradeGroups[1].entries[0].stats;
    FirstEvent first;
    arm(first, {PlayerStat::Gold, PlayerStat::SheepHoldButtonReward, PlayerStat::SheepOtoButtonTimer});
    m.UpgradeStats({&rows[0], &rows[1]});
    // Gold comes first, then the rows in the order they were passed. The gold seen is 500 - 100 -
    // 150 = 250, with both prices already taken, and not the 400 that would remain after the first
    // row alone.
    EXPECT_EQ(first.order, (std::vector<PlayerStat>{PlayerStat::Gold, PlayerStat::SheepHoldButtonReward,
                                                    PlayerStat::SheepOtoButtonTimer}));
    EXPECT_EQ(first.seen[PlayerStat::Gold], 250.0);
    EXPECT_EQ(first.seen[PlayerStat::SheepHoldButtonReward], 200.0);
    EXPECT_EQ(first.seen[PlayerStat::SheepOtoButtonTimer], 30.0);
}

TEST_F(AnimalUpgradeTest, TwoRowsOverOneStatisticStepItTwice) {
    PlayerData::Set(PlayerStat::ChickenLockButton, 1);
    PlayerData::Set(PlayerStat::Gold, 500);
    // Prices are added up before any value changes, giving 10 + 10, but each row reads the level
    // afresh when it steps the statistic: 0 to 1 stores 1.8, then 1 to 2 stores 1.6. Pricing the
    // second row after the first step would charge 10 + 20 and leave 470.
    const AnimalStatUpgrade twice = upgrade(PlayerStat::ChickenHoldButtonTimer, {1.8f, 1.6f, 1.4f}, {10, 20, 30});
    ZQ_AnimalUpgradeManager& m = panel({twice, twice}, {});
    w().step();
    const auto& rows = m.animalUpgradeGroups[0].entries[0].stats;
    m.UpgradeStats({&rows[0], &rows[1]});
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 480);  // both priced at level 0
    EXPECT_FLOAT_EQ(static_cast<float>(PlayerData::Get(PlayerStat::ChickenHoldButtonTimer)), 1.6f);
}

TEST_F(AnimalUpgradeTest, TheIslandInViewRoundsHalvesToEven) {
    struct Case {
        double index;
        int island;
        const char* roots;
        bool lockPicture;
    };
    // Indices outside 0 to 4 are kept as they are and not clamped: -1 and 5 reach animalIndex
    // unchanged, light no root and show the lock picture.
    const Case cases[] = {
        {2.5, 2, "00100", false}, {3.5, 4, "00001", false},    {-1, -1, "00000", true},
        {5, 5, "00000", true},    {2.4999, 2, "00100", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Islands 2 and 4 are the ones these cases bring into view; with both open, a lock cannot
        // influence the result.
        for (PlayerStat lock : {PlayerStat::GoatLockButton, PlayerStat::PigLockButton}) PlayerData::Set(lock, 1);
        PlayerData::Set(PlayerStat::IslandIndex, c.index);
        Row r = row();
        // Hidden at the start, so that finding it active for island 2 proves the refresh showed
        // it.
        r.control->object().setActive(false);
        ZQ_AnimalUpgradeManager& m = panel({upgrade(PlayerStat::GoatProgressBarDuration, {9}, {1})}, {r}, 2);
        Image& picture = rect("Picture").object().addComponent<Image>();
        m.animalImage = &picture;
        m.lockSprite = sprite("lock");
        for (const char* n : {"chicken", "sheep", "goat", "cow", "pig"}) m.animalSprites.push_back(sprite(n));
        // A sprite that is neither the lock nor an animal, so a panel that never touched the
        // picture would fail the check.
        picture.sprite = sprite("before");
        std::string roots;
        Object* rootObjects[5];
        for (int i = 0; i < 5; ++i) {
            rootObjects[i] = &rect("Root").object();
            m.animalRoots.emplace_back(rootObjects[i]);
        }
        m.RefreshAll();
        for (Object* o : rootObjects) roots += o->activeSelf() ? '1' : '0';
        EXPECT_EQ(m.animalIndex, c.island);
        EXPECT_EQ(roots, c.roots);
        // The lock branch also keeps -1 and 5 from being used as an index into the five animal
        // sprites.
        EXPECT_EQ(picture.sprite->name(),
                  c.lockPicture ? "lock" : m.animalSprites[static_cast<std::size_t>(c.island)]->name());
        // Island 2's button is shown and set up only while island 2 is in view.
        EXPECT_EQ(r.control->object().activeSelf(), c.island == 2);
        app().destroy(m.object());
        app().destroy(r.control->object());
        w().step();
    }
}

TEST_F(AnimalUpgradeTest, ALockedIslandHidesItsButtonsUntilItIsBought) {
    PlayerData::Set(PlayerStat::IslandIndex, 1);
    Row r = row();
    ZQ_AnimalUpgradeManager& m = panel({upgrade(PlayerStat::SheepHoldButtonTimer, {1.5f}, {10})}, {r}, 1);
    w().step();
    EXPECT_FALSE(r.control->object().activeSelf());
    EXPECT_EQ(r.ui->stat(), nullptr);                 // never set up while locked
    PlayerData::Set(PlayerStat::SheepLockButton, 1);  // what the lock sign does, then it refreshes
    m.RefreshAll();
    EXPECT_TRUE(r.control->object().activeSelf());
    // The button keeps the address of the panel's own row, so the groups must not be resized or
    // replaced while a button is set up.
    EXPECT_EQ(r.ui->stat(), &first(m, 1));
    EXPECT_EQ(r.gold->text(), "10");
    EXPECT_EQ(r.name->text(), "Faster eggs");
}

TEST_F(AnimalUpgradeTest, ADurationRowReTimesItsRunningBar) {
    // A farm with one hen on a 10 s bar: half way through, the row sets the duration to 4 s, so
    // the bar completes 2 s later.
    PlayerData::Set(PlayerStat::ChickenLockButton, 1);
    PlayerData::Set(PlayerStat::ChickenCount, 1);
    PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 10);
    PlayerData::Set(PlayerStat::Gold, 100);
    island({0, 0}, {6, 3});
    Object& farmObject = app().createObject("Farm");
    auto& farm = farmObject.addComponent<ZQ_ProgressManager>();
    ZQ_ProgressManager::ProgressBarData bar;
    bar.barType = ProgressBarType::Chicken;
    Image& fill = filledImage("Fill");
    bar.fillImage = &fill;
    bar.durationStat = PlayerStat::ChickenProgressBarDuration;
    bar.animalPrefabs = {animalPrefab()};
    bar.spawnCosts = {0};
    farm.progressBars.push_back(std::move(bar));
    // The test never links the panel to the farm: what they share is the duration statistic. The
    // panel has no buttons either, so the new timing must come from UpgradeStats itself.
    ZQ_AnimalUpgradeManager& m = panel({upgrade(PlayerStat::ChickenProgressBarDuration, {8, 4}, {10, 20})}, {});
    w().step();
    w().run(5.f);
    EXPECT_NEAR(fill.fillAmount, 0.5f, 0.02f);
    // 8 is the first table entry, so the purchase below starts from level 1 and goes on to 4 for
    // 20 gold.
    PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 8);  // level 1 already
    w().step();
    // Read just before the purchase, so that the remaining time follows the real fill: at one
    // half, (1 - 0.5) * 4 gives 2 s.
    const float before = fill.fillAmount;
    m.UpgradeStats({&first(m)});
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenProgressBarDuration), 4);
    const float rest = (1.f - before) * 4.f;
    // Stopping 0.1 s early should leave the fill near 1 - 0.1 / 4 = 0.975. At the old 8 s pace it
    // would be only about 0.74, so the lower bound of 0.9 catches a bar that was not re-timed.
    w().run(rest - 0.1f);
    EXPECT_LT(fill.fillAmount, 1.f);
    EXPECT_GT(fill.fillAmount, 0.9f);
    w().run(0.2f);
    EXPECT_LT(fill.fillAmount, 0.2f);  // completed and started again
}

}  // namespace
