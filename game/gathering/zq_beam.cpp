/*
 * Carries out a single delayed area strike and gives the beam its colour. A beam counts itself in
 * pendingStrikes_ when created, reads its statistics in start(), and its Life() routine waits,
 * strikes the trees in the radius and later destroys the object. The shared count lets the end of
 * the run wait for beams that have yet to strike, so each beam must leave it exactly once.
 */
#include "game/gathering/zq_beam.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/gathering/hit_source.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/player_data.h"

void ZQ_Beam::onCreate() {
    pending_ = true;
    ++pendingStrikes_;
}

// Reached from the strike, from hiding and from destruction, often more than once for the same
// beam. The pending_ flag lets the first call lower the count and makes the rest do nothing, so
// the count cannot drop below the beams still due.
void ZQ_Beam::release() {
    if (!pending_) return;
    pending_ = false;
    --pendingStrikes_;
}

// A hidden beam's life has stopped: it will never strike, so nothing waits for it.
void ZQ_Beam::onDisable() { release(); }
void ZQ_Beam::onDestroy() { release(); }

void ZQ_Beam::start() {
    // Copied at the start, so a statistic that changes during hitDelay does not affect this
    // strike.
    damage_ = PlayerData::GetFloat(PlayerStat::BeamDamage);
    critChance_ = PlayerData::GetFloat(PlayerStat::BeamCritChance);
    critMultiplier_ = PlayerData::GetFloat(PlayerStat::BeamCritMultiplier);
    radius_ = PlayerData::GetFloat(PlayerStat::BeamRadius);
    // The picture shows the strike area.
    transform().setLocalScale({radius_, radius_, radius_});
    startRoutine(Life());
    if (auto* animator = getComponent<engine::SpriteAnimator>()) animator->setEnabled(true);
}

engine::Routine ZQ_Beam::Life() {
    co_await engine::wait(hitDelay);
    HitTrees();
    // The object stays for destroyDelay after the strike, but no longer counts as pending.
    co_await engine::wait(destroyDelay);
    app().destroy(object());
}

void ZQ_Beam::HitTrees() {
    release();
    auto& rng = engine::Random::shared();
    const engine::Vec3 p = transform().position();
    for (engine::Collider2D* collider :
         app().service<engine::Physics2D>().overlapCircleAll(p.xy(), radius_, treeLayer)) {
        auto* tree = collider->object().getComponentInParent<ZQ_TreeChopController>();
        if (!tree) continue;
        const float roll = rng.range(0.f, 100.f);
        // Damage 10 with a multiplier of 3 deals 30 when the roll is at or below critChance_, and
        // 10 otherwise; each collider has its own roll.
        tree->HitTree(critChance_ >= roll ? damage_ * critMultiplier_ : damage_, HitSource::Player);
    }
}

void ZQ_Beam::PlayHitSound() {
    if (hitSounds.empty()) return;
    // The upper bound is the number of sounds, so the integer range has to leave it out for the
    // pick to be a valid index.
    const int pick = engine::Random::shared().range(0, static_cast<int>(hitSounds.size()));
    const engine::AudioClipPtr& clip = hitSounds[static_cast<std::size_t>(pick)];
    if (!clip) return;
    engine::App& a = app();
    engine::Object& o = a.createObject("BeamHitSound");
    o.transform().setPosition(transform().position());
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setClip(clip);
    source.setOutputGroup(hitMixer);
    source.setVolume(hitVolume);
    source.play();
    // The sound outlives the beam; it removes itself when its clip has played.
    source.invoke("Destroy", clip->length(), [&a, ref = o.ref()] {
        if (ref) a.destroy(*ref);
    });
}

const std::array<engine::Color, BeamColor::kPaletteSize> BeamColor::palette = {{
    {0.8275752f, 0.9811321f, 0.6710573f, 1.f},
    {1.f, 0.f, 0.071f, 1.f},
    {1.f, 0.9f, 0.6f, 1.f},
    {0.65f, 1.f, 0.7f, 1.f},
    {0.6f, 0.85f, 1.f, 1.f},
    {1.f, 0.6839622f, 0.8284213f, 1.f},
    {0.9f, 0.7f, 1.f, 1.f},
}};

void BeamColor::start() {
    // At 0 the sprite keeps its own colour and colorIndex does not advance.
    if (PlayerData::Get(PlayerStat::BeamRainbowColor) == 0.0) return;
    auto* sr = getComponent<engine::SpriteRenderer>();
    if (!sr) return;
    // An index outside the palette restarts at 0. After use it moves on by one and wraps, so
    // kPaletteSize - 1 takes the last colour and leaves 0.
    if (colorIndex < 0 || colorIndex >= kPaletteSize) colorIndex = 0;
    sr->color = palette[static_cast<std::size_t>(colorIndex)];
    colorIndex = colorIndex + 1 == kPaletteSize ? 0 : colorIndex + 1;
}
