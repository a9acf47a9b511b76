/*
 * Drives three independent effects: the switcher and the pulse work per frame from their own
 * state, while the slide runs only when Play is called and is then left to the tween system.
 */
#include "game/effects/small_animators.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_properties.h"
#include "engine/ui/rect_transform.h"

namespace {
constexpr float kMinSecondsPerFrame = 0.01f;
}

void UISpriteSwitcher::SetSpeed(float newSecondsPerFrame) {
    secondsPerFrame = std::max(kMinSecondsPerFrame, newSecondsPerFrame);
}

void UISpriteSwitcher::onCreate() {
    if (!targetImage.get()) targetImage = getComponent<engine::Image>();
}

void UISpriteSwitcher::onEnable() {
    // Each enable starts a full period again, on spriteA if it is set. With just one sprite set,
    // that one stays up, since update needs both.
    timer_ = 0.f;
    engine::Image* image = targetImage.get();
    if (!image) return;
    if (spriteA) {
        image->sprite = spriteA;
        showingA_ = true;
    } else if (spriteB) {
        image->sprite = spriteB;
        showingA_ = false;
    }
}

void UISpriteSwitcher::update(float) {
    engine::Image* image = targetImage.get();
    if (!playOnEnable || !image || !spriteA || !spriteB) return;
    timer_ += time().unscaledDeltaTime;
    // The floor is applied here too because secondsPerFrame is public and can be written without
    // SetSpeed.
    if (timer_ < std::max(kMinSecondsPerFrame, secondsPerFrame)) return;
    timer_ = 0.f;  // the time beyond the period is dropped
    showingA_ = !showingA_;
    image->sprite = showingA_ ? spriteA : spriteB;
}

void SmoothScalePulse::onCreate() {
    startScale_ = transform().localScale();
    // A random phase keeps several pulsing elements from moving in step.
    randomOffset_ = engine::Random::shared().range(0.f, 100.f);
}

void SmoothScalePulse::update(float) {
    const float t = static_cast<float>(time().time);
    // Scales from the stored start value, not the current one, so nothing builds up: an amplitude
    // of 0.1 swings between 0.9 and 1.1 times the start scale.
    transform().setLocalScale(startScale_ * (1.f + scaleAmount * std::sin(t * speed + randomOffset_)));
}

void FadeMoveRightImage::Play() {
    if (images.empty()) {
        engine::logWarning("Images array boş!");
        return;
    }
    for (const auto& ref : images) {
        engine::Image* image = ref.get();
        if (!image || image->destroyed() || image->object().destroyed()) continue;
        engine::RectTransform& rect = image->rectTransform();
        engine::Sequence seq = engine::tweens().sequence(image->object());
        // The end point is relative to the present position, so playing again on a surviving image
        // moves it a further moveDistance.
        seq.join(engine::tween::anchorPosX(rect, rect.anchoredPosition().x + moveDistance, duration).ease(ease));
        seq.join(engine::tween::fade(*image, 0.f, duration));
        if (destroyOnComplete) {
            // The callback runs after the tween, when the object may already be gone, so it holds
            // a checked reference instead of a raw pointer.
            engine::Ref<engine::Object> target = image->object().ref();
            seq.onComplete([target] {
                if (engine::Object* o = target.get()) o->app().destroy(*o);
            });
        }
    }
}
