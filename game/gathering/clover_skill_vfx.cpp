/*
 * Runs a timed bonus together with its picture. HitTrigger switches the CloverEnable statistic on
 * and sets or extends an end time; the first catch also lays out the cloud band, and update sheds
 * leaves until the clock reaches that end, then sets the statistic to 0 and has StopAnimation
 * clear the view. Band and leaves both rest on the view bounds taken once in start. A cloud is
 * listed in band_ from its spawn but in swayItems_ only after its pop-in. Retired clouds and
 * leaves wait inactive in separate pools, oldest reused first.
 */
#include "game/gathering/clover_skill_vfx.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "game/player_data/player_data.h"

using engine::Vec3;

namespace {

// Starting capacity, not a limit: a larger band makes the lists grow past it.
constexpr std::size_t kListRoom = 128;
// A band wider or taller than this many cells is a setting gone wrong, not a picture.
constexpr int kMaxCellsPerSide = 4096;

// Rounds up so that a partial last cell is still covered: a height of 1.45 over cells of 0.18 is
// 8.06, giving 9 rows. A negative extent gives 0, and the caller's loops then do nothing.
int cellsAcross(float extent, float cell) {
    const double n = std::ceil(static_cast<double>(extent) / cell);
    return std::clamp(engine::math::saturateToInt(n), 0, kMaxCellsPerSide);
}

}  // namespace

// Each kind of problem has its own flag. The camera flag is shared by start and the band build, so
// a missing camera is reported once, not again at the next catch.
void CloverSkillVFX::warnOnce(bool& flag, const char* what) {
    if (flag) return;
    flag = true;
    engine::logWarning("CloverSkillVFX on '", object().name(), "': ", what);
}

void CloverSkillVFX::start() {
    swayItems_.reserve(kListRoom);
    falling_.reserve(kListRoom);
    band_.reserve(kListRoom);
    camera_ = targetCamera ? targetCamera.get() : engine::Camera::main();
    CacheCameraBounds();
    checkLayout();
    // The flag is saved with the statistics: a skill never carries over into another run.
    if (PlayerData::Get(PlayerStat::CloverEnable) != 0.0) PlayerData::Set(PlayerStat::CloverEnable, 0.0);
}

// Runs from start alone, so a camera that moves or zooms later does not shift the band or the
// leaves. Without a camera boundsTaken_ stays false, which keeps both from being spawned.
void CloverSkillVFX::CacheCameraBounds() {
    engine::Camera* cam = camera_.get();
    if (!cam) {
        warnOnce(warnedCamera_, "no camera; the skill runs without its clouds and leaves");
        return;
    }
    // Distance from the camera to the z = 0 plane, where clouds and leaves are placed: a camera at
    // z = -10 gives 10.
    const float depth = -cam->transform().position().z;
    yTop_ = cam->viewportToWorldPoint({0.5f, 1.f, depth}).y;
    yBottom_ = cam->viewportToWorldPoint({0.5f, 0.f, depth}).y;
    xLeft_ = cam->viewportToWorldPoint({0.f, 0.5f, depth}).x;
    xRight_ = cam->viewportToWorldPoint({1.f, 0.5f, depth}).x;
    boundsTaken_ = true;
}

// Guards the divisions by cell size. A NaN fails the comparison with 0, and infinity fails
// isfinite. It runs again before each band because cellSize is a public field that may change
// after start.
bool CloverSkillVFX::checkLayout() {
    const bool ok = cellSize.x > 0.f && cellSize.y > 0.f && std::isfinite(cellSize.x) && std::isfinite(cellSize.y);
    if (ok) return true;
    // A default-built component supplies the header's own values, so the fallback follows them if
    // they are changed.
    const CloverSkillVFX defaults;
    engine::logWarning("CloverSkillVFX on '", object().name(), "': cellSize (", cellSize.x, ", ", cellSize.y,
                       ") is not a positive size; using (", defaults.cellSize.x, ", ", defaults.cellSize.y, ")");
    cellSize = defaults.cellSize;
    return false;
}

// Catches add whole durations to the end time. With a duration of 5, a catch at 100 ends at 105,
// and another at 102 moves the end to 110, not 107. Only the first builds the band, so an
// extension never lays a second one over it.
void CloverSkillVFX::HitTrigger() {
    const float d = PlayerData::GetFloat(PlayerStat::CloverDuration);
    PlayerData::Set(PlayerStat::CloverEnable, 1.0);
    if (!hitTriggered_) {
        hitTriggered_ = true;
        hitEndTime_ = time().time + d;
        BuildAnimatedClouds();
    } else {
        hitEndTime_ += d;
    }
}

// Walks a grid from the band's bottom row to its top and decides for each cell whether a cloud
// goes there. A missing camera or sprite list skips only the clouds; the statistic, the end time
// and the leaf timer work regardless.
void CloverSkillVFX::BuildAnimatedClouds() {
    auto& rng = engine::Random::shared();
    // Restarting the generator makes the band repeat for the same settings. It is the shared
    // generator, so later draws elsewhere also continue from this seed.
    if (useFixedSeed) rng.initState(static_cast<std::uint32_t>(seed));
    checkLayout();
    if (!boundsTaken_) {
        warnOnce(warnedCamera_, "no camera; the skill runs without its clouds and leaves");
    } else if (cloudSprites.empty()) {
        warnOnce(warnedClouds_, "no cloud sprites; the skill runs without its clouds");
    } else {
        const float cw = cellSize.x, ch = cellSize.y;
        const float left = xLeft_ - sidePadding;
        const float bottom = yTop_ - bandHeight;
        const int rows = cellsAcross(bandHeight + topPadding, ch);
        const int cols = cellsAcross((xRight_ + sidePadding) - left, cw);
        for (int i = 0; i < rows; ++i) {
            // Runs from 0 at the bottom row to 1 at the top. The max keeps a single row from
            // dividing by 0.
            const float t = engine::math::clamp01(static_cast<float>(i) / static_cast<float>(std::max(1, rows - 1)));
            const float rowY = bottom + t * (bandHeight + topPadding);
            // Rows fill more densely towards the top: with the defaults the chance is 0.85 * 0.35,
            // about 0.30, at the bottom and 0.85 at the top.
            const float p = fillChance * ((1.f - topDensityBias) + t * topDensityBias);
            for (int j = 0; j < cols; ++j) {
                if (rng.value() > p) continue;
                // Starts at the cell's centre and shifts by up to half a cell times jitter: 0.0715
                // either way for a width of 0.22 and a jitter of 0.65.
                const float x = left + (static_cast<float>(j) + 0.5f) * cw + (rng.value() - 0.5f) * cw * jitter;
                const float y = rowY + (rng.value() - 0.5f) * ch * jitter;
                const float n = engine::math::perlinNoise(x * edgeNoiseScale + edgeNoiseOffset, edgeNoiseOffset);
                // Noise of 0.5 leaves the lower edge at bottom, and 1 lifts it by edgeAmplitude.
                // Clouds under this wavy line are dropped, so the band does not end in a straight
                // row.
                const float edge = bottom + edgeAmplitude * (2.f * n - 1.f);
                if (y < edge) continue;
                SpawnCloudAnimated(x, y);
            }
        }
    }
    // Set afresh for each skill, so the first leaf waits one interval instead of using a time left
    // from the last run.
    nextFallTime_ = time().time + rng.range(fallInterval.x, fallInterval.y);
}

// Pool entries are references whose object may have been destroyed meanwhile; those are thrown
// away. A reused cloud keeps its old look, so SpawnCloudAnimated must set position, rotation,
// sprite, order, scale and colour again.
engine::Object& CloverSkillVFX::GetCloud() {
    while (!cloudPool_.empty()) {
        engine::Ref<engine::Object> r = cloudPool_.front();
        cloudPool_.pop_front();
        if (!r) continue;
        r->setActive(true);
        return *r;
    }
    engine::Object& o = app().createObject("clover_cloud", &object());
    o.addComponent<engine::SpriteRenderer>();
    return o;
}

// Call once per retirement: an object queued twice would be handed out as two clouds.
void CloverSkillVFX::ReturnCloud(engine::Object& cloud) {
    cloud.setActive(false);
    cloudPool_.push_back(cloud.ref());
}

// Kept apart from the cloud pool because SpawnFalling sets neither scale nor sorting, so a former
// cloud would bring its own into the leaf.
engine::Object& CloverSkillVFX::GetFalling() {
    while (!fallingPool_.empty()) {
        engine::Ref<engine::Object> r = fallingPool_.front();
        fallingPool_.pop_front();
        if (!r) continue;
        r->setActive(true);
        return *r;
    }
    engine::Object& o = app().createObject("clover_falling", &object());
    o.addComponent<engine::SpriteRenderer>();
    return o;
}

void CloverSkillVFX::ReturnFalling(engine::Object& clover) {
    clover.setActive(false);
    fallingPool_.push_back(clover.ref());
}

// Needs a non-empty cloudSprites, which BuildAnimatedClouds checks before calling.
void CloverSkillVFX::SpawnCloudAnimated(float x, float y) {
    auto& rng = engine::Random::shared();
    engine::Object& cloud = GetCloud();
    cloud.transform().setPosition({x, y, 0.f});
    cloud.transform().setRotationZ(0.f);
    auto* sr = cloud.getComponent<engine::SpriteRenderer>();
    sr->sprite = cloudSprites[static_cast<std::size_t>(rng.range(0, static_cast<int>(cloudSprites.size())))];
    sr->sortingOrder = baseOrder + rng.range(-orderRange, orderRange);
    sr->sortingLayerName = sortingLayerName;
    const float s = rng.range(scaleRange.x, scaleRange.y) * globalScaleMultiplier;
    cloud.transform().setLocalScale({0.f, 0.f, 0.f});
    sr->color = engine::Color::white().withAlpha(0.f);

    // The scale and the fade run side by side; two plain tweens cost less than a sequence of
    // them, and a band starts several hundred at once.
    engine::tween::fade(*sr, 1.f, 0.5f);
    engine::Tween grow = engine::tween::scaleTo(cloud, s, 0.5f).ease(engine::Ease::OutBack);
    // Sway starts only after the pop-in, and enableSway is read at that moment. The random phase,
    // spread over about a full turn, keeps the clouds from swinging in step.
    grow.onComplete([this, ref = cloud.ref()] {
        if (!ref || !enableSway) return;
        auto& r = engine::Random::shared();
        SwayItem item;
        item.tr = ref;
        item.baseZ = r.range(-randomRotationMax, randomRotationMax);
        item.speed = swaySpeed;
        item.phase = r.range(0.f, 6.28f);
        item.angle = r.range(swayMaxAngle * 0.5f, swayMaxAngle);
        swayItems_.push_back(item);
    });
    band_.push_back({cloud.ref()});
}

void CloverSkillVFX::DespawnCloudAnimated(engine::Object& cloud) {
    if (auto* sr = cloud.getComponent<engine::SpriteRenderer>()) engine::tween::fade(*sr, 0.f, 0.35f);
    engine::tween::scaleTo(cloud, 0.f, 0.35f).ease(engine::Ease::InBack).onComplete([this, ref = cloud.ref()] {
        if (ref) ReturnCloud(*ref);
    });
}

void CloverSkillVFX::SpawnFalling() {
    auto& rng = engine::Random::shared();
    engine::Object& clover = GetFalling();
    const float x = rng.range(xLeft_, xRight_);
    // Begins slightly above the view, so the leaf drifts in instead of appearing.
    const float y = yTop_ + rng.range(0.15f, 0.45f);
    clover.transform().setPosition({x, y, 0.f});
    auto* sr = clover.getComponent<engine::SpriteRenderer>();
    sr->sprite =
        fallingCloverSprites[static_cast<std::size_t>(rng.range(0, static_cast<int>(fallingCloverSprites.size())))];
    FallingItem item;
    item.tr = clover.ref();
    item.sr = sr;
    item.baseAlpha = rng.range(fallAlpha.x, fallAlpha.y);
    sr->color = engine::Color::white().withAlpha(item.baseAlpha);
    item.vy = rng.range(fallSpeed.x, fallSpeed.y);
    item.vx = rng.range(fallDrift.x, fallDrift.y);
    item.swayPhase = rng.range(0.f, 6.28f);
    item.baseZ = static_cast<float>(rng.range(-15, 15));
    item.swaySpeed = fallSwaySpeed;
    item.swayAngle = fallSwayAngle;
    item.maxLife = kMaxLife;
    clover.transform().setRotationZ(item.baseZ);
    falling_.push_back(item);
}

void CloverSkillVFX::update(float dt) {
    const double T = time().time;
    if (enableSway)
        for (const SwayItem& s : swayItems_)
            if (s.tr)
                s.tr->transform().setRotationZ(s.baseZ + s.angle * std::sin(static_cast<float>(T * s.speed) + s.phase));
    if (!hitTriggered_) return;

    if (enableFalling && boundsTaken_) {
        // At the limit nextFallTime_ is left in the past, so a new leaf comes as soon as one has
        // gone. At most one is spawned per update.
        if (T >= nextFallTime_ && static_cast<int>(falling_.size()) < maxFallingAlive) {
            if (fallingCloverSprites.empty())
                warnOnce(warnedFalling_, "no falling clover sprites; no leaves fall");
            else
                SpawnFalling();
            nextFallTime_ = T + engine::Random::shared().range(fallInterval.x, fallInterval.y);
        }
        // Goes backwards so that erasing entry k moves only entries already handled.
        for (std::size_t k = falling_.size(); k-- > 0;) {
            FallingItem& f = falling_[k];
            if (!f.tr) {
                falling_.erase(falling_.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            engine::Transform& tr = f.tr->transform();
            const Vec3 p = tr.position() + Vec3{f.vx * dt, -f.vy * dt, 0.f};
            tr.setPosition(p);
            tr.setRotationZ(f.baseZ + f.swayAngle * std::sin(static_cast<float>(T * f.swaySpeed) + f.swayPhase));
            f.lifeTime += dt;
            // Full alpha for the first 65 percent of the life, then a straight fade: with 8
            // seconds it starts at 5.2 and is half done at 6.6.
            const float fadeFrom = 0.65f * f.maxLife;
            float alpha = f.baseAlpha;
            if (f.lifeTime > fadeFrom)
                alpha = f.baseAlpha * (1.f - engine::math::clamp01((f.lifeTime - fadeFrom) / (0.35f * f.maxLife)));
            if (f.sr) f.sr->color.a = alpha;
            // The extra unit lets a leaf clear the view before it goes. Slow leaves end by age
            // instead: at 0.35 units per second one falls just 2.8 units in 8 seconds.
            if (p.y < yBottom_ - 1.f || f.lifeTime >= f.maxLife) {
                // Must come before the erase, which ends the use of f.
                ReturnFalling(*f.tr);
                falling_.erase(falling_.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }

    if (time().time >= hitEndTime_) {
        PlayerData::Set(PlayerStat::CloverEnable, 0.0);
        hitTriggered_ = false;
        StopAnimation();
    }
}

void CloverSkillVFX::StopAnimation() {
    // Every cloud of the band goes, also those still popping in and those that never sway.
    auto& tweens = engine::TweenManager::of(app());
    for (BandCloud& c : band_) {
        if (!c.tr) continue;
        tweens.kill(*c.tr);  // a pop-in still under way ends here, and never joins the sway
        DespawnCloudAnimated(*c.tr);
    }
    // Clouds still shrinking are no longer counted here; their tween callbacks hold the references
    // that bring them to the pool.
    band_.clear();
    for (FallingItem& f : falling_)
        if (f.tr) ReturnFalling(*f.tr);
    falling_.clear();
    // Without this, update would go on turning clouds that are pooled or reused.
    swayItems_.clear();
}
