#include "game/gathering/run_status_icons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "game/player_data/player_data.h"

int ZQ_TreeIconManager::SelectedIndex() const {
    if (treeSprites.empty() || !treeImage || treeStatsToCheck.empty()) return -1;
    int index = 0;
    for (std::size_t k = treeStatsToCheck.size(); k-- > 0;) {
        const double v = PlayerData::Get(treeStatsToCheck[k]);
        // A whole tree or more; an infinite or unreadable value does not count.
        if (std::isfinite(v) && std::trunc(v) > 0.0) {
            index = static_cast<int>(k);
            break;
        }
    }
    return std::min(index, static_cast<int>(treeSprites.size()) - 1);
}

void ZQ_TreeIconManager::ApplyTreeSprite() {
    const int i = SelectedIndex();
    if (i < 0) return;
    treeImage->sprite = treeSprites[static_cast<std::size_t>(i)];
}

int ZQ_AxeIconManager::SelectedIndex() const {
    if (axeSprites.empty() || !axeSprite) return -1;
    // NaN reads as the first axe; huge values saturate before they are held in range.
    const int i = engine::math::saturateToInt(std::floor(PlayerData::GetFloat(PlayerStat::AxeIndex)));
    return std::clamp(i, 0, static_cast<int>(axeSprites.size()) - 1);
}

void ZQ_AxeIconManager::ApplyAxeSprite() {
    const int i = SelectedIndex();
    if (i < 0) return;
    axeSprite->sprite = axeSprites[static_cast<std::size_t>(i)];
}

void ZQ_FrogChanceController::UpdateVisibility() {
    if (!(PlayerData::Get(ChanceOfFrog) > 0.0)) object().setActive(false);
}
