/*
 * Drives an automatic cutter as a two-state machine. While Moving, update() walks to a random
 * target and counts down to the next strike; on arrival it switches to Waiting, and when the rest
 * is over it picks a new target. Each strike hits the trees in the radius and starts a pulse of
 * the picture, which runs as a routine beside the movement. start() has to fill in the speeds,
 * radius and base scale before update() and the pulse use them.
 */
#include "game/gathering/zq_auto_mouse_hit_controller.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/physics/physics_2d.h"
#include "game/gathering/hit_source.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/player_data.h"

using engine::Vec3;

namespace {

// The picture's renderer: on the mouse itself, or else on the first child that has one,
// hidden children included.
engine::SpriteRenderer* findPicture(engine::Object& o) {
    if (auto* sr = o.getComponent<engine::SpriteRenderer>()) return sr;
    for (engine::Transform* child : o.transform().children())
        if (auto* sr = child->object().getComponentInChildren<engine::SpriteRenderer>(true)) return sr;
    return nullptr;
}

}  // namespace

// Below 1 the statistic leaves the mice hidden and the result is 0; the search asks for hidden
// objects too, since onCreate() has hidden them.
int ZQ_AutoMouseHitController::ShowAutoMice(engine::App& app) {
    if (PlayerData::Get(PlayerStat::AutoMouseHitEnable) < 1.0) return 0;
    int shown = 0;
    for (auto* mouse : app.findObjectsOfType<ZQ_AutoMouseHitController>(true)) {
        mouse->object().setActive(true);
        ++shown;
    }
    return shown;
}

void ZQ_AutoMouseHitController::onCreate() {
    // Hidden until the run starts; only the run-start step shows the mice.
    object().setActive(false);
    sr_ = findPicture(object());
}

void ZQ_AutoMouseHitController::start() {
    // Strength, radius and speed are fixed here for the mouse's life, while the hit period, wait
    // time and critical values are read again at use and so follow later changes.
    strength_ = PlayerData::GetFloat(PlayerStat::AutoMouseStrength);
    radius_ = PlayerData::GetFloat(PlayerStat::AutoMouseHitRadius);
    hitTimer_ = PlayerData::GetFloat(PlayerStat::AutoMouseHitTimer);
    moveSpeed_ = PlayerData::GetFloat(PlayerStat::AutoMouseSpeed);
    transform().setPosition(RandomRoamPoint());
    targetPosition_ = RandomRoamPoint();
    state_ = AutoMouseState::Moving;
    if (sr_) {
        // The picture is drawn as large as the hit radius.
        baseScale_ = Vec3{1.f, 1.f, 1.f} * PlayerData::GetFloat(PlayerStat::AutoMouseHitRadius);
        sr_->transform().setLocalScale(baseScale_);
    }
}

Vec3 ZQ_AutoMouseHitController::RandomRoamPoint() const {
    auto& rng = engine::Random::shared();
    const float x = rng.range(-roamBounds.x, roamBounds.x);
    const float y = rng.range(-roamBounds.y, roamBounds.y);
    return {x, y, 0.f};
}

void ZQ_AutoMouseHitController::update(float dt) {
    // Resting returns before the hit timer is touched, so the timer stands still. A mouse that
    // arrives with 0.2 seconds left strikes 0.2 seconds after it sets off again.
    if (state_ == AutoMouseState::Waiting) {
        if (sr_) sr_->sprite = waitSprite;
        waitTimer_ -= dt;
        if (waitTimer_ <= 0.f) {
            targetPosition_ = RandomRoamPoint();
            state_ = AutoMouseState::Moving;
        }
        return;
    }
    if (sr_) sr_->sprite = normalSprite;
    const Vec3 p = engine::math::moveTowards(transform().position(), targetPosition_, moveSpeed_ * dt);
    transform().setPosition(p);
    // Near enough counts as arrived. The frame of arrival still runs the hit timer below, so a
    // strike can fall on it.
    if (Vec3::distance(p, targetPosition_) < 0.1f) {
        state_ = AutoMouseState::Waiting;
        waitTimer_ = PlayerData::GetFloat(PlayerStat::AutoMouseWaitTime);
    }
    hitTimer_ -= dt;
    if (hitTimer_ <= 0.f) {
        HitTrees();
        TriggerHitPulse();
        // Set afresh rather than added to, so time overshot is dropped and a long frame gives one
        // strike, not several.
        hitTimer_ = PlayerData::GetFloat(PlayerStat::AutoMouseHitTimer);
    }
}

void ZQ_AutoMouseHitController::HitTrees() {
    // The chances add up as percentages: 10 and 5 with a clover bonus of 5 make 20, so a roll of
    // 20 or less is critical. A sum of 100 or more makes every hit critical.
    float chance =
        PlayerData::GetFloat(PlayerStat::AutoMouseCritChance) + PlayerData::GetFloat(PlayerStat::TotalChance);
    if (PlayerData::Get(PlayerStat::CloverEnable) != 0.0) chance += PlayerData::GetFloat(PlayerStat::CloverBonusChance);
    // A percentage bonus: 50 deals one and a half times the strength.
    const float critFactor = PlayerData::GetFloat(PlayerStat::AutoMouseCritDamage) * 0.01f + 1.f;
    auto& rng = engine::Random::shared();
    const Vec3 p = transform().position();
    for (engine::Collider2D* collider :
         app().service<engine::Physics2D>().overlapCircleAll(p.xy(), radius_, treeLayer)) {
        auto* tree = collider->object().getComponentInParent<ZQ_TreeChopController>();
        if (!tree) continue;
        // Rolled anew inside the loop, so one strike can be critical on one tree and plain on the
        // next.
        const float roll = rng.range(0.f, 100.f);
        tree->HitTree(roll <= chance ? strength_ * critFactor : strength_, HitSource::AutoMouse);
    }
}

void ZQ_AutoMouseHitController::TriggerHitPulse() {
    // A running pulse is left to finish; restarting it at each strike could keep the picture from
    // returning to its base size.
    if (pulseActive_ || !sr_) return;
    pulseActive_ = true;
    stopAllRoutines();
    startRoutine(HitPulseRoutine());
}

engine::Routine ZQ_AutoMouseHitController::HitPulseRoutine() {
    const Vec3 target = baseScale_ * hitPulseScale;
    // A shorter hit period makes a faster pulse. With a period of 0.5, a hitPulseSpeed of 12 and a
    // frame of 0.02 seconds, the picture covers 0.02 * 2 * 12 = 0.48 of the remaining way. A
    // period of 0 gives infinity here, which a frame time of 0 turns into NaN.
    const float speed = 1.f / PlayerData::GetFloat(PlayerStat::AutoMouseHitTimer);
    auto approach = [&](Vec3 goal) {
        engine::Transform& t = sr_->transform();
        float fraction = time().deltaTime * speed * hitPulseSpeed;
        if (std::isnan(fraction)) fraction = 1.f;  // a hit timer of 0 snaps at once
        t.setLocalScale(engine::math::lerp(t.localScale(), goal, fraction));
    };
    // The picture is checked again after each frame, as it may be gone by the time the routine
    // resumes.
    while (sr_ && Vec3::distance(sr_->transform().localScale(), target) > 0.01f) {
        approach(target);
        co_await engine::nextFrame();
    }
    while (sr_ && Vec3::distance(sr_->transform().localScale(), baseScale_) > 0.01f) {
        approach(baseScale_);
        co_await engine::nextFrame();
    }
    // The approach stops within 0.01 of the goal, so the exact size is restored; otherwise small
    // remainders would stay after each pulse.
    if (sr_) sr_->transform().setLocalScale(baseScale_);
    pulseActive_ = false;
}
