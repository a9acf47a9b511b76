/*
 * Moves a circle to the pointer each frame and strikes whatever it overlaps on treeLayer whenever
 * its countdown runs out. HitTrees passes the strike to trees and drops; a rainbow drop not yet
 * caught also starts rainbow mode, which raises a flag in PlayerData that GetHitInterval reads to
 * shorten the countdown. Any hit starts a pulse, a routine that swells the sprite and brings it
 * back to the scale measured in start. SwitchOn may come before or after start, and switchedOn_
 * carries that decision across.
 */
#include "game/gathering/zq_mouse_hit_area_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/physics/physics_2d.h"
#include "game/gathering/drop_controllers.h"
#include "game/gathering/hit_source.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/player_data.h"

using engine::Vec3;

void ZQ_MouseHitAreaController::onCreate() { mainCam_ = engine::Camera::main(); }

engine::Camera* ZQ_MouseHitAreaController::camera() {
    if (!mainCam_) mainCam_ = engine::Camera::main();
    return mainCam_.get();
}

void ZQ_MouseHitAreaController::start() {
    // Read once: a change of these stats later in the circle's life does not alter its radius.
    radius_ = PlayerData::GetFloat(PlayerStat::MouseHitRadius) + PlayerData::GetFloat(PlayerStat::FinishHitRadius);
    UpdateSpriteScale();
    // Must follow UpdateSpriteScale, because the pulse returns to this value; taken earlier, it
    // would undo the fit to the radius.
    if (radiusSprite) defaultScale_ = radiusSprite->transform().localScale();
    if (!switchedOn_) setEnabled(false);
}

void ZQ_MouseHitAreaController::SwitchOn() {
    // Set before the activation, so that a start() running after it leaves the component enabled.
    switchedOn_ = true;
    object().setActive(true);
    setEnabled(true);
}

void ZQ_MouseHitAreaController::UpdateSpriteScale() {
    if (!radiusSprite || !radiusSprite->sprite) return;
    const float width = radiusSprite->sprite->size().x;
    if (!(width > 0.f)) return;  // a sprite without width cannot be fitted to the circle
    // Scale is diameter over sprite width: radius 1.5 with a sprite 2 wide gives 3 / 2 = 1.5.
    const float s = 2.f * radius_ / width;
    radiusSprite->transform().setLocalScale({s, s, 1.f});
}

void ZQ_MouseHitAreaController::update(float dt) {
    if (engine::Camera* cam = camera()) {
        const engine::Vec2 pointer = app().input().mousePosition();
        Vec3 world = cam->screenToWorldPoint({pointer.x, pointer.y, 0.f});
        world.z = 0.f;
        transform().setPosition(world);
    }
    // The timer begins at 0, so the first update strikes at once. It is refilled rather than added
    // to, so a long frame gives one strike, not several.
    hitTimer_ -= dt;
    if (hitTimer_ <= 0.f) {
        HitTrees();
        hitTimer_ = GetHitInterval();
    }
    UpdateRainbowTimer(dt);
}

// Both stats are added, so a faster finish bonus has to be negative: 0.5 + (-0.1) = 0.4 s, and
// rainbow strength 2 halves that to 0.2. Strength below 1 counts as 1 and cannot slow the strikes
// or divide by zero.
float ZQ_MouseHitAreaController::GetHitInterval() const {
    float interval = PlayerData::GetFloat(PlayerStat::MouseHitTimer) + PlayerData::GetFloat(PlayerStat::FinishHitSpeed);
    if (PlayerData::Get(PlayerStat::RainbowEnable) > 0.0)
        interval /= std::max(1.f, PlayerData::GetFloat(PlayerStat::RainbowStrength));
    return interval;
}

void ZQ_MouseHitAreaController::HitTrees() {
    auto& physics = app().service<engine::Physics2D>();
    const Vec3 p = transform().position();
    bool hitSomething = false;
    for (engine::Collider2D* collider : physics.overlapCircleAll(p.xy(), radius_, treeLayer)) {
        engine::Object& hit = collider->object();
        if (auto* tree = hit.getComponentInParent<ZQ_TreeChopController>()) {
            tree->HitTree(0.f, HitSource::Player);
            hitSomething = true;
        }
        if (auto* rainbow = hit.getComponentInParent<ZQ_RainbowDropController>()) {
            // A drop already caught is still rising and fading: it gives nothing more.
            if (!rainbow->isHit) {
                rainbow->HitDrop();
                StartRainbowEffect();
            }
            hitSomething = true;
        }
        if (auto* clover = hit.getComponentInParent<CloverDropController>()) {
            clover->HitDrop();
            hitSomething = true;
        }
    }
    if (hitSomething) TriggerHitPulse();
}

void ZQ_MouseHitAreaController::StartRainbowEffect() {
    // Time adds up: a drop caught with 3 s left and a RainbowTime of 5 makes 8 s.
    rainbowTimer_ += PlayerData::GetFloat(PlayerStat::RainbowTime);
    PlayerData::Set(PlayerStat::RainbowEnable, 1.0);
    if (auto* animator = getComponent<engine::SpriteAnimator>()) animator->setEnabled(true);
}

void ZQ_MouseHitAreaController::StopRainbowEffect() {
    rainbowTimer_ = 0.f;
    PlayerData::Set(PlayerStat::RainbowEnable, 0.0);
    if (auto* animator = getComponent<engine::SpriteAnimator>()) animator->setEnabled(false);
    if (radiusSprite) radiusSprite->sprite = DefaultSprite;
}

void ZQ_MouseHitAreaController::UpdateRainbowTimer(float dt) {
    // The flag lives in PlayerData but the timer lives here, so a flag found on with no time left
    // is cleared by the next update.
    if (PlayerData::Get(PlayerStat::RainbowEnable) == 0.0) return;
    rainbowTimer_ -= dt;
    if (rainbowTimer_ <= 0.f) StopRainbowEffect();
}

void ZQ_MouseHitAreaController::TriggerHitPulse() {
    if (pulseActive_ || !radiusSprite) return;
    pulseActive_ = true;
    // Stops every routine of this component, so another routine added here would be cut off by a
    // pulse.
    stopAllRoutines();
    startRoutine(HitPulseRoutine());
}

engine::Routine ZQ_MouseHitAreaController::HitPulseRoutine() {
    const Vec3 target = defaultScale_ * hitPulseScale;
    const float speed = 1.f / PlayerData::GetFloat(PlayerStat::MouseHitTimer);
    auto approach = [&](Vec3 goal) {
        engine::Transform& t = radiusSprite->transform();
        float fraction = time().deltaTime * speed * hitPulseSpeed;
        // NaN arises when a MouseHitTimer of 0 makes speed infinite and the frame's deltaTime is 0
        // as well.
        if (std::isnan(fraction)) fraction = 1.f;  // an interval of 0 snaps at once
        t.setLocalScale(engine::math::lerp(t.localScale(), goal, fraction));
    };
    // The lerp closes only a part of the gap each frame, hence the 0.01 tolerance. The sprite is
    // tested again after each wait because it may be gone by then.
    while (radiusSprite && Vec3::distance(radiusSprite->transform().localScale(), target) > 0.01f) {
        approach(target);
        co_await engine::nextFrame();
    }
    while (radiusSprite && Vec3::distance(radiusSprite->transform().localScale(), defaultScale_) > 0.01f) {
        approach(defaultScale_);
        co_await engine::nextFrame();
    }
    // Removes the remaining gap of up to 0.01, so repeated pulses do not drift from the fitted
    // scale.
    if (radiusSprite) radiusSprite->transform().setLocalScale(defaultScale_);
    pulseActive_ = false;
}
