/*
 * Keeps one child object per non-null sprite and moves each along its own heading inside an area
 * centred on local zero. RebuildFromSprites creates the children and fills spawned_ and states_
 * side by side, so an index means the same item in both; update then advances the states. The
 * states hold raw pointers to the children, while spawned_ holds the references that tell whether
 * a child still exists, so CleanupDeadReferences has to run before update uses a state.
 */
#include "game/effects/bg_floating_items.h"

#include <algorithm>
#include <string>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace {
constexpr float kMinAutoSide = 10.f;
constexpr float kSpeedStep = 2.f;
constexpr int kWorldOrder = -100;

// Scales v to length 1, or returns the fallback when the length is zero, which avoids a division
// by zero: {3, 4} becomes {0.6, 0.8}.
engine::Vec2 unitOr(engine::Vec2 v, engine::Vec2 fallback) {
    const float l = v.length();
    return l > 0.f ? v * (1.f / l) : fallback;
}
}  // namespace

void BgFloatingItems::onCreate() {
    rectRoot_ = getComponent<engine::RectTransform>();
    if (spawned_.empty() && !sprites.empty()) RebuildFromSprites();
}

// Re-enabling keeps the surviving items and their positions, and rebuilds only when none are left,
// for instance after onDisable destroyed them. ApplyScale draws a new random factor here, so kept
// items can change size.
void BgFloatingItems::onEnable() {
    CleanupDeadReferences();
    if ((spawned_.empty() || states_.empty()) && !sprites.empty()) {
        RebuildFromSprites();
        return;
    }
    for (ItemState& s : states_) {
        ApplyOpacity(s);
        ApplyScale(s);
    }
}

void BgFloatingItems::onDisable() {
    if (destroySpawnedOnDisable && !isQuitting_) DestroyAll();
}

bool BgFloatingItems::UseUIAuto() const {
    return getComponent<engine::RectTransform>() || object().getComponentInParent<engine::Canvas>();
}

engine::Vec2 BgFloatingItems::GetAreaSize() {
    if (autoAreaFromRect) {
        if (!rectRoot_) rectRoot_ = getComponent<engine::RectTransform>();
        if (rectRoot_) {
            const engine::Rect r = rectRoot_->rect();
            // A rectangle with a side of 10 or less counts as having no usable size, and the
            // fallback is used instead.
            if (r.width > kMinAutoSide && r.height > kMinAutoSide) return r.size();
        }
    }
    return areaSizeFallback;
}

void BgFloatingItems::DestroyAll() {
    for (const auto& ref : spawned_)
        if (engine::Object* o = ref.get(); o && !o->destroyed()) app().destroy(*o);
    spawned_.clear();
    states_.clear();
}

void BgFloatingItems::RebuildFromSprites() {
    DestroyAll();
    if (sprites.empty()) return;
    const bool ui = UseUIAuto();
    const engine::Vec2 area = GetAreaSize();
    engine::Random& rng = engine::Random::shared();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const engine::SpritePtr& sprite = sprites[i];
        if (!sprite) continue;
        engine::Object& o = app().createObject("BgFloat_" + sprite->name() + "_" + std::to_string(i), &object());
        ItemState s;
        s.t = &o;
        s.isUI = ui;
        if (ui) {
            auto& rt = o.addComponent<engine::RectTransform>();
            rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt.setPivot({0.5f, 0.5f});
            rt.setSizeDelta(sprite->rect().size());
            s.graphic = &o.addComponent<engine::Image>();
            s.graphic->sprite = sprite;
            s.graphic->raycastTarget = false;
        } else {
            s.spriteRenderer = &o.addComponent<engine::SpriteRenderer>();
            s.spriteRenderer->sprite = sprite;
            s.spriteRenderer->sortingOrder = kWorldOrder;
        }
        spawned_.push_back(o.ref());
        s.dir = unitOr(rng.insideUnitCircle(), {1.f, 0.f});
        s.speed = rng.range(speedRange.x, speedRange.y);
        s.nextDirChange = rng.range(directionChangeInterval.x, directionChangeInterval.y);
        s.rotSpeed = rng.range(rotationSpeedRange.x, rotationSpeedRange.y);
        ApplyOpacity(s);
        ApplyScale(s);
        // Items start inside the area itself, without the wrap margin: a width of 1600 gives x
        // from -800 to 800.
        const float x = rng.range(-area.x * 0.5f, area.x * 0.5f);
        const float y = rng.range(-area.y * 0.5f, area.y * 0.5f);
        o.transform().setLocalPosition({x, y, o.transform().localPosition().z});
        states_.push_back(s);
    }
}

void BgFloatingItems::ApplyOpacity(ItemState& s) {
    if (s.graphic) s.graphic->setAlpha(opacity);
    if (s.spriteRenderer) s.spriteRenderer->color = s.spriteRenderer->color.withAlpha(opacity);
}

void BgFloatingItems::ApplyScale(ItemState& s) {
    float k = 1.f;
    // With spriteScale 1.2 and scaleRandomness 0.1, k lies between 0.9 and 1.1, so the final scale
    // is between 1.08 and 1.32.
    if (scaleRandomness > 0.f) k = engine::Random::shared().range(1.f - scaleRandomness, 1.f + scaleRandomness);
    const float v = spriteScale * k;
    s.t->transform().setLocalScale({v, v, v});
}

// Drops entries whose object is gone from both lists together, so their indices keep matching.
// Where the lists differ in length, the surplus at the end goes too.
void BgFloatingItems::CleanupDeadReferences() {
    const bool anyDead = spawned_.size() != states_.size() ||
                         std::any_of(spawned_.begin(), spawned_.end(), [](const engine::Ref<engine::Object>& r) {
                             return !r.get() || r.get()->destroyed();
                         });
    if (!anyDead) return;
    std::vector<ItemState> keptStates;
    std::vector<engine::Ref<engine::Object>> keptObjects;
    for (std::size_t i = 0; i < spawned_.size() && i < states_.size(); ++i) {
        engine::Object* o = spawned_[i].get();
        if (!o || o->destroyed()) continue;
        keptStates.push_back(states_[i]);
        keptObjects.push_back(spawned_[i]);
    }
    states_ = std::move(keptStates);
    spawned_ = std::move(keptObjects);
}

void BgFloatingItems::update(float) {
    if (states_.empty()) return;
    CleanupDeadReferences();
    if (states_.empty()) return;
    const float dt = time().deltaTime;
    const engine::Vec2 area = GetAreaSize();
    const float bx = area.x * 0.5f + wrapMargin, by = area.y * 0.5f + wrapMargin;
    engine::Random& rng = engine::Random::shared();
    for (ItemState& s : states_) {
        s.nextDirChange -= dt;
        if (s.nextDirChange <= 0.f) {
            s.nextDirChange = rng.range(directionChangeInterval.x, directionChangeInterval.y);
            const engine::Vec2 d = unitOr(rng.insideUnitCircle(), {0.f, 1.f});
            // Turns part of the way towards d and restores unit length, so speed alone sets the
            // pace. From {1, 0} towards {0, 1} at strength 0.25 the blend is {0.75, 0.25}, about
            // {0.95, 0.32} once normalised. Opposite directions can cancel to zero, hence the
            // fallback.
            s.dir = unitOr(s.dir + (d - s.dir) * std::clamp(wanderStrength, 0.f, 1.f), {1.f, 0.f});
            s.speed = std::clamp(s.speed + rng.range(-kSpeedStep, kSpeedStep), speedRange.x, speedRange.y);
        }
        engine::Transform& t = s.t->transform();
        engine::Vec3 p = t.localPosition();
        p.x += s.dir.x * s.speed * dt;
        p.y += s.dir.y * s.speed * dt;
        // An item beyond one edge reappears exactly on the opposite one, and the strict comparison
        // keeps it from wrapping straight back. Width 1600 with margin 150 gives bx 950, so x 951
        // becomes -950.
        if (p.x < -bx)
            p.x = bx;
        else if (p.x > bx)
            p.x = -bx;
        if (p.y < -by)
            p.y = by;
        else if (p.y > by)
            p.y = -by;
        t.setLocalPosition(p);
        if (enableRotation) t.setLocalRotationZ(t.localRotationZ() + s.rotSpeed * dt);
    }
}
