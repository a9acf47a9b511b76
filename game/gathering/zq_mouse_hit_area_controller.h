#pragma once
// The player's hit circle: it follows the pointer and, at a fixed interval, strikes every tree
// under it at once. It also runs rainbow mode, in which the strikes come faster and harder.
// It is off until the run switches it on and its object is deactivated when the run stops.
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_renderer.h"

class ZQ_MouseHitAreaController : public engine::Component {
public:
    engine::LayerMask treeLayer;
    engine::Ref<engine::SpriteRenderer> radiusSprite;
    engine::SpritePtr DefaultSprite;
    float hitPulseScale = 1.15f;
    float hitPulseSpeed = 12.f;

    // The run's start: activates the object and enables the circle, also before its own first
    // frame has run (which would otherwise switch it off again).
    void SwitchOn();

    float GetHitInterval() const;
    void HitTrees();
    void StartRainbowEffect();
    void StopRainbowEffect();
    void UpdateRainbowTimer(float dt);
    void TriggerHitPulse();
    void UpdateSpriteScale();

    float radius() const { return radius_; }
    float rainbowTimer() const { return rainbowTimer_; }
    bool pulseActive() const { return pulseActive_; }

protected:
    void onCreate() override;
    void start() override;
    void update(float dt) override;

private:
    engine::Routine HitPulseRoutine();
    engine::Camera* camera();

    engine::Ref<engine::Camera> mainCam_;
    float hitTimer_ = 0.f;
    float radius_ = 0.f;
    float rainbowTimer_ = 0.f;
    engine::Vec3 defaultScale_{1.f, 1.f, 1.f};
    bool pulseActive_ = false;
    bool switchedOn_ = false;
};
