#pragma once
// The shared click sound of the interface; a skill node plays it after each purchase.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class ButtonSoundManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> sfxSource;  // holds the click clip

    // From the start, also when the sound is still playing. Nothing without a source.
    void PlayClickSound();
};
