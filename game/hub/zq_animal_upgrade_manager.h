#pragma once
// The hub's animal upgrade panel: for the island in view it shows the island's picture and sells
// the next value of each of that island's rows. The buttons hide while the island is locked, and
// each button tints itself by affordability every frame.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/sprite.h"
#include "game/hub/stat_upgrade_row.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Label;
}  // namespace engine

class ZQ_AnimalUpgradeManager;

struct AnimalStatUpgrade : StatUpgradeRow {};

// One panel button: a row's name, its next price (or "MAX") and a progress track.
class AnimalUpgradeButton : public engine::Component {
public:
    // UI
    engine::Ref<engine::Label> nameText;
    engine::Ref<engine::Label> goldText;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::Button> button;

    static constexpr engine::Color kCanBuyColor{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color kCannotBuyColor{0.35f, 0.35f, 0.35f, 1.f};

    void SetupSingle(const AnimalStatUpgrade& row, ZQ_AnimalUpgradeManager& manager);
    void SetButtonState(bool canBuy);
    void OnClick();

    const AnimalStatUpgrade* stat() const;
    ZQ_AnimalUpgradeManager* manager() const { return manager_.get(); }

protected:
    void update(float dt) override;

private:
    // The row lives in the manager's groups: it is read only while the manager lives.
    const AnimalStatUpgrade* stat_ = nullptr;
    engine::Ref<ZQ_AnimalUpgradeManager> manager_;
    engine::Subscription click_;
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
    // Islands outside 0..4 are locked; island i is open exactly when its lock statistic is 1.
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
