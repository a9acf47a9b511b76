#pragma once
// A flying log: it jumps out of its felled tree and flies along a curve to the counter of its
// wood tag, where it adds its units to the counter and to the run, pops the counter's label and
// plays a short sound (at most one every globalSoundMinInterval real seconds for all logs).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

class ZQ_LogFlyController : public engine::Component {
public:
    float jumpHeight = 0.4f;
    float jumpDuration = 0.15f;
    float flyDuration = 0.6f;
    float startScale = 0.6f;
    float popScale = 1.1f;
    float endScale = 0.2f;
    float textPopScale = 1.2f;
    float textPopDuration = 0.1f;
    std::vector<engine::AudioClipPtr> arriveSounds;
    float arriveVolume = 1.f;
    // Global limiter: at most one arrival sound in this many real seconds.
    float globalSoundMinInterval = 0.06f;
    engine::AudioGroup sfxGroup = engine::AudioGroup::SFX;
    std::string targetTag = "WoodTarget";
    float scaleMultiplier = 1.f;
    int value = 1;

    // Shared by every log for the application's lifetime.
    static inline float nextAllowedSoundTimeUnscaled = 0.f;
    static inline engine::Ref<engine::AudioSource> sfx2DSource;

    // The spawner's entry: the units this log carries and its size factor; the flight starts.
    void Init(int amount, float scale);
    void SetValue(int amount) { value = amount; }

    void Ensure2DAudioSource();
    void FlyToHUD();
    void PlayPop(engine::RectTransform& rect);
    void PlayArriveSound_GlobalRateLimited_2D();

private:
    engine::RectTransform* findTarget();
    void Arrive();

    static inline std::unordered_map<std::string, engine::Ref<engine::RectTransform>> cachedTargets_;
    // The pop running on each counter label, stopped by handle when the next log lands.
    struct Pop {
        engine::HandleRegistry::Id label;
        engine::Sequence sequence;
    };
    static inline std::vector<Pop> pops_;
    bool arrived_ = false;
};
