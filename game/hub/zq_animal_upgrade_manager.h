#pragma once
// The hub's animal upgrade panel: for the island in view it shows the island's picture and sells
// the next value of each of that island's rows. The buttons hide while the island is locked, and
// each button tints itself by affordability every frame.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "game/hub/stat_upgrade_row.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

class ZQ_AnimalUpgradeManager;

struct AnimalStatUpgrade : StatUpgradeRow {};

// One panel button.
class AnimalUpgradeButton : public StatUpgradeButton {
public:
    void SetupSingle(const AnimalStatUpgrade& row, ZQ_AnimalUpgradeManager& manager);

    const AnimalStatUpgrade* stat() const { return static_cast<const AnimalStatUpgrade*>(row()); }
    ZQ_AnimalUpgradeManager* manager() const;

protected:
    bool affordable(double price) const override;
    void buy(const StatUpgradeRow& row) override;
};

struct AnimalUpgradeEntry {
    std::vector<engine::Ref<AnimalUpgradeButton>> buttons;  // paired with stats by index
    std::vector<AnimalStatUpgrade> stats;
};

struct AnimalUpgradeGroup {
    std::vector<AnimalUpgradeEntry> entries;  // everything sold for one island
};

class ZQ_AnimalUpgradeManager : public engine::Component {
public:
    // Island / Animal Index: overwritten from IslandIndex at every refresh.
    int animalIndex = 0;
    // Animal Image
    engine::Ref<engine::Image> animalImage;
    std::vector<engine::SpritePtr> animalSprites;  // by island
    engine::SpritePtr lockSprite;
    // Animal Roots: each island's panel content.
    std::vector<engine::Ref<engine::Object>> animalRoots;
    // Upgrade Groups (Data), by island.
    std::vector<AnimalUpgradeGroup> animalUpgradeGroups;
    // Sound
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr successSound;
    engine::AudioClipPtr failSound;

    void RefreshAll();
    // Islands outside the farm are locked; island i is open exactly when its lock statistic is 1.
    static bool IsAnimalLocked(int island);
    // Buys the next level of every given row at once: one price, one save.
    void UpgradeStats(const std::vector<const AnimalStatUpgrade*>& rows);
    void RefreshRoots(int island);
    void RefreshAnimalImage();
    void RefreshUpgradeButtons(int island);

protected:
    void start() override;

private:
    void play(const engine::AudioClipPtr& clip);
};
