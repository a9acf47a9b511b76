/*
 * Turns an arrow press into one tweened slide along x, with isMoving_ as the gate that drops
 * further presses until the slide completes. MoveLeft and MoveRight clamp the target, move plays
 * the press animation, and slideTo starts the tween whose completion opens the gate and refreshes
 * both arrows. start has to come first, because it places the camera and stores the CanvasGroups
 * through which the arrows are dimmed and blocked.
 */
#include "game/hub/zq_camera_manager.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "game/hub/progress_bar_type.h"

using namespace engine;

CanvasGroup* ZQ_CameraManager::groupOf(Button* arrow) {
    if (!arrow) return nullptr;
    if (auto* g = arrow->getComponent<CanvasGroup>()) return g;
    return &arrow->object().addComponent<CanvasGroup>();
}

CanvasGroup* ZQ_CameraManager::leftGroup() const { return leftGroup_.get(); }
CanvasGroup* ZQ_CameraManager::rightGroup() const { return rightGroup_.get(); }

void ZQ_CameraManager::start() {
    if (!cam) cam = Camera::main();
    leftGroup_ = groupOf(leftButton.get());
    rightGroup_ = groupOf(rightButton.get());
    const int island = IslandInView();
    // With the default limits, island 3 gives 0 + 3 * 5 = 15, which is held at maxX = 10.
    const float x = std::clamp(baseX + static_cast<float>(island) * moveAmount, minX, maxX);
    if (Camera* c = cam.get()) {
        const Vec3 p = c->transform().position();
        c->transform().setPosition({x, p.y, p.z});
    }
    refreshArrows(x);
}

void ZQ_CameraManager::refreshArrows(float x) {
    refreshArrow(leftGroup_.get(), leftFade_, x > minX + kEndTolerance);
    refreshArrow(rightGroup_.get(), rightFade_, x < maxX - kEndTolerance);
}

void ZQ_CameraManager::refreshArrow(CanvasGroup* group, Tween& fade, bool enabled) {
    if (!group) return;
    // An older fade still running would pull alpha towards its own end value against the new one.
    fade.kill();
    group->interactable = enabled;
    group->blocksRaycasts = enabled;
    fade = tween::fade(*group, enabled ? 1.f : disabledAlpha, alphaTweenDuration);
}

void ZQ_CameraManager::MoveRight() {
    Camera* c = cam.get();
    if (isMoving_ || !c) return;
    const float x = c->transform().position().x;
    move(rightButton.get(), rightPress_, std::min(x + moveAmount, maxX));
}

void ZQ_CameraManager::MoveLeft() {
    Camera* c = cam.get();
    if (isMoving_ || !c) return;
    const float x = c->transform().position().x;
    move(leftButton.get(), leftPress_, std::max(x - moveAmount, minX));
}

void ZQ_CameraManager::move(Button* arrow, Sequence& press, float target) {
    playPress(arrow, press);
    // At a limit the press still animates, but a slide to the same place would only lock the
    // arrows for its duration.
    if (math::approximately(target, cam->transform().position().x)) return;
    slideTo(target);
}

void ZQ_CameraManager::slideTo(float x) {
    isMoving_ = true;
    // Neither arrow takes a press during the slide; their look stays.
    if (CanvasGroup* g = leftGroup_.get()) g->blocksRaycasts = false;
    if (CanvasGroup* g = rightGroup_.get()) g->blocksRaycasts = false;
    Object& camera = cam->object();
    tweens().kill(camera);
    // The tween may outlive this component, so the callback goes through a Ref instead of a bare
    // pointer.
    tween::moveX(camera, x, duration).ease(Ease::OutQuad).onComplete([self = Ref<ZQ_CameraManager>(this)] {
        ZQ_CameraManager* m = self.get();
        if (!m) return;
        m->isMoving_ = false;
        if (Camera* c = m->cam.get()) m->refreshArrows(c->transform().position().x);
    });
}

void ZQ_CameraManager::playPress(Button* arrow, Sequence& press) {
    if (!arrow) return;
    // A quick second press replaces the first; the last step scales to exactly 1, so an
    // interrupted press leaves no lasting change of size.
    press.kill();
    Object& o = arrow->object();
    press = tweens().sequence(o);
    press.append(tween::scaleTo(o, pressScale, 0.08f).ease(Ease::OutQuad))
        .append(tween::scaleTo(o, overshootScale, 0.12f).ease(Ease::OutQuad))
        .append(tween::scaleTo(o, 1.f, 0.08f).ease(Ease::InOutQuad));
}
