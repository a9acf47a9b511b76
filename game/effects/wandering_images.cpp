/*
 * Moves interface images a little each frame: one class walks to a random target, waits and picks
 * the next while sine waves set its angle and opacity, the other shifts a texture rectangle.
 */
#include "game/effects/wandering_images.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

void FloatingUIImage::start() {
    rect_ = getComponent<engine::RectTransform>();
    image_ = getComponent<engine::Graphic>();
    engine::Random& rng = engine::Random::shared();
    // Separate random phases keep several images, and one image's rocking and fading, out of step.
    rotationOffset_ = rng.range(0.f, 100.f);
    fadeOffset_ = rng.range(0.f, 100.f);
    pickTarget();
}

void FloatingUIImage::pickTarget() {
    engine::Random& rng = engine::Random::shared();
    const float x = rng.range(-moveArea.x, moveArea.x);
    const float y = rng.range(-moveArea.y, moveArea.y);
    target_ = {x, y};
}

void FloatingUIImage::update(float) {
    const float dt = time().deltaTime;
    const float t = static_cast<float>(time().time);
    if (rect_) {
        const engine::Vec2 p = engine::math::moveTowards(rect_->anchoredPosition(), target_, speed * dt);
        rect_->setAnchoredPosition(p);
        // Being within one unit counts as arrived; the wait then adds up over frames until a new
        // target is drawn.
        if ((target_ - p).length() < 1.f) {
            waited_ += dt;
            if (waited_ >= waitTime) {
                pickTarget();
                waited_ = 0.f;
            }
        }
    }
    transform().setLocalRotationZ(rotationAmplitude * std::sin((t + rotationOffset_) * rotationSpeed));
    if (image_) {
        // Maps the sine from -1..1 to 0..1, so alpha stays between minAlpha and maxAlpha.
        const float k = (std::sin((t + fadeOffset_) * fadeSpeed) + 1.f) * 0.5f;
        image_->setAlpha(minAlpha + (maxAlpha - minAlpha) * k);
    }
}

void Scroller::update(float) {
    engine::RawImage* image = _img.get();
    if (!image) return;
    const float dt = time().deltaTime;
    // Scaling by dt keeps the scroll speed independent of frame rate.
    image->uvRect.x += _x * dt;
    image->uvRect.y += _y * dt;
}
