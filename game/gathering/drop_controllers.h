#pragma once
// The bonus drops of a gathering run, on their templates. A drop falls slowly through the view
// and is caught by the pointer's hit circle: a clover drop starts or extends the clover skill, a
// rainbow drop lets the hit circle start or extend rainbow mode. A drop nobody catches goes when
// its fall ends.
#include <functional>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

class CloverDropController : public engine::Component {
public:
    // Fall
    float fallDistance = 6.f;
    float fallDuration = 5.f;
    // Sway (Leaf Motion)
    float swayDistance = 1.f;
    float swayDuration = 1.5f;  // one leg of the swing and of the rocking
    float rotateAngle = 15.f;
    // Hit Feedback
    float hitScale = 1.25f;
    float hitMoveUp = 0.4f;
    float hitDuration = 0.35f;
    float minAlpha = 0.75f;

    bool isHit = false;
    // Called once, at the first catch; the spawner points it at the clover skill.
    std::function<void()> OnHitCloverSkill;

    // The first catch plays the feedback and calls OnHitCloverSkill; later ones do nothing.
    void HitDrop();

protected:
    void start() override;

private:
    engine::Ref<engine::SpriteRenderer> sr_;
};

class ZQ_RainbowDropController : public engine::Component {
public:
    // Fall Tween
    float fallDistance = 12.f;
    float fallDuration = 10.f;
    // Hit Feedback (Smooth)
    float hitScale = 1.25f;
    float hitMoveUp = 0.4f;
    float hitDuration = 0.35f;

    bool isHit = false;

    // The first catch plays the feedback; later ones do nothing. Rainbow mode itself is the hit
    // circle's to start.
    void HitDrop();

protected:
    void start() override;

private:
    engine::Ref<engine::SpriteRenderer> sr_;
};
