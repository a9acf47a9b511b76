/*
 * Rolls two chance statistics on timers and places a prefab above a spawn point when a roll
 * succeeds. Both spawners share rollDrop; the clover one then connects its drop to the skill. The
 * timers start at 0, so the first roll comes on the first update that finds a chance above 0.
 */
#include "game/gathering/drop_spawners.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/gathering/clover_skill_vfx.h"
#include "game/gathering/drop_controllers.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"

namespace {

// The roll, then the drop's x offset on success; returns the drop or null.
template <class Chance>
engine::Object* rollDrop(engine::App& app, const engine::Ref<engine::Object>& spawnPoint, const engine::Prefab& prefab,
                         Chance chance, float horizontalRange, float verticalOffset) {
    if (!spawnPoint || !prefab) return nullptr;
    auto& rng = engine::Random::shared();
    // The chance is a percentage: 25 succeeds on rolls from 0 to 25.
    if (rng.range(0.f, 100.f) > chance) return nullptr;
    const float offset = rng.range(-horizontalRange, horizontalRange);
    const engine::Vec3 at = spawnPoint->transform().position();
    return &app.instantiate(prefab, {at.x + offset, at.y + verticalOffset, at.z});
}

}  // namespace

void CloverDropSpawner::update(float dt) {
    if (disabled_) return;
    const double chance = PlayerData::Get(PlayerStat::CloverDropChance);
    if (chance <= 0.0) {
        disabled_ = true;  // for the rest of the scene, whatever the statistic does later
        return;
    }
    timer_ -= dt;
    if (timer_ > 0.f) return;
    // Restarts from the full interval, so a long frame brings one roll, not several.
    timer_ = checkInterval;
    engine::logInfo(NumberCulture::Current().formatGeneral(chance));
    TrySpawn(chance);
}

// The callback holds a reference and tests it at the catch, so a drop that outlives the skill
// component does nothing to it.
void CloverDropSpawner::TrySpawn(double chance) {
    engine::Object* drop = rollDrop(app(), spawnPoint, cloverDropPrefab, chance, horizontalRange, verticalOffset);
    if (!drop) return;
    if (auto* clover = drop->getComponent<CloverDropController>())
        clover->OnHitCloverSkill = [skill = cloverSkillVFX] {
            if (skill) skill->HitTrigger();
        };
}

void ZQ_RainbowDropSpawner::update(float dt) {
    // Written as a negation so that NaN is turned away too. The timer stands still while the
    // chance is 0.
    if (!(PlayerData::GetFloat(PlayerStat::RainbowDropChance) > 0.f)) return;
    timer_ -= dt;
    if (timer_ > 0.f) return;
    timer_ = checkInterval;
    TrySpawn(PlayerData::GetFloat(PlayerStat::RainbowDropChance));
}

void ZQ_RainbowDropSpawner::TrySpawn(float chance) {
    rollDrop(app(), spawnPoint, rainbowDropPrefab, chance, horizontalRange, verticalOffset);
}
