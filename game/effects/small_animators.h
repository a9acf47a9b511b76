#pragma once
// Three small animators for single interface elements: a two-frame flip-book in real time, a
// breathing scale on scaled time, and a slide-and-fade to the right for a set of images.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"

class UISpriteSwitcher : public engine::Component {
public:
    engine::Ref<engine::Image> targetImage;  // the image on this object when left empty
    engine::SpritePtr spriteA;
    engine::SpritePtr spriteB;
    float secondsPerFrame = 0.6f;  // real seconds, at least 0.01
    bool playOnEnable = true;      // also the running switch SetPlaying writes

    void SetSpeed(float newSecondsPerFrame);
    void SetPlaying(bool playing) { playOnEnable = playing; }
    bool showingA() const { return showingA_; }

    void onCreate() override;
    void onEnable() override;
    void update(float dt) override;

private:
    float timer_ = 0.f;
    bool showingA_ = true;
};

class SmoothScalePulse : public engine::Component {
public:
    float scaleAmount = 0.1f;  // relative amplitude
    float speed = 2.f;         // radians per second of scaled time

    void onCreate() override;
    void update(float dt) override;

private:
    engine::Vec3 startScale_{1.f, 1.f, 1.f};
    float randomOffset_ = 0.f;
};

class FadeMoveRightImage : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> images;
    float moveDistance = 100.f;
    float duration = 0.5f;
    engine::Ease ease = engine::Ease::OutQuad;
    bool destroyOnComplete = true;

    void Play();
};
