#pragma once
// The hover side of a skill node: while the pointer is over the node, the tree's shared info
// panel rides along under the node and shows its title, the statistic now and after the next
// level, the level and the next price.
#include <string>

#include "engine/core/component.h"
#include "game/player_data/player_stat.h"

class SkillButton;
class SkillInfoPanel;

class SkillTooltip : public engine::Component {
public:
    // Skill Info: the values of the last computation.
    std::string skillTitle;
    std::string skillDescription;  // the description line's label, in the interface language
    double cost = 0.0;
    std::string level;
    double oldStatValue = 0.0;
    double newStatValue = 0.0;

    engine::Ref<SkillButton> skillButton;  // the node on this object
    PlayerStat skillButton_Stat = PlayerStat::Gold;

    // References
    engine::Ref<SkillInfoPanel> infoPanel;
    bool isMaxLevelToolTip = false;  // the node's refresh sets it once the node is maxed

    // Recomputes the values and shows the panel with them.
    void UpdateInfoTexts();
    void GetDescription();

    bool handlesPointerEvents() const override { return true; }
    void onPointerEnter(engine::PointerEvent& e) override;
    void onPointerExit(engine::PointerEvent& e) override;

protected:
    void onCreate() override;
};
