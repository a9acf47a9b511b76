#pragma once
// The clover skill: a caught clover drop sets CloverEnable for CloverDuration seconds (each
// further catch adds as much again), which the trees, the auto mice and the beams read as a
// bonus to their chances. While it lasts, a band of clouds pops in along the top edge of the
// view, sways, and sheds falling clover leaves; at its end the clouds shrink away and the
// leaves vanish. Clouds and leaves are pooled across skills.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

class CloverSkillVFX : public engine::Component {
public:
    struct SwayItem {
        engine::Ref<engine::Object> tr;
        float baseZ = 0.f;  // resting tilt, degrees
        float speed = 0.f;  // radians per second
        float phase = 0.f;
        float angle = 0.f;  // amplitude, degrees
    };
    struct FallingItem {
        engine::Ref<engine::Object> tr;
        engine::Ref<engine::SpriteRenderer> sr;
        float vy = 0.f;  // downward, units per second
        float vx = 0.f;
        float swayPhase = 0.f, swaySpeed = 0.f, swayAngle = 0.f;
        float baseZ = 0.f;
        float baseAlpha = 1.f;
        float lifeTime = 0.f;
        float maxLife = 8.f;
    };

    // Cloud Sprites / Falling Sprites
    std::vector<engine::SpritePtr> cloudSprites;
    std::vector<engine::SpritePtr> fallingCloverSprites;
    // Camera; the scene's main camera when not set
    engine::Ref<engine::Camera> targetCamera;
    // Cloud Area
    float bandHeight = 1.25f;
    float topPadding = 0.2f;
    float sidePadding = 0.9f;
    // Cloud Shape
    float edgeNoiseScale = 0.9f;
    float edgeAmplitude = 0.35f;
    float edgeNoiseOffset = 10.f;
    // Cloud Layout
    engine::Vec2 cellSize{0.22f, 0.18f};
    float jitter = 0.65f;
    float fillChance = 0.85f;
    float topDensityBias = 0.65f;
    // Scale
    engine::Vec2 scaleRange{0.8f, 1.15f};
    float globalScaleMultiplier = 3.f;
    float randomRotationMax = 10.f;
    // Sorting
    std::string sortingLayerName = "Default";
    int baseOrder = 10;
    int orderRange = 10;
    // Sway
    bool enableSway = true;
    float swayMaxAngle = 5.5f;
    float swaySpeed = 0.9f;
    float swayJitter = 0.55f;  // kept for the designers; nothing reads it
    // Falling
    bool enableFalling = true;
    engine::Vec2 fallInterval{0.05f, 0.15f};
    int maxFallingAlive = 40;
    engine::Vec2 fallSpeed{0.35f, 0.75f};
    engine::Vec2 fallDrift{-0.1f, 0.1f};
    engine::Vec2 fallAlpha{0.75f, 1.f};
    engine::Vec2 fallScaleMul{0.55f, 0.8f};  // kept for the designers; nothing reads it
    float fallSwayAngle = 8.f;
    float fallSwaySpeed = 1.6f;
    // Seed
    bool useFixedSeed = true;
    int seed = 12345;

    static constexpr float kMaxLife = 8.f;

    // A clover drop was caught.
    void HitTrigger();

    bool running() const { return hitTriggered_; }
    double hitEndTime() const { return hitEndTime_; }
    double nextFallTime() const { return nextFallTime_; }
    const std::vector<SwayItem>& swayItems() const { return swayItems_; }
    const std::vector<FallingItem>& falling() const { return falling_; }
    // The clouds of the band now shown, popping in or swaying (not those fading out).
    int bandCloudCount() const { return static_cast<int>(band_.size()); }
    int pooledClouds() const { return static_cast<int>(cloudPool_.size()); }
    float yTop() const { return yTop_; }
    float yBottom() const { return yBottom_; }
    float xLeft() const { return xLeft_; }
    float xRight() const { return xRight_; }

protected:
    void start() override;
    void update(float dt) override;

private:
    struct BandCloud {
        engine::Ref<engine::Object> tr;
    };

    void CacheCameraBounds();
    void BuildAnimatedClouds();
    void SpawnCloudAnimated(float x, float y);
    void DespawnCloudAnimated(engine::Object& cloud);
    void SpawnFalling();
    void StopAnimation();
    engine::Object& GetCloud();
    void ReturnCloud(engine::Object& cloud);
    engine::Object& GetFalling();
    void ReturnFalling(engine::Object& clover);
    bool checkLayout();
    void warnOnce(bool& flag, const char* what);

    engine::Ref<engine::Camera> camera_;
    float yTop_ = 0.f, yBottom_ = 0.f, xLeft_ = 0.f, xRight_ = 0.f;
    bool hitTriggered_ = false;
    double hitEndTime_ = 0.0;
    double nextFallTime_ = 0.0;
    std::vector<SwayItem> swayItems_;
    std::vector<FallingItem> falling_;
    std::vector<BandCloud> band_;
    std::deque<engine::Ref<engine::Object>> cloudPool_, fallingPool_;
    bool boundsTaken_ = false;
    bool warnedCamera_ = false, warnedClouds_ = false, warnedFalling_ = false;
};
