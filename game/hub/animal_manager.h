#pragma once
// A farm animal: finds the island it stands on, wanders inside it with sleeps between walks, and
// on each finished production bar pops out a product that flies to its counter, where it is
// credited one unit at a time. Production sounds are shared out among all animals, so only a
// few play at once and only the island in view is heard.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "game/player_data/player_stat.h"

namespace engine {
class Collider2D;
class Label;
class SpriteAnimator;
}  // namespace engine

class AnimalManager : public engine::Component {
public:
    // Movement
    float speed = 1.f;
    float sleepDuration = 5.f;
    float minMoveDistance = 0.5f;

    // Production
    engine::Prefab productPrefab;
    PlayerStat productStat = PlayerStat::Gold;  // EggCount / WoolCount / HornCount / MilkCount / FertilizerCount

    // Product Feel
    float baseScale = 0.3f;
    float popScale = 0.35f;
    float flyDuration = 0.8f;
    float arcHeight = 1.2f;
    float uiAddDelay = 0.08f;

    // Tags
    std::string productTargetTag = "ProductTarget";
    std::string productTextTag = "ProductText";
    static constexpr const char* kIslandTag = "IslandArea";
    std::string islandTag = kIslandTag;

    // Sound
    std::vector<engine::AudioClipPtr> productFlySounds;
    engine::AudioGroup mixerGroup = engine::AudioGroup::SFX;
    float soundVolume = 0.3f;
    int requiredIslandIndex = 0;
    int maxSimultaneousSounds = 4;

    // Draws of a walking target before the animal gives up and stands where it is; an island
    // too small for minMoveDistance would otherwise hang the frame.
    static constexpr int kMaxTargetDraws = 64;

    // Pops one product that flies to the counter (nothing without a product or a target).
    void ProduceProduct();
    // Looks the counter text up again and writes the product statistic into it.
    void UpdateText();

    // Production sounds playing now, over every animal of the application.
    static int ActiveSoundCount() { return activeSoundCount; }
    // Products flown off and not yet credited (in the air or waiting for their turn).
    int productsOwed() const { return inFlight_ + pendingAdds_; }
    bool hasIsland() const;

    // Holds one of the shared production-sound slots for as long as its "TempAudio" object
    // lives, and ends that object when its clip is over. The slot goes back once, however the
    // object ends: by its timer or with its scene.
    class SoundSlot : public engine::Component {
    public:
        void playFor(float seconds);

    protected:
        void onDestroy() override;
    };

protected:
    void onEnable() override;
    void start() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    engine::Routine wander();
    engine::Routine creditLoop();
    engine::Vec3 pickTarget();
    void setSleep(bool on);
    bool findIsland();
    void lookUpText();
    void punch();
    void playProductionSound(const engine::AudioClipPtr& clip);
    // The target's position in the world; an interface element is taken where it shows on
    // screen, in the products' plane.
    engine::Vec3 targetWorldPosition(float z) const;
    // Credits what is owed at once: the hub is being left (scene change or quit).
    void creditOwed();

    static inline int activeSoundCount = 0;

    engine::Ref<engine::SpriteAnimator> animator_;
    engine::Vec3 originalScale_{1.f, 1.f, 1.f};
    engine::Ref<engine::Collider2D> myIslandCollider_;
    engine::Ref<engine::Collider2D> myCollider_;
    engine::Ref<engine::Object> productTarget_;
    engine::Vec3 targetOriginalScale_{1.f, 1.f, 1.f};
    engine::Ref<engine::Label> text_;
    engine::Vec3 textOriginalScale_{1.f, 1.f, 1.f};
    int pendingAdds_ = 0;
    int inFlight_ = 0;
    bool warnedNoTarget_ = false;
};
