#pragma once
// A button that grows a little and plays a sound when the pointer enters it, and shrinks back
// when it leaves. Counts real time, so it also works while the game is paused.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class HoverButtonSoundManager : public engine::Component {
public:
    float hoverScale = 1.08f;                      // on the rest scale while hovered
    float duration = 0.12f;                        // real seconds per scale change
    engine::Ref<engine::AudioSource> audioSource;  // optional; replayed from its start on entry

    // Stops the running change and starts one towards `target`.
    void StartScaleAnimation(engine::Vec3 target);

    bool handlesPointerEvents() const override { return true; }
    void onPointerEnter(engine::PointerEvent& e) override;
    void onPointerExit(engine::PointerEvent& e) override;

    engine::Vec3 restScale() const { return originalScale_; }

protected:
    void onCreate() override;

private:
    engine::Routine ScaleTo(engine::Vec3 target);

    engine::Vec3 originalScale_{1.f, 1.f, 1.f};
    engine::RoutineHandle animCoroutine_;
};
