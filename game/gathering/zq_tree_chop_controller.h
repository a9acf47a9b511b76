#pragma once
// One tree of a gathering run: its health, the single entry for every strike, what a strike
// shows (an axe swing, a punch or shake of the tree, a floating damage number, a damaged look, a
// chop sound) and, when the health runs out, the logs it throws and its hand-back to the world.
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/gathering/hit_source.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/player_data/player_stat.h"

class ZQ_TreeChopController : public engine::Component {
public:
    static constexpr int MAX_HIT_SOUNDS = 1;
    static constexpr int MAX_DAMAGE_TEXTS = 20;

    // References
    engine::Ref<engine::Object> treeObject;
    engine::Ref<engine::Object> axeLeft, axeRight;
    // Tree Sprites
    engine::Ref<engine::SpriteRenderer> treeSpriteRenderer;
    // None: always the first healthy look (a kind with a single look has no such statistic).
    std::optional<PlayerStat> TreeRandomSprite = PlayerStat::TreeOtherVersion;
    std::vector<engine::SpritePtr> treeSprites;
    // Axe Sprites
    engine::Ref<engine::SpriteRenderer> axeLeftSpriteRenderer, axeRightSpriteRenderer;
    std::vector<engine::SpritePtr> axeSprites;
    // Sound
    std::vector<engine::AudioClipPtr> sounds;
    engine::Ref<engine::AudioSource> audioSource;
    // Wood
    PlayerStat WoodDropCount = PlayerStat::TreeWoodCount;
    PlayerStat ExtraWoodChance = PlayerStat::ExtraTreeWoodChance;
    PlayerStat ExtraWoodAmount = PlayerStat::ExtraTreeWoodCount;
    engine::Prefab woodPrefab;
    // Tree Health
    PlayerStat treeHealthStat = PlayerStat::TreeHealt;
    // Timing
    float hitCooldown = 0.12f;
    engine::Vec2 axeRotateDurationRange{0.14f, 0.2f};
    // Axe Angles
    engine::Vec2 axeStartAngleRange{-25.f, 25.f};
    engine::Vec2 axeHitAngleRange{-45.f, 45.f};
    // Axe Scale
    engine::Vec2 axeScaleRange{1.04f, 1.08f};
    // Axe Y Offset
    engine::Vec2 axeYOffsetRange{-0.12f, 0.12f};
    // Tree Hited Sprites
    engine::SpritePtr oneDamageSprite, twoDamageSprite, thereDamageSprite;
    // Damage Text
    engine::Prefab damageTextPrefab;
    engine::Vec2 damageTextOffset{0.f, 0.6f};
    // Sound Volume
    float playerHitVolume = 0.35f;
    float autoMouseHitVolume = 0.05f;
    int maxVisualWood = 5;

    // Every strike, from any source; returns at once (a swing's damage lands later).
    void HitTree(float overrideDamage, HitSource source);
    void SetSpawnManager(ZQ_SpawnManager& manager);
    void SetTreeType(ZQ_SpawnManager::TreePrefabData& type);

    struct HitResult {
        float damage = 0.f;
        bool critical = false;
    };
    // The critical roll and the rainbow factor, from the player's statistics.
    static HitResult CalculateHitDamage(float baseDamage);
    // How a felled tree's wood rides on logs: `logs` logs of `value` units each, `scale` in size.
    struct WoodYield {
        int logs = 0;
        int value = 0;
        float scale = 1.f;
    };
    static WoodYield SplitWood(int totalUnits, int maxVisualWood, HitSource source);

    // Chop sounds counted as playing, for every tree.
    static int activeHitSounds() { return activeHitSounds_; }
    // Damage numbers alive, for every tree (destroyed ones are dropped first).
    static int activeDamageTextCount();
    // Swings whose damage has not landed yet, for every tree: the run's end waits for them, since
    // a swing that fells a tree throws logs the run must still pay for.
    static int swingsInFlight() { return swingsInFlight_; }

    float currentHealth() const { return currentHealth_; }
    float maxHealth() const { return maxHealth_; }
    bool isChopping() const { return isChopping_; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct AxeRest {
        engine::Vec3 scale{1.f, 1.f, 1.f};
        engine::Vec3 position;
    };

    bool standing() const;
    engine::Routine Swing(float damage, HitSource source);
    void ApplyImmediateDamage(float damage, HitSource source);
    void ApplyDamage(float damage, bool critical);
    void SpawnDamageText(float damage, bool critical);
    void UpdateTreeSprite();
    void PlayNormalHitTween();
    void PlayCriticalHitTween(engine::Object* axe, int side);
    void PlayRandomSound(HitSource source);
    void ReleaseSoundSlot();
    void ReleaseHeldSoundSlots();
    void DestroyTree(HitSource source);
    void SpawnWood(HitSource source);
    void ShowHealthyLook();
    void HideAxes();
    void ResetVisuals();
    static float readHealth(PlayerStat stat);

    static inline int activeHitSounds_ = 0;
    static inline int swingsInFlight_ = 0;
    static inline std::vector<engine::Ref<engine::Object>> activeDamageTexts_;

    float currentHealth_ = 1.f;
    float maxHealth_ = 1.f;
    bool isChopping_ = false;
    bool hitFromRight_ = false;
    AxeRest leftRest_, rightRest_;
    engine::Ref<ZQ_SpawnManager> spawnManager_;
    int treeTypeIndex_ = -1;
    // Sound slots this tree took and has not given back yet.
    int heldSoundSlots_ = 0;
    // The tweens this tree runs, kept so they are stopped by handle rather than by a search of
    // every tween of the game: a busy field strikes dozens of trees a frame.
    engine::Sequence treeHit_;
    engine::Tween axeTurn_[2], axeGrow_[2];  // left, right
    void CompleteAxeTweens(int side);
    void CompleteAllTweens();
};
