#pragma once
// One node of the hub's skill tree. Each bought level adds its increment to one statistic;
// the node shows once every node it requires owns a level, looks affordable, unaffordable or
// maxed, writes its info text and pulses its unlock objects at its first level. Its level is
// stored by its identifier in the skills store.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "game/player_data/player_stat.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

class ButtonSoundManager;
class SkillTooltip;

class SkillButton : public engine::Component {
public:
    // Skill Info
    std::string skillId;     // the level's key in the skills store
    std::string skillTitle;  // the info text's first line and the tooltip's title
    PlayerStat targetStat_SkillButton = PlayerStat::Gold;

    // Upgrade Values: entry i is what level i + 1 adds, and what it costs in Gold.
    std::vector<float> statValuesPerLevel;
    std::vector<double> xpCostsPerLevel;

    // Dependencies: each must own a level before this node shows.
    std::vector<engine::Ref<SkillButton>> requiredSkills;

    // UI
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Label> infoText;
    engine::SpritePtr maxImage;
    engine::SpritePtr normaleImage;  // replaced at creation by what the image shows then
    bool buttonIntrectable = true;

    // The info text's lines, in the interface language; {0} and {1} take the numbers.
    std::string costLine = "XP Cost: {0}\n";
    std::string levelLine = "Level: {0}/{1}\n";
    std::string currentLine = "Current: {0}\n";
    std::string nextLine = "Next: {0}";

    // Unlock Visuals
    std::vector<engine::Ref<engine::Object>> unlockObjects;  // shown while a level is owned
    float unlockAnimDuration = 0.25f;                        // seconds per half of the pulse
    float unlockScaleMultiplier = 1.15f;

    // Visual States
    engine::Color normalColor{1.f, 1.f, 1.f, 1.f};
    engine::Color passiveColor{1.f, 1.f, 1.f, 0.25f};
    engine::Color textColor{1.f, 1.f, 1.f, 1.f};
    engine::Color unaffordableTextColor{1.f, 0.f, 0.f, 1.f};

    // Sound
    engine::Ref<ButtonSoundManager> buttonSoundManager;

    // Run-time state
    int skillButtonCurrentLevel = 0;
    int skillToolTipForCurrentLevel = 0;
    bool hasRefreshedThisCycle = false;
    bool wasUnlocked = false;

    static constexpr const char* kMismatchError = " skill array mismatch!";
    static constexpr const char* kClampWarning = " level exceeded maxLevel, clamped.";

    void Refresh();
    void ResetRefreshFlag() { hasRefreshedThisCycle = false; }
    void OnClick();

    int MaxLevel() const { return static_cast<int>(statValuesPerLevel.size()); }
    bool IsMaxed() const { return skillButtonCurrentLevel >= MaxLevel(); }
    bool IsUnlocked() const { return skillButtonCurrentLevel > 0; }
    bool AreRequirementsMet() const;
    double GetCurrentCost() const;
    // A node whose increments and prices differ in count sells nothing: it hides and the
    // tree's refreshes and completion leave it out.
    bool IsBroken() const { return statValuesPerLevel.size() != xpCostsPerLevel.size(); }

    void HandleUnlockVisuals();
    void SetUnlockObjectsActive(bool state);

    SkillTooltip* tooltip() const;

protected:
    void onCreate() override;
    void onEnable() override;
    void start() override;

private:
    engine::Routine UnlockAnimation(engine::Ref<engine::Object> target);
    void applyInteractable(bool on);

    engine::Ref<engine::Image> img_;
    engine::Ref<SkillTooltip> skillTooltip_;
    bool created_ = false;
};
