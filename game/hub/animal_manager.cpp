/*
 * Moves an animal about its island and turns its products into player statistics. The wander
 * routine alternates walking and sleeping, while ProduceProduct sends a product flying to the
 * tagged target. Each product is counted in inFlight_ while it flies and in pendingAdds_ once it
 * has arrived, until creditLoop pays it out one unit at a time. Whatever is still in these two
 * counters is paid at once when the animal is destroyed or the application quits. The count of
 * playing sounds is shared by all animals.
 */
#include "game/hub/animal_manager.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_animator.h"
#include "engine/tween/tweens.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/hub/progress_bar_type.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

using namespace engine;

bool AnimalManager::hasIsland() const { return myIslandCollider_.get() != nullptr; }

void AnimalManager::onEnable() {
    UpdateText();
    // Deactivation stops the credit loop; units that arrived meanwhile are still owed.
    if (pendingAdds_ > 0) startRoutine(creditLoop());
}

void AnimalManager::start() {
    animator_ = getComponent<SpriteAnimator>();
    originalScale_ = transform().localScale();
    // Fetched before findIsland, which measures from this collider's center when there is one.
    myCollider_ = getComponent<Collider2D>();
    if (!findIsland()) {
        logError(name(), " could not find its island. Movement disabled.");
        return;
    }
    if (Object* target = app().findWithTag(productTargetTag)) {
        productTarget_ = target;
        targetOriginalScale_ = target->transform().localScale();
    }
    lookUpText();
    startRoutine(wander());
}

void AnimalManager::onDestroy() { creditOwed(); }

void AnimalManager::onApplicationQuit() { creditOwed(); }

// Pays flying and waiting products together: 3 in flight and 2 pending add 5. The counters are
// cleared first, so a quit followed by the destruction of the animal does not pay twice.
void AnimalManager::creditOwed() {
    const int owed = inFlight_ + pendingAdds_;
    inFlight_ = 0;
    pendingAdds_ = 0;
    if (owed > 0) PlayerData::Add(productStat, owed);
}

// Picks the nearest tagged collider, measured between centers, not edges. Tagged objects without a
// collider are skipped.
bool AnimalManager::findIsland() {
    const Vec2 from = myCollider_ ? myCollider_->bounds().center() : transform().position().xy();
    Collider2D* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Object* o : app().findAllWithTag(islandTag)) {
        Collider2D* c = o->getComponent<Collider2D>();
        if (!c) continue;
        const float d = Vec2::distance(c->bounds().center(), from);
        if (d < bestDistance) {  // strictly nearer: among equals the first found stays
            bestDistance = d;
            best = c;
        }
    }
    myIslandCollider_ = best;
    return best != nullptr;
}

Routine AnimalManager::wander() {
    for (;;) {
        const Vec3 target = pickTarget();
        setSleep(false);
        // Without speed the animal would stand "walking" for ever; it sleeps instead.
        while (speed > 0.f && Vec2::distance(transform().position().xy(), target.xy()) > 0.05f) {
            const Vec2 next = math::moveTowards(transform().position().xy(), target.xy(), speed * time().deltaTime);
            // Depth follows the height on the field, so z changes with every step and equals y.
            transform().setPosition({next.x, next.y, next.y});
            const Vec3 s = originalScale_;
            // The resting scale serves for walking right; for the left its x is negated. Starting
            // from originalScale_ keeps the mirroring from building up.
            transform().setLocalScale(target.x > next.x ? s : Vec3{-s.x, s.y, s.z});
            co_await nextFrame();
        }
        setSleep(true);
        co_await wait(sleepDuration);
    }
}

Vec3 AnimalManager::pickTarget() {
    const Vec3 here = transform().position();
    Collider2D* island = myIslandCollider_.get();
    if (!island) {
        logError(name(), " has no island collider!");
        return here;
    }
    const Bounds2D b = island->bounds();
    const Vec2 c = b.center(), e = b.extents();
    Random& random = Random::shared();
    // Draws points in the island's bounding box and keeps the first that lies inside the collider
    // itself and far enough away. The number of draws is bounded, since an island smaller than
    // minMoveDistance has no such point and the loop would never end.
    for (int i = 0; i < kMaxTargetDraws; ++i) {
        const Vec2 p{random.range(c.x - e.x, c.x + e.x), random.range(c.y - e.y, c.y + e.y)};
        if (island->overlapPoint(p) && Vec2::distance(p, here.xy()) >= minMoveDistance) return {p.x, p.y, here.z};
    }
    if (!warnedNoTarget_) {
        logWarning(name(), " found no walking target on its island in ", kMaxTargetDraws,
                   " tries (island smaller than minMoveDistance?); it stays where it is");
        warnedNoTarget_ = true;
    }
    return here;
}

void AnimalManager::setSleep(bool on) {
    if (SpriteAnimator* a = animator_.get()) a->setBool("Sleep", on);
}

// Pops the product up, flies it along an arc and counts it as arrived when the sequence completes.
// Without a template or a target nothing is made or counted.
void AnimalManager::ProduceProduct() {
    if (!productPrefab || !productTarget_) return;
    const Vec3 p = transform().position();
    const Vec3 start{p.x, p.y + 0.5f, -5.f};
    Object& product = app().instantiate(productPrefab, start);
    product.transform().setLocalEulerAngles({});
    product.transform().setLocalScale({0.f, 0.f, 0.f});

    Random& random = Random::shared();
    const int island = IslandInView();
    const bool skillTreeOpen = app().find("SkillCanvas") != nullptr;  // found only when active
    if (!productFlySounds.empty() && island == requiredIslandIndex && activeSoundCount < maxSimultaneousSounds &&
        !skillTreeOpen) {
        playProductionSound(
            productFlySounds[static_cast<std::size_t>(random.range(0, static_cast<int>(productFlySounds.size())))]);
    }

    // Where the target stands now; a target that moves later is not followed.
    const Vec3 target = targetWorldPosition(start.z);
    // The path's middle point is halfway to the target, raised by arcHeight: from y 0 to y 4 with
    // a height of 2, it lies at y 4.
    Vec3 mid = (start + target) * 0.5f;
    mid.y += arcHeight;
    const float turn = static_cast<float>(random.range(-360, 360));
    Sequence seq = tweens().sequence(product);
    seq.append(tween::scaleTo(product, baseScale, 0.12f).ease(Ease::OutBack));
    seq.append(tween::scaleTo(product, popScale, 0.08f));
    seq.append(tween::scaleTo(product, baseScale, 0.05f));
    seq.append(tween::path(product, {mid, target}, flyDuration, 10).ease(Ease::InOutCubic));
    seq.join(tween::rotateZ(product, turn, flyDuration, RotateMode::Full));
    // Counted as soon as the flight is set up, so creditOwed can pay for it if the animal goes
    // before it lands.
    ++inFlight_;
    seq.onComplete([self = Ref<AnimalManager>(this), done = Ref<Object>(product)] {
        // The product is destroyed before the animal is checked, so it does not stay behind at the
        // target when its animal is gone.
        if (Object* o = done.get()) o->app().destroy(*o);
        AnimalManager* a = self.get();
        if (!a) return;  // its owed products were credited when it went
        --a->inFlight_;
        // Switched off, the animal credits what arrived once it is back (onEnable).
        if (++a->pendingAdds_ == 1 && a->isActiveAndEnabled()) a->startRoutine(a->creditLoop());
    });
    UpdateText();
}

Vec3 AnimalManager::targetWorldPosition(float z) const {
    Object* t = productTarget_.get();
    if (!t) return transform().position();
    const RectTransform* rect = t->getComponent<RectTransform>();
    Camera* cam = Camera::main();
    if (rect && rect->canvas() && cam) {
        const Vec2 s = rect->screenRect().center();
        // A target on a canvas is placed in screen space, so its center is projected to the
        // product's depth. The camera wants a distance, not a z: product z -5 seen from camera z
        // -10 gives 5.
        const Vec3 w = cam->screenToWorldPoint({s.x, s.y, z - cam->transform().position().z});
        return {w.x, w.y, z};
    }
    return t->transform().position();
}

Routine AnimalManager::creditLoop() {
    while (pendingAdds_ > 0) {
        // Taken off before it is paid, with no wait in between, so creditOwed cannot pay the same
        // unit again if the animal goes during the delay below.
        --pendingAdds_;
        PlayerData::Add(productStat, 1);
        UpdateText();
        punch();
        co_await wait(uiAddDelay);
    }
}

void AnimalManager::lookUpText() {
    Object* o = app().findWithTag(productTextTag);
    if (!o) return;  // keeps what was found before
    Label* label = o->getComponent<Label>();
    // The resting scale is taken when a text is first found, not at every lookup: a lookup
    // during a punch would otherwise make the punched size the new rest.
    if (label && label != text_.get()) textOriginalScale_ = o->transform().localScale();
    text_ = label;
}

void AnimalManager::UpdateText() {
    lookUpText();
    if (Label* label = text_.get()) label->setText(NumberFormatter::Format(PlayerData::Get(productStat)));
}

void AnimalManager::punch() {
    if (Object* t = productTarget_.get()) {
        // Running tweens are killed and the resting scale restored before each punch; otherwise
        // quick arrivals would punch from an already swollen size and the target would drift from
        // its rest.
        tweens().kill(*t);
        t->transform().setLocalScale(targetOriginalScale_);
        tween::punchScale(*t, {0.15f, 0.15f, 0.15f}, 0.2f, 6, 0.6f);
    }
    if (Label* label = text_.get()) {
        Object& o = label->object();
        tweens().kill(o);
        o.transform().setLocalScale(textOriginalScale_);
        tween::punchScale(o, {0.25f, 0.25f, 0.25f}, 0.25f, 8, 0.6f);
    }
}

void AnimalManager::playProductionSound(const AudioClipPtr& clip) {
    // Returns before the count is raised, as no SoundSlot would be there to lower it again.
    if (!clip) return;
    ++activeSoundCount;
    // The sound lives on an object of its own, so it plays on when the product or the animal is
    // destroyed.
    Object& o = app().createObject("TempAudio");
    auto& source = o.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.setClip(clip);
    source.setOutputGroup(mixerGroup);
    source.setVolume(soundVolume);
    source.setPitch(Random::shared().range(0.95f, 1.05f));
    source.play();
    o.addComponent<SoundSlot>().playFor(clip->length());
}

void AnimalManager::SoundSlot::playFor(float seconds) {
    invoke("End", seconds, [this] { app().destroy(object()); });
}

// Lowered on destruction and not in the timer, so the slot also comes back when the sound object
// is removed before its clip has ended.
void AnimalManager::SoundSlot::onDestroy() { activeSoundCount = std::max(0, activeSoundCount - 1); }
