// Production bars and animal purchases.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/tween/tweens.h"
#include "game/hub/zq_progress_manager.h"
#include "tests/game/hub/hub_test_support.h"

using namespace engine;

namespace {

// Each test builds one production bar, lets the manager start with w().step(), and then works
// through its Spawn methods or through changes of the statistics. Results are read from the
// widgets and by counting the animals and products in the scene.
class ProgressTest : public hubtest::HubTest {
protected:
    struct Farm {
        ZQ_ProgressManager* manager;
        Image* fill;
        Button* buy;
        Label* cost;
        Label* count;
        Object* coin;
        Object* upgrade;
        Object* spawn;
    };

    // The length of costs is also the limit on animals of the kind, and entry n is the price when
    // n animals are owned. A test for a kind other than chickens has to pass that kind's duration
    // statistic too.
    Farm farm(ProgressBarType kind, std::vector<double> costs, std::vector<Prefab> prefabs = {animalPrefab()},
              PlayerStat durationStat = PlayerStat::ChickenProgressBarDuration) {
        Farm f{};
        Object& o = app().createObject("ProgressManager");
        f.manager = &o.addComponent<ZQ_ProgressManager>();
        f.fill = &filledImage("Fill");
        f.buy = &button("Buy");
        f.cost = &label("Cost");
        f.count = &label("Count");
        f.coin = &rect("Coin").object();
        f.upgrade = &rect("Upgrade").object();
        f.spawn = &app().createObject("Spawn");
        // Away from the origin, so that animals placed around the origin instead of the spawn
        // point would be noticed.
        f.spawn->transform().setPosition({2.f, -1.f, 0.f});
        ZQ_ProgressManager::ProgressBarData bar;
        bar.barType = kind;
        bar.fillImage = f.fill;
        bar.UpgaradeButton = f.upgrade;
        bar.durationStat = durationStat;
        bar.animalSpawnPoint = f.spawn;
        bar.animalPrefabs = std::move(prefabs);
        bar.spawnCosts = std::move(costs);
        bar.spawnButton = f.buy;
        bar.buttonTextCost = f.cost;
        bar.buttonTextCount = f.count;
        bar.coinImage = f.coin;
        // The bar is added before the caller's first step, so the manager finds it when it starts.
        // The pointers in f refer to scene objects and are unaffected by the move.
        f.manager->progressBars.push_back(std::move(bar));
        return f;
    }

    std::vector<AnimalManager*> animals() { return app().findObjectsOfType<AnimalManager>(true); }
    int products() {
        int n = 0;
        for (auto& o : scene().objects())
            if (o->name() == "Egg" && !o->destroyed()) ++n;
        return n;
    }
};

// Two prices make a limit of 2. The first animal costs 50 and the second 80, and each is tried
// with exactly enough Gold; the second is also tried at 79.
TEST_F(ProgressTest, GoldExactlyEqualToThePriceBuysOneUnitLessDoesNot) {
    PlayerData::Set(PlayerStat::Gold, 50);
    Farm f = farm(ProgressBarType::Chicken, {50, 80});
    w().step();
    EXPECT_TRUE(f.buy->interactable);
    EXPECT_EQ(f.cost->text(), "50");
    EXPECT_EQ(f.count->text(), "0/2");

    f.manager->SpawnChickenButton();
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenCount), 1);
    EXPECT_EQ(animals().size(), 1u);
    // The labels and the button already stand for the next animal when the purchase returns, with
    // no step in between.
    EXPECT_EQ(f.cost->text(), "80");
    EXPECT_EQ(f.count->text(), "1/2");
    EXPECT_FALSE(f.buy->interactable);

    PlayerData::Set(PlayerStat::Gold, 79);
    f.manager->SpawnChickenButton();
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 79);
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenCount), 1);
    EXPECT_FALSE(f.buy->interactable);
    // Any change of Gold re-evaluates the button.
    PlayerData::Add(PlayerStat::Gold, 1);
    EXPECT_TRUE(f.buy->interactable);
    f.manager->SpawnChickenButton();
    EXPECT_EQ(f.count->text(), "MAX 2/2");
    EXPECT_FALSE(f.buy->interactable);
    EXPECT_FALSE(f.cost->object().activeSelf());
    EXPECT_FALSE(f.coin->activeSelf());
    // At the limit a purchase does nothing, whatever the Gold.
    PlayerData::Set(PlayerStat::Gold, 1e9);
    f.manager->SpawnChickenButton();
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenCount), 2);
    EXPECT_FALSE(f.buy->interactable);
}

TEST_F(ProgressTest, StoredCountsPlaceWholeAnimalsWithinBounds) {
    struct Case {
        double stored;
        std::size_t placed;
        const char* countText;
        // A null text means that the price is not compared, because at the limit there is no next
        // price.
        const char* costText;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {3.7, 3, "3/10", "4"},  // the next price is the 4th entry
        {-5, 0, "0/10", "1"},   // a negative count places nothing
        {nan, 0, "0/10", "1"},
        {1e12, kMaxAnimalsPerKind, "MAX 100/10", nullptr},  // a corrupt count is capped, not placed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Fresh state for each case; otherwise animals placed for an earlier count would be found
        // by animals() as well.
        TearDown();
        SetUp();
        PlayerData::Set(PlayerStat::ChickenCount, c.stored);
        Farm f = farm(ProgressBarType::Chicken, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        w().step();
        EXPECT_EQ(animals().size(), c.placed);
        EXPECT_EQ(f.count->text(), c.countText);
        if (c.costText) {
            EXPECT_EQ(f.cost->text(), c.costText);
        }
        // With no animals there is nothing to time, so the bar itself is hidden.
        EXPECT_EQ(f.fill->object().activeSelf(), c.placed > 0);
    }
}

// Animal k uses template k modulo 3, so the fourth is "A" again.
TEST_F(ProgressTest, TemplatesAreUsedInTurnInAGrowingCircle) {
    PlayerData::Set(PlayerStat::ChickenCount, 6);
    farm(ProgressBarType::Chicken, std::vector<double>(10, 1.0),
         {animalPrefab("A"), animalPrefab("B"), animalPrefab("C")});
    w().step();
    const std::vector<AnimalManager*> placed = animals();
    ASSERT_EQ(placed.size(), 6u);
    const char* names[] = {"A", "B", "C", "A", "B", "C"};
    for (std::size_t k = 0; k < placed.size(); ++k) {
        EXPECT_EQ(placed[k]->name(), names[k]);
        const Vec3 p = placed[k]->transform().position();
        // The allowed distance from the spawn point grows by 0.12 for each animal, from 0.6 for
        // the first to 1.2 for the sixth. The small extra absorbs float rounding.
        EXPECT_LE(Vec2::distance(p.xy(), {2.f, -1.f}), 0.6f + 0.12f * static_cast<float>(k) + 1e-4f) << k;
        EXPECT_EQ(placed[k]->getComponent<SpriteRenderer>()->sortingOrder, 3);
    }
}

TEST_F(ProgressTest, PurchasesSetTheChestStatisticsByCount) {
    PlayerData::Set(PlayerStat::Gold, 1000);
    Farm f = farm(ProgressBarType::Sheep, std::vector<double>(10, 1.0), {animalPrefab()},
                  PlayerStat::SheepProgressBarDuration);
    f.manager->progressBars[0].chestMultipliers = {5.f, 10.f, 20.f};  // the sheep's, from hub.json
    w().step();
    // The egg total is the animal count times a multiplier that depends on the count: 4 x 5 = 20
    // and 9 x 10 = 90, with the change to 10 at the fifth animal and to 20 at the tenth (10 x 20 =
    // 200).
    const std::pair<int, double> expected[] = {{4, 20}, {5, 50}, {9, 90}, {10, 200}};
    int bought = 0;
    for (const auto& [nth, eggs] : expected) {
        while (bought < nth) {
            // Reset before each purchase, so the 1 found afterwards comes from the last purchase
            // and not from an earlier one.
            PlayerData::Set(PlayerStat::SheepChestCount, 0);
            f.manager->SpawnSheepButton();
            ++bought;
        }
        EXPECT_EQ(PlayerData::Get(PlayerStat::SheepChestEggCount), eggs) << nth;
        EXPECT_EQ(PlayerData::Get(PlayerStat::SheepChestCount), 1) << nth;
    }
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepCount), 10);
}

// The fill reached so far is kept and the remaining share runs at the new duration: at half full,
// 4 s leaves 0.5 x 4 = 2 s. Setting the same 10 s again must leave the remaining 5 s as they were.
TEST_F(ProgressTest, ADurationChangeRetimesTheRestOfTheFill) {
    struct Case {
        double newDuration;
        float secondsLeft;
    };
    for (const Case c : {Case{4, 2.f}, Case{10, 5.f}}) {
        SCOPED_TRACE(c.newDuration);
        TearDown();
        SetUp();
        PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 10);
        PlayerData::Set(PlayerStat::ChickenCount, 1);
        Farm f = farm(ProgressBarType::Chicken, {1});
        w().step();
        w().run(5.f);
        EXPECT_NEAR(f.fill->fillAmount, 0.5f, 0.01f);
        PlayerData::Set(PlayerStat::ChickenProgressBarDuration, c.newDuration);
        const double changed = app().time().time;
        float last = f.fill->fillAmount;
        ASSERT_TRUE(w().runUntil([&] {
            // A fill lower than on the previous check means the bar was completed and started
            // again.
            const bool wrapped = f.fill->fillAmount < last;
            last = f.fill->fillAmount;
            return wrapped;
        }));
        // The wrap is noticed on frame boundaries, hence a tolerance of two and a half frames at
        // 60 a second.
        EXPECT_NEAR(app().time().time - changed, c.secondsLeft, 2.5 / 60.0);
    }
}

TEST_F(ProgressTest, AFullBarMakesEveryLivingAnimalProduceAndStartsAgain) {
    PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 1);
    PlayerData::Set(PlayerStat::ChickenCount, 3);
    island({0, 0}, {20, 20});
    worldTarget("ProductTarget", {5, 5, 0});
    Farm f = farm(ProgressBarType::Chicken, {1, 1, 1});
    w().step();
    // The middle one of three goes, so the manager has to pass over a dead entry and still reach
    // the animal after it.
    app().destroy(animals()[1]->object());
    w().step();
    w().run(1.f);
    EXPECT_EQ(products(), 2);  // the destroyed animal is skipped
    EXPECT_LT(f.fill->fillAmount, 0.1f);
    EXPECT_TRUE(f.fill->object().activeSelf());
}

// NaN compares false with everything, so it has to be held by asking whether the duration is
// positive; a test for "zero or less" would let it through.
TEST_F(ProgressTest, ADurationOfZeroOrLessHoldsTheBarUntilItIsPositive) {
    for (const double bad : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        TearDown();
        SetUp();
        PlayerData::Set(PlayerStat::ChickenProgressBarDuration, bad);
        PlayerData::Set(PlayerStat::ChickenCount, 1);
        island({0, 0}, {20, 20});
        worldTarget("ProductTarget", {5, 5, 0});
        Farm f = farm(ProgressBarType::Chicken, {1});
        w().step();
        w().run(1.f);
        EXPECT_EQ(products(), 0);
        EXPECT_EQ(f.fill->fillAmount, 0.f);
        // One warning for a whole second of frames: the bad duration is reported once and not on
        // each update.
        EXPECT_EQ(w().log().count(LogLevel::Warning), 1);
        PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 0.5);
        // Slightly longer than one cycle of 0.5 s and well short of two. The held bar starts from
        // empty by itself once the statistic changes.
        w().run(0.55f);
        EXPECT_EQ(products(), 1);
    }
}

TEST_F(ProgressTest, TheUpgradeButtonPopsInOnItsIslandBeforeTheFirstAnimal) {
    PlayerData::Set(PlayerStat::IslandIndex, 0.9);  // rounded down: island 0
    Farm f = farm(ProgressBarType::Chicken, {1});
    // A scale other than 1 shows that the pop-in ends at the button's own size.
    f.upgrade->transform().setLocalScale({2.f, 2.f, 2.f});
    w().step();
    EXPECT_TRUE(f.upgrade->activeSelf());
    w().run(0.3f);
    // The button is active from the start but still at scale 0 after 0.3 s; by 0.75 s it has grown
    // to full size.
    EXPECT_EQ(f.upgrade->transform().localScale().x, 0.f);
    w().run(0.45f);
    EXPECT_FLOAT_EQ(f.upgrade->transform().localScale().x, 2.f);

    // On another island it is hidden until the kind has animals; then it stays on every island.
    PlayerData::Set(PlayerStat::IslandIndex, 1);
    f.manager->UpdateUpgrade();
    EXPECT_FALSE(f.upgrade->activeSelf());
    PlayerData::Set(PlayerStat::Gold, 1);
    f.manager->SpawnChickenButton();
    EXPECT_TRUE(f.upgrade->activeSelf());
    // Shown by a purchase, the button has its full size at once, without a pop-in.
    EXPECT_FLOAT_EQ(f.upgrade->transform().localScale().x, 2.f);
}

TEST_F(ProgressTest, ARefreshDuringThePopInLeavesTheButtonAtFullSize) {
    Farm f = farm(ProgressBarType::Chicken, {1});
    w().step();
    w().run(0.5f);  // half-way through the pop-in
    // The refresh has to end the running tween and restore the full scale. Taking the half-way
    // scale for the button's own would leave it small.
    f.manager->UpdateUpgrade();
    EXPECT_FLOAT_EQ(f.upgrade->transform().localScale().x, 1.f);
    EXPECT_FALSE(tweens().isTweening(*f.upgrade));
}

TEST_F(ProgressTest, MissingReferencesAreReportedByKind) {
    Object& o = app().createObject("ProgressManager");
    auto& manager = o.addComponent<ZQ_ProgressManager>();
    ZQ_ProgressManager::ProgressBarData bar;
    bar.barType = ProgressBarType::Pig;
    // Nothing but the kind is set, so the start has to report each missing reference and go on
    // instead of using a null pointer.
    manager.progressBars.push_back(bar);
    w().step();
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "[Pig] FillImage is NOT assigned!"));
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "[Pig] SpawnButton is NOT assigned!"));
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "[Pig] AnimalSpawnPoint is NOT assigned!"));
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "[Pig] SpawnCosts list is empty!"));
    manager.SpawnPigButton();  // a limit of 0: nothing to buy
    EXPECT_EQ(PlayerData::Get(PlayerStat::PigCount), 0);
}

}  // namespace
