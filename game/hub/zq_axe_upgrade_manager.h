#pragma once
// The hub's axe upgrade panel. The current axe is the statistic AxeIndex; each axe has a group of
// rows (the row rule of the animal panel), and once every row of the current axe is at its top
// and a further axe exists, the panel offers the next axe for a fixed Gold price.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "game/hub/stat_upgrade_row.h"

namespace engine {
class AudioSource;
class Image;
class Label;
}  // namespace engine

class ZQ_AxeUpgradeManager;

struct AxeStatUpgrade : StatUpgradeRow {};

struct AxeUpgradeGroup {
    std::vector<AxeStatUpgrade> stats;  // the rows of one axe
    // Every row at its top; an empty group counts as maxed.
    bool AllMaxed() const;
};

// One row button of the axe panel.
class UpgradeButtonUI : public StatUpgradeButton {
public:
    void Setup(const AxeStatUpgrade& row, ZQ_AxeUpgradeManager& manager);

    const AxeStatUpgrade* data() const { return static_cast<const AxeStatUpgrade*>(row()); }
    ZQ_AxeUpgradeManager* manager() const;

protected:
    void buy(const StatUpgradeRow& row) override;
};

class ZQ_AxeUpgradeManager : public engine::Component {
public:
    // Axe
    engine::Ref<engine::Image> axeImage;
    std::vector<engine::SpritePtr> axeSprites;  // by axe
    // Upgrade Buttons: button k shows row k of the current axe.
    std::vector<engine::Ref<UpgradeButtonUI>> upgradeButtons;
    // Axe Index Upgrade: the next-axe button.
    engine::Ref<engine::Object> axeUpgradeButton;
    // All Axe Upgrade Data, by axe.
    std::vector<AxeUpgradeGroup> axeUpgradeGroups;
    // Sound
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr successSound;
    engine::AudioClipPtr failSound;
    // Axe Index Cost: entry i is the price of going from axe i to axe i + 1.
    std::vector<int> axeIndexUpgradeCosts;
    engine::Ref<engine::Label> axeIndexCostText;

    // AxeIndex in single precision, rounded half to even, never below 0; a stored value past
    // the last group reads the last group.
    int AxeIndex() const;
    void RefreshAll();
    void UpgradeStat(const AxeStatUpgrade& row);
    void UpgradeAxeIndex();
    void UpdateAxeImage();
    void UpdateUpgradeButtons();
    void UpdateAxeUpgradeButton();

protected:
    void start() override;

private:
    // The stored axe before the last-group limit.
    static int storedAxeIndex();
    void play(const engine::AudioClipPtr& clip);
};
