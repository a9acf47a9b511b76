#pragma once
// The sign over a locked island's buttons: it offers the island for a Gold price once a
// requirement statistic has reached a set value (the requirement line shows until then), and
// opens the island when bought. An open island hides it.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/player_data/player_stat.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

class ZQ_AnimalUpgradeManager;

class IslandLockButton : public engine::Component {
public:
    // Lock Settings
    bool locked = false;  // the island cannot be bought at all: dimmed, no price, no requirement
    PlayerStat lockStat = PlayerStat::Gold;
    int cost = 0;
    // Requirement Settings
    int requiredValue = 0;
    PlayerStat SkillTreeRequirementStat = PlayerStat::Gold;
    // UI
    engine::Ref<engine::Button> button;  // the button on this object when not set
    engine::Ref<engine::Label> costText;
    engine::Ref<engine::Label> requirementText;
    engine::Ref<engine::Image> goldImage;
    engine::Ref<ZQ_AnimalUpgradeManager> animalUpgradeUI;
    // Visual
    float lockedAlpha = 0.4f;
    float normalAlpha = 1.f;
    bool debug = false;

    void TryUnlock();
    // Refused at start-up: the lock statistic is not an island's, so a purchase would set
    // another statistic (Gold, unset) to 1. Such a button stays dimmed and inert.
    bool refused() const { return refused_; }

protected:
    void onCreate() override;
    void start() override;
    void update(float dt) override;

private:
    bool open() const;
    void setAlpha(float alpha);
    void setShown(engine::Object* o, bool shown);

    engine::Ref<engine::Image> image_;
    engine::Subscription click_;
    bool refused_ = false;
};
