/*
 * Keeps the hub's buttons in step with the stored IslandIndex, which is the source; islandIndex is
 * a copy that readIsland refreshes. onCreate first repairs the stored value, then start runs Init
 * to read it and set both groups of buttons. An arrow goes through step, which writes the
 * statistic before reading it back and redrawing what depends on the island.
 */
#include "game/hub/hub_islands_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "game/hub/animal_manager.h"
#include "game/hub/progress_bar_type.h"
#include "game/hub/zq_animal_upgrade_manager.h"
#include "game/player_data/player_data.h"

using namespace engine;

// Needs the lock statistics to stand together in the enum, in island order: island 3 gives
// ChickenLockButton + 3. The index is not checked here, so callers check it first.
PlayerStat HubIslandsManager::LockStat(int island) {
    return static_cast<PlayerStat>(static_cast<int>(PlayerStat::ChickenLockButton) + island);
}

// A statistic declared before ChickenLockButton gives a negative offset and is refused, as is one
// at offset kIslandCount or beyond.
bool HubIslandsManager::IsIslandLockStat(PlayerStat stat) {
    const int i = static_cast<int>(stat) - static_cast<int>(PlayerStat::ChickenLockButton);
    return i >= 0 && i < kIslandCount;
}

void HubIslandsManager::onCreate() {
    // Only whole numbers 0..4 keep the view, the camera and the steps in agreement: an old or
    // edited save with 7 would leave the camera at its limit while the arrows step 7 to 8, and
    // 2.5 reads island 2 but steps to 3.5, which reads 4.
    const double stored = PlayerData::Get(PlayerStat::IslandIndex);
    for (int i = 0; i < kIslandCount; ++i)
        if (stored == static_cast<double>(i)) return;
    // A stored 7 is clamped to 4. NaN and infinity equal no island above and cannot be rounded, so
    // they become 0.
    const int nearest =
        std::isfinite(stored) ? std::clamp(math::roundToInt(static_cast<float>(stored)), 0, kIslandCount - 1) : 0;
    logWarning("HubIslandsManager: IslandIndex ", stored, " is no island; the hub opens on island ", nearest);
    PlayerData::Set(PlayerStat::IslandIndex, nearest);
}

void HubIslandsManager::start() { Init(); }

void HubIslandsManager::Init() {
    readIsland();
    UpdateIslandButtonsVisible();
    UpdateLockButtons();
}

void HubIslandsManager::readIsland() { islandIndex = IslandInView(); }

std::array<Object*, HubIslandsManager::kIslandCount> HubIslandsManager::buttonSets() const {
    return {chickenIslandsButtons.get(), sheepIslandsButtons.get(), goatIslandsButtons.get(), cowIslandsButtons.get(),
            pigIslandsButtons.get()};
}

std::array<Object*, HubIslandsManager::kIslandCount> HubIslandsManager::lockButtons() const {
    return {chickenLockButton.get(), sheepLockButton.get(), goatLockButton.get(), cowLockButton.get(),
            pigLockButton.get()};
}

void HubIslandsManager::allIslandButtonsClose() {
    for (Object* o : buttonSets())
        if (o) o->setActive(false);
}

void HubIslandsManager::AllLockButtonsClose() {
    for (Object* o : lockButtons())
        if (o) o->setActive(false);
}

// The range is checked before anything closes, so an unknown index leaves the sets as they were;
// UpdateLockButtons closes its buttons first and then shows none.
void HubIslandsManager::UpdateIslandButtonsVisible() {
    if (islandIndex < 0 || islandIndex >= kIslandCount) {
        logWarning(kUnknownStateWarning);
        return;
    }
    allIslandButtonsClose();
    if (Object* o = buttonSets()[static_cast<std::size_t>(islandIndex)]) o->setActive(true);
}

void HubIslandsManager::UpdateLockButtons() {
    AllLockButtonsClose();
    if (islandIndex < 0 || islandIndex >= kIslandCount) return;
    // Only exactly 1 counts as open; any other value shows the lock button.
    if (PlayerData::Get(LockStat(islandIndex)) == 1.0) return;
    if (Object* o = lockButtons()[static_cast<std::size_t>(islandIndex)]) o->setActive(true);
}

void HubIslandsManager::increaseIslandIndex() { step(+1); }
void HubIslandsManager::decreaseIslandIndex() { step(-1); }

void HubIslandsManager::step(int by) {
    // Must come before readIsland, or the buttons would be redrawn for the island just left.
    PlayerData::Add(PlayerStat::IslandIndex, by);
    readIsland();
    UpdateIslandButtonsVisible();
    UpdateLockButtons();
    if (ZQ_AnimalUpgradeManager* panel = animalUpgradeUI.get()) panel->RefreshAll();
    for (AnimalManager* animal : app().findObjectsOfType<AnimalManager>(true)) animal->UpdateText();
}
