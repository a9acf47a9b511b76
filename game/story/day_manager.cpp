/*
 * Decides from the saved day count which hub buttons and markers show when the scene starts, then
 * lets story index changes override that while the component is enabled. Each marker has its own
 * endless tween, and stopPulse() is the common way to end one and restore the marker's size.
 */
#include "game/story/day_manager.h"

#include "engine/core/object.h"
#include "engine/tween/transform_properties.h"
#include "game/player_data/player_data.h"
#include "game/story/vn_manager.h"

void DayManager::onEnable() {
    // The event is static and the callback holds this, so onDisable() has to end the subscription.
    subscription_ = VNManager::OnVNIndexChanged.subscribe([this](int index) { OnVNIndexChanged(index); });
}

void DayManager::onDisable() {
    subscription_.unsubscribe();
    stopPulse(SkillTreeIndicator.get(), skillPulse_);
    stopPulse(AxeUpgradeIndicator.get(), axePulse_);
}

void DayManager::start() {
    // Before the opening has led anywhere the scene's own visibility stands.
    if (PlayerData::Get(PlayerStat::VNIndex) < 2.0) return;
    const double day = PlayerData::Get(PlayerStat::DayCount);
    // Markers test for the exact day, buttons for that day or later: on day 4 both buttons show
    // and neither marker does.
    show(SkillTreeIndicator, day == 2.0);
    if (day == 2.0) pulse(SkillTreeIndicator.get(), skillPulse_);
    show(AxeUpgradeIndicator, day == 3.0);
    if (day == 3.0) pulse(AxeUpgradeIndicator.get(), axePulse_);
    show(SkillTreeButton, day >= 2.0);
    show(AxeUpgradeButton, day >= 3.0);
}

void DayManager::OnVNIndexChanged(int index) {
    // From day 3 on, story changes leave everything as start() set it, a running pulse included.
    if (PlayerData::Get(PlayerStat::DayCount) >= 3.0) return;
    stopPulse(SkillTreeIndicator.get(), skillPulse_);
    stopPulse(AxeUpgradeIndicator.get(), axePulse_);
    show(SkillTreeIndicator, false);
    show(AxeUpgradeIndicator, false);
    show(SkillTreeButton, index < 3);
    show(AxeUpgradeButton, index < 3);
}

bool DayManager::isPulsing(const engine::Ref<engine::Object>& indicator) const {
    if (indicator == SkillTreeIndicator) return skillPulse_.isActive();
    if (indicator == AxeUpgradeIndicator) return axePulse_.isActive();
    return false;
}

void DayManager::pulse(engine::Object* indicator, engine::Tween& tween) {
    if (!indicator) return;
    if (tween.isActive()) tween.kill();
    indicator->transform().setLocalScale({1.f, 1.f, 1.f});
    // Grows from 1 to 1.2 in half a second and shrinks back in the next, until killed.
    tween = engine::tween::scaleTo(*indicator, kPulseScale, kPulseSeconds)
                .ease(engine::Ease::InOutSine)
                .loops(-1, engine::Loop::Yoyo);
}

void DayManager::stopPulse(engine::Object* indicator, engine::Tween& tween) {
    if (tween.isActive()) tween.kill();
    tween = {};
    // A killed tween leaves the scale wherever it was, perhaps 1.1, so it is put back.
    if (indicator) indicator->transform().setLocalScale({1.f, 1.f, 1.f});
}

void DayManager::show(const engine::Ref<engine::Object>& o, bool shown) {
    if (engine::Object* obj = o.get()) obj->setActive(shown);
}
