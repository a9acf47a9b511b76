/*
 * Lets pictures fall through a stretched area, fading in after they spawn and out near the bottom
 * edge. update keeps alive_ at TARGET_ALIVE, moves the items and sends those past the bottom to
 * pool_ through RecycleAt; SpawnOne takes an item back from the pool, or creates one when it is
 * empty, and gives it new random values. SpawnOne uses area and sprites unchecked, so its callers
 * test ready() first. Motion runs on unscaled time.
 */
#include "game/effects/menu_backdrop_drift_fx.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace {
float smooth(float k) { return k * k * (3.f - 2.f * k); }
constexpr float kSpacingReach = 320.f;  // items further below a spawn do not count for spacing
}  // namespace

void MenuBackdropDriftFX::onCreate() {
    if (!area.get()) area = getComponent<engine::RectTransform>();
    if (engine::RectTransform* a = area.get()) {
        a->setAnchors({0.f, 0.f}, {1.f, 1.f});
        a->setOffsetMin({0.f, 0.f});
        a->setOffsetMax({0.f, 0.f});
        a->setPivot({0.5f, 0.5f});
    }
}

void MenuBackdropDriftFX::onEnable() {
    if (!ready()) return;
    const std::size_t enough = alive_.empty() ? 11 : 10;
    while (alive_.size() < enough) SpawnOne();
}

void MenuBackdropDriftFX::update(float) {
    if (!ready()) return;
    const float dt = time().unscaledDeltaTime;
    time_ += dt;
    while (alive_.size() < static_cast<std::size_t>(TARGET_ALIVE)) SpawnOne();
    while (alive_.size() > static_cast<std::size_t>(TARGET_ALIVE)) RecycleAt(alive_.size() - 1);
    const float h = area->rect().height;
    // Runs backwards because RecycleAt erases from alive_, so only items already handled shift
    // down. Recycling stays last in the body, since the reference no longer means this item
    // afterwards.
    for (std::size_t i = alive_.size(); i-- > 0;) {
        FxItem& it = alive_[i];
        it.t += dt;
        engine::Vec2 p = it.rt->anchoredPosition();
        p.y -= dt * it.fallSpeed;
        const float n = engine::math::perlinNoise(it.noiseSeed, (time_ + it.noisePhase) * NOISE_SCROLL);
        // The offset is taken from baseX each frame rather than added up, so the item sways around
        // its column: noise 0.5 gives none, 0.75 gives half of xDrift to the right.
        p.x = it.baseX + (n - 0.5f) * 2.f * it.xDrift;
        it.rt->setAnchoredPosition(p);
        float a = it.baseAlpha * smooth(std::clamp(it.t / FADE_IN_TIME, 0.f, 1.f));
        const float above = p.y + h * 0.5f;
        if (above < FADE_OUT_ZONE) a *= smooth(std::clamp(above / FADE_OUT_ZONE, 0.f, 1.f));
        it.img->setAlpha(a);
        if (p.y < -h * 0.5f - DESPAWN_BOTTOM_PAD) RecycleAt(i);
    }
}

// Picks x across the full width, then with probability AVOID_CHANCE pushes a pick inside the
// avoided band sideways by 10 to 22 percent of the width. For w 1000 that is 100 to 220; the
// result may still lie in the band, and the clamp keeps it within -500 to 500.
float MenuBackdropDriftFX::PickXFullWidthSoftAvoid(float w) {
    engine::Random& rng = engine::Random::shared();
    float x = rng.range(-w * 0.5f, w * 0.5f);
    const float lo = -w * 0.5f + AVOID_X_MIN * w, hi = -w * 0.5f + AVOID_X_MAX * w;
    if (x >= lo && x <= hi && rng.value() < AVOID_CHANCE) {
        const float push = rng.range(0.10f * w, 0.22f * w);
        x += rng.value() < 0.5f ? -push : push;
        x = std::clamp(x, -w * 0.5f, w * 0.5f);
    }
    return x;
}

bool MenuBackdropDriftFX::IsFarEnoughFromOthers(float x, float y) const {
    const float minSq = MIN_SPAWN_DIST_PX * MIN_SPAWN_DIST_PX;
    for (const FxItem& it : alive_) {
        const engine::Vec2 p = it.rt->anchoredPosition();
        if (p.y < y - kSpacingReach) continue;
        const float dx = p.x - x, dy = p.y - y;
        if (dx * dx + dy * dy < minSq) return false;
    }
    return true;
}

void MenuBackdropDriftFX::SpawnOne() {
    FxItem it = GetFromPool();
    engine::Random& rng = engine::Random::shared();
    it.img->sprite = sprites[static_cast<std::size_t>(rng.range(0, static_cast<int>(sprites.size())))];
    it.img->raycastTarget = false;
    it.img->preserveAspect = true;
    const engine::Rect r = area->rect();
    const float w = r.width, h = r.height;
    const float v = rng.value();
    // Squaring favours the LO ends: v 0.5 gives k 0.25. Size, speed, opacity and drift share k, so
    // they vary together.
    const float k = v * v;
    const float size = rng.range(0.95f, 1.08f) * (SIZE_LO + (SIZE_HI - SIZE_LO) * k);
    it.rt->setSizeDelta({size, size});
    it.fallSpeed = FALL_SPEED_LO + (FALL_SPEED_HI - FALL_SPEED_LO) * k;
    it.baseAlpha = ALPHA_LO + (ALPHA_HI - ALPHA_LO) * k;
    it.xDrift = X_DRIFT_LO + (X_DRIFT_HI - X_DRIFT_LO) * k;
    const float y = h * 0.5f + rng.range(SPAWN_TOP_MIN, SPAWN_TOP_PAD);
    float x = 0.f;
    // When every try lands too close to another item, the last x is used anyway, so crowding never
    // prevents a spawn.
    for (int tries = 0; tries < SPAWN_TRIES; ++tries) {
        x = PickXFullWidthSoftAvoid(w);
        if (IsFarEnoughFromOthers(x, y)) break;
    }
    it.baseX = x;
    it.rt->setAnchoredPosition({x, y});
    it.noiseSeed = rng.range(0.f, 999.f);
    it.noisePhase = rng.range(0.f, 999.f);
    it.t = 0.f;
    // Made transparent before activation, so a pooled item does not reappear with its previous
    // opacity.
    it.img->setAlpha(0.f);
    it.go->setActive(true);
    alive_.push_back(it);
}

MenuBackdropDriftFX::FxItem MenuBackdropDriftFX::GetFromPool() {
    if (!pool_.empty()) {
        FxItem it = pool_.back();
        pool_.pop_back();
        return it;
    }
    engine::Object& o = app().createObject("BackdropItem", &area->object());
    FxItem it;
    it.go = &o;
    it.rt = &o.addComponent<engine::RectTransform>();
    it.rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    it.rt->setPivot({0.5f, 0.5f});
    it.img = &o.addComponent<engine::Image>();
    it.img->preserveAspect = true;
    it.img->raycastTarget = false;
    o.setActive(false);
    return it;
}

void MenuBackdropDriftFX::RecycleAt(std::size_t index) {
    FxItem it = alive_[index];
    alive_.erase(alive_.begin() + static_cast<std::ptrdiff_t>(index));
    it.go->setActive(false);
    pool_.push_back(it);
}
