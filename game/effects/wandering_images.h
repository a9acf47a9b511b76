#pragma once
// Two decorations on scaled time: an image that drifts between random points around its anchor,
// rocking and breathing in and out of transparency, and a raw image whose texture scrolls.
#include "engine/core/component.h"
#include "engine/ui/image.h"

class FloatingUIImage : public engine::Component {
public:
    engine::Vec2 moveArea{600.f, 300.f};  // targets within plus or minus these of the anchor
    float speed = 20.f;                   // units per second
    float waitTime = 1.5f;                // seconds at a reached target
    float rotationAmplitude = 3.f;        // degrees
    float rotationSpeed = 1.f;            // radians per second
    float minAlpha = 0.3f;
    float maxAlpha = 0.6f;
    float fadeSpeed = 0.5f;  // radians per second

    engine::Vec2 target() const { return target_; }

    void start() override;
    void update(float dt) override;

private:
    void pickTarget();
    engine::RectTransform* rect_ = nullptr;
    engine::Graphic* image_ = nullptr;
    engine::Vec2 target_;
    float waited_ = 0.f;
    float rotationOffset_ = 0.f;
    float fadeOffset_ = 0.f;
};

class Scroller : public engine::Component {
public:
    engine::Ref<engine::RawImage> _img;
    float _x = 0.f;  // texture units per second
    float _y = 0.f;

    void update(float dt) override;
};
