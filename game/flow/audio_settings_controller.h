#pragma once
// The two volume sliders of the settings window: restores the stored volumes onto the sliders
// and into the mixer, then turns every slider move into the mixer's decibels and a stored linear
// value. A stored value that is not a finite number reads as absent; one outside 0..1 is
// clamped; both with a warning naming the key.
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/ui/slider.h"

class AudioSettingsController : public engine::Component {
public:
    static constexpr const char* MUSIC_KEY = "MusicVolume";
    static constexpr const char* SFX_KEY = "SFXVolume";
    static constexpr float kDefaultVolume = 0.8f;
    // At this linear value and below the group is silent.
    static constexpr float kSilentValue = 0.001f;

    engine::AudioMixer* audioMixer = nullptr;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;

    // Decibels for a linear volume: -80 at kSilentValue and below, else 20 log10(value).
    static float ToDecibels(float value);

    void SetMusicVolume(float value);
    void SetSFXVolume(float value);

protected:
    void start() override;

private:
    float ReadStored(const char* key) const;
    void Apply(const char* key, float value);
};
