#pragma once
// The hub's interface layer: applies the first-run defaults, counts the Gold and XP counters
// towards the stored values, slides the panel in and out, and starts the gathering level of the
// highest unlocked tree type.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "game/player_data/player_stat.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

class HubSceneUI : public engine::Component {
public:
    struct TreeLevelData {
        PlayerStat unlockStat = PlayerStat::Gold;  // the level is open while this is above zero
        std::string sceneName;
    };

    // Panel
    engine::Ref<engine::RectTransform> panel;
    float duration = 0.4f;
    engine::Vec2 openPos;
    engine::Vec2 closePos;

    // Texts
    engine::Ref<engine::Label> goldText;
    engine::Ref<engine::Label> xpText;
    engine::Ref<engine::Label> SkillGoldText;

    // Tree Levels: first to last; the play action takes the last unlocked one.
    std::vector<TreeLevelData> treeLevels;

    // Run-time: what the counters show.
    double shownGold = 0.0;
    double shownXP = 0.0;
    engine::Tween goldTween;
    engine::Tween xpTween;

    static constexpr const char* kNoLevelWarning = "Açık olan hiçbir ağaç levelı bulunamadı!";

    void TogglePanel();
    void LoadUnlockedTreeLevel();
    // Eases both counters from what they show to these values over 0.4 s.
    void AnimateStats(double targetGold, double targetXP);

    // The level the play action would load: the last entry whose statistic is above zero.
    static const TreeLevelData* UnlockedTreeLevel(const std::vector<TreeLevelData>& levels);

protected:
    void start() override;
    void update(float dt) override;

private:
    void showGold(double value);
    void showXP(double value);
    // Stops every tween bound to an object of the hub's own scene; persistent objects (a
    // loading screen carrying the player away) keep theirs.
    void stopHubTweens();

    double goldTarget_ = 0.0;
    double xpTarget_ = 0.0;
    engine::Tween panelTween_;
};
