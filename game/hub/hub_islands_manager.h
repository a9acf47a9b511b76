#pragma once
// The hub's islands, one per animal kind, one in view at a time (the statistic IslandIndex, so the hub reopens
// where the player left it): shows the island's buttons and, while it is locked, its lock
// button; the arrows step the island and refresh what depends on it.
#include <array>

#include "engine/core/component.h"
#include "game/hub/progress_bar_type.h"
#include "game/player_data/player_stat.h"

class ZQ_AnimalUpgradeManager;

class HubIslandsManager : public engine::Component {
public:
    static constexpr int kIslandCount = kAnimalKindCount;
    static constexpr const char* kUnknownStateWarning = "Bilinmeyen State!";

    // Island Index: the island in view, read from IslandIndex at start-up and after each step.
    int islandIndex = 0;
    // Island Buttons
    engine::Ref<ZQ_AnimalUpgradeManager> animalUpgradeUI;
    // The buttons shown while each island is in view (0 Chicken, 1 Sheep, 2 Goat, 3 Cow, 4 Pig).
    engine::Ref<engine::Object> chickenIslandsButtons;
    engine::Ref<engine::Object> sheepIslandsButtons;
    engine::Ref<engine::Object> goatIslandsButtons;
    engine::Ref<engine::Object> cowIslandsButtons;
    engine::Ref<engine::Object> pigIslandsButtons;
    // Island Lock Buttons
    engine::Ref<engine::Object> chickenLockButton;
    engine::Ref<engine::Object> sheepLockButton;
    engine::Ref<engine::Object> goatLockButton;
    engine::Ref<engine::Object> cowLockButton;
    engine::Ref<engine::Object> pigLockButton;

    // Island i's lock statistic (member 66 + i); island i is open exactly when it is 1.
    static PlayerStat LockStat(int island);
    static bool IsIslandLockStat(PlayerStat stat);

    // The steps have no bound of their own: the camera's arrows switch off at the ends.
    void increaseIslandIndex();
    void decreaseIslandIndex();
    // Reads the island in view, then refreshes the button sets and the lock buttons.
    void Init();
    void UpdateIslandButtonsVisible();
    void UpdateLockButtons();
    void allIslandButtonsClose();
    void AllLockButtonsClose();

protected:
    // A stored island the arrows cannot reach is put back on the nearest island before anything
    // of the hub reads it.
    void onCreate() override;
    void start() override;

private:
    void step(int by);
    void readIsland();
    std::array<engine::Object*, kIslandCount> buttonSets() const;
    std::array<engine::Object*, kIslandCount> lockButtons() const;
};
