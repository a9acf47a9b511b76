#pragma once
// Slowly drifting background decorations, one per sprite of the list: each wanders in a random
// direction that it changes now and then, turns slowly and wraps to the opposite side when it
// leaves the area. Interface images under a canvas, sprites in the world otherwise. Scaled time.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class BgFloatingItems : public engine::Component {
public:
    struct ItemState {
        engine::Object* t = nullptr;
        engine::Vec2 dir{1.f, 0.f};
        float speed = 0.f;
        float nextDirChange = 0.f;
        float rotSpeed = 0.f;
        engine::Image* graphic = nullptr;
        engine::SpriteRenderer* spriteRenderer = nullptr;
        bool isUI = false;
    };

    std::vector<engine::SpritePtr> sprites;  // empty entries are skipped, keeping their index
    float spriteScale = 1.2f;
    float scaleRandomness = 0.1f;  // 0..0.5
    bool autoAreaFromRect = true;
    engine::Vec2 areaSizeFallback{1600.f, 900.f};
    float wrapMargin = 150.f;
    engine::Vec2 speedRange{10.f, 30.f};
    engine::Vec2 directionChangeInterval{2.5f, 6.f};
    float wanderStrength = 0.25f;  // 0..1
    float opacity = 0.25f;
    bool enableRotation = true;
    engine::Vec2 rotationSpeedRange{-6.f, 6.f};
    bool destroySpawnedOnDisable = false;

    void RebuildFromSprites();
    engine::Vec2 GetAreaSize();
    const std::vector<ItemState>& states() const { return states_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onApplicationQuit() override { isQuitting_ = true; }
    void update(float dt) override;

private:
    bool UseUIAuto() const;
    void CleanupDeadReferences();
    void ApplyScale(ItemState& s);
    void ApplyOpacity(ItemState& s);
    void DestroyAll();

    std::vector<ItemState> states_;
    std::vector<engine::Ref<engine::Object>> spawned_;
    engine::RectTransform* rectRoot_ = nullptr;
    bool isQuitting_ = false;
};
