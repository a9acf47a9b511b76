/*
 * Sells the current axe's rows and, once they are maxed, the step to the next axe. RefreshAll
 * redraws picture, rows and next-axe button from the player's data, and both purchases end by
 * calling it. Two readings of the axe are in use: the stored one picks the picture, and the one
 * limited to the existing groups picks rows and prices.
 */
#include "game/hub/zq_axe_upgrade_manager.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

using namespace engine;

bool AxeUpgradeGroup::AllMaxed() const {
    // A row counts as maxed when it runs out of prices as well as values, so a short price list
    // does not block the next axe.
    return std::all_of(stats.begin(), stats.end(), [](const AxeStatUpgrade& r) { return r.IsMaxed(); });
}

// ---- button ----

void UpgradeButtonUI::Setup(const AxeStatUpgrade& row, ZQ_AxeUpgradeManager& manager) { show(row, manager); }

ZQ_AxeUpgradeManager* UpgradeButtonUI::manager() const { return static_cast<ZQ_AxeUpgradeManager*>(panel()); }

// data() is not null here: OnClick calls buy after row() has returned a row, and both read the
// same pointer.
void UpgradeButtonUI::buy(const StatUpgradeRow&) { manager()->UpgradeStat(*data()); }

// ---- manager ----

int ZQ_AxeUpgradeManager::storedAxeIndex() {
    return std::max(0, math::roundToInt(PlayerData::GetFloat(PlayerStat::AxeIndex)));
}

int ZQ_AxeUpgradeManager::AxeIndex() const {
    const int last = static_cast<int>(axeUpgradeGroups.size()) - 1;
    // With three groups a stored 5 gives 2. Without groups last is -1 and the result is still 0,
    // so callers must check for an empty list before indexing with it.
    return std::max(0, std::min(storedAxeIndex(), last));
}

void ZQ_AxeUpgradeManager::start() {
    for (const AxeUpgradeGroup& g : axeUpgradeGroups)
        for (const AxeStatUpgrade& row : g.stats) row.CheckPrices("ZQ_AxeUpgradeManager");
    RefreshAll();
    logInfo(AxeIndex());
}

void ZQ_AxeUpgradeManager::RefreshAll() {
    // The two readings differ upward when the stored axe lies past the last group; the empty list
    // is left out because there is no last axe to name.
    if (!axeUpgradeGroups.empty() && storedAxeIndex() > AxeIndex())
        logWarning("ZQ_AxeUpgradeManager: AxeIndex ", PlayerData::Get(PlayerStat::AxeIndex), " is past the last axe (",
                   AxeIndex(), "); the panel shows the last axe");
    UpdateAxeImage();
    UpdateUpgradeButtons();
    UpdateAxeUpgradeButton();
}

void ZQ_AxeUpgradeManager::UpdateAxeImage() {
    Image* image = axeImage.get();
    if (!image || axeSprites.empty()) return;
    // The stored axe, not the group's: more sprites than groups show the sprite of the axe held.
    const int i = std::min(storedAxeIndex(), static_cast<int>(axeSprites.size()) - 1);
    image->sprite = axeSprites[static_cast<std::size_t>(i)];
}

void ZQ_AxeUpgradeManager::UpdateUpgradeButtons() {
    const AxeUpgradeGroup* group =
        axeUpgradeGroups.empty() ? nullptr : &axeUpgradeGroups[static_cast<std::size_t>(AxeIndex())];
    for (std::size_t k = 0; k < upgradeButtons.size(); ++k) {
        UpgradeButtonUI* b = upgradeButtons[k].get();
        if (!b) continue;
        Object& o = b->object();
        // A group shorter than the button list hides the buttons it has no rows for.
        if (!group || k >= group->stats.size()) {
            o.setActive(false);
            continue;
        }
        // Off and on again, so the components on the button run their enable steps once more.
        o.setActive(false);
        o.setActive(true);
        // Setup follows the reactivation, so the text and state it sets are not overwritten by
        // those enable steps.
        b->Setup(group->stats[k], *this);
    }
}

void ZQ_AxeUpgradeManager::UpdateAxeUpgradeButton() {
    Object* next = axeUpgradeButton.get();
    const int axe = AxeIndex();
    // The size is made signed before subtracting: with no groups this compares 0 < -1 and hides
    // the button, where an unsigned size would wrap to a huge number. The same test guards the
    // indexing that follows.
    if (axe < static_cast<int>(axeUpgradeGroups.size()) - 1 &&
        axeUpgradeGroups[static_cast<std::size_t>(axe)].AllMaxed()) {
        if (next) next->setActive(true);
        if (Label* cost = axeIndexCostText.get())
            cost->setText(axe < static_cast<int>(axeIndexUpgradeCosts.size())
                              ? NumberFormatter::Format(axeIndexUpgradeCosts[static_cast<std::size_t>(axe)])
                              : std::string("MAX"));
    } else if (next) {
        next->setActive(false);
    }
}

void ZQ_AxeUpgradeManager::UpgradeStat(const AxeStatUpgrade& row) {
    const int level = row.CurrentLevel();
    logInfo("CurrentLevel before upgrade: ", level, ", stat: ", row.displayName,
            ", current value: ", PlayerData::Get(row.stat));
    // Tested before the price is read, since a maxed level may have no entry in costs. Otherwise
    // level indexes the next step: at level 2, costs[2] buys values[2].
    if (row.IsMaxedAt(level)) {
        play(failSound);
        return;
    }
    const double price = row.costs[static_cast<std::size_t>(level)];
    const double gold = PlayerData::Get(PlayerStat::Gold);
    if (gold < price) {
        play(failSound);
        return;
    }
    play(successSound);
    const float value = row.values[static_cast<std::size_t>(level)];
    // Gold and the new value in one save: a kill keeps both or neither.
    PlayerData::SetMany({{PlayerStat::Gold, gold + -price}, {row.stat, static_cast<double>(value)}});
    logInfo("Set new value: ", value, " for ", row.displayName, ", now PlayerData: ", PlayerData::Get(row.stat));
    // The purchase may have maxed the axe's last open row, in which case this refresh brings up
    // the next-axe button.
    RefreshAll();
}

// Whether the rows are maxed is not asked here; UpdateAxeUpgradeButton holds the offer back until
// they are.
void ZQ_AxeUpgradeManager::UpgradeAxeIndex() {
    const int axe = AxeIndex();
    logWarning("axe index ", axe);
    // On the last axe there is nothing to buy, so the button is hidden and no Gold is taken.
    if (axe >= static_cast<int>(axeUpgradeGroups.size()) - 1) {
        if (Object* next = axeUpgradeButton.get()) next->setActive(false);
        return;
    }
    if (axe >= static_cast<int>(axeIndexUpgradeCosts.size())) return;  // no price: the button shows "MAX"
    const double price = axeIndexUpgradeCosts[static_cast<std::size_t>(axe)];
    const double gold = PlayerData::Get(PlayerStat::Gold);
    if (gold < price) {
        play(failSound);
        return;
    }
    play(successSound);
    // The next whole axe: adding 1 to a stored 1.5 would give 2.5, which still reads axe 2.
    PlayerData::SetMany({{PlayerStat::Gold, gold + -price}, {PlayerStat::AxeIndex, static_cast<double>(axe + 1)}});
    // The rows now come from the next group, whose tables are matched against the statistics as
    // they stand; a value missing from a table reads as level 0.
    RefreshAll();
}

void ZQ_AxeUpgradeManager::play(const AudioClipPtr& clip) {
    if (AudioSource* source = audioSource.get(); source && clip) source->playOneShot(clip);
}
