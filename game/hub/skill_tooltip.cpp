/*
 * Fills one shared hover panel from the skill node on the same object. Pointer enter moves the
 * panel under this node and shows it, and pointer exit hides it. Values are recomputed from the
 * node and the player data at each update, and a purchase triggers the same update, so the numbers
 * move on under a resting pointer.
 */
#include "game/hub/skill_tooltip.h"

#include <algorithm>

#include "game/hub/skill_button.h"
#include "game/hub/skill_info_panel.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"

void SkillTooltip::onCreate() {
    if (SkillButton* node = getComponent<SkillButton>()) {
        skillButton = node;
        skillButton_Stat = node->targetStat_SkillButton;
    }
}

void SkillTooltip::onPointerEnter(engine::PointerEvent&) {
    SkillInfoPanel* panel = infoPanel.get();
    if (!panel) return;
    panel->transform().setParent(&transform(), true);
    // Last among its siblings, so the panel it carries draws over the nodes beside it.
    transform().setAsLastSibling();
    UpdateInfoTexts();
}

void SkillTooltip::onPointerExit(engine::PointerEvent&) {
    SkillInfoPanel* panel = infoPanel.get();
    if (!panel) return;
    panel->transform().setParent(&transform(), false);
    panel->Hide();
}

void SkillTooltip::UpdateInfoTexts() {
    GetDescription();
    if (SkillInfoPanel* panel = infoPanel.get())
        panel->Show(skillTitle, skillDescription, cost, level, oldStatValue, newStatValue);
}

void SkillTooltip::GetDescription() {
    const SkillButton* node = skillButton.get();
    // Without a node the fields keep their previous values, and UpdateInfoTexts still shows them.
    if (!node) return;
    const std::size_t count = node->statValuesPerLevel.size();
    const int at = node->skillButtonCurrentLevel;
    float increment = 0.f;
    // With {5, 10, 20}, level 1 picks 10. Level 3 is past the end and falls back to the last
    // entry, 20.
    if (at >= 0 && static_cast<std::size_t>(at) < count)
        increment = node->statValuesPerLevel[static_cast<std::size_t>(at)];
    else if (at > 0 && count > 0)
        increment = node->statValuesPerLevel[std::min(static_cast<std::size_t>(at), count) - 1];
    const float now = PlayerData::GetFloat(skillButton_Stat);
    oldStatValue = now;
    newStatValue = static_cast<double>(increment) + oldStatValue;
    skillTitle = node->skillTitle;
    cost = node->GetCurrentCost();
    level = std::to_string(node->skillToolTipForCurrentLevel) + "/" +
            NumberCulture::Current().formatGeneral(static_cast<double>(count));
    // Has to be set before Show, which chooses between the maximum text and the price by this
    // flag.
    if (SkillInfoPanel* panel = infoPanel.get()) panel->isMaxLevel = isMaxLevelToolTip;
}
