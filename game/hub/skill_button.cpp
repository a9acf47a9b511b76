/*
 * Sells the levels of one upgrade for Gold and redraws its node from the level held in memory.
 * Creation loads and bounds the stored level; Refresh then settles the prerequisites, shows or
 * hides the node and writes its button, image and text. A click saves the purchase before it
 * changes the fields, then updates this node, its tooltip and the rest of the tree, in that order.
 * A node hidden for unmet requirements keeps its refresh flag set, so ResetRefreshFlag must run
 * before Refresh can evaluate it again.
 */
#include "game/hub/skill_button.h"

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/effects/button_sound_manager.h"
#include "game/hub/skill_tooltip.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/general_float.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"

namespace {

// "{0}" and "{1}" of a line, in order of appearance.
std::string fillLine(std::string_view line, const std::string& a, const std::string& b = {}) {
    // Inserted text goes straight to the output and is not scanned again, so braces inside a value
    // stay as they are. "Level: {0}/{1}" with 2 and 5 gives "Level: 2/5".
    std::string out;
    out.reserve(line.size() + a.size() + b.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '{' && i + 2 < line.size() && line[i + 2] == '}' && (line[i + 1] == '0' || line[i + 1] == '1')) {
            out += line[i + 1] == '0' ? a : b;
            // With the loop's own step this passes all three characters of the placeholder.
            i += 2;
        } else {
            out += line[i];
        }
    }
    return out;
}

}  // namespace

void SkillButton::applyInteractable(bool on) {
    if (engine::Button* b = button.get()) b->interactable = on;
}

void SkillButton::onCreate() {
    applyInteractable(buttonIntrectable);
    if (IsBroken()) {
        // Its refresh would read past the price list and, unbuyable, it would keep the tree
        // from ever completing: it sells nothing and stays out of sight.
        engine::logError(skillId, kMismatchError);
        setEnabled(false);
        object().setActive(false);
        return;
    }
    img_ = getComponent<engine::Image>();
    skillTooltip_ = getComponent<SkillTooltip>();
    const int stored = PlayerData::GetSkillLevel(skillId);
    // A stored level outside the list is pulled in and written back: with five levels, 7 becomes 5
    // and -1 becomes 0.
    skillButtonCurrentLevel = std::clamp(stored, 0, MaxLevel());
    PlayerData::SetSkillLevel(skillId, skillButtonCurrentLevel);
    // Taken from the loaded level, so the first refresh sees no change and a node already owned
    // does not pulse on load.
    wasUnlocked = skillButtonCurrentLevel > 0;
    SetUnlockObjectsActive(wasUnlocked);
    if (engine::Image* image = img_.get()) normaleImage = image->sprite;
    created_ = true;
}

void SkillButton::onEnable() {
    // False until onCreate has loaded the level and captured the sprite, and it stays false on a
    // broken node.
    if (!created_) return;
    applyInteractable(buttonIntrectable);
    Refresh();
}

void SkillButton::start() {
    if (engine::Button* b = button.get()) b->onClick.subscribe(*this, [this] { OnClick(); });
    Refresh();
}

// A reference that resolves to nothing does not block the node, and a node without requirements
// passes.
bool SkillButton::AreRequirementsMet() const {
    for (const engine::Ref<SkillButton>& r : requiredSkills)
        if (const SkillButton* s = r.get(); s && s->skillButtonCurrentLevel < 1) return false;
    return true;
}

// The level owned is the index of the next price: with prices {10, 20}, level 1 gives 20 and level
// 2, the maximum, gives 0.
double SkillButton::GetCurrentCost() const {
    const auto level = static_cast<std::size_t>(std::max(skillButtonCurrentLevel, 0));
    return level < xpCostsPerLevel.size() ? xpCostsPerLevel[level] : 0.0;
}

void SkillButton::Refresh() {
    if (hasRefreshedThisCycle) return;
    // Set before the prerequisites are visited, so nodes that require each other end the recursion
    // at the check above.
    hasRefreshedThisCycle = true;
    if (IsBroken()) {
        object().setActive(false);
        return;
    }
    // Prerequisites go first because their refresh may clamp the very levels that the requirement
    // test reads.
    for (const engine::Ref<SkillButton>& r : requiredSkills)
        if (SkillButton* s = r.get()) s->Refresh();
    if (!AreRequirementsMet()) {
        object().setActive(false);
        return;  // the guard stays set until the manager's next pass
    }
    object().setActive(true);

    const int maxLevel = MaxLevel();
    if (skillButtonCurrentLevel > maxLevel) {
        engine::logWarning(skillId, kClampWarning);
        skillButtonCurrentLevel = maxLevel;
    }
    const auto level = static_cast<std::size_t>(std::max(skillButtonCurrentLevel, 0));
    const bool maxed = skillButtonCurrentLevel >= maxLevel;
    // Entries are increments, not totals: with {5, 10, 20} at level 1, current is 5, next is 10
    // and the price is entry 1. At the maximum, next repeats current and the price is 0, which
    // keeps the index inside both lists.
    const float current = level > 0 ? statValuesPerLevel[level - 1] : 0.f;
    const float next = maxed ? current : statValuesPerLevel[level];
    const double price = maxed ? 0.0 : xpCostsPerLevel[level];
    const double gold = PlayerData::Get(PlayerStat::Gold);

    engine::Image* image = img_.get();
    if (maxed) {
        applyInteractable(false);
        if (image) {
            image->sprite = maxImage;
            image->setColor(normalColor);
        }
        if (SkillTooltip* t = skillTooltip_.get()) t->isMaxLevelToolTip = true;
    } else {
        const bool affordable = gold >= price;
        applyInteractable(affordable);
        if (image) {
            image->sprite = normaleImage;
            image->setColor(affordable ? normalColor : passiveColor);
        }
    }

    if (engine::Label* text = infoText.get()) {
        const NumberCulture culture = NumberCulture::Current();
        std::string info = skillTitle;
        info += '\n';
        info += fillLine(costLine, culture.formatGeneral(price));
        info += fillLine(levelLine, std::to_string(skillButtonCurrentLevel), std::to_string(maxLevel));
        info += fillLine(currentLine, FormatGeneralFloat(current));
        info += fillLine(nextLine, FormatGeneralFloat(next));
        text->setText(std::move(info));
        text->setColor(gold < price ? unaffordableTextColor : textColor);
    }

    skillToolTipForCurrentLevel = skillButtonCurrentLevel;
    HandleUnlockVisuals();
    // Only a refresh that got this far clears the flag itself, so a visible node can be refreshed
    // again at once, as after a purchase.
    hasRefreshedThisCycle = false;
}

void SkillButton::OnClick() {
    // At the maximum the level would index one past the end of both lists.
    if (IsBroken() || skillButtonCurrentLevel >= MaxLevel()) return;
    const auto level = static_cast<std::size_t>(std::max(skillButtonCurrentLevel, 0));
    const double price = xpCostsPerLevel[level];
    const double gold = PlayerData::Get(PlayerStat::Gold);
    if (gold < price) return;

    // Gold, statistic and level in one save, so a kill mid-purchase never sells a level twice.
    const double increment = static_cast<double>(statValuesPerLevel[level]);
    const int newLevel = skillButtonCurrentLevel + 1;
    PlayerData::SetMany({{PlayerStat::Gold, gold - price},
                         {targetStat_SkillButton, PlayerData::Get(targetStat_SkillButton) + increment}},
                        {{skillId, newLevel}});
    if (ButtonSoundManager* sound = buttonSoundManager.get()) sound->PlayClickSound();
    skillButtonCurrentLevel = newLevel;
    skillToolTipForCurrentLevel = newLevel;
    // Must precede the tooltip update: when this was the last level, the refresh sets the
    // tooltip's maximum flag, which the panel's text depends on.
    Refresh();
    if (SkillTooltip* t = skillTooltip_.get()) t->UpdateInfoTexts();
    // The other nodes are priced against the same Gold and may require this one, so their looks
    // can change too.
    if (SkillTreeManager* manager = SkillTreeManager::Instance.get()) manager->RefreshAll();
}

void SkillButton::HandleUnlockVisuals() {
    const bool unlocked = skillButtonCurrentLevel > 0;
    // The pulse plays only on the step from no level to the first; later refreshes just keep the
    // objects' active state in line with the level.
    if (unlocked && !wasUnlocked) {
        SetUnlockObjectsActive(true);
        for (const engine::Ref<engine::Object>& o : unlockObjects)
            if (o) startRoutine(UnlockAnimation(o));
    } else {
        SetUnlockObjectsActive(unlocked);
    }
    wasUnlocked = unlocked;
}

void SkillButton::SetUnlockObjectsActive(bool state) {
    for (const engine::Ref<engine::Object>& o : unlockObjects)
        if (engine::Object* obj = o.get()) obj->setActive(state);
}

// Scales up to the peak and back to 1, each half lasting unlockAnimDuration, so 0.25 gives about
// half a second. The target is resolved again at each step, since it may be destroyed between
// frames.
engine::Routine SkillButton::UnlockAnimation(engine::Ref<engine::Object> target) {
    auto setScale = [&target](float s) {
        if (engine::Object* o = target.get()) o->transform().setLocalScale({s, s, s});
    };
    const float peak = unlockScaleMultiplier;
    float t = 0.f;
    for (int half = 0; half < 2; ++half) {
        const float from = half == 0 ? 1.f : peak, to = half == 0 ? peak : 1.f;
        t = 0.f;
        while (t < 1.f) {
            t += time().deltaTime / unlockAnimDuration;
            // The last frame of a half usually overshoots; clamping turns a t of 1.1 into 1, so
            // the half ends exactly on its target scale.
            setScale(from + (to - from) * std::clamp(t, 0.f, 1.f));
            co_await engine::nextFrame();
        }
    }
    setScale(1.f);
}

SkillTooltip* SkillButton::tooltip() const { return skillTooltip_.get(); }
