#pragma once
// The hub camera: stands on the island in view when the hub starts and slides one island left or
// right on the arrows, within two limits. An arrow fades out and stops reacting at its end of the
// range, and squashes and overshoots on each press. The camera never changes IslandIndex: the
// arrows step the island navigation together with each slide.
#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class Camera;
class CanvasGroup;
}  // namespace engine

class ZQ_CameraManager : public engine::Component {
public:
    // Camera: the scene's main camera when not set.
    engine::Ref<engine::Camera> cam;
    // UI Buttons
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    float disabledAlpha = 0.35f;
    float alphaTweenDuration = 0.15f;
    // Button Press Animation
    float pressScale = 0.92f;
    float overshootScale = 1.05f;
    // Movement
    float moveAmount = 5.f;  // world units between neighbouring islands
    float duration = 0.5f;
    // Limits
    float minX = -10.f;
    float maxX = 10.f;
    // Island Index: camera x of island 0.
    float baseX = 0.f;

    // An arrow counts as at its end within this of the limit.
    static constexpr float kEndTolerance = 0.01f;

    void MoveRight();
    void MoveLeft();

    bool isMoving() const { return isMoving_; }
    engine::CanvasGroup* leftGroup() const;
    engine::CanvasGroup* rightGroup() const;

protected:
    void start() override;

private:
    void move(engine::Button* arrow, engine::Sequence& press, float target);
    void slideTo(float x);
    void refreshArrows(float x);
    void refreshArrow(engine::CanvasGroup* group, engine::Tween& fade, bool enabled);
    void playPress(engine::Button* arrow, engine::Sequence& press);
    static engine::CanvasGroup* groupOf(engine::Button* arrow);

    bool isMoving_ = false;
    engine::Ref<engine::CanvasGroup> leftGroup_;
    engine::Ref<engine::CanvasGroup> rightGroup_;
    engine::Tween leftFade_, rightFade_;
    engine::Sequence leftPress_, rightPress_;
};
