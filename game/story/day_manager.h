#pragma once
// Shows the hub's skill-tree button from day 2 and the axe-upgrade button from day 3, each with
// a pulsing marker on the day it arrives; while the story is young (days 1-2) a dialogue node
// from 3 on hides both buttons until the next hub start.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"

class DayManager : public engine::Component {
public:
    engine::Ref<engine::Object> SkillTreeIndicator;
    engine::Ref<engine::Object> AxeUpgradeIndicator;
    engine::Ref<engine::Object> SkillTreeButton;
    engine::Ref<engine::Object> AxeUpgradeButton;

    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.5f;

    bool isPulsing(const engine::Ref<engine::Object>& indicator) const;

protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    void OnVNIndexChanged(int index);
    void pulse(engine::Object* indicator, engine::Tween& tween);
    void stopPulse(engine::Object* indicator, engine::Tween& tween);
    static void show(const engine::Ref<engine::Object>& o, bool shown);

    engine::Tween skillPulse_;
    engine::Tween axePulse_;
    engine::Subscription subscription_;
};
