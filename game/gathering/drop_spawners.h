#pragma once
// The two spawners of the run's bonus drops. Each rolls its chance statistic once per check
// interval and lets a drop fall from above its spawn point on success. The clover spawner
// switches itself off for the scene the first time it sees a chance of 0; the rainbow spawner
// waits for its chance to rise.
#include "engine/core/component.h"
#include "engine/core/scene.h"

class CloverSkillVFX;

class CloverDropSpawner : public engine::Component {
public:
    // Spawn Point
    engine::Ref<engine::Object> spawnPoint;
    engine::Prefab cloverDropPrefab;
    // Spawn Settings
    float checkInterval = 1.f;
    float horizontalRange = 4.f;
    float verticalOffset = 6.f;
    // CloverSkillVFX
    engine::Ref<CloverSkillVFX> cloverSkillVFX;

    float timer() const { return timer_; }
    bool disabled() const { return disabled_; }

protected:
    void update(float dt) override;

private:
    void TrySpawn(double chance);

    float timer_ = 0.f;
    bool disabled_ = false;
};

class ZQ_RainbowDropSpawner : public engine::Component {
public:
    // Spawn Point
    engine::Ref<engine::Object> spawnPoint;
    engine::Prefab rainbowDropPrefab;
    // Spawn Settings
    float checkInterval = 1.f;
    float horizontalRange = 4.f;
    float verticalOffset = 6.f;

    float timer() const { return timer_; }

protected:
    void update(float dt) override;

private:
    void TrySpawn(float chance);

    float timer_ = 0.f;
};
