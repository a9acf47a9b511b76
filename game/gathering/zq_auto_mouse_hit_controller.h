#pragma once
// An automatic cutter of the gathering run. It roams between random points of a rectangle
// around the world origin, rests a moment at each, and while it walks it strikes every tree in
// its radius at a fixed period, with a critical roll of its own. The tree world creates the mice
// hidden; the run's start shows them and the run's stop hides them again.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

class ZQ_AutoMouseHitController : public engine::Component {
public:
    enum class AutoMouseState { Moving = 0, Waiting = 1 };

    // Settings
    engine::LayerMask treeLayer;
    engine::Vec2 roamBounds{8.f, 4.f};  // half-extents around the world origin
    // Hit Pulse
    float hitPulseScale = 1.2f;
    float hitPulseSpeed = 12.f;
    // Sprites
    engine::SpritePtr normalSprite;
    engine::SpritePtr waitSprite;

    void SetRoamBounds(engine::Vec2 bounds) { roamBounds = bounds; }

    // The run-start step: shows every auto mouse of the loaded scenes, hidden ones included, when
    // AutoMouseHitEnable is at least 1. Returns how many were shown.
    static int ShowAutoMice(engine::App& app);

    void HitTrees();
    void TriggerHitPulse();

    AutoMouseState state() const { return state_; }
    engine::Vec3 targetPosition() const { return targetPosition_; }
    float hitTimer() const { return hitTimer_; }
    float waitTimer() const { return waitTimer_; }
    float strength() const { return strength_; }
    float radius() const { return radius_; }
    float moveSpeed() const { return moveSpeed_; }
    engine::Vec3 baseScale() const { return baseScale_; }
    bool pulseActive() const { return pulseActive_; }
    engine::SpriteRenderer* picture() const { return sr_.get(); }

protected:
    void onCreate() override;
    void start() override;
    void update(float dt) override;

private:
    engine::Vec3 RandomRoamPoint() const;
    engine::Routine HitPulseRoutine();

    AutoMouseState state_ = AutoMouseState::Moving;
    engine::Vec3 targetPosition_;
    float hitTimer_ = 0.f;
    float waitTimer_ = 0.f;
    float strength_ = 0.f;
    float radius_ = 0.f;
    float moveSpeed_ = 0.f;
    engine::Ref<engine::SpriteRenderer> sr_;
    engine::Vec3 baseScale_{1.f, 1.f, 1.f};
    bool pulseActive_ = false;
};
