/*
 * Flies a felled tree's wood to its counter as one tweened sequence. Init stores the units and
 * size, makes sure the shared sound source exists and starts FlyToHUD, which finds the counter,
 * builds the jump and curve and leaves the rest to callbacks. Completion leads to Arrive, which
 * credits counter and run, pops the label, plays a sound and destroys the log; a kill before that
 * destroys it without credit. The target cache, sound source, sound limit and running pops are
 * static, so what one log leaves there decides how the next behaves.
 */
#include "game/gathering/zq_log_fly_controller.h"

#include <algorithm>

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_resource_hud_controller.h"

using engine::Vec3;

void ZQ_LogFlyController::Init(int amount, float scale) {
    value = amount;
    scaleMultiplier = scale;
    Ensure2DAudioSource();
    FlyToHUD();
}

// The first log to get here makes the source, so its sfxGroup also decides the output of later
// logs. The holder outlives scene changes; should it be destroyed anyway, the Ref goes empty and
// the next Init makes another.
void ZQ_LogFlyController::Ensure2DAudioSource() {
    if (sfx2DSource) return;
    engine::Object& holder = app().createObject("SFX_2D_Global");
    app().dontDestroyOnLoad(holder);
    auto& source = holder.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setLoop(false);
    source.setOutputGroup(sfxGroup);
    sfx2DSource = &source;
}

engine::RectTransform* ZQ_LogFlyController::findTarget() {
    engine::Ref<engine::RectTransform>& cached = cachedTargets_[targetTag];
    // An inactive target is searched for again, since another object may carry the tag by now; a
    // search without result leaves the old entry in place.
    if (!cached || !cached->object().activeInHierarchy()) {
        if (engine::Object* found = app().findWithTag(targetTag))
            if (auto* rect = found->getComponent<engine::RectTransform>()) cached = rect;
    }
    // An inactive counter found earlier still takes the log.
    return cached.get();
}

void ZQ_LogFlyController::FlyToHUD() {
    engine::RectTransform* target = findTarget();
    if (!target) {
        engine::logError("HUD Target bulunamadı: ", targetTag);
        app().destroy(object());
        return;
    }
    engine::Transform& self = transform();
    const Vec3 P = self.position();
    // A counter on a screen canvas sits at screen pixels; the log flies to the world point the
    // camera shows there, at the log's own depth.
    Vec3 T = target->transform().position();
    if (target->canvas())
        if (engine::Camera* cam = engine::Camera::main()) {
            // Depth is measured from the camera along z: with the camera at -10 and the log at 3
            // it is 13.
            const float depth = P.z - cam->transform().position().z;
            T = cam->screenToWorldPoint({T.x, T.y, depth});
        }
    T.z = P.z;

    auto& rng = engine::Random::shared();
    const float jx = rng.range(-0.5f, 0.5f), jy = rng.range(-0.5f, 0.5f), jz = rng.range(-0.5f, 0.5f);
    const float dd = rng.range(-0.1f, 0.1f);
    const float dh = rng.range(-0.1f, 0.1f);
    // The random part moves the default 0.6 s to between 0.5 and 0.7; the floor keeps a very short
    // flyDuration from ending at zero or below.
    const float D = std::max(0.05f, flyDuration + dd);

    self.setLocalScale(Vec3::one() * (startScale * scaleMultiplier));
    const Vec3 E{T.x + jx, T.y + jy, T.z + jz};
    const float mx = rng.range(-0.5f, 0.5f), my = rng.range(-0.5f, 0.5f);
    const Vec3 M{(P.x + E.x) / 2 + mx, (P.y + E.y) / 2 + my, (P.z + E.z) / 2};

    engine::Object& log = object();
    engine::Sequence seq = engine::TweenManager::of(app()).sequence(log);
    // The scale tweens are joined to the moves and run beside them, so the flight lasts
    // jumpDuration + D, about 0.15 + 0.6 = 0.75 s by default.
    seq.append(engine::tween::moveY(log, P.y + jumpHeight + dh, jumpDuration).ease(engine::Ease::OutQuad));
    seq.join(engine::tween::scaleTo(log, popScale * scaleMultiplier, jumpDuration).ease(engine::Ease::OutBack));
    seq.append(engine::tween::path(log, {M, E}, D, 10).ease(engine::Ease::InCubic));
    seq.join(engine::tween::scaleTo(log, endScale * scaleMultiplier, D).ease(engine::Ease::InQuad));
    seq.onComplete([self = engine::Ref<ZQ_LogFlyController>(this)] {
        if (self) self->Arrive();
    });
    // A flight stopped from outside (every tween killed) still removes the log: the run's end
    // waits for every log in flight.
    seq.onKill([self = engine::Ref<ZQ_LogFlyController>(this)] {
        if (self && !self->arrived_) self->app().destroy(self->object());
    });
}

void ZQ_LogFlyController::Arrive() {
    // Set before the log is destroyed, so that the sequence's kill callback does not destroy it a
    // second time.
    arrived_ = true;
    PlayArriveSound_GlobalRateLimited_2D();
    if (ZQ_ResourceHUDController* hud = ZQ_ResourceHUDController::Instance.get()) {
        hud->AddByTag(targetTag, value);
        if (engine::RectTransform* rect = hud->GetRectByTag(targetTag)) PlayPop(*rect);
    }
    if (GatheringSceneUI* run = GatheringSceneUI::Instance.get()) run->AddTreeResource(targetTag, value);
    app().destroy(object());
}

void ZQ_LogFlyController::PlayPop(engine::RectTransform& rect) {
    engine::Object& label = rect.object();
    std::erase_if(pops_, [](const Pop& p) { return !p.sequence.isActive(); });
    auto running = std::find_if(pops_.begin(), pops_.end(), [&](const Pop& p) { return p.label == label.handleId(); });
    if (running != pops_.end()) {
        // Two pops on one label would both write its scale, so the older one is stopped before the
        // new one starts.
        running->sequence.kill(false);
        pops_.erase(running);
    }
    engine::Sequence seq = engine::TweenManager::of(app()).sequence(label);
    pops_.push_back({label.handleId(), seq});
    seq.append(engine::tween::scaleTo(label, textPopScale, textPopDuration).ease(engine::Ease::OutBack));
    // Returns to exactly 1 rather than to the scale found at the start, so a pop cut short by the
    // next log cannot leave the label enlarged.
    seq.append(engine::tween::scaleTo(label, 1.f, textPopDuration).ease(engine::Ease::InOutQuad));
}

void ZQ_LogFlyController::PlayArriveSound_GlobalRateLimited_2D() {
    if (arriveSounds.empty()) return;
    const float now = static_cast<float>(app().time().unscaledTime);
    const float interval = std::max(0.f, globalSoundMinInterval);
    // The limit outlives its application (several run in one process): one further ahead than an
    // interval was set on an earlier application's clock and holds nothing back here.
    if (now < nextAllowedSoundTimeUnscaled && nextAllowedSoundTimeUnscaled - now <= interval) return;
    // With an interval of 0.06, a sound at 10.00 blocks until 10.06: a log landing at 10.03 is
    // silent, one at 10.07 plays.
    nextAllowedSoundTimeUnscaled = now + interval;
    auto& rng = engine::Random::shared();
    const engine::AudioClipPtr& clip = arriveSounds[rng.range(0, static_cast<int>(arriveSounds.size()))];
    const float pitch = rng.range(0.9f, 1.1f);
    if (!sfx2DSource || !clip) return;
    sfx2DSource->setPitch(pitch);
    sfx2DSource->playOneShot(clip, arriveVolume);
}
