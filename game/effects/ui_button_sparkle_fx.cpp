/*
 * Emits dots at a steady rate and moves them between two lists: alive_ holds those being animated,
 * pool_ the inactive ones waiting for reuse. Each update first ages and retires the living dots,
 * then turns elapsed time into births. Stopping ends only the births, so dots already out finish
 * their lives.
 */
#include "game/effects/ui_button_sparkle_fx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"

namespace {
// Initial room only; maxAlive may go up to 512, in which case the lists grow.
constexpr int kReserve = 256;
constexpr int kDotSize = 32;

// Takes the two ends in either order.
float rangeOf(engine::Vec2 r, engine::Random& rng) {
    const float lo = std::min(r.x, r.y), hi = std::max(r.x, r.y);
    return lo + (hi - lo) * rng.value();
}
}  // namespace

engine::AnimationCurve UIButtonSparkleFX::defaultAlphaCurve() {
    return engine::AnimationCurve::easeInOut(0.f, 1.f, 1.f, 0.f);
}

// Painted on the first call and shared by every instance afterwards.
const engine::SpritePtr& UIButtonSparkleFX::dotSprite() {
    static const engine::SpritePtr dot = [] {
        auto tex =
            engine::Texture2D::create(kDotSize, kDotSize, engine::TextureFilter::Point, engine::TextureWrap::Clamp);
        // For 32 pixels the centre is 15.5 and the radius 13.95, which leaves a thin transparent
        // margin around the disc.
        const float c = (kDotSize - 1) * 0.5f, r = 0.45f * (kDotSize - 1);
        for (int y = 0; y < kDotSize; ++y)
            for (int x = 0; x < kDotSize; ++x) {
                const float dx = x - c, dy = y - c;
                tex->setPixel(x, y, dx * dx + dy * dy <= r * r ? engine::Color::white() : engine::Color{1, 1, 1, 0});
            }
        tex->apply();
        return engine::Sprite::create(tex, {0, 0, static_cast<float>(kDotSize), static_cast<float>(kDotSize)});
    }();
    return dot;
}

void UIButtonSparkleFX::onCreate() {
    alive_.reserve(kReserve);
    pool_.reserve(kReserve);
    self_ = getComponent<engine::RectTransform>();
    if (!self_) {
        engine::logWarning("UIButtonSparkleFX must sit on an interface element (", name(), "); switched off");
        setEnabled(false);
        return;
    }
    if (!self_->canvas()) engine::logWarning("UIButtonSparkleFX: No Canvas found in parents. Effect won't render.");
    dotSprite();
    ensureAlphaCurveIsVisible();
}

// A curve with no keys, or with all its key values near zero, would leave the dots invisible, so
// the default replaces it. This is checked at creation only.
void UIButtonSparkleFX::ensureAlphaCurveIsVisible() {
    const auto& keys = alphaOverLife.keys();
    const bool flat =
        std::all_of(keys.begin(), keys.end(), [](const engine::Keyframe& k) { return std::fabs(k.value) <= 0.0001f; });
    if (keys.empty() || flat) alphaOverLife = defaultAlphaCurve();
}

void UIButtonSparkleFX::update(float) {
    if (!self_) return;
    const float dt = time().unscaledDeltaTime;
    // Runs before the births, so a new dot is not aged in the frame it appears.
    step(dt);
    if (!playing_) return;
    // The fraction carries over: at rate 70 and 1/60 s a frame adds about 1.17, giving one birth
    // and leaving 0.17.
    accum_ += dt * rate;
    const int n = static_cast<int>(std::floor(accum_));
    if (n < 1) return;
    // The whole count is taken off even if the cap blocks some births, so no backlog bursts out
    // later.
    accum_ -= static_cast<float>(n);
    const std::size_t cap = static_cast<std::size_t>(std::clamp(maxAlive, 8, 512));
    for (int i = 0; i < n && alive_.size() < cap; ++i) spawnOne();
}

void UIButtonSparkleFX::step(float dt) {
    // Goes backwards because erasing shifts later entries down, and those have been handled
    // already.
    for (std::size_t k = alive_.size(); k-- > 0;) {
        Particle& p = alive_[k];
        p.age += dt;
        // A lifetime of practically zero counts as finished and avoids the division.
        const float t = p.life <= 0.0001f ? 1.f : std::clamp(p.age / p.life, 0.f, 1.f);
        p.rt->setAnchoredPosition(p.rt->anchoredPosition() + p.vel * dt);
        p.img->setColor(p.baseColor.withAlpha(p.baseColor.a * alphaOverLife.evaluate(t)));
        // Example: start size 5 with shrink 0.35 ends at 3.25.
        const float s = std::max(0.01f, p.startSize * (1.f - t * shrinkOverLife));
        p.rt->setSizeDelta({s, s});
        if (p.age >= p.life) {
            p.rt->object().setActive(false);
            // p refers into alive_, so it must be copied to the pool before the erase.
            pool_.push_back(p);
            alive_.erase(alive_.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

UIButtonSparkleFX::Particle UIButtonSparkleFX::makeParticle() {
    engine::Object& o = app().createObject("Spark", &object());
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.setPivot({0.5f, 0.5f});
    auto& img = o.addComponent<engine::Image>();
    img.sprite = dotSprite();
    img.preserveAspect = true;
    // Dots lie around and over the element and must not catch the pointer meant for it.
    img.raycastTarget = false;
    Particle p;
    p.rt = &rt;
    p.img = &img;
    return p;
}

void UIButtonSparkleFX::spawnOne() {
    Particle p;
    if (!pool_.empty()) {
        p = pool_.back();
        pool_.pop_back();
    } else {
        p = makeParticle();
    }
    p.age = 0.f;
    engine::Random& rng = engine::Random::shared();
    p.life = rangeOf(lifetimeRange, rng);
    p.startSize = rangeOf(sizeRange, rng);
    p.baseColor = color;
    const float theta = rng.value() * 2.f * std::numbers::pi_v<float>;
    const float c = std::cos(theta), s = std::sin(theta);
    const engine::Rect r = self_->rect();
    // Distance from the centre to the rectangle's border along theta. For 200 by 60 it is 100
    // straight right, 30 straight up and about 42 at 45 degrees. The small floor keeps axis
    // directions from dividing by zero.
    const float edge = std::min((r.width * 0.5f) / std::max(std::fabs(c), 0.0001f),
                                (r.height * 0.5f) / std::max(std::fabs(s), 0.0001f));
    const float dist = radius + edge;
    const engine::Vec2 j = rng.insideUnitCircle();
    // The dot's anchors sit at the element's centre, so its position is measured from there
    // whatever the element's pivot.
    p.rt->setAnchoredPosition({c * dist + j.x * jitter, s * dist + j.y * jitter});
    p.rt->setSizeDelta({p.startSize, p.startSize});
    // The factor averages 1: with randomness 0.5 it runs from 0.5 to 1.5, so a drift speed of 18
    // gives 9 to 27.
    const float v = driftSpeed * ((1.f - driftRandomness) + 2.f * driftRandomness * rng.value());
    const engine::Vec2 q = rng.insideUnitCircle();
    // Mostly outwards, with a random push of up to a quarter of the speed in any direction.
    p.vel = engine::Vec2{c, s} * v + q * (v * 0.25f);
    if (bringToFront) p.rt->object().transform().setAsLastSibling();
    // A reused dot still has the colour it faded out with, so this is reset before it is shown.
    p.img->setColor(p.baseColor.withAlpha(p.baseColor.a * alphaOverLife.evaluate(0.f)));
    p.rt->object().setActive(true);
    alive_.push_back(p);
}
