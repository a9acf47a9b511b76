/*
 * Creation, enabling and outside calls lead to RefreshAll, which updates the nodes and then tests
 * the tree for completion. The test sets the finish nodes either way, and on a complete tree goes
 * on to the closing dialogue if its conditions allow.
 */
#include "game/hub/skill_tree_manager.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/hub/skill_button.h"
#include "game/player_data/player_data.h"
#include "game/story/vn_manager.h"

namespace {
// Nodes that cannot be bought (lists of different counts) are neither refreshed nor waited for.
bool counts(const SkillButton* s) { return s && !s->IsBroken(); }
}  // namespace

void SkillTreeManager::onCreate() {
    Instance = this;
    if (allSkills.empty())
        for (SkillButton* s : app().findObjectsOfType<SkillButton>()) allSkills.emplace_back(s);
    created_ = true;
    RefreshAll();
}

void SkillTreeManager::onEnable() {
    // An enabling that comes before onCreate is skipped, since the node list may not be filled
    // yet; onCreate does its own refresh.
    if (created_) RefreshAll();
}

void SkillTreeManager::RefreshAll() {
    // A separate pass, so no node refreshes while a later one still carries its flag from the
    // previous round.
    for (const engine::Ref<SkillButton>& r : allSkills)
        if (SkillButton* s = r.get(); counts(s)) s->ResetRefreshFlag();
    for (const engine::Ref<SkillButton>& r : allSkills)
        if (SkillButton* s = r.get(); counts(s)) s->Refresh();
    CheckSkillTreeComplete();
}

void SkillTreeManager::CheckSkillTreeComplete() {
    if (allSkills.empty()) return;
    for (const engine::Ref<SkillButton>& r : allSkills) {
        const SkillButton* s = r.get();
        if (!counts(s)) continue;
        if (!s->IsMaxed()) {
            engine::logInfo("not max");
            SetFinishButtons(false);
            return;
        }
    }
    SetFinishButtons(true);
    engine::logInfo("max");
    // The finish nodes are already shown by now, so the exits below hold back the dialogue alone.
    // A stored index of exactly 48 still starts it.
    if (PlayerData::GetFloat(PlayerStat::VNIndex) > static_cast<float>(kClosingNode)) return;
    if (triggerOnlyOnce && hasTriggered) return;
    VNManager* dialogue = vnManager.get();
    if (!dialogue) {
        // Hiding the panels would strand the player on an empty hub with nothing to play.
        engine::logWarning(kNoDialogueWarning);
        return;
    }
    // Set after the dialogue player is found, so a refresh without one leaves the trigger unspent
    // for a later try.
    hasTriggered = true;
    for (const engine::Ref<engine::Object>& panel : SkillTreePanel)
        if (engine::Object* o = panel.get()) o->setActive(false);
    dialogue->StartVN(kClosingNode);
}

void SkillTreeManager::SetFinishButtons(bool state) {
    engine::logInfo(state ? "True" : "False");
    for (const engine::Ref<SkillButton>& r : FinishGameSkills)
        if (SkillButton* s = r.get()) s->object().setActive(state);
}
