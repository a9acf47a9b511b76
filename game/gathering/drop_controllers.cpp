#include "game/gathering/drop_controllers.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/render/sprite_animator.h"
#include "engine/tween/tweens.h"

namespace {

// Falls `distance` over `duration` and removes the drop at the end of the fall.
void fall(engine::Object& drop, float distance, float duration) {
    const float y = drop.transform().position().y;
    engine::tween::moveY(drop, y - distance, duration)
        .ease(engine::Ease::Linear)
        .onComplete([&app = drop.app(), ref = drop.ref()] {
            if (ref) app.destroy(*ref);
        });
}

// The catch: the drop stops, rises, grows and fades, then goes.
void catchFeedback(engine::Object& drop, engine::SpriteRenderer* sr, float moveUp, float scale, float duration) {
    auto& tweens = engine::TweenManager::of(drop.app());
    tweens.kill(drop);  // the fall, the swing and the rocking; the fall's end no longer removes it
    auto seq = tweens.sequence(drop);
    seq.append(
        engine::tween::moveY(drop, drop.transform().position().y + moveUp, duration).ease(engine::Ease::OutSine));
    seq.join(engine::tween::scaleTo(drop, scale, duration).ease(engine::Ease::OutSine));
    if (sr) seq.join(engine::tween::fade(*sr, 0.f, duration).ease(engine::Ease::InSine));
    seq.onComplete([&app = drop.app(), ref = drop.ref()] {
        if (ref) app.destroy(*ref);
    });
}

}  // namespace

void CloverDropController::start() {
    sr_ = getComponent<engine::SpriteRenderer>();
    if (sr_) sr_->color.a = std::max(sr_->color.a, minAlpha);
    engine::Object& drop = object();
    fall(drop, fallDistance, fallDuration);
    auto& rng = engine::Random::shared();
    const float sway = rng.range(-swayDistance, swayDistance);
    engine::tween::moveX(drop, transform().position().x + sway, swayDuration)
        .ease(engine::Ease::InOutSine)
        .loops(-1, engine::Loop::Yoyo);
    const float rock = rng.range(-rotateAngle, rotateAngle);
    engine::tween::rotateZ(drop, rock, swayDuration).ease(engine::Ease::InOutSine).loops(-1, engine::Loop::Yoyo);
}

void CloverDropController::HitDrop() {
    if (isHit) return;
    isHit = true;
    catchFeedback(object(), sr_.get(), hitMoveUp, hitScale, hitDuration);
    // The skill starts at the catch, not when the feedback ends.
    if (OnHitCloverSkill) OnHitCloverSkill();
}

void ZQ_RainbowDropController::start() {
    sr_ = getComponent<engine::SpriteRenderer>();
    if (auto* animator = getComponent<engine::SpriteAnimator>()) animator->setEnabled(true);
    fall(object(), fallDistance, fallDuration);
}

void ZQ_RainbowDropController::HitDrop() {
    if (isHit) return;
    isHit = true;
    catchFeedback(object(), sr_.get(), hitMoveUp, hitScale, hitDuration);
}
