/*
 * Runs a tree's strikes from the hit to the felling. HitTree either starts Swing, which shows an
 * axe and lands its damage after a short wait, or, for an auto mouse striking during a swing,
 * applies the damage at once. Both paths go through CalculateHitDamage and ApplyDamage, and reach
 * DestroyTree when the health is used up. DestroyTree throws the logs, refills the health and
 * hands the tree back, so the same object can stand again. Sound slots, damage numbers and the
 * count of swings in flight are static, so a disabled tree has to give back its slots and
 * unfinished swings.
 */
#include "game/gathering/zq_tree_chop_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/label.h"
#include "game/gathering/number_text.h"
#include "game/gathering/zq_log_fly_controller.h"
#include "game/player_data/player_data.h"

using engine::Vec3;

namespace {

// The engine draws in 2D, so the left axe is a mirrored sprite; a tilt seen in the mirror turns
// the other way, which is what a half turn about the vertical axis does to the right axe's tilt.
float axeTilt(bool left, float degrees) { return left ? -degrees : degrees; }

void setShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

// The floor of 1 keeps a zero or negative statistic from making a tree that starts out felled, and
// keeps the divisor in UpdateTreeSprite above zero.
float ZQ_TreeChopController::readHealth(PlayerStat stat) { return std::max(1.f, PlayerData::GetFloat(stat)); }

int ZQ_TreeChopController::activeDamageTextCount() {
    std::erase_if(activeDamageTexts_, [](const engine::Ref<engine::Object>& r) { return !r; });
    return static_cast<int>(activeDamageTexts_.size());
}

void ZQ_TreeChopController::onCreate() {
    audioSource = getComponent<engine::AudioSource>();
    // The rest poses are taken before any swing has moved or scaled an axe; Swing and ResetVisuals
    // both return to them.
    if (axeLeft) leftRest_ = {axeLeft->transform().localScale(), axeLeft->transform().localPosition()};
    if (axeRight) rightRest_ = {axeRight->transform().localScale(), axeRight->transform().localPosition()};
    HideAxes();
    currentHealth_ = readHealth(treeHealthStat);
    hitFromRight_ = engine::Random::shared().value() > 0.5f;
    ShowHealthyLook();
    if (!axeSprites.empty()) {
        const int last = static_cast<int>(axeSprites.size()) - 1;
        // The statistic is floored and clamped to the list: with three sprites, 1.9 picks index 1
        // and 7 picks index 2.
        const int i =
            std::clamp(engine::math::saturateToInt(std::floor(PlayerData::GetFloat(PlayerStat::AxeIndex))), 0, last);
        if (axeLeftSpriteRenderer) axeLeftSpriteRenderer->sprite = axeSprites[i];
        if (axeRightSpriteRenderer) axeRightSpriteRenderer->sprite = axeSprites[i];
    }
}

void ZQ_TreeChopController::onEnable() {
    // Full health is whatever health the tree holds when it is enabled, so a felled tree must be
    // refilled before it is handed back; DestroyTree does so.
    maxHealth_ = currentHealth_;
    if (treeObject) treeObject->transform().setLocalScale(Vec3::one());
    if (axeLeft) axeLeft->transform().setLocalScale(leftRest_.scale);
    if (axeRight) axeRight->transform().setLocalScale(rightRest_.scale);
}

void ZQ_TreeChopController::onDisable() {
    // A swing under way ends here: its damage never lands on a pooled tree.
    stopAllRoutines();
    HideAxes();
    // Completing a tween jumps to its end values, so this comes before ResetVisuals, which then
    // overwrites them with the rest pose. In the other order a tree could return to the field
    // tilted.
    CompleteAllTweens();
    ReleaseHeldSoundSlots();
    isChopping_ = false;
    ResetVisuals();
}

// The slot count is static and outlives the tree. After onDisable has released the slots, this
// call subtracts zero.
void ZQ_TreeChopController::onDestroy() { ReleaseHeldSoundSlots(); }

void ZQ_TreeChopController::CompleteAxeTweens(int side) {
    axeTurn_[side].complete();
    axeGrow_[side].complete();
}

void ZQ_TreeChopController::CompleteAllTweens() {
    CompleteAxeTweens(0);
    CompleteAxeTweens(1);
    treeHit_.complete();
}

void ZQ_TreeChopController::ResetVisuals() {
    if (treeObject) {
        treeObject->transform().setLocalScale(Vec3::one());
        treeObject->transform().setLocalRotationZ(0.f);
    }
    if (axeLeft) axeLeft->transform().setLocalScale(leftRest_.scale);
    if (axeRight) axeRight->transform().setLocalScale(rightRest_.scale);
}

void ZQ_TreeChopController::SetSpawnManager(ZQ_SpawnManager& manager) { spawnManager_ = &manager; }

void ZQ_TreeChopController::SetTreeType(ZQ_SpawnManager::TreePrefabData& type) {
    // The type is kept as an index into the manager's treeTypes, not as a pointer. SetSpawnManager
    // must come first: without a manager the index is -1, and a felled tree is then only switched
    // off.
    treeTypeIndex_ = spawnManager_ ? spawnManager_->indexOf(type) : -1;
}

bool ZQ_TreeChopController::standing() const { return isActiveAndEnabled(); }

void ZQ_TreeChopController::HideAxes() {
    setShown(axeLeft, false);
    setShown(axeRight, false);
}

void ZQ_TreeChopController::ShowHealthyLook() {
    if (!treeSpriteRenderer || treeSprites.empty()) return;
    int i = 0;
    // A statistic below 1, or none at all, leaves the first sprite; from 1 upwards any of the
    // healthy looks may be drawn.
    if (TreeRandomSprite && PlayerData::Get(*TreeRandomSprite) >= 1.0)
        i = engine::Random::shared().range(0, static_cast<int>(treeSprites.size()));
    treeSpriteRenderer->sprite = treeSprites[i];
}

void ZQ_TreeChopController::HitTree(float overrideDamage, HitSource source) {
    // A felled or pooled tree takes no strike: two colliders of one tree in one query, or a kill
    // earlier in the same list, must not fell it (and hand it back) twice.
    if (!standing()) return;
    // Written as a negated comparison so that NaN, like zero or a negative damage, also falls back
    // to the axe's strength.
    if (!(overrideDamage > 0.f)) overrideDamage = PlayerData::GetFloat(PlayerStat::AxeStrength);
    // Only an auto mouse skips the swing while one is running; a player's strike starts a Swing of
    // its own each time.
    if (source == HitSource::AutoMouse && isChopping_)
        ApplyImmediateDamage(overrideDamage, source);
    else
        startRoutine(Swing(overrideDamage, source));
    // Only a tree still standing sounds; a pooled one would hold its sound slot for nothing.
    if (standing()) PlayRandomSound(source);
}

ZQ_TreeChopController::HitResult ZQ_TreeChopController::CalculateHitDamage(float baseDamage) {
    float base = baseDamage;
    if (!(base > 0.f)) base = PlayerData::GetFloat(PlayerStat::AxeStrength);
    // With no strength either, the strike still runs its course but takes off nothing and is never
    // critical.
    if (!(base > 0.f)) return {0.f, false};
    float chance = PlayerData::GetFloat(PlayerStat::AxeCriticalChance) + PlayerData::GetFloat(PlayerStat::TotalChance);
    if (PlayerData::Get(PlayerStat::CloverEnable) != 0.0) chance += PlayerData::GetFloat(PlayerStat::CloverBonusChance);
    float mult = std::max(1.f, PlayerData::GetFloat(PlayerStat::AxeCriticalDamage));
    if (PlayerData::GetFloat(PlayerStat::RainbowEnable) > 0.f) {
        const float r = std::max(1.f, PlayerData::GetFloat(PlayerStat::RainbowStrength));
        base *= r;
        chance *= r;
        mult *= r;
    }
    // Capped after the rainbow factor, so that no mix of bonuses makes every hit critical: 70 *
    // 1.5 = 105 becomes 95.
    chance = std::min(chance, 95.f);
    const bool critical = engine::Random::shared().range(0.f, 100.f) < chance;
    return {critical ? mult * base : base, critical};
}

engine::Routine ZQ_TreeChopController::Swing(float damage, HitSource source) {
    // Counted until the damage has landed or the swing was cut short (its frame is destroyed).
    struct InFlight {
        bool landed = false;
        InFlight() { ++swingsInFlight_; }
        ~InFlight() { land(); }
        // The flag makes this count once per swing, whether it is called by hand, by the
        // destructor or by both.
        void land() {
            if (!landed) --swingsInFlight_;
            landed = true;
        }
    } inFlight;
    isChopping_ = true;
    auto& rng = engine::Random::shared();
    const float duration = rng.range(axeRotateDurationRange.x, axeRotateDurationRange.y);
    const float startAngle = rng.range(axeStartAngleRange.x, axeStartAngleRange.y);
    const float hitAngle = rng.range(axeHitAngleRange.x, axeHitAngleRange.y);
    const float grow = rng.range(axeScaleRange.x, axeScaleRange.y);
    const float yShift = rng.range(axeYOffsetRange.x, axeYOffsetRange.y);

    // The side was drawn earlier, in onCreate or by the swing before, and is drawn again once this
    // swing has landed.
    const bool left = !hitFromRight_;
    engine::Ref<engine::Object> axe = left ? axeLeft : axeRight;
    setShown(left ? axeRight : axeLeft, false);
    const int side = left ? 0 : 1;
    // Earlier tweens are finished before new ones start, so the axe and the tree do not begin from
    // a half-played pose.
    treeHit_.complete();
    CompleteAxeTweens(side);
    if (axe) {
        setShown(axe, true);
        const AxeRest& rest = left ? leftRest_ : rightRest_;
        engine::Transform& t = axe->transform();
        t.setLocalScale(rest.scale);
        // Set from the rest position each time, so the random vertical shifts of successive swings
        // do not add up.
        t.setLocalPosition(rest.position + Vec3{0.f, yShift, 0.f});
        t.setLocalRotationZ(axeTilt(left, startAngle));
        axeTurn_[side] =
            engine::tween::localRotateZ(*axe, axeTilt(left, hitAngle), duration).ease(engine::Ease::OutQuad);
        axeGrow_[side] = engine::tween::scaleTo(*axe, rest.scale * grow, 0.09f).loops(2, engine::Loop::Yoyo);
    }

    co_await engine::wait(duration);

    setShown(axe, false);
    hitFromRight_ = rng.value() > 0.5f;
    // Critical chance and rainbow are read when the axe lands, not when the strike began; the base
    // damage was already fixed in HitTree.
    const HitResult hit = CalculateHitDamage(damage);
    ApplyDamage(hit.damage, hit.critical);
    if (hit.critical)
        PlayCriticalHitTween(axe.get(), side);
    else
        PlayNormalHitTween();
    if (currentHealth_ <= 0.f) {
        // The logs are thrown in here, before the swing stops counting as in flight, so code
        // waiting for swingsInFlight to reach zero finds them already made.
        DestroyTree(source);
        inFlight.land();
        co_return;
    }
    // The damage has landed, so the cooldown is not counted as in flight. isChopping_ stays true
    // until it ends, and auto mouse strikes in that time take the immediate path.
    inFlight.land();
    co_await engine::wait(hitCooldown);
    isChopping_ = false;
}

// Lands without an axe or a tree tween of its own. The swing under way keeps running and still
// lands its damage, unless this strike fells the tree and onDisable stops it.
void ZQ_TreeChopController::ApplyImmediateDamage(float damage, HitSource source) {
    const HitResult hit = CalculateHitDamage(damage);
    ApplyDamage(hit.damage, hit.critical);
    if (currentHealth_ <= 0.f) DestroyTree(source);
    HideAxes();
}

// Health may drop below zero here. The excess is lost, because DestroyTree assigns the new health
// instead of adding to it.
void ZQ_TreeChopController::ApplyDamage(float damage, bool critical) {
    currentHealth_ -= damage;
    SpawnDamageText(damage, critical);
    UpdateTreeSprite();
}

void ZQ_TreeChopController::SpawnDamageText(float damage, bool critical) {
    // Numbers destroyed with an earlier scene are dropped here, so they never fill the cap.
    if (!damageTextPrefab || activeDamageTextCount() >= MAX_DAMAGE_TEXTS) return;
    auto& rng = engine::Random::shared();
    const Vec3 at = transform().position() + Vec3{rng.range(-0.15f, 0.15f), damageTextOffset.y, 0.f};
    engine::Object& number = app().instantiate(damageTextPrefab, at);
    activeDamageTexts_.push_back(number.ref());
    auto* label = number.getComponentInChildren<engine::WorldLabel>();
    if (!label) {
        engine::logWarning("ZQ_TreeChopController: damage number template '", damageTextPrefab.name,
                           "' has no world label");
        // This number gets no tween and so no completion callback to remove it; it is dropped from
        // the list here so that it does not take up room under the cap.
        app().destroy(number);
        std::erase(activeDamageTexts_, number.ref());
        return;
    }
    label->setText(FormatGeneralFloat(damage));
    label->setColor(critical ? engine::Color::red() : engine::Color::white());
    label->setFontStyle(engine::FontStyle::Bold);
    label->setOutlineColor(engine::Color::black().withAlpha(critical ? 0.85f : 0.7f));
    label->setOutlineWidth(critical ? 0.23f : 0.18f);
    label->sortingLayerName = "UI";
    label->sortingOrder = 100;

    number.transform().setLocalScale({0.f, 0.f, 0.f});
    auto& tweens = engine::TweenManager::of(app());
    engine::Sequence seq = tweens.sequence(number);
    seq.append(engine::tween::scaleTo(number, critical ? 1.14f : 1.08f, 0.12f).ease(engine::Ease::OutBack));
    seq.join(engine::tween::moveY(number, at.y + (critical ? 0.85f : 0.75f), critical ? 0.3f : 0.25f)
                 .ease(engine::Ease::OutCubic));
    seq.appendInterval(critical ? 0.2f : 0.18f);
    seq.append(engine::tween::fade(*label, 0.f, 0.2f));
    // Captures a reference instead of the object itself, since the number may be gone before the
    // sequence ends. The list entry goes first, while the reference still matches it.
    seq.onComplete([ref = number.ref()] {
        std::erase(activeDamageTexts_, ref);
        if (ref) ref->app().destroy(*ref);
    });
}

void ZQ_TreeChopController::UpdateTreeSprite() {
    // Of 100 health, 70 left shows the first damaged look, 50 the second and 20 the third; a ratio
    // below zero also gives the third. A look without a sprite leaves the current one in place.
    const float ratio = currentHealth_ / maxHealth_;
    engine::logInfo(ratio);
    if (!treeSpriteRenderer) return;
    const engine::SpritePtr& look = ratio > 0.66f   ? oneDamageSprite
                                    : ratio > 0.33f ? twoDamageSprite
                                                    : thereDamageSprite;
    if (look) treeSpriteRenderer->sprite = look;
}

void ZQ_TreeChopController::PlayNormalHitTween() {
    if (!treeObject) return;
    treeHit_.complete();
    engine::Sequence seq = engine::TweenManager::of(app()).sequence(*treeObject);
    treeHit_ = seq;
    seq.append(engine::tween::punchScale(*treeObject, {0.07f, 0.07f, 0.07f}, 0.14f, 6, 0.75f));
    // Two yoyo loops lead the tilt out and back, so the tree ends at the angle it started from.
    seq.join(engine::tween::localRotateZ(*treeObject, engine::Random::shared().range(-2.f, 2.f), 0.12f)
                 .loops(2, engine::Loop::Yoyo));
}

void ZQ_TreeChopController::PlayCriticalHitTween(engine::Object* axe, int side) {
    if (!treeObject) return;
    treeHit_.complete();
    // The axe's own turn and growth are finished first, as they would otherwise write the same
    // scale as the punch below.
    CompleteAxeTweens(side);
    engine::Sequence seq = engine::TweenManager::of(app()).sequence(*treeObject);
    treeHit_ = seq;
    seq.appendInterval(0.03f);
    seq.append(engine::tween::shakePosition(*treeObject, {0.22f, 0.22f, 0.f}, 0.22f, 22, 90.f, true, false));
    seq.join(engine::tween::punchScale(*treeObject, {0.18f, 0.18f, 0.18f}, 0.24f, 10, 0.65f));
    if (axe) seq.join(engine::tween::punchScale(*axe, {0.14f, 0.14f, 0.14f}, 0.18f, 8, 0.8f));
    seq.join(engine::tween::localRotateZ(*treeObject, engine::Random::shared().range(-6.f, 6.f), 0.18f)
                 .loops(2, engine::Loop::Yoyo));
}

void ZQ_TreeChopController::PlayRandomSound(HitSource source) {
    if (sounds.empty()) return;
    // The cap holds back auto mice only. A player's chop always gets through, but takes a slot too
    // and so silences the mice until it is released.
    if (source == HitSource::AutoMouse && activeHitSounds_ >= MAX_HIT_SOUNDS) return;
    ++activeHitSounds_;
    ++heldSoundSlots_;
    const engine::AudioClipPtr& clip = sounds[engine::Random::shared().range(0, static_cast<int>(sounds.size()))];
    if (audioSource && clip) {
        audioSource->setClip(clip);
        audioSource->setVolume(source == HitSource::AutoMouse ? autoMouseHitVolume : playerHitVolume);
        audioSource->setPlaybackTime(0.f);
        audioSource->play();
    }
    // A missing clip gives its slot back after a delay of zero, so an empty entry in the list
    // cannot block later sounds.
    invoke("ReleaseSoundSlot", clip ? clip->length() : 0.f, [this] { ReleaseSoundSlot(); });
}

void ZQ_TreeChopController::ReleaseSoundSlot() {
    if (heldSoundSlots_ <= 0) return;
    --heldSoundSlots_;
    activeHitSounds_ = std::max(0, activeHitSounds_ - 1);
}

void ZQ_TreeChopController::ReleaseHeldSoundSlots() {
    // Exactly what this tree took: the pending releases are cancelled and done here instead.
    cancelInvoke("ReleaseSoundSlot");
    activeHitSounds_ = std::max(0, activeHitSounds_ - heldSoundSlots_);
    heldSoundSlots_ = 0;
}

// The order matters. Logs are thrown while the tree is still at the spot where it fell, and health
// is refilled before the hand-back, because the manager may stand the tree up again at once and
// onEnable copies the health into maxHealth_.
void ZQ_TreeChopController::DestroyTree(HitSource source) {
    HideAxes();
    SpawnWood(source);
    currentHealth_ = readHealth(treeHealthStat);
    isChopping_ = false;
    ZQ_SpawnManager* manager = spawnManager_.get();
    if (manager && treeTypeIndex_ >= 0 && treeTypeIndex_ < static_cast<int>(manager->treeTypes.size()))
        manager->DespawnTree(object(), manager->treeTypes[treeTypeIndex_]);
    else
        object().setActive(false);
    ShowHealthyLook();
}

// Spreads the units over at most maxVisual logs and rounds each log's value up: 12 units with a
// cap of 5 give 5 logs of 3. An auto mouse keeps 30 percent of the logs, rounded up, at the same
// value each: here 2 logs of 3, drawn at 0.7 size.
ZQ_TreeChopController::WoodYield ZQ_TreeChopController::SplitWood(int totalUnits, int maxVisual, HitSource source) {
    if (totalUnits < 1) return {};
    // No setting may leave a felled tree without a log to carry its wood.
    const int cap = std::max(1, maxVisual);
    WoodYield y;
    y.logs = std::min(totalUnits, cap);
    y.value = engine::math::saturateToInt(std::ceil(static_cast<float>(totalUnits) / static_cast<float>(y.logs)));
    if (source == HitSource::AutoMouse) {
        y.logs = engine::math::saturateToInt(std::ceil(static_cast<float>(y.logs) * 0.3f));
        y.scale = 0.7f;
    }
    return y;
}

void ZQ_TreeChopController::SpawnWood(HitSource source) {
    if (!woodPrefab) return;
    const int base = engine::math::saturateToInt(std::floor(PlayerData::GetFloat(WoodDropCount)));
    if (base < 1) return;
    const float chance = std::clamp(PlayerData::GetFloat(ExtraWoodChance), 0.f, 100.f);
    const int extra = engine::math::saturateToInt(std::floor(PlayerData::GetFloat(ExtraWoodAmount)));
    int total = base;
    if (extra >= 1 && engine::Random::shared().range(0.f, 100.f) < chance)
        total = engine::math::saturateToInt(static_cast<double>(base) + extra);
    const WoodYield y = SplitWood(total, maxVisualWood, source);
    const Vec3 at = transform().position();
    for (int i = 0; i < y.logs; ++i) {
        engine::Object& log = app().instantiate(woodPrefab, at + engine::Random::shared().insideUnitSphere());
        if (auto* fly = log.getComponent<ZQ_LogFlyController>()) fly->Init(y.value, y.scale);
    }
}
