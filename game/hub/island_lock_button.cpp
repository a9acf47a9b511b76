/*
 * Shows one island's lock sign and sells the island. start settles whether the button is usable
 * and writes the price once; update then polls the statistics each frame, so the sign follows
 * changes made elsewhere. A purchase goes through TryUnlock, which stores the result and hides the
 * object.
 */
#include "game/hub/island_lock_button.h"

#include "engine/core/log.h"
#include "engine/locale/localized_text.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/hub/hub_islands_manager.h"
#include "game/hub/zq_animal_upgrade_manager.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

using namespace engine;

void IslandLockButton::onCreate() {
    if (!button) button = getComponent<Button>();
    if (Button* b = button.get()) {
        image_ = b->getComponent<Image>();
        click_ = b->onClick.subscribe([this] { TryUnlock(); });
    }
}

bool IslandLockButton::open() const { return PlayerData::Get(lockStat) == 1.0; }

void IslandLockButton::start() {
    // Tested before open(): with lockStat left at Gold, a player holding exactly 1 Gold would make
    // the lock read as open and hide the sign.
    if (!HubIslandsManager::IsIslandLockStat(lockStat)) {
        refused_ = true;
        logError("IslandLockButton '", name(), "': lockStat ", PlayerStatName(lockStat),
                 " is not an island lock (ChickenLockButton to PigLockButton); the button is inert");
        return;
    }
    if (open()) {
        object().setActive(false);
        return;
    }
    if (Label* text = costText.get()) {
        // A gift reads as one: a word instead of a price of nothing.
        if (cost == 0)
            engine::setLocalizedText(*text, "islands.free");
        else
            text->setText(NumberFormatter::Format(cost));
    }
}

void IslandLockButton::setShown(Object* o, bool shown) {
    if (o) o->setActive(shown);
}

void IslandLockButton::setAlpha(float alpha) {
    if (Image* image = image_.get()) image->setColor(image->color().withAlpha(alpha));
}

void IslandLockButton::update(float) {
    if (!refused_ && open()) {
        object().setActive(false);
        return;
    }
    Button* b = button.get();
    // Overrides the requirement: a locked or refused button stays dimmed even when the statistic
    // is high enough.
    if (locked || refused_) {
        setShown(costText ? &costText->object() : nullptr, false);
        setShown(requirementText ? &requirementText->object() : nullptr, false);
        setShown(goldImage ? &goldImage->object() : nullptr, false);
        if (b) b->interactable = false;
        setAlpha(lockedAlpha);
        return;
    }
    if (debug) logInfo("pig ", PlayerData::Get(SkillTreeRequirementStat));
    // Reaching the value is enough: 5 meets a requirement of 5. Gold plays no part here, so the
    // button stays clickable without enough of it and TryUnlock turns the click away.
    const bool met = PlayerData::GetFloat(SkillTreeRequirementStat) >= static_cast<float>(requiredValue);
    setShown(costText ? &costText->object() : nullptr, met);
    // A free island shows its word without the coin picture.
    setShown(goldImage ? &goldImage->object() : nullptr, met && cost != 0);
    setShown(requirementText ? &requirementText->object() : nullptr, !met);
    if (b) b->interactable = met;
    setAlpha(normalAlpha);
}

void IslandLockButton::TryUnlock() {
    if (locked || refused_ || !HubIslandsManager::IsIslandLockStat(lockStat)) return;
    const double gold = PlayerData::Get(PlayerStat::Gold);
    // Gold equal to the price is enough: 300 buys at 300 and leaves 0.
    if (gold < cost) return;
    // The Gold and the open lock in one save: a kill keeps both or neither.
    PlayerData::SetMany({{PlayerStat::Gold, gold + -static_cast<double>(cost)}, {lockStat, 1.0}});
    // Refreshed after the save, so the panel can read the new Gold and the open lock.
    if (ZQ_AnimalUpgradeManager* panel = animalUpgradeUI.get()) panel->RefreshAll();
    object().setActive(false);
}
