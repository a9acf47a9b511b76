/*
 * Shows the upgrades of the island in view and carries out their purchases. RefreshAll reads the
 * island and passes it to the roots, picture and buttons; a press comes back through buy into
 * UpgradeStats, which writes the result and refreshes again. Levels are not kept here, so the
 * player's data is the one source that both display and purchase read.
 */
#include "game/hub/zq_animal_upgrade_manager.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "game/hub/progress_bar_type.h"
#include "game/player_data/player_data.h"

using namespace engine;

static_assert(static_cast<int>(PlayerStat::ChickenLockButton) == 66 &&
                  static_cast<int>(PlayerStat::PigLockButton) == 70,
              "island i's lock statistic is member 66 + i");

// ---- button ----

void AnimalUpgradeButton::SetupSingle(const AnimalStatUpgrade& row, ZQ_AnimalUpgradeManager& manager) {
    show(row, manager);
}

// The cast holds because SetupSingle, which hands the panel to show, accepts no other manager
// type.
ZQ_AnimalUpgradeManager* AnimalUpgradeButton::manager() const { return static_cast<ZQ_AnimalUpgradeManager*>(panel()); }

// The tint reads Gold in single precision; the purchase itself compares doubles.
bool AnimalUpgradeButton::affordable(double price) const {
    return price <= static_cast<double>(PlayerData::GetFloat(PlayerStat::Gold));
}

void AnimalUpgradeButton::buy(const StatUpgradeRow&) { manager()->UpgradeStats({stat()}); }

// ---- manager ----

void ZQ_AnimalUpgradeManager::start() {
    for (std::size_t island = 0; island < animalUpgradeGroups.size(); ++island)
        for (const AnimalUpgradeEntry& entry : animalUpgradeGroups[island].entries)
            for (const AnimalStatUpgrade& row : entry.stats) row.CheckPrices("ZQ_AnimalUpgradeManager");
    RefreshAll();
}

bool ZQ_AnimalUpgradeManager::IsAnimalLocked(int island) {
    if (island < 0 || island >= kAnimalKindCount) return true;  // one island per kind
    // Adding the island to the first lock statistic relies on the members' order, which the
    // assertion above pins at both ends.
    return PlayerData::Get(static_cast<PlayerStat>(static_cast<int>(PlayerStat::ChickenLockButton) + island)) != 1.0;
}

void ZQ_AnimalUpgradeManager::RefreshAll() {
    // Must come first: RefreshAnimalImage reads animalIndex instead of taking the island as an
    // argument.
    animalIndex = IslandInView();
    RefreshRoots(animalIndex);
    RefreshAnimalImage();
    RefreshUpgradeButtons(animalIndex);
}

void ZQ_AnimalUpgradeManager::RefreshRoots(int island) {
    for (std::size_t i = 0; i < animalRoots.size(); ++i)
        if (Object* root = animalRoots[i].get()) root->setActive(static_cast<int>(i) == island);
}

void ZQ_AnimalUpgradeManager::RefreshAnimalImage() {
    Image* image = animalImage.get();
    if (!image) return;
    if (IsAnimalLocked(animalIndex)) {
        image->sprite = lockSprite;
    } else if (animalIndex >= 0 && animalIndex < static_cast<int>(animalSprites.size())) {
        // An open island without a sprite of its own leaves the previous picture in place.
        image->sprite = animalSprites[static_cast<std::size_t>(animalIndex)];
    }
}

void ZQ_AnimalUpgradeManager::RefreshUpgradeButtons(int island) {
    if (island < 0 || island >= static_cast<int>(animalUpgradeGroups.size())) return;
    const bool locked = IsAnimalLocked(island);
    for (const AnimalUpgradeEntry& entry : animalUpgradeGroups[static_cast<std::size_t>(island)].entries) {
        // Pairs stop at the shorter list, so a surplus button is left as it was and a surplus row
        // is not shown.
        const std::size_t n = std::min(entry.buttons.size(), entry.stats.size());
        for (std::size_t j = 0; j < n; ++j) {
            AnimalUpgradeButton* b = entry.buttons[j].get();
            if (!b) continue;
            b->object().setActive(!locked);
            // Setup runs after activation and is skipped on a locked island, whose buttons stay
            // hidden.
            if (!locked) b->SetupSingle(entry.stats[j], *this);
        }
    }
}

void ZQ_AnimalUpgradeManager::UpgradeStats(const std::vector<const AnimalStatUpgrade*>& rows) {
    // Each row's level is read again after the rows before it, as if they were already set:
    // two rows over one statistic step it twice.
    std::vector<PlayerData::StatChange> changes;
    changes.reserve(rows.size() + 1);
    // Gold holds the front slot until the total is known; valueOf stops before that slot, so the
    // placeholder 0 is not taken for a bought value.
    changes.push_back({PlayerStat::Gold, 0.0});
    auto valueOf = [&](PlayerStat s) {
        for (std::size_t i = changes.size(); i > 1; --i)  // the rows' changes, latest first
            if (changes[i - 1].stat == s) return changes[i - 1].value;
        return PlayerData::Get(s);
    };
    double sum = 0.0;
    // The first pass prices the rows and writes nothing, so a single maxed row or too little Gold
    // refuses the whole purchase.
    for (const AnimalStatUpgrade* row : rows) {
        if (!row) continue;
        const int level = StatUpgradeRow::LevelOf(row->values, PlayerData::Get(row->stat));
        if (row->IsMaxedAt(level)) {
            play(failSound);
            return;
        }
        sum += row->costs[static_cast<std::size_t>(level)];
    }
    const double gold = PlayerData::Get(PlayerStat::Gold);
    if (gold < sum) {
        play(failSound);
        return;
    }
    changes.front().value = gold + -sum;
    for (const AnimalStatUpgrade* row : rows) {
        if (!row) continue;
        // For two rows with values {5, 8, 12} over a statistic at 5, the first reads level 1 and
        // queues 8; the second finds that 8, reads level 2 and queues 12.
        const int level = StatUpgradeRow::LevelOf(row->values, valueOf(row->stat));
        // A row the ones before it pushed past its top keeps its value.
        if (row->IsMaxedAt(level)) continue;
        changes.push_back({row->stat, static_cast<double>(row->values[static_cast<std::size_t>(level)])});
    }
    // Gold and what it bought reach the store in one write; a kill keeps both or neither.
    PlayerData::SetMany(std::span<const PlayerData::StatChange>(changes));
    play(successSound);
    // Shows the new levels and prices, since the buttons do not update their text or fill by
    // themselves.
    RefreshAll();
}

void ZQ_AnimalUpgradeManager::play(const AudioClipPtr& clip) {
    if (AudioSource* source = audioSource.get(); source && clip) source->playOneShot(clip);
}
