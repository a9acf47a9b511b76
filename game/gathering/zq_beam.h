#pragma once
// A beam: a strike from the sky at a random spot of the field. It waits a moment, strikes every
// tree within its radius once (with a critical roll of its own, as the player), and removes
// itself a moment later. BeamColor tints new beams from a fixed palette when rainbow beams are on.
#include <array>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

class ZQ_Beam : public engine::Component {
public:
    // Settings
    engine::LayerMask treeLayer;
    float hitDelay = 0.5f;
    float destroyDelay = 0.5f;
    // Audio
    std::vector<engine::AudioClipPtr> hitSounds;
    engine::AudioGroup hitMixer = engine::AudioGroup::SFX;
    float hitVolume = 0.1f;

    void HitTrees();
    // Called by the beam's animation at its strike frame.
    void PlayHitSound();

    // Beams made but not struck yet, in every scene: the run's end waits for them, since what
    // they fell is wood the run must still pay for.
    static int pendingStrikes() { return pendingStrikes_; }

    float damage() const { return damage_; }
    float critChance() const { return critChance_; }
    float critMultiplier() const { return critMultiplier_; }
    float radius() const { return radius_; }
    bool struck() const { return !pending_; }

protected:
    void onCreate() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    engine::Routine Life();
    void release();

    static inline int pendingStrikes_ = 0;
    float damage_ = 0.f, critChance_ = 0.f, critMultiplier_ = 0.f, radius_ = 0.f;
    bool pending_ = false;
};

class BeamColor : public engine::Component {
public:
    static constexpr int kPaletteSize = 7;
    static const std::array<engine::Color, kPaletteSize> palette;
    // The next palette entry; shared by every beam for the application's lifetime.
    static inline int colorIndex = 0;

protected:
    void start() override;
};
