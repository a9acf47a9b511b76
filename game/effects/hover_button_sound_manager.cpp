/*
 * Eases the object's scale between the rest scale captured in onCreate and an enlarged one, with a
 * single coroutine handle so that an enter or exit event replaces the change in progress.
 */
#include "game/effects/hover_button_sound_manager.h"

#include <algorithm>

#include "engine/core/time.h"

void HoverButtonSoundManager::onCreate() { originalScale_ = transform().localScale(); }

void HoverButtonSoundManager::onPointerEnter(engine::PointerEvent&) {
    StartScaleAnimation(originalScale_ * hoverScale);
    if (engine::AudioSource* source = audioSource.get()) {
        source->stop();
        source->play();
    }
}

void HoverButtonSoundManager::onPointerExit(engine::PointerEvent&) { StartScaleAnimation(originalScale_); }

void HoverButtonSoundManager::StartScaleAnimation(engine::Vec3 target) {
    stopRoutine(animCoroutine_);
    animCoroutine_ = startRoutine(ScaleTo(target));
}

engine::Routine HoverButtonSoundManager::ScaleTo(engine::Vec3 target) {
    // Starting from the current scale lets an interrupted change reverse without a jump. A
    // duration of zero skips the loop and sets the target at once.
    const engine::Vec3 start = transform().localScale();
    float elapsed = 0.f;
    while (elapsed < duration) {
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        transform().setLocalScale(start + (target - start) * t);
        elapsed += time().unscaledDeltaTime;
        co_await engine::nextFrame();
    }
    transform().setLocalScale(target);
}
