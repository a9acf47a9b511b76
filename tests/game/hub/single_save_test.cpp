// One player action, one save: when the first change event of a purchase, a sale or a catch-up
// is raised, the settings file already holds the whole action, so a kill at any moment keeps all
// of it or none.
#include <map>
#include <optional>
#include <vector>

#include "game/hub/offline_production_manager.h"
#include "game/hub/zq_hold_button.h"
#include "game/hub/zq_progress_manager.h"
#include "tests/game/hub/hub_test_support.h"

using namespace engine;

namespace {

// watch() is called once the scene is set up, the action follows, and expectWholeOnDisk() then
// compares the file as it was at the first event with memory at the end. If an action were saved
// in two parts, the first event would find the later part missing from the file.
class SingleSaveTest : public hubtest::HubTest {
protected:
    // Records every change event and, at the first, what the file holds of `watched`.
    void watch(std::vector<PlayerStat> watched) {
        watched_ = std::move(watched);
        changed_ = PlayerData::OnStatChanged.subscribe([this](PlayerStat stat) {
            // The file is read before the event is pushed, since the push is what ends the "first
            // event" state. Later events are only listed.
            if (events.empty())
                for (const PlayerStat s : watched_) atFirstEvent[s] = statOnDisk(s);
            events.push_back(stat);
        });
    }
    // The file at the first event held every watched statistic as memory holds it at the end.
    void expectWholeOnDisk() {
        // Without any event there is no snapshot to judge, so the helper stops here.
        ASSERT_FALSE(events.empty());
        for (const PlayerStat s : watched_) {
            SCOPED_TRACE(PlayerStatName(s));
            // Compared as an optional, a statistic missing from the file fails the check and does
            // not pass as 0.
            EXPECT_EQ(atFirstEvent[s], std::optional<double>(PlayerData::Get(s)));
        }
    }

    std::vector<PlayerStat> events;
    std::map<PlayerStat, std::optional<double>> atFirstEvent;

private:
    std::vector<PlayerStat> watched_;
    Subscription changed_;
};

TEST_F(SingleSaveTest, AnAnimalPurchaseTakesThePriceAndDeliversTheAnimalInOneSave) {
    using enum PlayerStat;
    PlayerData::SetMany({{Gold, 100}, {ChickenCount, 4}, {ChickenChestCount, 0}, {ChickenChestEggCount, 0}});
    Object& o = app().createObject("ProgressManager");
    auto& manager = o.addComponent<ZQ_ProgressManager>();
    ZQ_ProgressManager::ProgressBarData bar;
    bar.barType = ProgressBarType::Chicken;
    bar.animalPrefabs = {animalPrefab()};
    // Four chickens are owned, so the next one costs the fifth entry, 60, and leaves 40 of the 100
    // Gold. The fifth purchase also sets the chest statistics, which makes four values that have
    // to reach the file together.
    bar.spawnCosts = {1, 2, 3, 4, 60};
    manager.progressBars.push_back(std::move(bar));
    w().step();

    // Watching begins after the step, so that nothing raised while the manager starts is taken for
    // the purchase.
    watch({Gold, ChickenCount, ChickenChestCount, ChickenChestEggCount});
    manager.SpawnChickenButton();
    expectWholeOnDisk();
    EXPECT_EQ(PlayerData::Get(Gold), 40);
    EXPECT_EQ(PlayerData::Get(ChickenCount), 5);
    EXPECT_EQ(events, (std::vector{Gold, ChickenCount, ChickenChestCount, ChickenChestEggCount}));
}

TEST_F(SingleSaveTest, AHoldSalePaysAndTakesTheGoodsInOneSave) {
    using enum PlayerStat;
    PlayerData::SetMany({{ChickenHoldButtonTimer, 1},
                         {ChickenOtoButtonTimer, 0.5},
                         {EggCount, 6},
                         {ChickenHoldButtonReward, 3},
                         {Gold, 10}});
    RectTransform& r = rect("Hold");
    auto& b = r.object().addComponent<ZQ_HoldButton>();
    b.holdDurationStat = ChickenHoldButtonTimer;
    b.autoFillDurationStat = ChickenOtoButtonTimer;
    b.rewardTargetStat = Gold;
    b.rewardAmountStat = ChickenHoldButtonReward;
    b.rewardMultiplierStat = EggCount;
    watch({Gold, EggCount});
    // No one presses the button: the auto-fill duration drives the sale. The 120 bounds the wait
    // if it never comes.
    ASSERT_TRUE(w().runUntil([&] { return !events.empty(); }, 120));
    expectWholeOnDisk();
    // The payment is the reward times the goods: 3 x 6 = 18, added to the 10 already there.
    EXPECT_EQ(PlayerData::Get(Gold), 28);
    EXPECT_EQ(PlayerData::Get(EggCount), 0);
    EXPECT_EQ(events, (std::vector{Gold, EggCount}));
}

TEST_F(SingleSaveTest, TheCatchUpStoresItsCreditsAndTheNewStampInOneSave) {
    using enum PlayerStat;
    constexpr double kAway = 1750000000.0;
    PlayerData::SetMany({{ChickenCount, 2},
                         {ChickenProgressBarDuration, 10},
                         {EggCount, 1},
                         {CowCount, 1},
                         {CowProgressBarDuration, 5},
                         {MilkCount, 0}});
    w().store().setFloat(OfflineProductionManager::kStampKey, kAway);
    // The old stamp is put in the file first, so finding the new one there at the first event
    // proves that the catch-up wrote it.
    w().store().save();
    Object& o = app().createObject("OfflineProduction");
    auto& m = o.addComponent<OfflineProductionManager>();
    m.clock = [] { return kAway + 25; };
    m.bars.push_back({"Chicken", ChickenCount, ChickenProgressBarDuration, EggCount, {}});
    // No counter label is given, so the credit has to work without one.
    m.bars.push_back({"Cow", CowCount, CowProgressBarDuration, MilkCount, {}});
    double stampAtFirstEvent = 0;
    const Subscription stamp = PlayerData::OnStatChanged.subscribe([&](PlayerStat) {
        // 0 stands for "not read yet", which works because the stamps in this test are far from 0.
        if (stampAtFirstEvent == 0) stampAtFirstEvent = floatOnDisk(OfflineProductionManager::kStampKey);
    });
    watch({EggCount, MilkCount});
    w().step();
    expectWholeOnDisk();
    EXPECT_EQ(stampAtFirstEvent, kAway + 25);
    // 25 s are 2 chicken cycles, so 2 x 2 + 1 = 5 eggs, and 5 cow cycles with one cow, so 5 milk.
    // The events follow the order of the bars.
    EXPECT_EQ(PlayerData::Get(EggCount), 5);
    EXPECT_EQ(PlayerData::Get(MilkCount), 5);
    EXPECT_EQ(events, (std::vector{EggCount, MilkCount}));
}

}  // namespace
