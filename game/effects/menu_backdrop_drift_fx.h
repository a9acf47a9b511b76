#pragma once
// Faint pictures that fall slowly through the menu's backdrop, sway on smooth noise, fade in
// after their spawn and out near the bottom. One depth value per item sets its size, speed,
// opacity and sway together. Pooled; real time.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class MenuBackdropDriftFX : public engine::Component {
public:
    static constexpr int TARGET_ALIVE = 22;
    static constexpr float SIZE_LO = 64.f, SIZE_HI = 140.f;
    static constexpr float FALL_SPEED_LO = 18.f, FALL_SPEED_HI = 55.f;
    static constexpr float X_DRIFT_LO = 2.f, X_DRIFT_HI = 8.f;
    static constexpr float ALPHA_LO = 0.07f, ALPHA_HI = 0.18f;
    static constexpr float FADE_IN_TIME = 0.45f;
    static constexpr float FADE_OUT_ZONE = 220.f;
    static constexpr float SPAWN_TOP_MIN = 40.f, SPAWN_TOP_PAD = 420.f;
    static constexpr float DESPAWN_BOTTOM_PAD = 180.f;
    static constexpr float NOISE_SCROLL = 0.1f;
    static constexpr float MIN_SPAWN_DIST_PX = 92.f;
    static constexpr int SPAWN_TRIES = 58;
    static constexpr float AVOID_X_MIN = 0.38f, AVOID_X_MAX = 0.62f;
    static constexpr float AVOID_CHANCE = 0.18f;

    struct FxItem {
        engine::Object* go = nullptr;
        engine::RectTransform* rt = nullptr;
        engine::Image* img = nullptr;
        float baseX = 0.f;
        float xDrift = 0.f;
        float fallSpeed = 0.f;
        float baseAlpha = 0.f;
        float t = 0.f;
        float noiseSeed = 0.f;
        float noisePhase = 0.f;
    };

    engine::Ref<engine::RectTransform> area;  // the own rectangle when unset
    std::vector<engine::SpritePtr> sprites;

    const std::vector<FxItem>& alive() const { return alive_; }
    std::size_t madeCount() const { return alive_.size() + pool_.size(); }
    // Exposed for the spacing rule's tests: a spawn x for width w.
    float PickXFullWidthSoftAvoid(float w);

    void onCreate() override;
    void onEnable() override;
    void update(float dt) override;

private:
    void SpawnOne();
    bool IsFarEnoughFromOthers(float x, float y) const;
    FxItem GetFromPool();
    void RecycleAt(std::size_t index);
    bool ready() const { return area.get() && !sprites.empty(); }

    std::vector<FxItem> alive_;
    std::vector<FxItem> pool_;
    float time_ = 0.f;
};
