/*
 * Keeps the bars running from three entry points: start rebuilds the records from the statistics,
 * TrySpawn handles a purchase, and onStatChanged follows Gold and the duration statistics. A bar
 * cycles through startFill, fillTo and completeFill back to startFill, and rests while it has no
 * animals, no fill image or no usable duration. Tween callbacks hold a record's index, so
 * progressBars must keep its size and order once start has run. currentCostIndex chooses the next
 * price, while animals lists what was really placed; the two can differ.
 */
#include "game/hub/zq_progress_manager.h"

#include <cmath>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/hub/animal_manager.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

using namespace engine;

namespace {

std::string kindName(const ZQ_ProgressManager::ProgressBarData& bar) {
    return std::string(ProgressBarTypeName(bar.barType));
}

std::string countText(std::size_t placed, std::size_t limit) {
    return std::to_string(placed) + "/" + std::to_string(limit);
}

}  // namespace

void ZQ_ProgressManager::onEnable() {
    // The handler captures this, so the subscription must not outlive the component; onDisable
    // ends it.
    statChanged_ = PlayerData::OnStatChanged.subscribe([this](PlayerStat stat) { onStatChanged(stat); });
}

void ZQ_ProgressManager::onDisable() { statChanged_.unsubscribe(); }

void ZQ_ProgressManager::start() {
    // Sized before the loop, because placing a first animal starts a fill, and usableDuration then
    // indexes this list.
    warnedDuration_.assign(progressBars.size(), false);
    for (std::size_t i = 0; i < progressBars.size(); ++i) {
        ProgressBarData& bar = progressBars[i];
        const std::string kind = kindName(bar);
        if (!bar.fillImage) logError("[", kind, "] FillImage is NOT assigned!");
        if (!bar.spawnButton) logError("[", kind, "] SpawnButton is NOT assigned!");
        if (!bar.animalSpawnPoint) logError("[", kind, "] AnimalSpawnPoint is NOT assigned!");
        if (bar.spawnCosts.empty()) logWarning("[", kind, "] SpawnCosts list is empty!");

        if (Image* fill = bar.fillImage.get()) fill->fillAmount = 0.f;
        // Taken before the first refresh of the upgrade button, since a pop-in sets its scale to
        // zero.
        if (Object* up = bar.UpgaradeButton.get()) bar.upgradeButtonOriginalScale = up->transform().localScale();

        const PlayerStat countStat = GetAnimalCountStat(bar.barType);
        const double stored = PlayerData::Get(countStat);
        const int n = AnimalCountFromStat(stored);
        if (static_cast<float>(stored) >= static_cast<float>(kMaxAnimalsPerKind + 1))
            logWarning("[", kind, "] ", PlayerStatName(countStat), " is ", stored, "; only ", kMaxAnimalsPerKind,
                       " animals are placed");
        for (int k = 0; k < n; ++k) placeAnimal(i);
        // Follows the statistic and not the placed animals: with 3 stored, the fourth price (index
        // 3) is next even if no template could be placed.
        bar.currentCostIndex = n;

        refreshBuyButton(bar);
        if (!bar.animals.empty() && bar.fillImage)
            startFill(i);
        else
            showBar(bar, false);

        // Hidden first, so that the refresh sees an inactive button and plays the pop-in when the
        // island matches.
        if (Object* up = bar.UpgaradeButton.get()) up->setActive(false);
        refreshUpgradeButton(bar);
    }
}

void ZQ_ProgressManager::UpdateUpgrade() {
    for (ProgressBarData& bar : progressBars) refreshUpgradeButton(bar);
}

void ZQ_ProgressManager::TrySpawn(ProgressBarType type) {
    std::size_t i = 0;
    while (i < progressBars.size() && progressBars[i].barType != type) ++i;
    if (i == progressBars.size()) return;
    ProgressBarData& bar = progressBars[i];
    if (bar.currentCostIndex >= static_cast<int>(bar.spawnCosts.size())) return;  // the limit
    const double cost = bar.spawnCosts[static_cast<std::size_t>(bar.currentCostIndex)];
    const double gold = PlayerData::Get(PlayerStat::Gold);
    if (gold < cost) return;

    // The price, the animal and its chest reach the store in one save, so a kill never takes
    // the Gold without the animal; the change events follow in the order of the purchase.
    const PlayerStat countStat = GetAnimalCountStat(type);
    const double count = PlayerData::Get(countStat) + 1;
    const float c = static_cast<float>(count);
    const ChestStats chest = GetChestStats(type);
    // The new total picks one multiplier for all eggs: 4 animals give 4 * multipliers[0], 5 give 5
    // * multipliers[1], and 10 give 10 * multipliers[2].
    const float m = c < 5.f ? chest.multipliers[0] : c < 10.f ? chest.multipliers[1] : chest.multipliers[2];
    // These are new values, not additions: the chest count becomes 1 and the egg count replaces
    // the earlier one.
    PlayerData::SetMany({{PlayerStat::Gold, gold - cost},  // its change event refreshes every buy button
                         {countStat, count},
                         {chest.count, 1},
                         {chest.eggCount, static_cast<double>(m * c)}});
    if (PlayerData::Get(countStat) != count) return;  // refused (logged): nothing was bought
    ++bar.currentCostIndex;
    placeAnimal(i);
    // A refresh during SetMany still used the old price index and animal count, so the button is
    // brought up to date here.
    refreshBuyButton(bar);
}

void ZQ_ProgressManager::placeAnimal(std::size_t record) {
    ProgressBarData& bar = progressBars[record];
    if (bar.animalPrefabs.empty()) return;
    // k is the number already placed. With two templates, animals 0, 1 and 2 use templates 0, 1
    // and 0; with the default radii, the sixth animal (k = 5) lands within 0.6 + 0.12 * 5 = 1.2 of
    // the centre.
    const std::size_t k = bar.animals.size();
    const Prefab& prefab = bar.animalPrefabs[k % bar.animalPrefabs.size()];
    const float radius = baseSpawnRadius + extraRadiusPerAnimal * static_cast<float>(k);
    // Without a spawn point (logged at start-up) the manager's own place stands in.
    const Vec3 centre = bar.animalSpawnPoint ? bar.animalSpawnPoint->transform().position() : transform().position();
    const Vec2 offset = Random::shared().insideUnitCircle() * radius;
    Object& animal = app().instantiate(prefab, {centre.x + offset.x, centre.y + offset.y, centre.z});
    animal.transform().setLocalEulerAngles({});
    if (auto* sprite = animal.getComponent<SpriteRenderer>()) sprite->sortingOrder = 3;

    if (auto* manager = animal.getComponent<AnimalManager>()) {
        bar.animals.emplace_back(manager);
        // Only the first animal starts the bar; later ones join the fill in progress without
        // setting it back to zero.
        if (bar.animals.size() == 1) startFill(record);
    }
    refreshUpgradeButton(bar);
}

void ZQ_ProgressManager::showBar(ProgressBarData& bar, bool shown) {
    if (Image* fill = bar.fillImage.get()) fill->object().setActive(shown);
    if (Object* o = bar.Slider.get()) o->setActive(shown);
    if (Object* o = bar.Panel.get()) o->setActive(shown);
}

bool ZQ_ProgressManager::usableDuration(ProgressBarData& bar, float duration) {
    // The index comes from the address, so bar must be an element of progressBars itself; a copy
    // would give a meaningless index.
    const std::size_t i = static_cast<std::size_t>(&bar - progressBars.data());
    if (duration > 0.f && std::isfinite(duration)) {
        // A good duration arms the warning again, so each spell of bad values is logged once and
        // not on every attempt.
        warnedDuration_[i] = false;
        return true;
    }
    if (!warnedDuration_[i]) {
        logWarning("[", kindName(bar), "] ", PlayerStatName(bar.durationStat), " is ", duration,
                   "; the bar waits for a positive duration");
        warnedDuration_[i] = true;
    }
    return false;
}

void ZQ_ProgressManager::startFill(std::size_t record) {
    ProgressBarData& bar = progressBars[record];
    // Stops an earlier fill of this bar, whose completion would otherwise produce a second time.
    bar.fillTween.kill();
    Image* fill = bar.fillImage.get();
    if (fill) fill->fillAmount = 0.f;
    if (bar.animals.empty()) {
        showBar(bar, false);
        return;
    }
    showBar(bar, true);
    if (!fill) return;  // nothing to fill (logged at start-up)
    const float duration = PlayerData::GetFloat(bar.durationStat);
    // With an unusable duration the bar stays visible at zero until onStatChanged sees a usable
    // one.
    if (usableDuration(bar, duration)) fillTo(record, duration);
}

void ZQ_ProgressManager::fillTo(std::size_t record, float seconds) {
    ProgressBarData& bar = progressBars[record];
    // The ease must stay linear: onStatChanged reads fillAmount as the share of the time already
    // passed.
    bar.fillTween = tween::fillAmount(*bar.fillImage, 1.f, seconds)
                        .ease(Ease::Linear)
                        .onComplete([self = Ref<ZQ_ProgressManager>(this), record] {
                            if (ZQ_ProgressManager* m = self.get()) m->completeFill(record);
                        });
}

void ZQ_ProgressManager::completeFill(std::size_t record) {
    // A copy: producing may place nothing, but handlers of the credit could reach back in.
    const std::vector<Ref<AnimalManager>> animals = progressBars[record].animals;
    for (const Ref<AnimalManager>& a : animals)
        if (AnimalManager* animal = a.get()) animal->ProduceProduct();
    // Starting again reads the duration anew, and hides the bar if no animals are left in the
    // record.
    startFill(record);
}

void ZQ_ProgressManager::onStatChanged(PlayerStat stat) {
    // The loop below runs for Gold too, since a record may name Gold as its duration statistic.
    if (stat == PlayerStat::Gold)
        for (ProgressBarData& bar : progressBars) refreshBuyButton(bar);
    for (std::size_t i = 0; i < progressBars.size(); ++i) {
        ProgressBarData& bar = progressBars[i];
        if (bar.durationStat != stat || bar.animals.empty()) continue;
        Image* fill = bar.fillImage.get();
        if (!fill) {
            logWarning("FillImage missing for ", kindName(bar));
            continue;
        }
        // The rest of the fill at the new rate; an unchanged duration keeps the same rate.
        const float done = fill->fillAmount;
        // A bar at 0.25 whose duration becomes 8 needs another 0.75 * 8 = 6 seconds. If the new
        // duration is unusable, the bar halts at its level and goes on from there after a later
        // change.
        const float duration = PlayerData::GetFloat(stat);
        bar.fillTween.kill();
        if (usableDuration(bar, duration)) fillTo(i, (1.f - done) * duration);
    }
}

void ZQ_ProgressManager::refreshBuyButton(ProgressBarData& bar) {
    Button* button = bar.spawnButton.get();
    Label* cost = bar.buttonTextCost.get();
    // The button and its price label are required together; the count label and the coin are
    // optional.
    if (!button || !cost) return;
    const std::size_t limit = bar.spawnCosts.size();
    const std::size_t placed = bar.animals.size();
    Label* count = bar.buttonTextCount.get();
    // Also guards the price lookup below. An empty price list counts as sold out from the start
    // and shows "MAX 0/0".
    if (bar.currentCostIndex >= static_cast<int>(limit)) {
        button->interactable = false;
        cost->object().setActive(false);
        if (count) count->setText("MAX " + countText(placed, limit));
        if (Object* coin = bar.coinImage.get()) coin->setActive(false);
        return;
    }
    const double price = bar.spawnCosts[static_cast<std::size_t>(bar.currentCostIndex)];
    button->interactable = PlayerData::Get(PlayerStat::Gold) >= price;
    cost->setText(NumberFormatter::Format(price));
    if (count) count->setText(countText(placed, limit));
}

void ZQ_ProgressManager::refreshUpgradeButton(ProgressBarData& bar) {
    Object* up = bar.UpgaradeButton.get();
    if (!up) return;
    // A pop-in cut short would leave the button small; it takes its full size instead.
    const bool wasPopping = tweens().kill(*up) > 0;
    if (bar.animals.empty()) {
        // Rounded down before the comparison, so a stored 2.7 counts as island 2.
        const float island = std::floor(PlayerData::GetFloat(PlayerStat::IslandIndex));
        if (static_cast<float>(bar.requiredIslandIndex) != island) {
            up->setActive(false);
        } else if (!up->activeSelf()) {
            up->setActive(true);
            // Zero scale keeps the active button unseen through the 0.4 second delay; it reaches
            // full size after 0.75 seconds, about the OutBack overshoot's end.
            up->transform().setLocalScale({0.f, 0.f, 0.f});
            tween::scaleTo(*up, bar.upgradeButtonOriginalScale, 0.35f).delay(0.4f).ease(Ease::OutBack);
        } else if (wasPopping) {
            up->transform().setLocalScale(bar.upgradeButtonOriginalScale);
        }
        return;
    }
    // Once the kind has an animal the island no longer matters, and the button appears at full
    // size without a pop-in.
    if (!up->activeSelf() || wasPopping) up->transform().setLocalScale(bar.upgradeButtonOriginalScale);
    up->setActive(true);
}
