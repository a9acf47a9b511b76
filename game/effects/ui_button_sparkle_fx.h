#pragma once
// A stream of small glowing dots around an interface element: born just outside its outline,
// drifting outwards, fading and shrinking, then pooled. Real time, so it sparkles while paused.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class UIButtonSparkleFX : public engine::Component {
public:
    struct Particle {
        engine::RectTransform* rt = nullptr;
        engine::Image* img = nullptr;
        float age = 0.f;
        float life = 0.f;
        engine::Vec2 vel;
        float startSize = 0.f;
        engine::Color baseColor;
    };

    float rate = 70.f;   // dots per second while playing
    float radius = 3.f;  // beyond the outline
    float jitter = 4.f;  // scatter disc radius
    bool playOnEnable = true;
    engine::Color color{0.55f, 1.f, 0.65f, 0.9f};
    engine::Vec2 sizeRange{2.5f, 6.5f};
    engine::Vec2 lifetimeRange{0.35f, 0.9f};
    engine::AnimationCurve alphaOverLife = defaultAlphaCurve();
    float driftSpeed = 18.f;
    float driftRandomness = 0.5f;  // 0..1
    float shrinkOverLife = 0.35f;  // 0..1
    bool bringToFront = true;
    int maxAlive = 120;  // 8..512

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool playing() const { return playing_; }
    const std::vector<Particle>& alive() const { return alive_; }
    std::size_t pooled() const { return pool_.size(); }

    static engine::AnimationCurve defaultAlphaCurve();
    static const engine::SpritePtr& dotSprite();

    void onCreate() override;
    void onEnable() override { playing_ = playOnEnable; }
    void update(float dt) override;

private:
    void step(float dt);
    void spawnOne();
    Particle makeParticle();
    void ensureAlphaCurveIsVisible();

    engine::RectTransform* self_ = nullptr;
    float accum_ = 0.f;
    bool playing_ = false;
    std::vector<Particle> alive_;
    std::vector<Particle> pool_;
};
