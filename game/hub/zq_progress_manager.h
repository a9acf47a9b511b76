#pragma once
// The farm's production bars and animal purchases: one record per animal kind. While a kind has
// animals its bar fills over the kind's duration statistic; each full bar makes every animal of
// the kind produce one product and starts again. Gold buys animals along the kind's price list,
// whose length is the kind's limit. Nothing is kept across visits but the statistics: every
// entry to the hub rebuilds the animals, bars and buttons from them.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "game/hub/progress_bar_type.h"
#include "game/player_data/player_stat.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

class AnimalManager;

class ZQ_ProgressManager : public engine::Component {
public:
    struct ProgressBarData {
        ProgressBarType barType = ProgressBarType::Chicken;
        engine::Ref<engine::Image> fillImage;  // filled image, 0..1
        engine::Ref<engine::Object> Slider;    // shown and hidden with the bar
        engine::Ref<engine::Object> Panel;     // shown and hidden with the bar
        engine::Ref<engine::Object> UpgaradeButton;

        // Upgrade Condition: the island on which the upgrade button shows before the first animal.
        int requiredIslandIndex = 0;
        engine::Vec3 upgradeButtonOriginalScale{1.f, 1.f, 1.f};  // taken at start-up

        // Duration: seconds of one fill.
        PlayerStat durationStat = PlayerStat::Gold;

        // Spawn: centre of the circle new animals are placed in; templates are used in turn.
        engine::Ref<engine::Object> animalSpawnPoint;
        std::vector<engine::Prefab> animalPrefabs;

        // Cost / Limit: Gold price of the 1st, 2nd, ... animal.
        std::vector<double> spawnCosts;
        // The chest's egg count per animal after a purchase, for a count below 5, below 10, and
        // otherwise.
        std::array<float, 3> chestMultipliers{3.f, 6.f, 9.f};

        // UI
        engine::Ref<engine::Button> spawnButton;
        engine::Ref<engine::Label> buttonTextCost;
        engine::Ref<engine::Label> buttonTextCount;
        engine::Ref<engine::Object> coinImage;

        // Run-time state.
        int currentCostIndex = 0;
        std::vector<engine::Ref<AnimalManager>> animals;
        engine::Tween fillTween;
    };

    std::vector<ProgressBarData> progressBars;
    // Animal Spawn Spread
    float baseSpawnRadius = 0.6f;
    float extraRadiusPerAnimal = 0.12f;

    void SpawnChickenButton() { TrySpawn(ProgressBarType::Chicken); }
    void SpawnCowButton() { TrySpawn(ProgressBarType::Cow); }
    void SpawnSheepButton() { TrySpawn(ProgressBarType::Sheep); }
    void SpawnPigButton() { TrySpawn(ProgressBarType::Pig); }
    void SpawnGoatButton() { TrySpawn(ProgressBarType::Goat); }
    // Refreshes every upgrade button, in list order.
    void UpdateUpgrade();

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;

private:
    void TrySpawn(ProgressBarType type);
    void placeAnimal(std::size_t record);
    void startFill(std::size_t record);
    // Tweens the fill from where it stands to 1 over `seconds`; on completion every animal
    // produces and the fill starts again.
    void fillTo(std::size_t record, float seconds);
    void completeFill(std::size_t record);
    void onStatChanged(PlayerStat stat);
    void refreshBuyButton(ProgressBarData& bar);
    void refreshUpgradeButton(ProgressBarData& bar);
    void showBar(ProgressBarData& bar, bool shown);
    // A fill needs a positive, finite duration: a fill of no length would complete every frame.
    bool usableDuration(ProgressBarData& bar, float duration);

    engine::Subscription statChanged_;
    std::vector<bool> warnedDuration_;
};
