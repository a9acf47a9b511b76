/*
 * Runs the hub's counters, panel slide and play action. Each frame update compares the stored Gold
 * and XP with the targets that AnimateStats recorded, and starts a new count when they differ. The
 * tweens write through showGold and showXP, which keep the shown number as the starting point of
 * the next count. Playing a level stops the hub's tweens before it asks for the scene.
 */
#include "game/hub/hub_scene_ui.h"

#include <memory>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/loading_screen_link.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

using namespace engine;

void HubSceneUI::start() {
    // The defaults go in before the first read, so the counters open on them in a first run.
    PlayerData::InitializeDefaults();
    shownGold = PlayerData::Get(PlayerStat::Gold);
    shownXP = PlayerData::Get(PlayerStat::XP);
    showGold(shownGold);
    showXP(shownXP);
    AnimateStats(shownGold, shownXP);
}

void HubSceneUI::update(float) {
    const double gold = PlayerData::Get(PlayerStat::Gold);
    const double xp = PlayerData::Get(PlayerStat::XP);
    // A new count starts only when a stored value moved away from where the counters are
    // heading (or a count was stopped short). Restarting every frame while a count runs would
    // chase the value for ever and leave 99 showing for 100.
    const bool goldOff = gold != goldTarget_ || (!goldTween.isActive() && shownGold != gold);
    const bool xpOff = xp != xpTarget_ || (!xpTween.isActive() && shownXP != xp);
    if (goldOff || xpOff) AnimateStats(gold, xp);
}

void HubSceneUI::AnimateStats(double targetGold, double targetXP) {
    // The old counts end first, or two tweens would write one counter. Both restart from what they
    // show: Gold interrupted at 60 on its way to 100 goes from 60 to a new target of 200. A change
    // of XP alone also gives a running Gold count a fresh 0.4 s.
    goldTween.kill();
    xpTween.kill();
    goldTarget_ = targetGold;
    xpTarget_ = targetXP;
    goldTween = tween::to([this] { return shownGold; }, [this](double v) { showGold(v); }, targetGold, 0.4f)
                    .ease(Ease::OutCubic)
                    .target(*this);
    xpTween = tween::to([this] { return shownXP; }, [this](double v) { showXP(v); }, targetXP, 0.4f)
                  .ease(Ease::OutCubic)
                  .target(*this);
}

void HubSceneUI::showGold(double value) {
    shownGold = value;
    const std::string text = NumberFormatter::Format(value);
    if (Label* l = goldText.get()) l->setText(text);
    if (Label* l = SkillGoldText.get()) l->setText(text);
}

void HubSceneUI::showXP(double value) {
    shownXP = value;
    if (Label* l = xpText.get()) l->setText(NumberFormatter::Format(value));
}

// No open flag is kept; the nearer end decides. With open at x = 0 and closed at x = 300, a panel
// caught at 100 goes to closed. At equal distances it opens.
void HubSceneUI::TogglePanel() {
    RectTransform* rect = panel.get();
    if (!rect) return;
    const Vec2 at = rect->anchoredPosition();
    const float toOpen = Vec2::distance(at, openPos), toClose = Vec2::distance(at, closePos);
    // A second toggle during a slide turns it round from where the panel is.
    panelTween_.kill();
    panelTween_ = tween::anchorPos(*rect, toOpen < toClose ? closePos : openPos, duration).ease(Ease::InOutCubic);
}

// Searches from the back, so a gap does not matter: with entries 0 and 2 unlocked and 1 locked,
// entry 2 is taken. The pointer leads into the caller's list; it is null when nothing is unlocked.
const HubSceneUI::TreeLevelData* HubSceneUI::UnlockedTreeLevel(const std::vector<TreeLevelData>& levels) {
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (PlayerData::Get(it->unlockStat) > 0.0) return &*it;
    return nullptr;
}

void HubSceneUI::LoadUnlockedTreeLevel() {
    const TreeLevelData* level = UnlockedTreeLevel(treeLevels);
    if (!level) {
        logWarning(kNoLevelWarning);
        return;
    }
    // A copy, so the log line after the load reads nothing from this object.
    const std::string sceneName = level->sceneName;
    stopHubTweens();
    if (LoadingScreenLink* loading = LoadingScreenLink::Instance())
        loading->LoadSceneWithTransition(sceneName);
    else if (app().hasScene(sceneName))
        app().loadScene(sceneName);
    else
        logError("HubSceneUI: there is no scene named '", sceneName, "' to play");
    logWarning(sceneName);
}

void HubSceneUI::stopHubTweens() {
    TweenManager& manager = TweenManager::of(app());
    for (const std::unique_ptr<Object>& o : object().scene().objects())
        if (!o->destroyed()) manager.kill(*o);
}
